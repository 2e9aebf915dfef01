/*
 * Fills the one existing row of a reference list (US counties, the island programmes, the user
 * awards) with the entry window's QSO, and never adds a row. Each public call describes its award
 * in a RowAward. runRowAward checks the callsign and the register file, then hands updateRowAward
 * to runUpdate. updateRowAward finds the row, decides whether a new-one or a confirmed question is
 * due, asks through agreeToWrite unless writing alone, and writes the row. QuickUserUpdate first
 * reads the register's Configure table to learn which table and field name the reference.
 */
#include "awards/updates/ReferenceRowUpdates.h"

#include "awards/AwardPlan.h"
#include "awards/AwardRegister.h"
#include "awards/RegisterConnections.h"
#include "awards/AwardUpdate.h"
#include "awards/updates/CardCount.h"
#include "awards/updates/UpdatePrompt.h"
#include "convert/BandPlans.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/TextLogs.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace qv {

namespace {


// How the members differ.
struct RowAward {
    QString label;       // error-log label
    QString file;        // register file
    QString table;       // stored table name
    // A clause of jet_like tests whose '?' placeholders take binds in order. The bound values are
    // escaped with likeLiteral.
    QString where;       // the row, values bound
    QVariantList binds;
    QString lead;        // in front of the question
    QString newText;     // the row has no callsign yet
    QString confirmedText;
    QColor lamp;
    QString sound;
    // What a LoTW mark counts for: a confirmation (user awards), nothing when
    // the text is only "V ..." (islands), or nothing at all (counties).
    CardCount cards = CardCount::LotwOnlyIgnored;
    // Set for counties and USI: a missing register ends the update without logging the 3024 error.
    bool missingFileQuiet = false;
    // Writes without asking, as a robot running alone does.
    bool noPrompt = false;
    QString notFound;    // told when the row is missing (empty: nothing)
    bool writeBandAsGiven = false; // band already a band start
};

// The row is only ever edited. When no row matches, the update only reports it: to the robot's log
// line when the robot runs alone, else in a message box, and not at all when notFound is empty.
void updateRowAward(const RowAward& m, const QString& path, const EntryQso& qso, double band, const QString& qslIn,
            RobotState& robot, bool& asked)
{
    auto db = RegisterConnections::forUpdate(path);
    auto rs = Recordset::openWhere(db, m.table, m.where, m.binds);
    if (rs->recordCount() == 0) {
        if (m.notFound.isEmpty())
            return;
        // A robot running alone asks nobody: its log keeps the line instead.
        if (robotWritesAlone(robot))
            LCRLog(QStringLiteral("ERROR"), qso.callsign, m.notFound);
        else
            AwardPlan::tell(m.notFound, QString(), QMessageBox::Information);
        return;
    }
    // A row counts as unworked while its Callsign is empty.
    const bool unworked = rs->value(QStringLiteral("Callsign")).toString().isEmpty();
    const SlotConfirmation carried = slotConfirmationOf(m.cards, countedConfirmFlags(m.cards, qslIn));
    // A confirmation is due only when the stored Confirmed is 0 and not null, and the QSLIn counts
    // as confirmed under m.cards. A null Confirmed never raises the question.
    const bool confirmedDue = rs->value(QStringLiteral("Confirmed")).toInt() == 0
        && !rs->value(QStringLiteral("Confirmed")).isNull() && carried.confirmed;
    QString question;
    if (unworked)
        question = m.newText;
    // When both hold, the confirmed question replaces the new one. When neither holds, nothing is
    // asked or written.
    if (confirmedDue)
        question = m.confirmedText;
    if (question.isEmpty())
        return;
    // No question is shown when the robot writes alone or noPrompt is set. A No, a Cancel or a
    // refusal returns with the row unchanged.
    if (!agreeToWrite(robot, robotWritesAlone(robot) || m.noPrompt, m.lamp, {m.lead + question, QString(),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m.sound}, &asked))
        return;
    rs->edit();
    rs->setValue(QStringLiteral("Callsign"), qso.callsign);
    if (qso.date.isValid())
        rs->setValue(QStringLiteral("Date"), qso.date);
    // Counties pass a band already worked out, and the others take the band of the entry window's
    // frequency. A result of 0 or less leaves the stored Band as it was.
    const double b = m.writeBandAsGiven ? band : GetBandFromFreq(qso.frequency);
    if (b > 0)
        rs->setValue(QStringLiteral("Band"), b);
    // An empty mode or an invalid date leaves the stored value in place rather than blanking it.
    if (!qso.mode.isEmpty())
        rs->setValue(QStringLiteral("Mode"), qso.mode);
    // Confirmed is only ever raised here, so an unconfirmed QSO leaves a stored confirmation in
    // place.
    if (carried.confirmed)
        rs->setValue(QStringLiteral("Confirmed"), true);
    rs->update();
}

// An empty callsign ends the update before any register is looked for. runUpdate gets no title and
// "lead (table)" as the description.
void runRowAward(const RowAward& m, const EntryQso& qso, double band, const QString& qslIn, RobotState& robot)
{
    if (qso.callsign.isEmpty())
        return;
    const QString path = awardRegisterPath(m.file);
    if (path.isEmpty()) {
        // IOCA, IIA and IOSA log a missing ISLANDS.MDB as error 3024 under their own label;
        // counties and USI stay quiet.
        if (!m.missingFileQuiet) {
            // Logged as an error, as a failed open would be.
            ErrorTrap trap(m.label);
            trap.fail(3024, m.file + QStringLiteral(" not found"));
        }
        return;
    }
    runUpdate(m.label, QString(), m.lead + QStringLiteral(" (") + m.table + QLatin1Char(')'),
              robotWritesAlone(robot) || m.noPrompt,
              [&](bool& asked) { updateRowAward(m, path, qso, band, qslIn, robot, asked); });
}

// Every island programme uses ISLANDS.MDB, a table named like the programme and a REF match. Band
// is passed as 0 because writeBandAsGiven stays false, so the band comes from the entry frequency.
void island(const char* table, const char* label, const char* sound, bool quiet, const QString& reference,
            const QString& qslIn, const EntryQso& qso, RobotState& robot)
{
    RowAward m;
    m.label = QString::fromLatin1(label);
    m.file = QStringLiteral("ISLANDS.MDB");
    m.table = QString::fromLatin1(table);
    // The reference matches REF through jet_like, escaped with likeLiteral.
    m.where = QStringLiteral("jet_like(REF, ?)");
    m.binds = {likeLiteral(reference)};
    m.lead = reference;
    m.newText = QStringLiteral("  IS NEW ") + m.table + QStringLiteral(" - UPDATE THE ") + m.table + QStringLiteral(" DATABASE?");
    m.confirmedText = QStringLiteral("  IS CONFIRMED ") + m.table + QStringLiteral(" - UPDATE THE ") + m.table
        + QStringLiteral(" DATABASE?");
    m.lamp = Qt::yellow;
    m.sound = QString::fromLatin1(sound);
    m.missingFileQuiet = quiet;
    // A reference the shipped or loaded list lacks is never dropped in silence.
    m.notFound = reference + QStringLiteral(" is not in the ") + m.table + QStringLiteral(" list");
    runRowAward(m, qso, 0, qslIn, robot);
}

} // namespace

