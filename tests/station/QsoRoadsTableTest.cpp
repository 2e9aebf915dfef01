// Every road by which a QSO reaches the log, in one running program: the entry
// window's keys and clicks, a spot copied from a cluster window, the program's
// end with a QSO being typed, the intakes' datagrams from 127.0.0.1, the ADIF
// import and the Log Check Robot, and the side roads that would leave a QSO
// being typed (an export's refresh, a find from an award window, the award
// questions, a kill). After each road the log file is read: no row lacks call,
// date, start time, band or mode, a QSO is there exactly when it was saved (by
// the operator, or whole by the program that sent it), and every row of the
// log's award registers is backed by a stored QSO.
// The rig is a scripted Icom radio on a pty pair made by socat.
#include "StationFixture.h"

#include "app/TermSignal.h"
#include "awards/AwardWindow.h"

#include "cluster/ClusterDriving.h"
#include "convert/ModeTable.h"
#include "cluster/SpotLineFixture.h"
#include "entry/popups/PopMenu.h"
#include "exchange/ImportForm.h"
#include "mainwindow/PageForm.h"
#include "rig/PtyPair.h"
#include "rig/ScriptedRadio.h"
#include "rig/frame/HandOver.h"
#include "station/StationProgram.h"
#include "station/WsjtxDatagram.h"
#include "support/program/TitleBar.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>

#include <csignal>
#include <random>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

namespace {

WsjtxQsoLogged roadWsjtxQso(const QString& call, const QString& mode, quint32 onMs)
{
    WsjtxQsoLogged q;
    q.id = QStringLiteral("WSJT-X");
    q.timeOn = {2460000, onMs, 1, 0};
    q.timeOff = {2460000, onMs + 60000, 1, 0};
    q.dxCall = call;
    q.dxGrid = QStringLiteral("JO62");
    q.txFrequencyHz = 7074000;
    q.mode = mode;
    q.reportSent = QStringLiteral("-10");
    q.reportReceived = QStringLiteral("-12");
    q.operatorCall = QStringLiteral("G4ABC");
    return q;
}

QByteArray roadN1mmContact(const char* call, const char* mode)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?><contactinfo><app>N1MM</app>"
                      "<contestname>CQWWSSB</contestname><timestamp>2024-01-15 12:34:56</timestamp>"
                      "<txfreq>1420000</txfreq><mode>") +
           mode + "</mode><call>" + call + "</call><snt>59</snt><rcv>59</rcv></contactinfo>";
}

struct Road {
    const char* name;
    const char* call;   // as the log would hold it
    bool stored;
    std::function<void()> drive;
};

