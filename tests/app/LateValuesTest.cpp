// Values that come after the windows were laid out, on an operator's desktop
// (openbox at 1600x1000 and 1280x800, see CMakeLists.txt): a QSO saved into a
// log page whose columns were fitted to the rows in view, a long upload line
// in the entry window, a cluster link's state beside the cluster window's
// buttons, and Window > Show Missing Windows over the cluster windows. Each
// is driven with the operator's mouse and keys in the running program.
#include "SeededLog.h"
#include "support/desktop/Desktop.h"
#include "support/program/GridCells.h"
#include "../cluster/ScriptedNode.h"

#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "entry/QsoFields.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>

using namespace qv;

namespace {

// A service address behind a hotel's portal, which answers every request
// with HTTP 200 and its terms of use as a document to download: no upload
// service's answer, and a long type.
class ProxyPage {
public:
    ProxyPage()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    request_ += s->readAll();
                    if (!request_.contains("\r\n\r\n"))
                        return;
                    request_.clear();
                    ++answered_;
                    const QByteArray page(2048, 'x');
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/vnd.openxmlformats-officedocument."
                             "wordprocessingml.document\r\nContent-Disposition: attachment; filename=terms.docx\r\n"
                             "Connection: close\r\nContent-Length: "
                             + QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    int answered() const { return answered_; }

private:
    QTcpServer server_;
    QByteArray request_;
    int answered_ = 0;
};

class LateValues : public test::SeededLogTest {
protected:
    void SetUp() override
    {
        if (!test::desktop::onDesktop())
            GTEST_SKIP() << "runs on a desktop with a window manager (tests/support/desktop/run_on_desktop.sh)";
        SeededLogTest::SetUp();
    }

    QTableView* grid() const { return frame_->pageForm()->PageGrid(); }
    QMdiSubWindow* subOf(QWidget* w) const { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

    // A whole QSO typed into the entry window (the call, Enter, then the
    // frequency, the mode and the reports typed over) and saved by Alt+E.
    void saveQso(const QString& call, const QString& frequency)
    {
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        type(call);
        key(Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), frequency));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), QStringLiteral("CW")));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::ReportOut), QStringLiteral("599")));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::ReportIn), QStringLiteral("579")));
        ASSERT_NO_FATAL_FAILURE(altE());
    }

    int column(const char* field) const
    {
        for (int c = 0; c < grid()->model()->columnCount(); ++c)
            if (grid()->model()->headerData(c, Qt::Horizontal).toString().startsWith(QLatin1String(field)))
                return c;
        return -1;
    }

    // The cells of the page's rows in view that their columns cut, as drawn.
    QStringList cutCells() const { return test::cellsCutInView(grid(), true); }

    // The saved QSO's row shows its frequency whole: the page's newest row,
    // every value in view uncut.
    void expectSavedRowWhole(const QString& call, const QString& frequency)
    {
        const QList<QStringList> stored =
            logRows(QStringLiteral("SELECT printf('%.6f', Band) FROM LOG WHERE Callsign = '%1'").arg(call));
        ASSERT_EQ(stored.size(), 1) << call.toStdString() << " was not saved: "
                                    << shownTexts().join(QLatin1Char('|')).toStdString();
        // (The log keeps a frequency to the precision of a single float.)
        ASSERT_NEAR(stored.value(0).value(0).toDouble(), frequency.toDouble(), 5e-5)
            << call.toStdString() << " was saved on " << stored.value(0).value(0).toStdString();
        QTableView* g = grid();
        const int band = column("Band");
        ASSERT_GE(band, 0);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QModelIndex newest = g->model()->index(g->model()->rowCount() - 1, 0);
                return newest.data().toString() == call && g->viewport()->rect().contains(g->visualRect(newest));
            },
            10000))
            << call.toStdString() << " is not the page's newest row in view";
        const QModelIndex cell = g->model()->index(g->model()->rowCount() - 1, band);
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(g->itemDelegate());
        ASSERT_NE(delegate, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return cutCells().isEmpty(); }, 5000))
            << "the page shows \"" << delegate->displayText(cell.data(), QLocale()).toStdString() << "\" of "
            << frequency.toStdString() << ":\n"
            << cutCells().join(QLatin1Char('\n')).toStdString();
    }

    // The operator's cluster site is the scripted node, named `site`, kept
    // as the QVNET window keeps a site, so a cluster start logs on to it.
    void siteIsTheNode(const test::ScriptedNode& node, const QString& site)
    {
        ASSERT_GT(node.port(), 0) << "the scripted cluster node did not start";
        auto net = Database::open(folder_.file(QStringLiteral("Data/net.mdb")));
        net->exec(QStringLiteral("INSERT INTO Sites (Site, Address, Port, LoginPass, Location, Cont, Comments) "
                                 "VALUES (?, '127.0.0.1', ?, '', 'Testland', 'EU', 'DXSpider')"),
                  {site, node.port()});
        setIni(QStringLiteral("QVNET"), QStringLiteral("Site"), site);
        setIni(QStringLiteral("QVNET"), QStringLiteral("Address"), QStringLiteral("127.0.0.1"));
        setIni(QStringLiteral("QVNET"), QStringLiteral("Port"), QString::number(node.port()));
        setIni(QStringLiteral("QVNET"), QStringLiteral("ClusterType"), QStringLiteral("DXSpider"));
    }

    // A button of a window's toolbar, clicked with the mouse.
    void clickTool(QWidget* window, const char* name)
    {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        ASSERT_NE(bar, nullptr);
        QAction* a = window->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        QWidget* button = bar->widgetForAction(a);
        ASSERT_TRUE(button && button->isVisible()) << name;
        ASSERT_NO_FATAL_FAILURE(test::clickAt(button, button->rect().center()));
    }

    // The QVNET window from Cluster-1's toolbar, once it shows.
    void openQvnetWindow(ClusterWindow* one)
    {
        ASSERT_NO_FATAL_FAILURE(clickTool(one, "Toolbar1_Button9"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* w : QApplication::allWidgets())
                    if (w->objectName() == QLatin1String("frmTelnet") && w->isVisible())
                        return true;
                return false;
            },
            20000))
            << "no QVNET window";
    }

    // The frame and its windows stand still (the window manager has framed
    // and placed what the program asked for) for half a second.
    void awaitStill()
    {
        QList<QRect> last;
        QElapsedTimer still;
        still.start();
        (void)QTest::qWaitFor(
            [&] {
                QList<QRect> now{frame_->frameGeometry(), frame_->mdiArea()->viewport()->geometry()};
                for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
                    now << sub->geometry();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible())
                        now << w->frameGeometry();
                if (now != last) {
                    last = now;
                    still.restart();
                }
                return still.elapsed() > 500;
            },
            20000);
    }
};