// The state is upper-cased for both the match and the question. Only a non-empty county gets a
// not-found message, and only a card confirms a county.
void QuickUSCHCountyUpdate(const QString& state, const QString& county, const EntryQso& qso, double band,
                           const QString& qslIn, bool noPrompt, RobotState& robot)
{
    RowAward m;
    m.label = QStringLiteral("Sub_QuickUSCHUpdate");
    m.file = QStringLiteral("USA.MDB");
    m.table = QStringLiteral("Counties");
    // Matching and the question both use the upper-cased state; the county is matched as given.
    const QString st = state.toUpper();
    m.where = QStringLiteral("jet_like(County, ?) AND jet_like(Stab, ?)");
    m.binds = {likeLiteral(county), likeLiteral(st)};
    m.lead = county + QStringLiteral(" County  ") + st;
    m.newText = QStringLiteral("  IS A NEW U.S. COUNTY") + kCr + QStringLiteral("UPDATE THE USCH DATABASE?");
    m.confirmedText = QStringLiteral("  IS A CONFIRMED U.S. COUNTY") + kCr + QStringLiteral("UPDATE THE USCH DATABASE?");
    m.lamp = Qt::yellow;
    m.missingFileQuiet = true;
    m.noPrompt = noPrompt;
    if (!county.isEmpty())
        m.notFound = county + QStringLiteral(" County  ") + st + QStringLiteral(" not Found in USCH database");
    // The band argument is already a band start, so it is written as given rather than taken from
    // the entry frequency.
    m.writeBandAsGiven = true;
    m.cards = CardCount::CardOnly;
    runRowAward(m, qso, band, qslIn, robot);
}