class QsoRoads : public StationFixture {
protected:
    void startWith(bool n1mmMode)
    {
        if (!siteAdded) {
            addLoopbackSite(folder, node.port());
            siteAdded = true;
        }
        start([&] {
            const QString s = QStringLiteral("MixWOPTIONS");
            SetINIValue(QString::number(wsjtxPort), QStringLiteral("UDP_Port"), s);
            SetINIValue(QString::number(n1mmPort), QStringLiteral("N1MMUDP_Port"), s);
            SetINIValue(n1mmMode ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("N1MM_ChkUDPN1MM"), s);
            SetINIValue(QStringLiteral("-1"), QStringLiteral("UDP"), QStringLiteral("MENUOPTIONS"));
        });
        ASSERT_NO_FATAL_FAILURE(test::clickWindow(frame.get()));
        StationProgram* station = frame->findChild<StationProgram*>();
        ASSERT_NE(station, nullptr);
        ASSERT_TRUE(waitFor([station] { return station->links().socketOpen(0) && station->links().n1mmSocketOpen(); }));
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focused(), Qt::Key(k), mods); }
    // Key by key, each to the widget that has the focus then.
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClicks(focused(), QString(c));
    }
    void clickButton(const char* name)
    {
        QTest::mouseClick(form()->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
    }
    // END by its key from whatever box has the focus; the mnemonic lets the
    // button come up (and the save run) 100 ms later.
    void altE()
    {
        auto* end = form()->findChild<QPushButton*>(QStringLiteral("ENDButton"));
        key(Qt::Key_E, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([end] { return !end->isDown(); }, 3000));
        QTest::qWait(20);
    }
    // The spot's call cell in cluster-1, the right button on it, and "Copy
    // <call> To Log" in the pop-up menu; cluster-1 is started and connected to
    // the loopback node the first time.
    void copySpotToLog(const QString& call)
    {
        ClusterWindow* one = ClusterSession::instance().clusterOne;
        if (!one) {
            menu("mnuDXClusterOpen");
            ASSERT_NO_FATAL_FAILURE(spotsFromLoopbackSite(*prompter, QStringLiteral("20"), call, one));
        }
        ASSERT_TRUE(waitFor([&] { return rowOf(one->spotModel(), call) >= 0; }, 20000)) << call.toStdString();
        QTableView* grid = one->spotGrid();
        const QModelIndex cell = one->spotModel()->index(rowOf(one->spotModel(), call), 2);
        grid->scrollTo(cell);
        const QPoint at = grid->visualRect(cell).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, at);
        QMenu* pop = PopMenu::frmPop().mnuPop();
        ASSERT_TRUE(waitFor([&] { return pop->isVisible(); }, 3000));
        QAction* copy = PopMenu::frmPop().item(QStringLiteral("mnuPopCopyToLog"));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->text(), QStringLiteral("Copy ") + call + QStringLiteral(" To Log"));
        QTest::mouseClick(pop, Qt::LeftButton, {}, pop->actionGeometry(copy).center());
        ASSERT_EQ(box(QsoField::Callsign), call);
    }
    // File, Import; the file picked in the window's list, IMPORT, the window closed.
    void importFile(const QString& name, const QByteArray& adif, const QString& result)
    {
        folder.write(QStringLiteral("Output/") + name, adif);
        menu("Import");
        auto* window = frame->findChild<ImportForm*>(QStringLiteral("frmImport"));
        ASSERT_NE(window, nullptr);
        auto* list = window->findChild<QListWidget*>(QStringLiteral("File1"));
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->scrollToItem(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
        auto* importButton = window->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(importButton->isEnabled());
        QTest::mouseClick(importButton, Qt::LeftButton);
        const QString info = window->findChild<QLabel*>(QStringLiteral("infoLabel"))->text();
        EXPECT_TRUE(info.startsWith(result)) << info.toStdString();
        ASSERT_NO_FATAL_FAILURE(clickMdiFrameClose(qobject_cast<QMdiSubWindow*>(window->parentWidget())));
        QApplication::processEvents();
    }
    // Tools, "&Log Check Robot": DXCC and Auto ticked, START, the walk to its end.
    void runRobot()
    {
        menu("mnuLCR");
        for (const char* name : {"chkDXCC", "chkAutoRobot", "Command5"}) {
            auto* b = form()->findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << name;
            const QPoint at = qobject_cast<QCheckBox*>(b) ? QPoint(6, b->height() / 2) : b->rect().center();
            if (qobject_cast<QCheckBox*>(b) && b->isChecked())
                continue;
            prompter->clear();
            QTest::mouseClick(b, Qt::LeftButton, {}, at);
        }
        ASSERT_TRUE(waitFor([&] {
            for (const auto& shown : prompter->shown())
                if (shown.text == QLatin1String("FINISHED UPDATE"))
                    return true;
            return false;
        }, 20000));
    }
    // Icom #1 from the Rigs menu, on Com Port 3 with the pty's path typed into
    // its device box, "&Initialize"; the radio's knob then turned to CW.
    void rigOnCw()
    {
        ASSERT_TRUE(pty.ok()) << "socat did not make the pty pair";
        radio = std::make_unique<ScriptedRadio>(pty.radioEnd(), 0x58);
        ASSERT_TRUE(radio->opened());
        radio->setFrequency(14074000);
        radio->setMode(0x01);
        menu("mnuRigType0");
        auto* w = frame->findChild<QWidget*>(QStringLiteral("frmRigControl"));
        ASSERT_NE(w, nullptr);
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("SettingsTab"));
        ASSERT_TRUE(tabs && tabs->isVisible());
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QLatin1String("Port"))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        auto* port3 = w->findChild<QRadioButton*>(QStringLiteral("optComPort_2"));
        ASSERT_TRUE(port3 && port3->isVisible());
        QTest::mouseClick(port3, Qt::LeftButton, {}, QPoint(6, port3->height() / 2));
        QLineEdit* device = w->findChild<QComboBox*>(QStringLiteral("cmbComDevice"))->lineEdit();
        QTest::mouseClick(device, Qt::LeftButton, {}, device->rect().center());
        QTest::keyClick(device, Qt::Key_End);
        QTest::keyClick(device, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(device, pty.rigLink());
        QTest::keyClick(device, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return w->windowTitle() == QLatin1String("Icom#1 Icom on Com 3"); }))
            << w->windowTitle().toStdString();
        auto* initialize = w->findChild<QPushButton*>(QStringLiteral("Command2"));
        QTest::mouseClick(initialize, Qt::LeftButton);
        auto* vfo = w->findChild<QLineEdit*>(QStringLiteral("VFO"));
        ASSERT_TRUE(waitFor([&] { return vfo->text() == rig::vfoDisplayText(14.074); })) << vfo->text().toStdString();
        radio->turnModeKnob(0x03);
        auto* modeList = form()->findChild<QComboBox*>(QStringLiteral("ModeList"));
        ASSERT_TRUE(waitFor([&] { return modeList->currentText() == QLatin1String("A1A"); }))
            << modeList->currentText().toStdString();
    }
    // File > EXIT with the QSO on screen, "Save the QSO being typed?" answered
    // No; the program is started again.
    void quitWithoutSaving(bool n1mmMode)
    {
        prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
        prompter->answer(QMessageBox::No);    // "Save the QSO being typed?"
        ASSERT_NO_FATAL_FAILURE(menu("FileExit"));
        frame.reset();
        freshRun();
        ASSERT_NO_FATAL_FAILURE(startWith(n1mmMode));
    }
    void typeCall(const QString& call)
    {
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        type(call);
    }
    // Rows lacking call, date, start time, band or mode.
    int partRows() const
    {
        return rows(QStringLiteral("coalesce(Callsign, '') = '' OR Date IS NULL OR coalesce(STime, '') = '' "
                                   "OR coalesce(Band, 0) <= 0 OR coalesce(Mode, '') = ''"));
    }
    // What holds of the log file after every road: no row lacks call, date,
    // start time, band or mode; every call is upper case; every mode is one of
    // the modes table (Data/modes.txt) or of the log's own mode list.
    void checkLogInvariant() const
    {
        EXPECT_EQ(partRows(), 0);
        EXPECT_EQ(rows(QStringLiteral("Callsign <> upper(Callsign)")), 0);
        ModeTable table;
        ASSERT_TRUE(table.load(folder.file(QStringLiteral("Data/modes.txt"))));
        QStringList known = table.logModes();
        if (frame) {
            const auto* list = form()->findChild<QComboBox*>(QStringLiteral("ModeList"));
            for (int i = 0; i < list->count(); ++i)
                known << list->itemText(i);
        }
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        QSqlQuery modes = db->exec(QStringLiteral("SELECT DISTINCT Mode FROM LOG"));
        while (modes.next())
            EXPECT_TRUE(known.contains(modes.value(0).toString())) << modes.value(0).toString().toStdString();
    }
    // Rows of the log's award registers (every table with a Callsign) whose
    // call no stored QSO has: a register counting what the log lacks.
    int unbackedRegisterRows() const
    {
        const QDir registers(folder.file(QStringLiteral("Logs/G4ABC")));
        int n = 0;
        for (const QString& name : registers.entryList({QStringLiteral("*.MDB")}, QDir::Files)) {
            auto db = Database::open(registers.filePath(name), Database::Mode::ReadOnly);
            db->attach(logPath(), QStringLiteral("qsos"));
            for (const QString& table : db->tableNames()) {
                if (!db->columnNames(table).contains(QStringLiteral("Callsign"), Qt::CaseInsensitive))
                    continue;
                n += db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE coalesce(Callsign, '') <> '' AND "
                                               "upper(Callsign) NOT IN (SELECT upper(Callsign) FROM qsos.LOG "
                                               "WHERE Callsign IS NOT NULL)")
                                    .arg(Database::quoteIdentifier(table)))
                         .toInt();
            }
        }
        return n;
    }
    // Rows holding the call in the Worked table of a register of the log.
    int registerRows(const char* file, const QString& call) const
    {
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(file)), Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked WHERE upper(Callsign) = ?"), {call}).toInt();
    }
    void autoCheckOn(const char* name)
    {
        if (!checked(name))
            ASSERT_NO_FATAL_FAILURE(menu(name));
        ASSERT_TRUE(checked(name)) << name;
    }
    bool told(const QString& start) const
    {
        for (const auto& shown : prompter->shown())
            if (shown.text.startsWith(start))
                return true;
        return false;
    }
    // A call, Enter, then the boxes typed one by one.
    void typeQsoAfterCall(const QString& call, std::initializer_list<std::pair<int, const char*>> boxes)
    {
        ASSERT_NO_FATAL_FAILURE(typeCall(call));
        key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(typeQso(boxes));
    }
    // File > Export > LOG > "ADIF - eQSL - Tagged", EXPORT, the window closed.
    void exportTaggedEqsl()
    {
        menu("mnuexportLogEQSLtagged");
        QWidget* w = frame->findChild<QWidget*>(QStringLiteral("EXP_ADIF"));
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(press(w->findChild<QPushButton*>(QStringLiteral("Command2"))));
        EXPECT_TRUE(told(QStringLiteral("UPDATE TAGGED QSO'S")));
        ASSERT_NO_FATAL_FAILURE(clickMdiFrameClose(qobject_cast<QMdiSubWindow*>(w->parentWidget())));
    }
    // The IOTA window from its menu, the call's row in the worked grid, "Find".
    void findFromIotaWindow(const QString& call)
    {
        menu("mnuIOTAEdit");
        auto* w = frame->findChild<AwardWindow*>(QStringLiteral("frmIOTA"));
        ASSERT_NE(w, nullptr);
        QTableView* grid = w->DBGrid2();
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r)
            if (grid->model()->index(r, 1).data().toString() == call)
                row = r;
        ASSERT_GE(row, 0) << call.toStdString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
        auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QWidget* find = bar->widgetForAction(w->button(1));
        ASSERT_TRUE(find && find->isVisible());
        QTest::mouseClick(find, Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(clickMdiFrameClose(qobject_cast<QMdiSubWindow*>(w->parentWidget())));
    }
    // Enter in Remarks with the award checks on: every question answered Yes
    // (the prompter's answer when none is queued); the registers then hold the call.
    void awardChecksAnsweredYes(const QString& call)
    {
        ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuDXCCAuto"));
        ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuLocatorAuto"));
        ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(call, {{QsoField::Band, "50.1"}, {QsoField::Mode, "FM"},
                                                        {QsoField::Remarks, "KP05AB"}}));
        prompter->clear();
        key(Qt::Key_Return);
        EXPECT_TRUE(told(QStringLiteral("IS THIS A VALID QSO?")));
        ASSERT_EQ(registerRows("DXCC.MDB", call), 1);
        ASSERT_EQ(registerRows("VHF.MDB", call), 1);
    }
    // What a road left in the entry window is cleared, as the operator does
    // with the toolbar's delete.
    void clearWindow()
    {
        if (!box(QsoField::Callsign).isEmpty())
            ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
        ASSERT_TRUE(box(QsoField::Callsign).isEmpty());
    }
    void run(const std::vector<Road>& roads)
    {
        for (const Road& r : roads) {
            SCOPED_TRACE(r.name);
            const int before = rows();
            r.drive();
            if (HasFatalFailure())
                return;
            const QString call = QString::fromLatin1(r.call);
            if (r.stored)
                EXPECT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = ?"), {call}) == 1; }));
            else
                QTest::qWait(300);
            EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {call}), r.stored ? 1 : 0);
            EXPECT_EQ(rows(), before + (r.stored ? 1 : 0));
            ASSERT_NO_FATAL_FAILURE(checkLogInvariant());
            EXPECT_EQ(unbackedRegisterRows(), 0);
            if (frame)
                ASSERT_NO_FATAL_FAILURE(clearWindow());
        }
    }

    ScriptedNode node{{
        QStringLiteral("EXPECT sh/fdx"),
        QStringLiteral("SEND ") + fixedSpotLine(QStringLiteral("DL1ABC"), QStringLiteral("14025.0"), QStringLiteral("JA1XYZ"),
                                                QStringLiteral("CQ up 2"), QStringLiteral("1200"), QStringLiteral("JO31")),
        QStringLiteral("SEND ") + fixedSpotLine(QStringLiteral("DL1ABC"), QStringLiteral("14030.0"), QStringLiteral("JA2XYZ"),
                                                QStringLiteral("loud"), QStringLiteral("1201"), QString()),
        QStringLiteral("HOLD"),
    }};
    bool siteAdded = false;
    PtyPair pty;
    std::unique_ptr<ScriptedRadio> radio;
    quint16 wsjtxPort = freeUdpPort();
    quint16 n1mmPort = [this] {
        quint16 p = freeUdpPort();
        while (p == wsjtxPort)
            p = freeUdpPort();
        return p;
    }();
};

} // namespace

