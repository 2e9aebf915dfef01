#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The entry window's message line for refused QSOs. A burst of refusals (one
// after another, no QSO stored and nothing else shown between them) keeps its
// count and the last few on the line, so the operator does not see only the
// last of them; anything else on the line, or a QSO stored, starts anew.
class RefusalLine {
public:
    static constexpr int kShown = 4;

    // The line to show for a refusal: `full` is its text alone ("WSJT-X QSO
    // refused: K1ABC (no mode)"), `brief` its short form for the ones before
    // it; `shown` is what the line shows now, `stored` the QSOs stored so far.
    QString add(const QString& full, const QString& brief, const QString& shown, int stored);

private:
    QString last_;
    int stored_ = -1;
    int count_ = 0;
    QStringList before_;   // briefs of the earlier refusals, newest first
    QString lastBrief_;
};

} // namespace qv
