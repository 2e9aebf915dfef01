// The one rule of a whole QSO, asked of the entry window's record before any
// save or edit writes it.
#include "entry/EntryCore.h"

#include "logdb/StoredSpelling.h"
#include "platform/Prompter.h"

namespace qv {

namespace {

// Maps the field a rule verdict names to the entry window's box. None, or any value not listed,
// gives -1.
int boxOf(QsoRuleField field)
{
    switch (field) {
    case QsoRuleField::Callsign:
        return QsoField::Callsign;
    case QsoRuleField::Date:
        return QsoField::Date;
    case QsoRuleField::STime:
        return QsoField::STime;
    case QsoRuleField::ETime:
        return QsoField::ETime;
    case QsoRuleField::Band:
        return QsoField::Band;
    case QsoRuleField::Mode:
        return QsoField::Mode;
    case QsoRuleField::None:
        break;
    }
    return -1;
}

} // namespace

QsoRuleInput EntryCore::shownQsoAsStored() const
{
    QsoRuleInput q;
    q.call = data1_.text(QsoField::Callsign);
    q.dateText = data1_.text(QsoField::Date);
    q.date = data1_.parseDate(q.dateText);
    q.sTime = data1_.text(QsoField::STime);
    q.eTime = data1_.text(QsoField::ETime);
    q.bandText = data1_.text(QsoField::Band);
    q.bandMHz = bandMHz();
    const QString mode = data1_.text(QsoField::Mode);
    q.mode = mode;
    // With the mode list available, the mode is stored in the spelling the list keeps. Without it,
    // QsoAsStored uses only the QSO itself.
    q = modeListItems ? QsoAsStored(q, modeListItems()) : QsoAsStored(q);
    // A stored mode the edit left alone is written as it is.
    if (!data1_.isNewRecord() && data1_.hasCurrentRecord() && !data1_.isChanged(QsoField::Mode))
        q.mode = mode;
    return q;
}

bool EntryCore::shownQsoWholeOrTold(const QString& refusal, const QString& meanwhile)
{
    // The same stored form that is checked is the one written back to the boxes below, so a save
    // writes what passed the rule.
    const QsoRuleInput q = shownQsoAsStored();
    const QsoRuleVerdict verdict = CheckWholeQso(q);
    if (verdict.whole()) {
        // Only the callsign and the mode can differ from the boxes. They are set only when they
        // differ, so boxes already in stored form are left as they are.
        if (data1_.text(QsoField::Callsign) != q.call)
            data1_.setText(QsoField::Callsign, q.call);
        if (data1_.text(QsoField::Mode) != q.mode)
            data1_.setText(QsoField::Mode, q.mode);
        return true;
    }
    const int box = boxOf(verdict.field);
    // The warning reads refusal, the verdict's words and a full stop, then a carriage return, then
    // "Correct the <caption> box" followed by the caller's meanwhile text.
    Prompter::instance().message(refusal + QStringLiteral(": ") + verdict.words + QLatin1Char('.') + QChar(13)
                                     + QStringLiteral("Correct the ") + qsoFieldCaption(box) + QStringLiteral(" box")
                                     + meanwhile,
                                 refusal, QMessageBox::Ok, QMessageBox::Warning);
    // Moves the focus to the box the verdict names, so the user lands on the field to correct.
    Q_EMIT focusRequested(qsoControlName(box));
    return false;
}

} // namespace qv
