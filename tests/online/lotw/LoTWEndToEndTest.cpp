// The LoTW manager in the running program, driven by mouse and keys: export,
// signing by TQSL, upload and report to the loopback stand-in of LoTW, and the
// log update, checked in the files, the requests and the log database.
#include "LoTWFixture.h"
#include "ReportText.h"

#include "awards/AwardRegister.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "entry/lotw/LoTWUserList.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/LogMdi.h"
#include "online/lotw/ui/LoTWManager.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "support/program/LoTWLookUp.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolBar>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Holds '+', '&', '=' and a space, each of which has a meaning inside a URL query. The report
// request check expects it back unchanged in the "password" field, and the closing scan of the run
// folder expects it in no file but the secret store's.
const char kLoTWPassword[] = "lo+tw&pw= 1";

// Each test starts from a seeded first run, a file-backed secret store, the loopback LoTW server
// and three CW QSOs written straight into the log database. The program is started only after
// those rows are in, and its frame is then shown and made active.
class LoTWManagerRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FirstRun must have seeded its folder, or nothing that follows has a log to work on.
        ASSERT_TRUE(run.seeded);
        // Passwords typed in the settings panel go to this store; TearDown installs nullptr again
        // so no test inherits it.
        SecretStore::install(std::make_shared<FileSecretStore>());
        ASSERT_TRUE(server.start());
        // The first start runs and closes before the test opens the log for its inserts.
        ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
        auto db = Database::open(run.logPath());
        // The bands are 20 m, 2 m and 40 m, all with entity code 291. The DXCC rows 291/14,
        // 291/144 and 1/7 checked later come from these three QSOs, once K3ABC moves to entity 1.
        const struct {
            const char* call;
            const char* date;
            const char* time;
            double band;
        } qsos[] = {{"K1ABC", "2026-11-01", "1200", 14.074}, {"K2ABC", "2026-11-02", "1300", 144.300},
                    {"K3ABC", "2026-11-03", "1400", 7.010}};
        // The time string is bound twice, so STime and ETime are equal.
        for (const auto& q : qsos)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, "
                                    "Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                    "VALUES (?, ?, ?, ?, ?, 'CW', '100', '599', '579', '', '', '', '', '', 291)"),
                     {QString::fromLatin1(q.call), QString::fromLatin1(q.date), QString::fromLatin1(q.time),
                      QString::fromLatin1(q.time), q.band});
        // The test's handle is released before the program starts, so the program is the only one
        // with the log open.
        db.reset();
        frame = test::startProgram();
        // Shown, the frame becomes the active window as a new window does.
        frame->show();
        // Setup fails here if the frame never becomes active; the Ctrl+F4 presses later need
        // keyboard focus in it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override
    {
        // The frame may already be null, because the export test closes and resets it itself
        // before reading the ini file.
        if (frame)
            test::closeFrame(*frame);
        frame.reset();
        SecretStore::install(nullptr);
    }

    // The station location TQSL signs with, saved for the log in File >
    // "Station Location" (its LoTW box; the window keeps it in capitals).
    void tqslLocation(const QString& name)
    {
        // The location form opens as a top-level window, not inside the MDI area, so it is
        // searched for among the application's top-level widgets.
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuStationLocation"));
        QWidget* location = nullptr;
        // If more than one visible widget has the name, the last one found is used.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmStationLocation") && w->isVisible())
                location = w;
        ASSERT_NE(location, nullptr);
        test::typeOver(location->findChild<QLineEdit*>(QStringLiteral("txtLocation_13")), name);
        auto* save = location->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        // The Save button hides once the location is stored; if it is still visible, the save did
        // not happen.
        ASSERT_FALSE(save->isVisible()) << "not saved";
        location->close();
        // The log context keeps the name in capitals, so "Home" comes back as "HOME".
        ASSERT_EQ(logContext().TqslLocationName, name.toUpper());
    }
    LoTWManager* open()
    {
        // The lambda lets ASSERT_NO_FATAL_FAILURE return from a void body, since open returns a
        // pointer. A failure is recorded, but the search below still runs.
        [&] { ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuLoTWManager")); }();
        // The menu opens a manager or brings the existing one forward; the first visible
        // LoTWManager among the sub-windows is returned, or nullptr when there is none.
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<LoTWManager*>(sub->widget()); w && w->isVisible())
                return w;
        return nullptr;
    }
    void button(LoTWManager* w, int n)
    {
        auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        // Toolbar button n is reached through its action "Toolbar1_Button<n>"; widgetForAction
        // gives the widget that draws that action, so the click lands where the operator's would.
        QWidget* b = bar->widgetForAction(w->findChild<QAction*>(QStringLiteral("Toolbar1_Button%1").arg(n)));
        ASSERT_NE(b, nullptr) << n;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    template <typename T>
    T* child(LoTWManager* w, const char* name)
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    void click(LoTWManager* w, const char* name)
    {
        // The button must be both visible and enabled, so a hidden or greyed-out button fails the
        // test by name instead of taking a click.
        auto* b = child<QPushButton>(w, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void pick(QListWidget* list, const QString& name)
    {
        // Exactly one item must match the name exactly; the click then goes to that item's centre
        // in the list's viewport.
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        const QRect r = list->visualItemRect(items.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The settings panel as the operator fills it.
    void settings(LoTWManager* w, const QString& tqsl)
    {
        // Toolbar button 12 is pressed before the typing and again after it, opening the settings
        // panel and then leaving it.
        ASSERT_NO_FATAL_FAILURE(button(w, 12));
        test::typeOver(child<QLineEdit>(w, "txtUserName"), QStringLiteral("g4abc"));
        test::typeOver(child<QLineEdit>(w, "txtPassword"), QLatin1String(kLoTWPassword));
        test::typeOver(child<QLineEdit>(w, "TQSLFileLocation"), tqsl);
        // The xxxx and zzzz in these URLs are not what the server receives: the report request
        // checked later carries g4abc and kLoTWPassword.
        test::typeOver(child<QLineEdit>(w, "txtDownloadURL"),
                       server.base() + QStringLiteral("/lotwuser/lotwreport.adi?login=xxxx&password=zzzz"));
        test::typeOver(child<QLineEdit>(w, "txtUploadURL"), server.base() + QStringLiteral("/lotwuser/upload?login=xxxx&password=zzzz"));
        ASSERT_NO_FATAL_FAILURE(button(w, 12));
    }
    // The export's name carries the station callsign once a station location
    // gives the log one.
    QString exportName() const
    {
        // Gives LoTW_<yyyyMMdd>.adi while the log has no station callsign, and
        // LoTW_<call>_<yyyyMMdd>.adi once it has one. The date is the current date, so the name is
        // the same all day.
        const QString call = logContext().StationCallsign;
        return QStringLiteral("LoTW_") + (call.isEmpty() ? QString() : call + QLatin1Char('_'))
            + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".adi");
    }
    void exportAll(LoTWManager* w)
    {
        ASSERT_NO_FATAL_FAILURE(button(w, 1));
        // The export panel's high number shows 3 because the fixture wrote three QSOs.
        ASSERT_EQ(child<QLabel>(w, "QSOHIGHNO")->text(), QStringLiteral("3"));
        ASSERT_NO_FATAL_FAILURE(click(w, "Command2"));
        // The label's text has two spaces after the colon, and this comparison is exact.
        ASSERT_EQ(child<QLabel>(w, "DoneLabel")->text(), QStringLiteral("DONE - Exported:  3"));
    }

    // Members are destroyed in reverse order: the frame first, then the server, then the run
    // folder.
    test::FirstRun run;
    test::LoTWServer server;
    std::unique_ptr<LogMdi> frame;
};

TEST_F(LoTWManagerRun, ExportSignUploadRequestAndUpdate)
{
    // The display and the TQSL home are created before the skip check; leaving the test destroys
    // both.
    test::XDisplay display;
    test::TqslHome home;
    if (test::realTqsl().isEmpty() || !display.up())
        GTEST_SKIP() << "needs tqsl (Debian trustedqsl) and Xvfb";
    // The TQSL home is given a certificate here; the no-certificate test below skips this call.
    ASSERT_TRUE(home.withCertificate());
    ASSERT_NO_FATAL_FAILURE(tqslLocation(QStringLiteral("Home")));
    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(settings(w, test::realTqsl()));
    ASSERT_NO_FATAL_FAILURE(exportAll(w));
    const QString adif = run.folder.file(QStringLiteral("Output/") + exportName());
    ASSERT_TRUE(QFileInfo::exists(adif));
    const QByteArray exported = run.folder.read(QStringLiteral("Output/") + exportName());
    // The 144.300 QSO is exported with BAND 2m, and the fields are separated by tabs.
    EXPECT_TRUE(exported.contains("<CALL:5>K2ABC\t<QSO_DATE:8>20261102\t<TIME_ON:4>1300\t<BAND:2>2m\t"));

    // SIGN THIS FILE with the real TQSL and the test's certificate.
    ASSERT_NO_FATAL_FAILURE(button(w, 2));
    // The sign panel is prefilled with the export just written.
    EXPECT_EQ(child<QLineEdit>(w, "SignFilename")->text(), adif);
    ASSERT_NO_FATAL_FAILURE(click(w, "Command3"));
    auto* signMessage = child<QLabel>(w, "lblSignMessage");
    // The message gains "\r\n" only once signing has ended with a status line, so the test waits
    // for that and not for any text at all. The wait is up to 120 s.
    ASSERT_TRUE(test::waitFor([&] { return signMessage->text().contains(QLatin1String("\r\n")); }, 120000))
        << signMessage->text().toStdString();
    EXPECT_EQ(signMessage->text(), QStringLiteral("File was signed and .TQ8 file ready to upload\r\nSUCCESS"));
    // The signed file takes the export's name with .adi replaced by .tq8.
    QString tq8Name = exportName();
    tq8Name.replace(QLatin1String(".adi"), QLatin1String(".tq8"));
    const QString tq8 = run.folder.file(QStringLiteral("Output/") + tq8Name);
    EXPECT_FALSE(QFileInfo::exists(adif)) << "the signed export goes";
    ASSERT_GT(QFileInfo(tq8).size(), 100);
    EXPECT_EQ(child<QLineEdit>(w, "txtUploadTQ8")->text(), tq8);

    // UPLOAD: the service holds the signed bytes; "accepted" removes the file.
    ASSERT_NO_FATAL_FAILURE(button(w, 3));
    // The signed bytes are read before the upload, because an accepted upload deletes the .tq8
    // file.
    const QByteArray signedBytes = [&] {
        QFile f(tq8);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // A Yes is queued ahead of the click for the question the upload asks.
    run.prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(click(w, "Command8"));
    auto* message = child<QLabel>(w, "txtMessage");
    ASSERT_TRUE(test::waitFor([&] { return message->text().contains(QLatin1String("accepted")); }, 30000))
        << message->text().toStdString();
    EXPECT_FALSE(QFileInfo::exists(tq8));
    // The server lists every request since it started, so the upload is the first and only one at
    // this point.
    QList<QJsonObject> got = server.requests();
    ASSERT_EQ(got.size(), 1);
    // The server records the uploaded file as base64; once decoded, it must match the .tq8 byte
    // for byte.
    EXPECT_EQ(QByteArray::fromBase64(got[0][QStringLiteral("upfile")].toString().toLatin1()), signedBytes);
    EXPECT_FALSE(got[0][QStringLiteral("rawQuery")].toString().contains(QLatin1String("password")))
        << "no password goes with the signed file";

    // REQUEST  FILE: confirmations since one second after the last one taken.
    // K3ABC's entity differs from the log's.
    ASSERT_TRUE(server.setReport(test::lotwReport({{"G4ABC", "K1ABC", "20M", "CW", "20261101", "120000", "Y", "291", "FN31"},
                                                   {"G4ABC", "K2ABC", "2M", "CW", "20261102", "130000", "Y", "291", "FN42"},
                                                   {"G4ABC", "K3ABC", "40M", "CW", "20261103", "140000", "Y", "1", ""}},
                                                  "2026-12-01 14:05:59")));
    ASSERT_NO_FATAL_FAILURE(button(w, 4));
    test::typeOver(child<QLineEdit>(w, "txtRetrieveCall"), QString());
    auto* since = child<QCheckBox>(w, "chkLastQSL");
    // The click goes near the box's left edge, where its indicator is drawn.
    QTest::mouseClick(since, Qt::LeftButton, {}, QPoint(5, since->height() / 2));
    // This is the last QSL time already taken; the request asks from one second later. 23:59:59
    // plus one second rolls over to 00:00:00 of the next day, as the query check expects.
    test::typeOver(child<QLineEdit>(w, "txtLastQSL"), QStringLiteral("2026-11-30 23:59:59"));
    ASSERT_TRUE(child<QCheckBox>(w, "chkLastQSL")->isChecked());
    ASSERT_NO_FATAL_FAILURE(click(w, "Command4"));
    auto* status = child<QLabel>(w, "lblDownload");
    ASSERT_TRUE(test::waitFor([&] { return status->text() == QLatin1String("Complete"); }, 30000)) << status->text().toStdString();
    got = server.requests();
    ASSERT_EQ(got.size(), 2);
    const QJsonObject query = got[1][QStringLiteral("query")].toObject();
    // qso_qslsince carries the typed time plus one second, and the password arrives decoded and
    // intact despite its query characters.
    EXPECT_EQ(query[QStringLiteral("qso_qslsince")].toString(), QStringLiteral("2026-12-01 00:00:00"));
    EXPECT_EQ(query[QStringLiteral("password")].toString(), QLatin1String(kLoTWPassword));
    EXPECT_EQ(query[QStringLiteral("login")].toString(), QStringLiteral("g4abc"));
    EXPECT_EQ(query[QStringLiteral("qso_withown")].toString(), QStringLiteral("no"));

    // PROCESS FILE with "Auto" and "Add Grid" ticked.
    ASSERT_NO_FATAL_FAILURE(button(w, 5));
    // The process panel offers the report just downloaded to Output/lotwreport.adi.
    EXPECT_EQ(child<QLineEdit>(w, "UpdateFile")->text(), run.folder.file(QStringLiteral("Output/lotwreport.adi")));
    for (const char* box : {"chkLoTWAutoUpdate", "chkImportGrid"}) {
        auto* b = child<QCheckBox>(w, box);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
        ASSERT_TRUE(b->isChecked()) << box;
    }
    // Earlier answers and questions are cleared, so the two Yes answers below are used in the
    // order the questions come.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);   // the right log
    run.prompter->answer(QMessageBox::Yes);   // K3ABC's entity as the report has it
    ASSERT_NO_FATAL_FAILURE(click(w, "Command1"));
    const QString header = child<QPlainTextEdit>(w, "txtHeader")->toPlainText();
    // All three QSOs are checked. Only one grid is added: the 2 m QSO's FN42. The 20 m FN31 is not
    // taken, and K3ABC's report has no grid.
    EXPECT_TRUE(header.contains(QStringLiteral("Checked:  3 from total:  3"))) << header.toStdString();
    EXPECT_TRUE(header.contains(QStringLiteral("Added Grid:  1")));
    // Exactly two questions are asked, the right-log question and then the entity question for
    // K3ABC.
    ASSERT_EQ(run.prompter->shown().size(), 2u);
    EXPECT_TRUE(run.prompter->shown()[1].text.startsWith(QStringLiteral("LoTW report for K3ABC indicates entity ")))
        << run.prompter->shown()[1].text.toStdString();
    {
        auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
        // A confirmed QSO gets QSLIn of "V " followed by today's date as dd/MM/yy.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT QSLIn FROM LOG WHERE Callsign = 'K1ABC'")).toString(), QStringLiteral("V ") + today);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT QSLIn FROM LOG WHERE Callsign = 'K2ABC'")).toString(), QStringLiteral("V ") + today);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT QSLIn FROM LOG WHERE Callsign = 'K3ABC'")).toString(), QStringLiteral("V ") + today);
        // The Yes answer moved K3ABC from entity 291 to 1; K1ABC keeps 291.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM LOG WHERE Callsign = 'K3ABC'")).toInt(), 1);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM LOG WHERE Callsign = 'K1ABC'")).toInt(), 291);
        // A grid that is taken is written to Remarks.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'K1ABC'")).toString(), QString())
            << "no grid from a 20 m QSO";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'K2ABC'")).toString(), QStringLiteral("FN42"));
    }
    // The award registers hold each confirmation: the entities by band, the 2 m square.
    {
        auto dxcc = Database::open(awardRegisterPath(QStringLiteral("DXCC.MDB")), Database::Mode::ReadOnly);
        // Each row prints as Code/Band/confirmed, with the band keyed as 7, 14 and 144 for the
        // 7.010, 14.074 and 144.300 QSOs.
        QSqlQuery q = dxcc->exec(QStringLiteral("SELECT Code, Band, eConfirmed FROM Worked ORDER BY Code, Band"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/')
                    + QString::number(q.value(2).toInt() != 0);
        EXPECT_EQ(rows, (QStringList{QStringLiteral("1/7/1"), QStringLiteral("291/14/1"), QStringLiteral("291/144/1")}));
        auto vhf = Database::open(awardRegisterPath(QStringLiteral("VHF.MDB")), Database::Mode::ReadOnly);
        // The VHF register holds the 2 m square on band 144 and nothing for the 20 m QSO's FN31.
        EXPECT_EQ(vhf->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked WHERE Locator LIKE 'FN42%' AND Band = 144")).toInt(), 1);
        EXPECT_EQ(vhf->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked WHERE Locator LIKE 'FN31%'")).toInt(), 0);
    }
    w->close();
    // The frame is closed before the ini is read; the reset keeps TearDown from closing it a
    // second time.
    test::closeFrame(*frame);
    frame.reset();
    // The next start asks from the newest confirmation on; no password in any file.
    const QString ini = QString::fromLatin1(run.folder.read(QStringLiteral("Quorvane.ini")));
    // The report's newest confirmation stamp is saved, so the next request starts from it.
    EXPECT_TRUE(ini.contains(QStringLiteral("2026-12-01 14:05:59"))) << ini.toStdString();
    // Every file under the run folder is scanned, except the secret store's own file, which is the
    // one place the password may be.
    QDirIterator it(run.folder.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(FileSecretStore::DefaultFileName)))
            continue;
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(kLoTWPassword)) << path.toStdString();
    }
}

// A QSO saved in the entry window backs its entity's slot in the DXCC
// register; the report puts it in another entity and the operator says Yes:
// the slot moves with it, as an edit's does. Nothing is left on the old
// entity, and the new one holds it confirmed.
TEST_F(LoTWManagerRun, AnEntityChangedOnYesMovesItsRegisterSlot)
{
    LogForm* form = test::entryForm(*frame);
    ASSERT_NE(form, nullptr);
    const std::pair<int, const char*> boxes[] = {{QsoField::Callsign, "K4ABC"}, {QsoField::Date, "03/11/2026"},
                                                 {QsoField::STime, "1500"},     {QsoField::Band, "3.510"},
                                                 {QsoField::Mode, "CW"},        {QsoField::ReportOut, "599"},
                                                 {QsoField::ReportIn, "579"}};
    // Choosing the menu item toggles it, so it is chosen only when not already checked.
    if (!frame->menuEntry(QStringLiteral("mnuDXCCAuto"))->isChecked())
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuDXCCAuto"));
    for (const auto& [box, text] : boxes) {
        test::typeOver(form->box(box), QLatin1String(text));
        if (box == QsoField::Callsign)
            QTest::keyClick(form->box(box), Qt::Key_Return);
    }
    // Enter in Remarks: the award checks, their questions answered Yes.
    test::typeOver(form->box(QsoField::Remarks), QString());
    QTest::keyClick(form->box(QsoField::Remarks), Qt::Key_Return);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    // Lists the DXCC register's rows as Code/confirmed, ordered by code.
    const auto slots = [] {
        auto dxcc = Database::open(awardRegisterPath(QStringLiteral("DXCC.MDB")), Database::Mode::ReadOnly);
        QSqlQuery q = dxcc->exec(QStringLiteral("SELECT Code, eConfirmed FROM Worked ORDER BY Code"));
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + QLatin1Char('/') + QString::number(q.value(1).toInt() != 0);
        return rows;
    };
    // After the save, the register holds one unconfirmed slot for entity 291. On failure, the last
    // question shown is printed as well.
    ASSERT_TRUE(test::waitFor([&] { return slots() == QStringList{QStringLiteral("291/0")}; }))
        << slots().join(QLatin1Char(' ')).toStdString() << " asked: " << (run.prompter->shown().empty() ? std::string() : run.prompter->shown().back().text.toStdString());

    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    // Only download and processing run in this test, so the TQSL path is never started.
    ASSERT_NO_FATAL_FAILURE(settings(w, QStringLiteral("/usr/bin/tqsl")));
    // The report puts K4ABC's 80 m QSO in entity 1, away from the 291 it was saved with.
    ASSERT_TRUE(server.setReport(
        test::lotwReport({{"G4ABC", "K4ABC", "80M", "CW", "20261103", "150000", "Y", "1", ""}}, "2026-12-01 14:05:59")));
    ASSERT_NO_FATAL_FAILURE(button(w, 4));
    test::typeOver(child<QLineEdit>(w, "txtRetrieveCall"), QString());
    ASSERT_NO_FATAL_FAILURE(click(w, "Command4"));
    auto* status = child<QLabel>(w, "lblDownload");
    ASSERT_TRUE(test::waitFor([&] { return status->text() == QLatin1String("Complete"); }, 30000)) << status->text().toStdString();

    // Only Auto is ticked here, so no grid is asked for.
    ASSERT_NO_FATAL_FAILURE(button(w, 5));
    auto* autoUpdate = child<QCheckBox>(w, "chkLoTWAutoUpdate");
    QTest::mouseClick(autoUpdate, Qt::LeftButton, {}, QPoint(5, autoUpdate->height() / 2));
    ASSERT_TRUE(autoUpdate->isChecked());
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);   // the right log
    run.prompter->answer(QMessageBox::Yes);   // K4ABC's entity as the report has it
    ASSERT_NO_FATAL_FAILURE(click(w, "Command1"));
    ASSERT_EQ(run.prompter->shown().size(), 2u);
    EXPECT_TRUE(run.prompter->shown()[1].text.startsWith(QStringLiteral("LoTW report for K4ABC indicates entity ")));
    {
        auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM LOG WHERE Callsign = 'K4ABC'")).toInt(), 1);
    }
    // The slot must have moved: there is none left on 291, and one confirmed slot on entity 1.
    EXPECT_EQ(slots(), QStringList{QStringLiteral("1/1")}) << "the old entity's slot stays, or the new one is missing";
    w->close();
}

TEST_F(LoTWManagerRun, RealTqslWithoutACertificateKeepsTheExport)
{
    test::XDisplay display;
    test::TqslHome home;
    if (test::realTqsl().isEmpty() || !display.up())
        GTEST_SKIP() << "needs tqsl and Xvfb";
    // No certificate is installed, so the real TQSL cannot sign the export.
    ASSERT_NO_FATAL_FAILURE(tqslLocation(QStringLiteral("Home")));
    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(settings(w, test::realTqsl()));
    ASSERT_NO_FATAL_FAILURE(exportAll(w));
    ASSERT_NO_FATAL_FAILURE(button(w, 2));
    ASSERT_NO_FATAL_FAILURE(click(w, "Command3"));
    auto* signMessage = child<QLabel>(w, "lblSignMessage");
    ASSERT_TRUE(test::waitFor([&] { return signMessage->text().startsWith(QLatin1String("An Error")); }, 120000))
        << signMessage->text().toStdString();
    // TQSL's failure is reported as the duplicates status, and the export file is left in place.
    EXPECT_EQ(signMessage->text(), QStringLiteral("An Error Occurred During Signing\r\nNo QSO processed - duplicates"));
    EXPECT_TRUE(QFileInfo::exists(run.folder.file(QStringLiteral("Output/") + exportName())));
    EXPECT_TRUE(child<QPushButton>(w, "Command3")->isEnabled()) << "the operator can try again";
}

TEST_F(LoTWManagerRun, ClosingTheWindowEndsAHungTqsl)
{
    test::TqslHome home;
    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    const QString tqsl = test::writeStandIn(home.path(QStringLiteral("bin")), QStringLiteral("tqsl"),
                                            QStringLiteral("echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 600"));
    ASSERT_NO_FATAL_FAILURE(settings(w, tqsl));
    ASSERT_NO_FATAL_FAILURE(exportAll(w));
    ASSERT_NO_FATAL_FAILURE(button(w, 2));
    ASSERT_NO_FATAL_FAILURE(click(w, "Command3"));
    const QString pidFile = home.path(QStringLiteral("bin/pid"));
    // The wait is for a non-empty file, because the PID may not be written yet when the file first
    // appears.
    ASSERT_TRUE(test::waitFor([&] { return QFileInfo(pidFile).size() > 0; }, 30000));
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString proc = QStringLiteral("/proc/") + QString::fromLatin1(f.readAll().trimmed());
    ASSERT_TRUE(QFileInfo::exists(proc));
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Ctrl+F4 closes the sub-window as the operator would; close() is the fallback when the keys
    // went elsewhere.
    QTest::keyClick(sub, Qt::Key_F4, Qt::ControlModifier);
    if (sub->isVisible())
        sub->close();
    // The process counts as ended when its cmdline can no longer be read, or when the PID now
    // belongs to something other than sleep.
    ASSERT_TRUE(test::waitFor(
        [&] {
            QFile c(proc + QStringLiteral("/cmdline"));
            return !c.open(QIODevice::ReadOnly) || !c.readAll().contains("sleep");
        },
        30000))
        << "TQSL still runs";
    EXPECT_TRUE(QFileInfo::exists(run.folder.file(QStringLiteral("Output/") + exportName()))) << "the export stays";
}

// "Look Up in LoTW List" of the log page's pop-up menu, from the list the
// update window's conversion writes, and again after a new list came.
TEST_F(LoTWManagerRun, LookUpInLoTWListReadsTheCurrentList)
{
    QTableView* grid = frame->pageForm()->PageGrid();
    // Wraps the helper so its fatal failures are recorded in a void lambda while the reply text is
    // still returned.
    auto lookUp = [&](const QString& call) {
        QString told;
        [&] { ASSERT_NO_FATAL_FAILURE(test::lookUpInLoTWList(grid, *run.prompter, call, told)); }();
        return told;
    };
    // The first list has two callsigns and no final newline; conversion returning 0 is taken as
    // success.
    run.folder.write(QStringLiteral("Data/lotw-user-activity.csv"), "K1ABC,2026-11-01,10:22:33\nW1AW,2026-11-02,11:00:00");
    ASSERT_EQ(ConvertLoTWUserList(), 0);
    EXPECT_EQ(lookUp(QStringLiteral("K1ABC")),
              QStringLiteral("K1ABC has uploaded QSOs to LoTW\r\n\r\nK1ABC QSOs Last Uploaded: 2026-11-01 10:22:33"));
    EXPECT_EQ(lookUp(QStringLiteral("K2ABC")), QStringLiteral("K2ABC is NOT a LoTW User"));
    // A second list names only K2ABC; after the second conversion, K1ABC must no longer be found,
    // so the look-up reads the current list and not an earlier one.
    run.folder.write(QStringLiteral("Data/lotw-user-activity.csv"), "K2ABC,2026-12-01,09:00:00\n");
    ASSERT_EQ(ConvertLoTWUserList(), 0);
    EXPECT_EQ(lookUp(QStringLiteral("K2ABC")),
              QStringLiteral("K2ABC has uploaded QSOs to LoTW\r\n\r\nK2ABC QSOs Last Uploaded: 2026-12-01 09:00:00"));
    EXPECT_EQ(lookUp(QStringLiteral("K1ABC")), QStringLiteral("K1ABC is NOT a LoTW User"));
}

} // namespace
} // namespace qv
