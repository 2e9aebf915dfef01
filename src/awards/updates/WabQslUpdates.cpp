/*
 * Writes QSO details into the WAB.MDB register and into the Manager and QSLCards tables of
 * QSL.MDB. Each public function returns when its register path is empty, then runs its body
 * through runUpdate: the body opens the register for update, searches for a matching row, and
 * writes through a Recordset in the order addNew or edit, setValue, update. Consent comes from
 * agreeToWrite or, in QuickAddQSL, from a direct question, and the asked flag each body sets
 * decides whether a failure is reported while the robot works alone. The QSL card bodies call
 * USCheck and read its state and county back from the shared RemarksState and RemarksCounty
 * strings.
 */
#include "awards/updates/WabQslUpdates.h"

#include "awards/AwardRegister.h"
#include "awards/RegisterConnections.h"
#include "awards/AwardUpdate.h"
#include "awards/updates/UpdatePrompt.h"
#include "awards/updates/UsCounty.h"
#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/IotaText.h"
#include "convert/QslMarks.h"
#include "platform/LineEnds.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/Prompter.h"

namespace qv {

namespace {

// The route flags by the QSL text: B bureau, D direct, another letter neither.
void setRoute(Recordset& rs, const QString& qslIn)
{
    // A QSL text without confirmation flags leaves both route flags as they are.
    if (GetConfirmFlags(qslIn) <= 0)
        return;
    const QChar first = qslIn.isEmpty() ? QChar() : qslIn.at(0).toUpper();
    // B and D set only their own flag, so an edited row can end with both set.
    if (first == QLatin1Char('B')) {
        rs.setValue(QStringLiteral("G_BUR"), true);
    } else if (first == QLatin1Char('D')) {
        rs.setValue(QStringLiteral("G_DIR"), true);
    } else {
        // Any other first letter clears both flags.
        rs.setValue(QStringLiteral("G_BUR"), false);
        rs.setValue(QStringLiteral("G_DIR"), false);
    }
}
} // namespace

void QuickWABUpdate(const QString& callsign, const QString& square, const QString& country, const QDate& qsoDate,
                    double frequency, RobotState& robot)
{
    const QString path = awardRegisterPath(QStringLiteral("WAB.MDB"));
    if (path.isEmpty())
        return;
    // Quiet while the robot writes alone, so a failure is then reported only if the operator was
    // asked.
    runUpdate(QStringLiteral("Sub_QuickWABUpdate"), QString(), QStringLiteral("WAB ") + square + QLatin1Char(' ') + callsign,
              robotWritesAlone(robot),
              [&](bool& asked) {
                  auto db = RegisterConnections::forUpdate(path);
                  // A trailing "*" is added to the callsign pattern, so stored callsigns that
                  // begin with it also match.
                  auto rs = Recordset::openWhere(db, QStringLiteral("WAB"),
                                                 QStringLiteral("jet_like(Area, ?) AND jet_like(Callsign, ?)"),
                                                 QVariantList{likeLiteral(square), QString(likeLiteral(callsign) + QLatin1Char('*'))});
                  // An area already held for this callsign is left as it is, with no question.
                  if (rs->recordCount() > 0)
                      return;
                  if (!agreeToWrite(robot, robotWritesAlone(robot), Qt::yellow,
                                    {QStringLiteral("Add NEW WAB ") + square + QStringLiteral("  ") + callsign
                                         + QStringLiteral(" TO THE WAB DATABASE?")},
                                    &asked))
                      return;
                  // An automatic write flashes the lamp inside agreeToWrite; a Yes flashes it
                  // here.
                  if (asked)
                      FlashRobotLamp(robot, Qt::yellow);
                  rs->addNew();
                  // Empty values leave their fields unset; the country is stored in the County
                  // field.
                  if (!square.isEmpty())
                      rs->setValue(QStringLiteral("Area"), square);
                  if (!callsign.isEmpty())
                      rs->setValue(QStringLiteral("Callsign"), callsign);
                  if (!country.isEmpty())
                      rs->setValue(QStringLiteral("County"), country);
                  if (qsoDate.isValid())
                      rs->setValue(QStringLiteral("Date"), qsoDate);
                  // A frequency outside every band gives 0 and leaves Band unset.
                  const double band = GetBandFromFreq(frequency);
                  if (band != 0)
                      rs->setValue(QStringLiteral("Band"), band);
                  rs->update();
              });
}

void QuickUpdateManager(const QString& callsign, const QString& manager, const QString& qslIn, const QDate& entryDate,
                        RobotState& robot)
{
    if (callsign.isEmpty())
        return;
    const QString path = awardRegisterPath(QStringLiteral("QSL.MDB"));
    if (path.isEmpty())
        return;
    runUpdate(QStringLiteral("Sub_QuickUpdateManager"), QString(), manager + QStringLiteral(" for ") + callsign,
              robotWritesAlone(robot),
              [&](bool& asked) {
                  auto db = RegisterConnections::forUpdate(path);
                  auto rs = Recordset::openWhere(db, QStringLiteral("Manager"),
                                                 QStringLiteral("jet_like(DX, ?) AND jet_like(Manager, ?)"),
                                                 {likeLiteral(callsign), likeLiteral(manager)});
                  // A known callsign and manager pair is never asked about; only its route flags
                  // change, and only when the QSL text carries confirmation.
                  if (rs->recordCount() > 0) {
                      if (GetConfirmFlags(qslIn) <= 0)
                          return;
                      rs->edit();
                      setRoute(*rs, qslIn);
                      rs->update();
                      return;
                  }
                  const QString question = QStringLiteral("  QSL MANAGER FOR  ") + callsign + kCr
                      + QStringLiteral("TO THE QSL MANAGER DATABASE?");
                  if (!agreeToWrite(robot, robotWritesAlone(robot), Qt::white,
                                    {QStringLiteral("ADD  ") + manager + question}, &asked))
                      return;
                  rs->addNew();
                  rs->setValue(QStringLiteral("DX"), callsign);
                  rs->setValue(QStringLiteral("Manager"), manager);
                  // An invalid entry date leaves Updated unset.
                  if (entryDate.isValid())
                      rs->setValue(QStringLiteral("Updated"), entryDate);
                  setRoute(*rs, qslIn);
                  rs->update();
              });
}

void QuickQSLUpdate(const QString& callsign, const QString& country, const QString& cqZone, const QString& ituZone,
                    const QDate& qsoDate, double band, const QString& mode, const QString& remarks)
{
    const QString path = awardRegisterPath(QStringLiteral("QSL.MDB"));
    if (path.isEmpty() || callsign.isEmpty())
        return;
    // Cleared before the body, so a body that fails or returns before USCheck leaves nothing from
    // an earlier QSO.
    RemarksState().clear();
    RemarksCounty().clear();
    // Not quiet: any failure is reported, unless a plan is only rehearsing.
    runUpdate(QStringLiteral("Sub_QuickQSLUpdate"), QStringLiteral("QSL CARD DATABASE"), callsign, false, [&](bool& asked) {
        auto db = RegisterConnections::forUpdate(path);
        auto rs = Recordset::openWhere(db, QStringLiteral("QSLCards"),
                                       QStringLiteral("jet_like(Callsign, ?) AND date(\"Date\") = date(?) AND Band = ?"
                                                      " AND jet_like(Mode, ?)"),
                                       {likeLiteral(callsign), qsoDate, band, likeLiteral(mode)});
        // An existing card does not block the write; the operator may add another row for the same
        // QSO.
        const QString question = rs->recordCount() == 0
            ? QString(QStringLiteral("ADD ") + callsign + QStringLiteral(" to the QSL CARD Datatbase?"))
            : callsign + QStringLiteral(" IS ALREADY ENTERED into the QSL Card Datatbase\r\nDO YOU WISH TO ADD ANOTHER?");
        // A fresh RobotState, so a No neither stops the real robot nor flashes its lamp.
        RobotState none;
        if (!agreeToWrite(none, false, QColor(),
                          {question, QStringLiteral("QSL CARD DATABASE"), QMessageBox::Yes | QMessageBox::No}, &asked))
            return;
        rs->addNew();
        rs->setValue(QStringLiteral("Country"), country);
        rs->setValue(QStringLiteral("Callsign"), callsign);
        if (qsoDate.isValid())
            rs->setValue(QStringLiteral("Date"), qsoDate);
        rs->setValue(QStringLiteral("Band"), GetBandFromFreq(band));
        rs->setValue(QStringLiteral("Mode"), mode);
        rs->setValue(QStringLiteral("Locator"), CheckValidLocator(remarks));
        // USCheck fills the shared state and county read just below; they are not cleared
        // afterwards.
        USCheck(remarks, true);
        if (!RemarksState().isEmpty())
            rs->setValue(QStringLiteral("State"), RemarksState());
        if (!RemarksCounty().isEmpty())
            rs->setValue(QStringLiteral("County"), RemarksCounty());
        rs->setValue(QStringLiteral("IOTA"), CheckValidIOTA(remarks));
        rs->setValue(QStringLiteral("CQZ"), cqZone);
        rs->setValue(QStringLiteral("ITUZ"), ituZone);
        rs->update();
    });
}

} // namespace qv