QString rectText(const QRect& r) { return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

} // namespace

// A new operator's first QSO on 14.2505, and after a restart (the columns
// fitted to the rows then in view) one on 144.30015: the page shows each
// frequency whole once it is saved, as the search page does, and the first
// one's whole once it is corrected to 10 GHz.
TEST_F(LateValues, AQsoSavedIntoTheFittedLogPageShowsItsFrequencyWhole)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_EQ(grid()->model()->rowCount(), 0);
    ASSERT_NO_FATAL_FAILURE(saveQso(QStringLiteral("OK1XX"), QStringLiteral("14.2505")));
    ASSERT_NO_FATAL_FAILURE(expectSavedRowWhole(QStringLiteral("OK1XX"), QStringLiteral("14.2505")));
    quit();

    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    // The start fitted the columns to the one QSO in view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cutCells().isEmpty(); }, 10000)) << cutCells().join(QLatin1Char('\n')).toStdString();
    ASSERT_NO_FATAL_FAILURE(saveQso(QStringLiteral("SP3XX"), QStringLiteral("144.30015")));
    ASSERT_NO_FATAL_FAILURE(expectSavedRowWhole(QStringLiteral("SP3XX"), QStringLiteral("144.30015")));
    ASSERT_EQ(grid()->model()->rowCount(), 2);

    // The first QSO corrected: clicked on the page, its frequency typed over
    // in the entry window and written by "<". The page shows it as stored.
    const QModelIndex first = grid()->model()->index(0, 0);
    ASSERT_NO_FATAL_FAILURE(test::clickAt(grid()->viewport(), grid()->visualRect(first).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form()->box(QsoField::Callsign)->text().startsWith(QStringLiteral("OK1XX")); },
                                10000))
        << form()->box(QsoField::Callsign)->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QStringLiteral("10368.123")));
    QTest::mouseClick(child<QPushButton>("Data1_Previous"), Qt::LeftButton);
    const int band = column("Band");
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid()->model()->index(0, band).data().toDouble() > 10368; }, 10000))
        << "the page shows " << grid()->model()->index(0, band).data().toString().toStdString() << ": "
        << logRows(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = 'OK1XX'")).value(0).value(0).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cutCells().isEmpty(); }, 5000)) << cutCells().join(QLatin1Char('\n')).toStdString();
}