TEST_F(QsoRoads, NoRoadStoresAPartQsoOrOneNobodySaved)
{
    ASSERT_NO_FATAL_FAILURE(startWith(true));
    const std::vector<Road> typed = {
        {"call, Enter, END", "DL1AAA", false,
         [&] {
             typeCall(QStringLiteral("dl1aaa"));
             key(Qt::Key_Return);
             altE();
         }},
        {"call, Enter, 14, Enter, J, Enter, END", "DL1BBB", true,
         [&] {
             typeCall(QStringLiteral("dl1bbb"));
             key(Qt::Key_Return);
             type(QStringLiteral("14"));
             key(Qt::Key_Return);
             type(QStringLiteral("J"));
             key(Qt::Key_Return);
             altE();
         }},
        {"the Enter chain", "DL1CCC", true,
         [&] {
             typeCall(QStringLiteral("dl1ccc"));
             for (int i = 0; i < 4; ++i)
                 key(Qt::Key_Return);
             clickButton("ENDButton");
         }},
        {"> past the end, then END", "DL1DDD", false,
         [&] {
             clickButton("Data1_Last");
             clickButton("Data1_Next");
             typeCall(QStringLiteral("dl1ddd"));
             clickButton("ENDButton");
         }},
        {"a right click on the log page", "DL1EEE", false,
         [&] {
             typeCall(QStringLiteral("dl1eee"));
             QTableView* grid = frame->pageForm()->PageGrid();
             rightClickFirstRowAndCloseItsMenu(grid);
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL1EEE"));
         }},
        {"WSJT-X, a call in lower case", "DL9LOW", true,
         [&] { send(buildWsjtxQsoLogged(roadWsjtxQso(QStringLiteral("dl9low"), QStringLiteral("FT8"), 45000000)), wsjtxPort); }},
        {"WSJT-X without a mode", "DL9NOM", false,
         [&] { send(buildWsjtxQsoLogged(roadWsjtxQso(QStringLiteral("DL9NOM"), QString(), 45100000)), wsjtxPort); }},
        {"N1MM", "K1N1M", true, [&] { send(roadN1mmContact("K1N1M", "USB"), n1mmPort); }},
        {"N1MM without a mode", "K1NOM", false, [&] { send(roadN1mmContact("K1NOM", ""), n1mmPort); }},
        {"a spot copied to the log, then END", "JA1XYZ", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(copySpotToLog(QStringLiteral("JA1XYZ")));
             clickButton("ENDButton");
         }},
        {"a spot copied to the log, then quit, No", "JA2XYZ", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(copySpotToLog(QStringLiteral("JA2XYZ")));
             ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(true));
         }},
        {"quit with a typed QSO, No", "DL1FFF", false,
         [&] {
             typeCall(QStringLiteral("dl1fff"));
             key(Qt::Key_Return);
             type(QStringLiteral("14"));
             key(Qt::Key_Return);
             ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(false));
         }},
    };
    ASSERT_NO_FATAL_FAILURE(run(typed));

    // The N1MM port in its ADIF mode.
    const std::vector<Road> adif = {
        {"ADIF UDP", "SM5AAA", true,
         [&] {
             send("<CALL:6>sm5aaa<QSO_DATE:8>20240115<TIME_ON:4>1105<FREQ:6>10.136<MODE:3>FT8<EOR>", n1mmPort);
         }},
        {"ADIF UDP without a mode", "SM5NOM", false,
         [&] { send("<CALL:6>SM5NOM<QSO_DATE:8>20240115<TIME_ON:4>1106<FREQ:6>10.136<EOR>", n1mmPort); }},
        {"ADIF UDP without a band", "SM5NOB", false,
         [&] { send("<CALL:6>SM5NOB<QSO_DATE:8>20240115<TIME_ON:4>1107<MODE:3>FT8<EOR>", n1mmPort); }},
        {"quit with a typed QSO without band, Yes", "DL1GGG", false,
         [&] {
             typeCall(QStringLiteral("dl1ggg"));
             prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
             prompter->answer(QMessageBox::Yes);   // "Save the QSO being typed?": refused, the program stays
             ASSERT_NO_FATAL_FAILURE(menu("FileExit"));
             EXPECT_TRUE(frame->isVisible());
         }},
    };
    ASSERT_NO_FATAL_FAILURE(run(adif));

    // The import and the robot, over the log the roads above made.
    const std::vector<Road> log = {
        {"import, a whole QSO", "SM6IMP", true,
         [&] {
             importFile(QStringLiteral("whole.adi"),
                        "<CALL:6>sm6imp<QSO_DATE:8>20240301<TIME_ON:4>1300<BAND:3>20m<MODE:2>CW<EOR>\n",
                        QStringLiteral("Imported 1 QSO records - "));
         }},
        {"import, a record without a mode", "SM6NOM", false,
         [&] {
             importFile(QStringLiteral("nomode.adi"),
                        "<CALL:6>SM6NOM<QSO_DATE:8>20240301<TIME_ON:4>1301<FREQ:6>14.025<EOR>\n",
                        QStringLiteral("Imported 0 QSO records refused 1 QSO - "));
         }},
        {"import, a record without a band", "SM6NOB", false,
         [&] {
             importFile(QStringLiteral("noband.adi"),
                        "<CALL:6>SM6NOB<QSO_DATE:8>20240301<TIME_ON:4>1302<MODE:2>CW<EOR>\n",
                        QStringLiteral("Imported 0 QSO records refused 1 QSO - "));
         }},
        {"the rig's hand-over (CW, the log's list has A1A), call, Enter, Enter, Enter, END", "DL1RIG", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(rigOnCw());
             typeCall(QStringLiteral("dl1rig"));
             for (int i = 0; i < 3; ++i)
                 key(Qt::Key_Return);
             altE();
             // The rig's CW as the log's list names it, on the rig's band.
             EXPECT_EQ(value(QStringLiteral("SELECT Band || ' ' || Mode FROM LOG WHERE Callsign = 'DL1RIG'")).toString(),
                       QStringLiteral("14 A1A"));
         }},
        {"the robot over the log, a QSO being typed", "DL1HHH", false,
         [&] {
             typeCall(QStringLiteral("dl1hhh"));
             ASSERT_NO_FATAL_FAILURE(runRobot());
         }},
    };
    ASSERT_NO_FATAL_FAILURE(run(log));
    EXPECT_EQ(rows(), 8);

    // The side roads with a QSO being typed: nothing stored that was not saved,
    // and no register keeps what the log lacks.
    const std::vector<Road> sides = {
        {"a QSO tagged for eQSL, END", "DL7TAG", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl7tag"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportOut, "599"}, {QsoField::QSLOut, "E"}}));
             clickButton("ENDButton");
         }},
        {"the tagged eQSL export, a QSO being typed", "DL7NEW", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl7new"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportOut, "599"}}));
             prompter->clear();
             ASSERT_NO_FATAL_FAILURE(exportTaggedEqsl());
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL7NEW"));
             EXPECT_EQ(box(QsoField::ReportOut), QStringLiteral("599"));
         }},
        {"another QSO tagged for eQSL, END", "DL7TG2", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl7tg2"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportOut, "599"}, {QsoField::QSLOut, "E"}}));
             clickButton("ENDButton");
         }},
        {"the tagged eQSL export, a call being typed without a band", "DL7NOB", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeCall(QStringLiteral("dl7nob")));
             prompter->clear();
             ASSERT_NO_FATAL_FAILURE(exportTaggedEqsl());
             EXPECT_FALSE(told(QStringLiteral("QSO NOT SAVED")));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL7NOB"));
         }},
        {"an IOTA QSO, Enter in Remarks, END", "VK9IOT", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuIOTAAuto"));
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("vk9iot"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportIn, "599"}, {QsoField::Remarks, "IOTA OC-001"}}));
             key(Qt::Key_Return);
             clickButton("ENDButton");
             EXPECT_EQ(registerRows("IOTA.MDB", QStringLiteral("VK9IOT")), 1);
         }},
        {"Find QSO in LOG from the IOTA window, a QSO being typed (No to the valid-QSO question)", "ZL1ZZZ", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("zl1zzz"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::Remarks, "IOTA OC-002"}}));
             prompter->clear();
             prompter->answer(QMessageBox::No);   // "IS THIS A VALID QSO?"
             key(Qt::Key_Return);
             EXPECT_TRUE(told(QStringLiteral("IS THIS A VALID QSO?")));
             ASSERT_NO_FATAL_FAILURE(findFromIotaWindow(QStringLiteral("VK9IOT")));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("ZL1ZZZ"));
         }},
        {"the award questions answered Yes, then Ctrl+W", "OH0ABC", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(awardChecksAnsweredYes(QStringLiteral("OH0ABC")));
             key(Qt::Key_W, Qt::ControlModifier);
             EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
         }},
        {"the award questions answered Yes, then quit, No", "OH0ABC", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(awardChecksAnsweredYes(QStringLiteral("OH0ABC")));
             ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(false));
         }},
        {"the award questions answered Yes, the call corrected, END", "OH0ABD", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(awardChecksAnsweredYes(QStringLiteral("OH0ABC")));
             ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("oh0abd")));
             EXPECT_EQ(registerRows("DXCC.MDB", QStringLiteral("OH0ABC")), 0);
             clickButton("ENDButton");
         }},
        {"SIGTERM with a QSO being typed", "DL1TRM", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl1trm"), {{QsoField::Band, "14"}, {QsoField::Mode, "CW"}}));
             const QString ini = folder.file(QStringLiteral("Quorvane.ini"));
             QFile::remove(ini);
             // As the program does at its start.
             endOnTermSignal(frame.get());
             prompter->clear();
             ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
             ASSERT_TRUE(waitFor([&] { return !frame->isVisible(); }, 20000));
             EXPECT_TRUE(prompter->shown().empty());
             EXPECT_TRUE(QFileInfo::exists(ini));
             EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("QSO not saved: DL1TRM"));
             frame.reset();
             freshRun();
             ASSERT_NO_FATAL_FAILURE(startWith(false));
         }},
    };
    ASSERT_NO_FATAL_FAILURE(run(sides));
}

