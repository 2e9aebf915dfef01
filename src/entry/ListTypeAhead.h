#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace qv {

// The entry a pick list goes to for the text typed into it so far: the entry
// that is that text; else the one shown, when it starts with the text (a "1"
// typed on 14 keeps 14, on its way to "14" or "144"); else the first entry
// that starts with it. -1: none does (the list stays). Letters match in
// either case.
int typeAheadPick(const QStringList& entries, int current, const QString& typed);

// What the box after a list takes when the keys typed into the list begin no
// entry: the keys as typed, upper case, cut to the box's length (0: no limit).
// Empty when the box cannot hold them: a frequency box (number) takes digits
// with one decimal "," or "." only.
QString textPastList(const QString& typed, bool numberBox, int maxLength);

// The keys typed into one list in a run: a pause longer than the keyboard's
// input interval, a move to another list, or the focus coming to a list
// again starts a new run.
class ListTypeAhead {
public:
    // The run's text with this key's text added.
    QString add(const void* list, const QString& key);
    void restart() { list_ = nullptr; }

private:
    const void* list_ = nullptr;
    QString typed_;
    QElapsedTimer since_;
};

} // namespace qv