// A QSL Desk upload that meets a portal's download waits, and the entry
// window's message line says so in red at length: the line wraps within the window,
// which keeps its size, and the log and search pages beside it keep theirs.
TEST_F(LateValues, ALongUploadLineWrapsInsideTheEntryWindowWhichKeepsItsSize)
{
    ProxyPage proxy;
    ASSERT_TRUE(firstStart());
    quit();
    // The service's address as Options stores it (its slashes turned, as
    // the settings file takes "//" for a remark).
    setIni(QStringLiteral("USER"), QStringLiteral("QSLDeskURL"),
           QString(proxy.base() + QStringLiteral("/api/v1/")).replace(QLatin1Char('/'), QLatin1Char('\\')));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    QAction* upload = frame_->menuEntry(QStringLiteral("mnuQSLDeskRealTimeUpload"));
    ASSERT_NE(upload, nullptr);
    ASSERT_FALSE(upload->isChecked());
    ASSERT_NO_FATAL_FAILURE(chooseEntry(upload));
    ASSERT_TRUE(upload->isChecked());
    awaitStill();
    QMdiSubWindow* entry = subOf(form());
    QMdiSubWindow* page = subOf(frame_->pageForm());
    QMdiSubWindow* search = subOf(frame_->searchPage());
    ASSERT_TRUE(entry && page && search);
    const QRect entryBefore = entry->geometry(), pageBefore = page->geometry(), searchBefore = search->geometry();

    ASSERT_NO_FATAL_FAILURE(saveQso(QStringLiteral("SP9BBB"), QStringLiteral("14.025")));
    auto* line = form()->findChild<QLabel*>(QStringLiteral("lblinfo"));
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->isVisible() && line->text().contains(QStringLiteral("waits to be sent again")); },
                                30000))
        << proxy.answered() << " requests answered; the line says \"" << line->text().toStdString() << "\"";
    awaitStill();
    SCOPED_TRACE("the line: \"" + line->text().toStdString() + "\", " + std::to_string(line->width()) + "x"
                 + std::to_string(line->height()));
    // Nothing was lost: the QSO is in the log, and its upload met the page.
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")).size(), 1);
    EXPECT_GE(proxy.answered(), 1);
    EXPECT_EQ(entry->geometry(), entryBefore) << "the entry window " << rectText(entryBefore).toStdString() << " is now "
                                              << rectText(entry->geometry()).toStdString();
    EXPECT_EQ(page->geometry(), pageBefore) << "the log page " << rectText(pageBefore).toStdString() << " is now "
                                            << rectText(page->geometry()).toStdString();
    // Nor does the line ask for more width than the window has: the next
    // arrangement of the frame's windows (a start, Window > Show Missing
    // Windows) would widen the window to it.
    EXPECT_LE(entry->minimumSizeHint().width(), entry->width()) << "the window asks for more width";
    EXPECT_EQ(search->geometry(), searchBefore) << "the search page " << rectText(searchBefore).toStdString() << " is now "
                                                << rectText(search->geometry()).toStdString();
    // The whole line reads inside the window: wrapped to the lines it needs,
    // each within the line's width, and the line within the window.
    const QRect inWindow(line->mapTo(form(), QPoint(0, 0)), line->size());
    EXPECT_TRUE(form()->rect().contains(inWindow)) << "the line " << rectText(inWindow).toStdString() << " reaches out of "
                                                   << form()->width() << "x" << form()->height();
    const QRect needed = line->fontMetrics().boundingRect(line->contentsRect(), Qt::TextWordWrap | int(line->alignment()),
                                                          line->text());
    EXPECT_LE(needed.width(), line->contentsRect().width()) << "a word of the line is cut";
    EXPECT_LE(needed.height(), line->contentsRect().height()) << "the line's last words are cut";
}

