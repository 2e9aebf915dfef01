/*
 * Turns a QSL mark text into the confirmation flags a register counts, according to its CardCount
 * setting, and splits those flags into a slot's two confirmations.
 */
#include "awards/updates/CardCount.h"

#include "convert/QslMarks.h"

#include <QRegularExpression>

namespace qv {

int countedConfirmFlags(CardCount how, const QString& qslIn)
{
    QString text = qslIn;
    switch (how) {
    case CardCount::None:
        return 0;
    case CardCount::CardOnly:
        // Every V, in either case, is dropped before counting.
        text.remove(QLatin1Char('V'), Qt::CaseInsensitive);
        break;
    case CardCount::LotwOnlyIgnored: {
        static const QRegularExpression lotwOnly(QStringLiteral("^V .*$"), QRegularExpression::CaseInsensitiveOption
                                                                                | QRegularExpression::DotMatchesEverythingOption);
        // A text that begins with "V " (any case) counts nothing; any other text is counted
        // unchanged.
        if (lotwOnly.match(text).hasMatch())
            return 0;
        break;
    }
    case CardCount::CardAndLotw:
    case CardCount::LotwConfirms:
        break;
    }
    return GetConfirmFlags(text);
}

SlotConfirmation slotConfirmationOf(CardCount how, int flags)
{
    switch (how) {
    case CardCount::None:
        return {};
    case CardCount::CardAndLotw:
        // Bit value 1 fills the first member and bit value 2 the second.
        return {(flags & 1) != 0, (flags & 2) != 0};
    case CardCount::LotwConfirms:
    case CardCount::LotwOnlyIgnored:
    case CardCount::CardOnly:
        // One Confirmed, set by whatever mark the register counts.
        return {flags > 0, false};
    }
    return {};
}

} // namespace qv