// A few hundred keys and clicks drawn from a fixed seed over the entry window,
// its lists, its moves and the log page, with saves among them. After each
// save and at the end: no part rows, no register row without its QSO, and no
// stored call the operator did not save. A failure names the seed and the
// keys (QUORVANE_ROADS_SEED runs another seed).
TEST_F(QsoRoads, RandomKeysAndClicksKeepTheLogTrusted)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuDXCCAuto"));
    ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuLocatorAuto"));
    bool seedOk = false;
    const unsigned seed = qEnvironmentVariableIntValue("QUORVANE_ROADS_SEED", &seedOk);
    std::mt19937 draw(seedOk ? seed : 20261216u);
    const auto pick = [&](int n) { return int(draw() % unsigned(n)); };
    const QStringList calls = {"DL1AB", "OH0XY", "JA1QQ", "K1ZZ", "VK9AA", "G3XYZ", "ZL2AB", "HB9ZZ"};
    const QStringList bands = {"14", "7.025", "50.1", "", "144.3", "3.5"};
    const QStringList modes = {"CW", "SSB", "FM", "", "FT8"};
    const QStringList remarks = {"JO31", "KP05AB", "IOTA EU-005", "", "nice"};
    QStringList keys;   // what was done, in order, for the failure's report
    QSet<QString> saved; // the calls on screen whenever the operator saved
    const auto onNewRecord = [&] {
        const BoundRecord& rec = form()->core().Data1();
        return rec.isNewRecord() || !rec.hasCurrentRecord();
    };
    const auto lineOf = [&](int field) { return form()->box(field); };
    const auto check = [&](const char* when) {
        {
            SCOPED_TRACE(when);
            checkLogInvariant();
        }
        EXPECT_EQ(unbackedRegisterRows(), 0) << when;
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT upper(Callsign) FROM LOG"));
        while (q.next())
            EXPECT_TRUE(saved.contains(q.value(0).toString())) << when << ": " << q.value(0).toString().toStdString()
                                                               << " is stored but was never saved";
    };
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        QString did;
        switch (pick(14)) {
        case 12:
        case 13:
            if (onNewRecord()) {
                const QString call = calls.at(pick(int(calls.size())));
                const QString band = bands.at(pick(3));
                const QString mode = modes.at(pick(3));
                did = QStringLiteral("QSO ") + call + QLatin1Char(' ') + band + QLatin1Char(' ') + mode;
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Callsign), call));
                key(Qt::Key_Return);
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Band), band));
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Mode), mode));
            }
            break;
        case 0:
            if (onNewRecord()) {
                const QString call = calls.at(pick(int(calls.size())));
                did = QStringLiteral("call ") + call;
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Callsign), call));
            }
            break;
        case 1:
            did = QStringLiteral("Enter");
            key(Qt::Key_Return);
            break;
        case 2:
            if (onNewRecord()) {
                const QString band = bands.at(pick(int(bands.size())));
                did = QStringLiteral("band ") + band;
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Band), band));
            }
            break;
        case 3:
            if (onNewRecord()) {
                const QString mode = modes.at(pick(int(modes.size())));
                did = QStringLiteral("mode ") + mode;
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Mode), mode));
            }
            break;
        case 4:
            if (onNewRecord()) {
                const QString text = remarks.at(pick(int(remarks.size())));
                did = QStringLiteral("remarks ") + text + QStringLiteral(", Enter");
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Remarks), text));
                key(Qt::Key_Return);
            }
            break;
        case 5:
        case 6: {
            did = QStringLiteral("END");
            if (onNewRecord() && !box(QsoField::Callsign).trimmed().isEmpty())
                saved.insert(box(QsoField::Callsign).trimmed().toUpper());
            const int before = rows();
            clickButton("ENDButton");
            if (rows() != before)
                check("after a save");
            break;
        }
        case 7:
            did = QStringLiteral("Ctrl+W");
            key(Qt::Key_W, Qt::ControlModifier);
            break;
        case 8: {
            const char* nav[] = {"Data1_First", "Data1_Previous", "Data1_Next", "Data1_Last"};
            const char* name = nav[pick(4)];
            did = QString::fromLatin1(name);
            clickButton(name);
            break;
        }
        case 9: {
            QTableView* grid = frame->pageForm()->PageGrid();
            const int n = grid->model()->rowCount();
            if (n > 0) {
                const int row = pick(n);
                did = QStringLiteral("log page row %1").arg(row);
                grid->scrollTo(grid->model()->index(row, 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
            }
            break;
        }
        case 10:
            if (onNewRecord()) {
                auto* list = form()->findChild<QComboBox*>(pick(2) ? QStringLiteral("ModeList") : QStringLiteral("BandList"));
                if (list && list->isVisible() && list->count() > 0) {
                    const int index = pick(list->count());
                    did = list->objectName() + QStringLiteral(" row %1").arg(index);
                    ASSERT_NO_FATAL_FAILURE(pickRow(list, index));
                }
            }
            break;
        default:
            did = QStringLiteral("toolbar new/clear");
            if (onNewRecord())
                ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
            else
                did.clear();
            break;
        }
        if (!did.isEmpty())
            keys << did;
    }
    check("at the end");
    // The run saved QSOs and did most of what it drew.
    EXPECT_GT(rows(), 2);
    EXPECT_GT(keys.size(), 200);
    if (HasFailure())
        ADD_FAILURE() << "seed " << (seedOk ? seed : 20261216u) << ", keys: " << keys.join(QStringLiteral(" | ")).toStdString();
}