// Cluster-1 open with the QVNET window, logged on to the operator's node:
// the link's state ("QVNET Connected MYNODE") reads whole on one line, beside
// the toolbar's seven buttons where they leave it the room, else under them,
// as the window opens and at the width Show Missing Windows gives it.
TEST_F(LateValues, TheClusterLinksStateReadsOnOneLineBesideOrUnderTheButtons)
{
    test::ScriptedNode node({QStringLiteral("HOLD")});
    ASSERT_TRUE(firstStart());
    quit();
    ASSERT_NO_FATAL_FAILURE(siteIsTheNode(node, QStringLiteral("MYNODE")));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXClusterOpen"));
    ClusterWindow* one = ClusterSession::instance().clusterOne;
    ASSERT_NE(one, nullptr);
    ASSERT_NO_FATAL_FAILURE(openQvnetWindow(one));
    auto* status = one->findChild<QLabel*>(QStringLiteral("StatusText"));
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == QStringLiteral("QVNET Connected MYNODE"); }, 30000))
        << "the status says \"" << status->text().toStdString() << "\"";
    auto* bar = one->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    const auto expectOneLine = [&] {
        awaitStill();
        SCOPED_TRACE("Cluster-1 " + rectText(subOf(one)->geometry()).toStdString() + ", its toolbar "
                     + rectText(bar->geometry()).toStdString() + ", the status " + rectText(status->geometry()).toStdString());
        const QFontMetrics fm = status->fontMetrics();
        EXPECT_LE(fm.horizontalAdvance(status->text()), status->contentsRect().width()) << "the status wraps";
        EXPECT_GE(status->contentsRect().height(), fm.height()) << "the status is squeezed";
        EXPECT_FALSE(status->geometry().intersects(bar->geometry())) << "the status lies over the buttons";
        EXPECT_TRUE(one->rect().contains(status->geometry())) << "the status reaches out of the window";
        for (QAction* a : bar->actions()) {
            if (!a->isVisible())
                continue;
            EXPECT_TRUE(bar->widgetForAction(a) && bar->widgetForAction(a)->isVisible())
                << a->objectName().toStdString() << " is behind the toolbar's edge";
        }
    };
    {
        SCOPED_TRACE("as it opened");
        expectOneLine();
    }
    // Window > Show Missing Windows gives it its own width (600 px, or what
    // its controls need) beside the entry window.
    prompter_->answer(QMessageBox::Yes);   // "Do You wish to restore ALL OPEN Windows?"
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    {
        SCOPED_TRACE("after Show Missing Windows");
        expectOneLine();
    }
}

// Cluster-1 (its options shown), Cluster-2 and the QVNET window open, then
// Window > Show Missing Windows: every window it places stands whole inside
// the frame, the cluster windows beside the entry window included.
TEST_F(LateValues, ShowMissingWindowsPlacesEveryWindowInsideTheFrame)
{
    test::ScriptedNode node({QStringLiteral("HOLD")});
    ASSERT_TRUE(firstStart());
    quit();
    ASSERT_NO_FATAL_FAILURE(siteIsTheNode(node, QStringLiteral("MYNODE")));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXClusterOpen"));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXCluster2Start"));
    ClusterWindow* one = ClusterSession::instance().clusterOne;
    ClusterWindow* two = ClusterSession::instance().clusterTwo;
    ASSERT_TRUE(one && two);
    ASSERT_NO_FATAL_FAILURE(openQvnetWindow(one));
    // Cluster-1's options shown, its nine tabs side by side: it is wider
    // than the room beside the entry window.
    ASSERT_NO_FATAL_FAILURE(clickTool(one, "Toolbar1_Button4"));
    ASSERT_TRUE(one->optionsPanel()->isVisible());
    awaitStill();
    // The frame as the start left it: the command leaves its state alone.
    const bool maximised = frame_->isMaximized();
    const QRect outerBefore = test::desktop::outerGeometry(frame_);

    prompter_->answer(QMessageBox::Yes);   // "Do You wish to restore ALL OPEN Windows?"
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuWindowsLost"));
    awaitStill();
    // Still so once the window manager has had its say: a frame taken out of
    // its maximised state goes to its stored normal place a moment later.
    (void)QTest::qWaitFor([&] { return frame_->isMaximized() != maximised; }, 3000);
    awaitStill();
    EXPECT_EQ(frame_->isMaximized(), maximised);
    EXPECT_EQ(test::desktop::maximisedByTheWindowManager(frame_), maximised);
    if (maximised)
        EXPECT_EQ(test::desktop::outerGeometry(frame_), outerBefore)
            << "the maximised frame stands at " << rectText(test::desktop::outerGeometry(frame_)).toStdString();
    const QRect area = frame_->mdiArea()->viewport()->rect();
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList()) {
        if (!sub->isVisible() || !sub->widget())
            continue;
        EXPECT_TRUE(area.contains(sub->geometry()))
            << sub->widget()->objectName().toStdString() << " stands at " << rectText(sub->geometry()).toStdString()
            << ", the frame's area is " << rectText(area).toStdString();
    }
    const QRect frameOuter = test::desktop::outerGeometry(frame_);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == frame_ || !w->isVisible() || w->objectName() != QLatin1String("frmTelnet"))
            continue;
        EXPECT_TRUE(frameOuter.contains(test::desktop::outerGeometry(w)))
            << "the QVNET window stands at " << rectText(test::desktop::outerGeometry(w)).toStdString()
            << ", the frame at " << rectText(frameOuter).toStdString();
    }
    for (ClusterWindow* w : {one, two})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
}
