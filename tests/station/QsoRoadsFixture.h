#pragma once

// The fixture of the QSO-roads tests: one running program with a scripted Icom
// radio on a pty pair made by socat, a cluster node and the intakes on
// 127.0.0.1, and readers of the log file that each road is checked against.
#include "StationFixture.h"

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

namespace qv::test {

inline WsjtxQsoLogged roadWsjtxQso(const QString& call, const QString& mode, quint32 onMs)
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

inline QByteArray roadN1mmContact(const char* call, const char* mode)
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
    // From the call: 14 and J3E from the entry's lists by their first keys, then END.
    void bandModeEnd()
    {
        key(Qt::Key_Return);
        type(QStringLiteral("14"));
        key(Qt::Key_Return);
        type(QStringLiteral("J"));
        key(Qt::Key_Return);
        altE();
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
        QWidget* find = w->buttonWidget(1);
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

} // namespace qv::test