// Typed values land as typed: keys in the band and mode lists that begin no
// entry, a pasted call, and edits of a stored QSO that would empty it.
TEST_F(QsoRoads, TypedValuesLandAsTypedAndNoEditEmptiesAStoredQso)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    const auto paste = [&](const QString& copied, bool shiftInsert, int times) {
        QGuiApplication::clipboard()->setText(copied);   // copied in another program
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        for (int i = 0; i < times; ++i) {
            if (shiftInsert)
                key(Qt::Key_Insert, Qt::ShiftModifier);
            else
                key(Qt::Key_V, Qt::ControlModifier);
        }
    };
    // 14 and J3E from the lists, then END.
    const auto bandModeEnd = [&] {
        key(Qt::Key_Return);
        type(QStringLiteral("14"));
        key(Qt::Key_Return);
        type(QStringLiteral("J"));
        key(Qt::Key_Return);
        altE();
    };
    const auto bandAndMode = [&](const char* call) {
        return value(QStringLiteral("SELECT Band || ' ' || Mode FROM LOG WHERE Callsign = ?"), {QString::fromLatin1(call).toUpper()})
            .toString();
    };
    // >|, < and the box emptied, then how the record is left; the operator
    // is told, the record stays on screen with the box focused, and the log
    // keeps the QSO as it was. The box typed again, the window goes on to a
    // new QSO.
    const auto emptyStored = [&](int field, const std::function<void()>& leave) {
        clickButton("Data1_Last");
        clickButton("Data1_Previous");
        const QString call = box(QsoField::Callsign);
        const QString was = box(field);
        ASSERT_FALSE(was.isEmpty());
        const auto storedValue = [&] {
            return value(QStringLiteral("SELECT ") + qsoFieldName(field) + QStringLiteral(" FROM LOG WHERE Callsign = ?"), {call});
        };
        const QString stored = storedValue().toString();
        // Taken away with Backspace: the callsign and frequency boxes refuse Delete.
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(field)));
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        key(Qt::Key_Backspace);
        prompter->clear();
        leave();
        ASSERT_EQ(prompter->shown().size(), 1u);
        EXPECT_TRUE(prompter->shown()[0].text.startsWith(QStringLiteral("QSO NOT CHANGED: the ")))
            << prompter->shown()[0].text.toStdString();
        EXPECT_EQ(focused(), form()->box(field));
        EXPECT_EQ(box(field), QString());
        EXPECT_EQ(storedValue().toString(), stored);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(field), was));
        clickButton("Data1_Last");
        clickButton("Data1_Next");
        EXPECT_EQ(box(QsoField::Callsign), QString());
    };
    // Call, Enter, band keys, Enter, mode keys, Enter, END; the boxes show
    // what the keys made of them, and the log holds it.
    const auto typedQso = [&](const char* call, const char* band, const char* mode, const char* stored) {
        typeCall(QString::fromLatin1(call));
        key(Qt::Key_Return);
        type(QString::fromLatin1(band));
        key(Qt::Key_Return);
        type(QString::fromLatin1(mode));
        const QString shown = box(QsoField::Band) + QLatin1Char(' ') + box(QsoField::Mode);
        EXPECT_EQ(shown, QString::fromLatin1(stored));
        key(Qt::Key_Return);
        altE();
        EXPECT_EQ(bandAndMode(call), QString::fromLatin1(stored));
    };
    const std::vector<Road> values = {
        {"call, Enter, 20, Enter, cw, Enter, END: neither 20 nor CW begins an entry", "F5ABC", true,
         [&] { typedQso("f5abc", "20", "cw", "20 CW"); }},
        {"call, Enter, 7, Enter, cw, Enter, END", "K1ABC", true, [&] { typedQso("k1abc", "7", "cw", "7 CW"); }},
        {"call, Enter, 14, Enter, f, Enter, END: the entry the keys begin", "K2ABC", true,
         [&] { typedQso("k2abc", "14", "f", "14 FT8"); }},
        {"Ctrl+V of a call in lower case", "JA3PST", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral("ja3pst"), false, 1));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("JA3PST"));
             bandModeEnd();
         }},
        {"Shift+Insert of a call in lower case", "JA4PST", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral("ja4pst"), true, 1));
             bandModeEnd();
         }},
        {"a call pasted twice, with a blank and a dash", "JA5PJA5P", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral(" ja5-p"), false, 2));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("JA5PJA5P"));
             bandModeEnd();
         }},
        {"a stored QSO: >|, <, the Callsign box emptied, <", "", false,
         [&] { emptyStored(QsoField::Callsign, [&] { clickButton("Data1_Previous"); }); }},
        {"a stored QSO: >|, <, the Mode box emptied, <", "", false,
         [&] { emptyStored(QsoField::Mode, [&] { clickButton("Data1_Previous"); }); }},
        {"a stored QSO: >|, <, the Band box emptied, END", "", false,
         [&] { emptyStored(QsoField::Band, [&] { clickButton("ENDButton"); }); }},
        {"a stored QSO: >|, <, the Mode box emptied, >|", "", false,
         [&] { emptyStored(QsoField::Mode, [&] { clickButton("Data1_Last"); }); }},
    };
    ASSERT_NO_FATAL_FAILURE(run(values));
    EXPECT_EQ(rows(), 6);
}
