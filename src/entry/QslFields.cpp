// The QSL received and sent boxes: a letter is a mark, not a character.
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LookupServices.h"

#include "convert/BandPlans.h"
#include "convert/QslMarks.h"
#include "platform/Clock.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

namespace qv {

namespace {

// Gives the sort word spliced into the log searches' ORDER BY: "DESC" when the LookupSortDirection
// option says so in any case, and "ASC" for anything else, an empty option included. Only one of
// these two fixed words ever reaches the SQL text.
QString direction()
{
    return userConfig().options.LookupSortDirection.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("DESC")
        : QStringLiteral("ASC");
}
} // namespace

// Sends a key typed in the QSL In or QSL Out box to that box's handler, and gives false for any
// other field. ASCII lower case is raised first, so 'b' (98) arrives as 'B' (66).
bool EntryCore::qslKey(int field, int code)
{
    if (code >= 'a' && code <= 'z')
        code -= 32;
    if (field == QsoField::QSLIn)
        return qslInKey(code);
    if (field == QsoField::QSLOut)
        return qslOutKey(code);
    return false;
}

// Takes a QSL received letter and gives false for an empty callsign or for any letter but B, D, E,
// V or Y. B or D also copies itself into a QSL Out box that is empty or holds only "O". An empty
// MergeQSLMark result leaves the box alone and skips the follow-ups, yet still gives true.
bool EntryCore::qslInKey(int code)
{
    if (data1_.text(QsoField::Callsign).isEmpty())
        return false;
    const QString letter = QString(QChar(code));
    QString box = data1_.text(QsoField::QSLIn);
    const QString merged = MergeQSLMark(letter, box);
    const QString out = data1_.text(QsoField::QSLOut);
    if (code == 'B' || code == 'D') {
        if (out.isEmpty() || out == QLatin1String("O"))
            data1_.setText(QsoField::QSLOut, letter);
    } else if (code != 'E' && code != 'V' && code != 'Y') {
        return false;
    }
    if (merged.isEmpty())
        return true;
    data1_.setText(QsoField::QSLIn, merged);

    ErrorTrap trap(QStringLiteral("LOGFORMQSLIN_keypress"));
    trap.run([&] {
        if (frame_->isMenuChecked(QStringLiteral("mnuPrefixAuto")))
            lookUpCountry();
        // A confirmation of a QSO already in the log goes to Club Log.
        if (frame_->isMenuChecked(QStringLiteral("mnuCLRealTimeUpload")) && !data1_.isNewRecord()
            && (merged.contains(QLatin1Char('V')) || merged.contains(QLatin1Char('D'))
                || merged.contains(QLatin1Char('B'))))
            followUps_->clubLogUpload(boxValues());
        if (merged.contains(QLatin1Char('B')) || merged.contains(QLatin1Char('D'))) {
            if (frame_->isMenuChecked(QStringLiteral("mnuQSLAuto"))) {
                // Any answer but Yes leaves the lambda here, so the award checks below are skipped
                // for this key.
                if (Prompter::instance().message(QStringLiteral("Update QSL Database?"), QString(),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                    != QMessageBox::Yes)
                    return;
                if (lookupServices().qslCardRegister)
                    lookupServices().qslCardRegister();
            }
        }
        // A card mark (B or D) with automatic QSL update on makes qslReceived record a card and
        // moves the focus to the END button.
        const bool cardRecord = (merged.contains(QLatin1Char('B')) || merged.contains(QLatin1Char('D')))
            && frame_->isMenuChecked(QStringLiteral("mnuQSLAutoUpdate"));
        awardChecks().qslReceived(*this, cardRecord);
        if (cardRecord)
            Q_EMIT focusRequested(QStringLiteral("ENDButton"));
        awardChecks().CheckAll(*this);
    });
    return true;
}

// On key release, a box holding exactly "O" becomes "O", then the letter, a blank and the local
// date as dd/MM/yy, but only when the key was B or D. Other keys and other box contents leave it
// unchanged.
void EntryCore::qslInKeyUp(int code)
{
    if (data1_.text(QsoField::Callsign).isEmpty() || data1_.text(QsoField::QSLIn) != QLatin1String("O"))
        return;
    if (code == 'B' || code == 'D')
        data1_.setText(QsoField::QSLIn, QStringLiteral("O") + QChar(code) + QLatin1Char(' ')
                                            + Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yy")));
}

// Handles a QSL sent letter, and the result tells whether the key is kept out of the box. Nothing
// is done when the box already holds more than 2 characters, when callsign, band or mode is empty,
// or when there is no database or log table name.
bool EntryCore::qslOutKey(int code)
{
    const QString call = data1_.text(QsoField::Callsign);
    const QString mode = data1_.text(QsoField::Mode);
    if (data1_.text(QsoField::QSLOut).size() > 2 || call.isEmpty() || data1_.text(QsoField::Band).isEmpty()
        || mode.isEmpty())
        return false;
    const DatabasePtr db = data1_.database();
    const QString table = logContext().LogTableName;
    if (!db || table.isEmpty())
        return false;
    bool swallow = false;
    ErrorTrap trap(QStringLiteral("LOGFORMQSLOUT_keypress"));
    trap.run([&] {
        const QString quoted = Database::quoteIdentifier(db->tableName(table));
        // B, D or Y: earlier QSOs with the same call, band (derived from the frequency) and mode
        // that already have a QSL Out mark are listed. If any exist, a No answer keeps the letter
        // out of the box.
        if (code == 'B' || code == 'D' || code == 'Y') {
            const double band = GetBandFromFreq(bandMHz());
            const QString where = QStringLiteral(" WHERE jet_like(Callsign, ?) AND Band = ? AND jet_like(Mode, ?) AND QSLOut <> ''");
            const QVariantList binds{call, band, mode};
            roadServices().searchLogFast({QStringLiteral("SELECT * FROM %1").arg(quoted) + where
                                              + QStringLiteral(" ORDER BY Date %1, STime %1").arg(direction()),
                                          binds, QString(), QStringLiteral(" "), true});
            if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted) + where, binds).toInt() > 0
                && Prompter::instance().message(QStringLiteral("QSL Previously Sent for ") + call + kCr
                                                    + QStringLiteral("Band: ") + QString::number(band, 'g', 10)
                                                    + QStringLiteral("     MODE: ") + mode + kCr
                                                    + QStringLiteral("DO YOU WISH TO SEND A NEW QSL?"),
                                                QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                    == QMessageBox::No)
                swallow = true;
            return;
        }
        if (code != 'M')
            return;
        swallow = true;
        // M is never typed into the box. No appends "B" to the current text instead. Yes lists the
        // call's QSOs whose QSL Out is empty or null; if there are none, it says so and sets the
        // box to "B", otherwise those rows are set to "B" in the table through a second connection
        // to the same database path.
        if (Prompter::instance().message(QStringLiteral("Do you wish to QSL All Previous QSO with ") + call + kCr
                                             + QStringLiteral("Where QSL's Have not Been Sent?"),
                                         QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes) {
            data1_.setText(QsoField::QSLOut, data1_.text(QsoField::QSLOut) + QStringLiteral("B"));
            return;
        }
        const QString where = QStringLiteral(" WHERE jet_like(Callsign, ?) AND (QSLOut = '' OR QSLOut IS NULL)");
        roadServices().searchLogFast({QStringLiteral("SELECT * FROM %1").arg(quoted) + where
                                          + QStringLiteral(" ORDER BY Date %1, STime %1").arg(direction()),
                                      {call}, call, QString(), true});
        auto rw = Database::open(db->path());
        const int n = rw->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted) + where, {call}).toInt();
        if (n == 0) {
            Prompter::instance().message(QStringLiteral("No Previous QSLs Required"));
            data1_.setText(QsoField::QSLOut, QStringLiteral("B"));
            return;
        }
        rw->exec(QStringLiteral("UPDATE %1 SET QSLOut = 'B'").arg(quoted) + where, {call});
    });
    return swallow;
}

} // namespace qv