void QuickIOCA(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot)
{
    island("IOCA", "Sub_QuickIOCA", "IOTA", false, reference, qslIn, qso, robot);
}

void QuickIIACheck(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot)
{
    island("IIA", "Sub_QuickIIACheck", "IIA", false, reference, qslIn, qso, robot);
}

void QuickIOSA(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot)
{
    island("IOSA", "Sub_QuickIOSA", "IOSA", false, reference, qslIn, qso, robot);
}

void QuickUSICheck(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot)
{
    island("USI", "Sub_QuickUSICheck", "USI", true, reference, qslIn, qso, robot);
}

// Example: the text "MYAWARD REF12 more" gives award MYAWARD and reference REF12. A double space
// between the two leaves the second part empty, which ends the update.
void QuickUserUpdate(const QString& text, const QString& qslIn, const EntryQso& qso, RobotState& robot)
{
    // A missing USER.MDB ends the update with nothing logged.
    const QString path = awardRegisterPath(QStringLiteral("USER.MDB"));
    if (path.isEmpty())
        return;
    const QStringList parts = text.trimmed().split(QLatin1Char(' '));
    if (parts.size() < 2 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty())
        return;
    const QString award = parts.at(0).trimmed();
    const QString reference = parts.at(1).trimmed();
    RowAward m;
    ErrorTrap trap(QStringLiteral("Sub_QuickUserUpdate"));
    bool named = false;
    // Configure is read on the reading connection. named becomes true only when a Configure row
    // allows checking and both its table and its Compare_Field exist in the register.
    trap.run([&] {
        auto db = RegisterConnections::forReading(path);
        if (!db->tableExists(QStringLiteral("Configure")))
            return;
        QSqlQuery q = db->exec(QStringLiteral("SELECT Table_Name, Compare_Field, Allow_Checking FROM Configure"
                                              " WHERE jet_like(Table_Name, ?) LIMIT 1"),
                               {likeLiteral(award)});
        // No Configure row for the award, or an Allow_Checking of 0, ends the update quietly.
        if (!q.next() || q.value(2).toInt() == 0)
            return;
        const QString table = q.value(0).toString();
        const QString field = q.value(1).toString();
        // Names from Configure are used only when the register itself has them.
        if (table.isEmpty() || !db->tableExists(table) || table.compare(QLatin1String("Configure"), Qt::CaseInsensitive) == 0
            || table.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive))
            return;
        // The stored spelling of the table name is what the row update later opens.
        const QString stored = db->tableName(table);
        if (!db->columnNames(stored).contains(field, Qt::CaseInsensitive)) {
            // A Compare_Field the table lacks is logged as error 3265, and nothing is written.
            trap.fail(3265, QStringLiteral("Compare_Field ") + field + QStringLiteral(" is not a field of ") + stored);
            return;
        }
        m.table = stored;
        // The field name is quoted because it comes from the register's data, not from the code.
        m.where = QStringLiteral("jet_like(%1, ?)").arg(Database::quoteIdentifier(field));
        m.binds = {likeLiteral(reference)};
        named = true;
    });
    if (!named)
        return;
    m.label = QStringLiteral("Sub_QuickUserUpdate");
    m.file = QStringLiteral("USER.MDB");
    // With no lead, the question begins with its own text.
    m.lead = QString();
    m.newText = QStringLiteral("  IS NEW ") + m.table + QStringLiteral(" - UPDATE THE ") + m.table + QStringLiteral(" DATABASE?");
    m.confirmedText = QStringLiteral("  IS CONFIRMED ") + m.table + QStringLiteral("  - UPDATE THE ") + m.table
        + QStringLiteral(" DATABASE?");
    m.lamp = Qt::white;
    m.sound = QStringLiteral("IOSA");
    // For the user awards, a LoTW mark confirms just like a card.
    m.cards = CardCount::LotwConfirms;
    runRowAward(m, qso, 0, qslIn, robot);
}

} // namespace qv
