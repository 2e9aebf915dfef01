#pragma once

// The fixture of the QSO-roads tests: one running program with a scripted Icom
// radio on a pty pair made by socat, a cluster node and the intakes on
// 127.0.0.1, and readers of the log file that each road is checked against.
#include "QsoRoadsLog.h"
#include "StationFixture.h"

#include "awards/AwardWindow.h"

#include "cluster/ClusterDriving.h"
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
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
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

#include <algorithm>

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
    // The refusal's own sign, waited for after the drive (a question with the
    // rule's words, a peer's refusal on the notification line); none for a
    // road whose drive ends on its own event and is refused by nobody.
    std::function<bool()> refused = {};
    // Rows the road adds or takes away besides its own QSO (an import's, a delete's).
    int others = 0;
};

// Watches a road while it runs. A modal window that no scripted answer
// reaches (a real dialog) holds the road's keys in its own event loop for
// ever: one that stays up is closed, noted, and the road fails. A road past
// its bound has every window left open closed the same way, so its waits end
// on their own bounds instead of the next roads waiting behind it.
class RoadWatch {
public:
    explicit RoadWatch(int boundMs) : bound_(boundMs)
    {
        clock_.start();
        timer_.setInterval(250);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    const QStringList& closed() const { return closed_; }
    bool overran() const { return overran_; }

    // Every modal window and pop-up left open closed (a failed road's leftovers).
    static QStringList closeLeftWindows()
    {
        QStringList closed;
        for (int i = 0; i < 20; ++i) {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                w = QApplication::activePopupWidget();
            if (!w)
                break;
            closed << describe(w);
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                w->close();
            QCoreApplication::processEvents();
        }
        return closed;
    }

private:
    static QString describe(QWidget* w)
    {
        QString text = w->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(w))
            text += QStringLiteral(": ") + box->text().simplified();
        return w->metaObject()->className() + QStringLiteral(" ") + text;
    }
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != seen_) {
            seen_ = modal;
            since_.start();
        } else if (modal && since_.elapsed() > 3000) {
            closed_ << closeLeftWindows();
        }
        if (!overran_ && clock_.elapsed() > bound_) {
            overran_ = true;
            closed_ << closeLeftWindows();
        }
    }

    int bound_;
    QElapsedTimer clock_;
    QElapsedTimer since_;
    QPointer<QWidget> seen_;
    QStringList closed_;
    bool overran_ = false;
    QTimer timer_;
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
    // Where the window system delivers a key: a widget grabbing the keyboard,
    // else an open pop-up (a list opened from its box), else the focus widget,
    // else the active window.
    static QWidget* keyboard()
    {
        if (QWidget* grabber = QWidget::keyboardGrabber())
            return grabber;
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        if (QWidget* focus = QApplication::focusWidget())
            return focus;
        return QApplication::activeWindow();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* to = keyboard();
        ASSERT_NE(to, nullptr) << "no window takes keys";
        QTest::keyClick(to, Qt::Key(k), mods);
    }
    // Key by key, each to where the keyboard is then.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* to = keyboard();
            ASSERT_NE(to, nullptr) << "no window takes keys";
            QTest::keyClicks(to, QString(c));
        }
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
    // The log and its registers are read without ever holding the program
    // up on a lock (QsoRoadsLog.h); these stand in for the station fixture's
    // readers, which wait in SQLite with the program stopped.
    int rows(const QString& where = QStringLiteral("1=1"), const QVariantList& args = {}) const
    {
        return readScalar(logPath(), QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ") + where, args).toInt();
    }
    QVariant value(const QString& sql, const QVariantList& args = {}) const { return readScalar(logPath(), sql, args); }
    QString logFolder() const { return folder.file(QStringLiteral("Logs/G4ABC")); }
    bool storedOnce(const QString& call) const { return rows(QStringLiteral("Callsign = ?"), {call}) > 0; }

    // What holds of the log folder after every road and every action: each
    // stored QSO is whole by the one rule (its call as the log stores it, a
    // date, a time, a band in a band plan, a mode of the mode table); each
    // slot of the DXCC, WAE and VHF registers is backed by a stored QSO of the
    // same call, band, mode and entity; and every other register's row by a
    // stored QSO of its call. A failure names the row or the slot.
    void checkLogInvariant() const
    {
        const std::vector<StoredQso> qsos = readStoredQsos(logPath());
        for (const StoredQso& q : qsos) {
            const QString broken = q.brokenRule();
            EXPECT_TRUE(broken.isEmpty()) << "the log holds " << q.describe() << ": " << broken.toStdString();
        }
        for (const RegisterSlot& slot : readRegisterSlots(logFolder())) {
            const bool backed = std::any_of(qsos.begin(), qsos.end(), [&](const StoredQso& q) { return slot.backedBy(q); });
            EXPECT_TRUE(backed) << "no stored QSO backs the " << slot.describe();
        }
        EXPECT_EQ(unbackedRegisterRows(qsos), 0);
    }
    // Rows of the other award registers (every table with a Callsign) whose
    // call no stored QSO has: a register counting what the log lacks.
    int unbackedRegisterRows(const std::vector<StoredQso>& qsos) const
    {
        QSet<QString> calls;
        for (const StoredQso& q : qsos)
            calls.insert(q.call.trimmed().toUpper());
        const QDir registers(logFolder());
        int n = 0;
        for (const QString& name : registers.entryList({QStringLiteral("*.MDB")}, QDir::Files)) {
            if (name == QLatin1String("DXCC.MDB") || name == QLatin1String("WAE.MDB") || name == QLatin1String("VHF.MDB"))
                continue;
            const QString path = registers.filePath(name);
            const auto tables = readRows(path, QStringLiteral("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c "
                                                              "WHERE m.type = 'table' AND lower(c.name) = 'callsign'"));
            for (const QVariantList& table : tables)
                for (const QVariantList& r : readRows(path, QStringLiteral("SELECT Callsign FROM %1 WHERE coalesce(Callsign, '') <> ''")
                                                                .arg(Database::quoteIdentifier(table.at(0).toString())))) {
                    if (!calls.contains(r.at(0).toString().trimmed().toUpper())) {
                        ADD_FAILURE() << name.toStdString() << " counts " << r.at(0).toString().toStdString()
                                      << ", which the log lacks";
                        ++n;
                    }
                }
        }
        return n;
    }
    // Rows holding the call in the Worked table of a register of the log.
    int registerRows(const char* file, const QString& call) const
    {
        return readScalar(folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(file)),
                          QStringLiteral("SELECT COUNT(*) FROM Worked WHERE upper(Callsign) = ?"), {call})
            .toInt();
    }
    void autoCheckOn(const char* name)
    {
        if (!checked(name)) {
            ASSERT_NO_FATAL_FAILURE(menu(name));
        }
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
        // The answers wait for the save: no register counts a QSO the log lacks.
        ASSERT_EQ(registerRows("DXCC.MDB", call), 0);
        ASSERT_EQ(registerRows("VHF.MDB", call), 0);
    }
    // What a road left in the entry window is cleared, as the operator does
    // with the toolbar's delete.
    void clearWindow()
    {
        if (!box(QsoField::Callsign).isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
        }
        ASSERT_TRUE(box(QsoField::Callsign).isEmpty());
    }
    // The refusal's own sign at the keyboard: a message box holding the rule's words.
    std::function<bool()> toldWords(const QString& words) const
    {
        return [this, words] {
            for (const auto& shown : prompter->shown())
                if (shown.text.contains(words))
                    return true;
            return false;
        };
    }
    // What the entry window's notification line shows the operator (an
    // outside peer's QSO refused, a QSO waiting).
    QString notificationLine() const
    {
        const auto* line = form()->findChild<QLabel*>(QStringLiteral("NotificationText"));
        return line && line->isVisible() ? line->text() : QString();
    }
    // An outside peer's refusal told on the notification line: the call and the rule's words.
    std::function<bool()> notedRefusal(const QString& call, const QString& words) const
    {
        return [this, call, words] {
            const QString line = notificationLine();
            return line.contains(call) && line.contains(words);
        };
    }
    std::string shownSoFar() const
    {
        QStringList texts;
        for (const auto& shown : prompter->shown())
            texts << shown.text.simplified();
        return QString(texts.join(QStringLiteral(" | ")) + QStringLiteral("; notification line: ") + notificationLine()).toStdString();
    }

    // The longest a road may run (the robot's walk and a cluster's spots on
    // two loaded cores take seconds; nothing takes minutes).
    static constexpr int kRoadBoundMs = 180000;

    // Each road, then the log read: its QSO stored when it was saved (waited
    // for), or the refusal's sign when it was refused (waited for), and the
    // invariant. A road that fails stops the table: what it left behind (an
    // open window or question, a queued answer) would mislead the roads after
    // it. A modal window no scripted answer reaches is closed by the watch
    // rather than waited on.
    void run(const std::vector<Road>& roads)
    {
        for (const Road& r : roads) {
            SCOPED_TRACE(r.name);
            const int before = rows();
            const QString call = QString::fromLatin1(r.call);
            prompter->clear();
            {
                RoadWatch watch(kRoadBoundMs);
                r.drive();
                // A drive that failed already (a peer told "OK") waits for nothing more.
                if (!HasFailure() && r.refused) {
                    // Ended by the sign; or at once by a question in other
                    // words (a question at the keyboard is asked before the
                    // drive returns), or by the fault itself: the QSO stored.
                    waitFor([&] { return r.refused() || !prompter->shown().empty() || (!call.isEmpty() && storedOnce(call)); },
                            20000);
                    EXPECT_TRUE(r.refused()) << "the refusal was never told; shown: " << shownSoFar();
                }
                if (!HasFatalFailure() && r.stored) {
                    EXPECT_TRUE(waitFor([&] { return rows(QStringLiteral("Callsign = ?"), {call}) == 1; }, 20000));
                }
                QCoreApplication::processEvents();
                EXPECT_TRUE(watch.closed().isEmpty()) << "closed a window the road left waiting: "
                                                      << watch.closed().join(QStringLiteral(" | ")).toStdString();
                EXPECT_FALSE(watch.overran()) << "the road ran past " << kRoadBoundMs / 1000 << " s";
            }
            if (!HasFatalFailure()) {
                if (!call.isEmpty()) {
                    EXPECT_EQ(rows(QStringLiteral("Callsign = ?"), {call}), r.stored ? 1 : 0);
                }
                EXPECT_EQ(rows(), before + (r.stored ? 1 : 0) + r.others);
                checkLogInvariant();
            }
            if (HasFailure()) {
                RoadWatch::closeLeftWindows();
                FAIL() << "the table stops at its first failing road: " << r.name;
            }
            if (frame) {
                ASSERT_NO_FATAL_FAILURE(clearWindow());
            }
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
