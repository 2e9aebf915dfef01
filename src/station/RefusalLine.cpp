/*
 * Builds the refusal message line: it grows while refusals follow one another and restarts
 * otherwise.
 */
#include "station/RefusalLine.h"

namespace qv {

QString RefusalLine::add(const QString& full, const QString& brief, const QString& shown, int stored)
{
    if (count_ == 0 || shown != last_ || stored != stored_) {
        count_ = 0;
        before_.clear();
    } else {
        before_.prepend(lastBrief_);
        while (before_.size() > kShown - 1)
            before_.removeLast();
    }
    ++count_;
    stored_ = stored;
    lastBrief_ = brief;
    // For example, on the fifth refusal in a row before_ holds the briefs of the fourth, third and
    // second, and count 5 > kShown appends "; ..." for the first.
    last_ = count_ == 1 ? full
                        : full + QStringLiteral(" - %1 QSOs refused in a row, before it: ").arg(count_) +
                              before_.join(QStringLiteral("; ")) + (count_ > kShown ? QStringLiteral("; ...") : QString());
    return last_;
}

} // namespace qv