namespace qv {

// Adds or updates a card row for one QSO; chooseCountry is called only when the QSO has no
// country.
void QuickAddQSL(const QslCardQso& qso, const std::function<QString()>& chooseCountry, RobotState& robot)
{
    const QString path = awardRegisterPath(QStringLiteral("QSL.MDB"));
    // Only the robot records cards this way.
    if (path.isEmpty() || qso.callsign.isEmpty() || !(robot.autoRobot || robot.page1Visible))
        return;
    const bool silent = robotWritesAlone(robot);
    runUpdate(QStringLiteral("Sub_QuickAddQSL"), QString(), QStringLiteral("QSL card of ") + qso.callsign, silent,
              [&](bool& asked) {
                  // The band is compared within 0.0005, so a value stored as a Single still
                  // matches the QSO's double.
                  auto db = RegisterConnections::forUpdate(path);
                  // The day, the band (a Single in the register) and the mode of the QSO.
                  auto rs = Recordset::openWhere(
                      db, QStringLiteral("QSLCards"),
                      QStringLiteral("jet_like(Callsign, ?) AND date(\"Date\") = date(?) AND abs(Band - ?) < 0.0005"
                                     " AND jet_like(Mode, ?)"),
                      {likeLiteral(qso.callsign), qso.qsoDate, qso.band, likeLiteral(qso.mode)});
                  const bool found = rs->recordCount() > 0;
                  // The question goes straight to the Prompter, so a No skips this card without
                  // stopping the robot.
                  if (!silent) {
                      const QString question = qso.callsign
                          + (found ? QStringLiteral(" QSL ALREADY EXISTS - UPDATE THE QSL DATABASE?")
                                   : QStringLiteral(" QSL NOT FOUND - ADD TO THE QSL DATABASE?"));
                      // No answer here stops the robot.
                      if (Prompter::instance().message(question, QString(), QMessageBox::Yes | QMessageBox::No,
                                                       QMessageBox::Question)
                          != QMessageBox::Yes)
                          return;
                      // A Yes marks the update as asked, so a later failure is reported even while
                      // the robot is quiet.
                      asked = true;
                  }
                  // The first matching row is edited; otherwise a new row is added.
                  if (found)
                      rs->edit();
                  else
                      rs->addNew();
                  // The lamp flashes whether the card is added or updated, asked or not.
                  FlashRobotLamp(robot, Qt::white);
                  QString country = qso.country;
                  // An empty choice leaves Country as it is.
                  if (country.isEmpty() && chooseCountry)
                      country = chooseCountry();
                  if (!country.isEmpty())
                      rs->setValue(QStringLiteral("Country"), country);
                  rs->setValue(QStringLiteral("Callsign"), qso.callsign);
                  // Each empty or invalid value leaves its field unset, so an edited row keeps
                  // what it already held.
                  if (qso.qsoDate.isValid())
                      rs->setValue(QStringLiteral("Date"), qso.qsoDate);
                  if (qso.band != 0)
                      rs->setValue(QStringLiteral("Band"), qso.band);
                  if (!qso.mode.isEmpty())
                      rs->setValue(QStringLiteral("Mode"), qso.mode);
                  const QString locator = CheckValidLocator(qso.remarks);
                  if (!locator.isEmpty())
                      rs->setValue(QStringLiteral("Locator"), locator);
                  const QString iota = CheckValidIOTA(qso.remarks);
                  if (!iota.isEmpty())
                      rs->setValue(QStringLiteral("IOTA"), iota);
                  // USCheck leaves its state and county in the shared strings read below.
                  USCheck(qso.remarks, true);
                  if (!RemarksState().isEmpty())
                      rs->setValue(QStringLiteral("State"), RemarksState());
                  if (!RemarksCounty().isEmpty())
                      rs->setValue(QStringLiteral("County"), RemarksCounty());
                  // Cleared after use, so no later reader sees this card's state and county.
                  RemarksState().clear();
                  RemarksCounty().clear();
                  if (!qso.cqZone.isEmpty())
                      rs->setValue(QStringLiteral("CQZ"), qso.cqZone);
                  if (!qso.ituZone.isEmpty())
                      rs->setValue(QStringLiteral("ITUZ"), qso.ituZone);
                  rs->update();
              });
}

} // namespace qv
