// The entry window's search panels in the running program: opened from the
// Search menu, typed into with real keys, their rows on the search page checked
// against what the sqlite3 program finds in the log file.
#include "ProgramFixture.h"

#include "mainwindow/SearchPage.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFrame>
#include <QListWidget>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <functional>

using namespace qv;

namespace {

class SearchPanels : public test::ProgramTest {
protected:
    void saveQso(const QString& call, const QString& date, const QString& time)
    {
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), call));
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Date), date));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::STime), time));
        QTest::keyClicks(child<QComboBox>("BandList"), QStringLiteral("14"));
        QTest::keyClicks(child<QComboBox>("ModeList"), QStringLiteral("J"));
        // A QSO is stored only with its band and mode: typed into their boxes.
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), QStringLiteral("14")));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), QStringLiteral("J3E")));
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }

    void fixtureLog()
    {
        ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_NO_FATAL_FAILURE(saveQso(QStringLiteral("DL1ABC"), QStringLiteral("14/12/2026"), QStringLiteral("0930")));
        saveQso(QStringLiteral("DL1XYZ"), QStringLiteral("14/12/2026"), QStringLiteral("0935"));
        saveQso(QStringLiteral("F5AAA"), QStringLiteral("14/12/2026"), QStringLiteral("0940"));
        saveQso(QStringLiteral("DL1ABC"), QStringLiteral("13/12/2026"), QStringLiteral("0800"));
        saveQso(QStringLiteral("JA1DL1"), QStringLiteral("12/12/2026"), QStringLiteral("0700"));
    }

    QString caption() const { return frame_->searchPage() ? frame_->searchPage()->windowTitle() : QString(); }

    // Callsign and start time of each row the search page shows, in its order.
    QStringList pageRows() const
    {
        SearchPage* page = frame_->searchPage();
        QStringList rows;
        if (!page || !page->SearchGrid()->model())
            return rows;
        const QAbstractItemModel* m = page->SearchGrid()->model();
        int call = -1;
        int time = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString h = m->headerData(c, Qt::Horizontal).toString();
            if (h.compare(QLatin1String("Callsign"), Qt::CaseInsensitive) == 0)
                call = c;
            if (h.compare(QLatin1String("STime"), Qt::CaseInsensitive) == 0)
                time = c;
        }
        for (int r = 0; r < m->rowCount(); ++r)
            rows << m->index(r, call).data(Qt::EditRole).toString() + QLatin1Char(' ')
                    + m->index(r, time).data(Qt::EditRole).toString();
        return rows;
    }

    // The same rows as the sqlite3 program reads them from the log file.
    QStringList sqlite3Rows(const QString& where) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), QStringLiteral("-separator"), QStringLiteral(" "),
                 folder_.file(QStringLiteral("Logs/G4ABC.LOG")),
                 QStringLiteral("SELECT Callsign, STime FROM LOG WHERE ") + where});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QLineEdit* panelBox(const char* name) const { return child<QLineEdit>(name); }

    // The country panel's labels and the distances' (QRB, QTF) that a panel covers.
    QStringList labelsUnder(const QFrame* panel) const
    {
        QStringList under;
        for (QLabel* l : form()->findChildren<QLabel*>())
            if (l->isVisible() && !panel->isAncestorOf(l)
                && (l->objectName().startsWith(QLatin1String("Countrylabel_")) || l->objectName().startsWith(QLatin1String("VLabel_"))
                    || l->objectName().startsWith(QLatin1String("VHFLabel_")))
                && panel->geometry().intersects(QRect(l->mapTo(form(), QPoint(0, 0)), l->size())))
                under << l->objectName();
        return under;
    }

    // Each open panel that covers a country or distance label, or stands
    // partly outside the window.
    QStringList panelsOverLabels() const
    {
        static const char* const floating[] = {"frameSearchDates", "countryFrame", "SearchIOTAFrame",
                                               "SearchPrefixFrame", "SearchCallsignFrame", "VHFFrame"};
        QStringList out;
        for (const char* name : floating) {
            auto* panel = form()->findChild<QFrame*>(QLatin1String(name));
            if (!panel || !panel->isVisible())
                continue;
            for (const QString& label : labelsUnder(panel))
                out << QLatin1String(name) + QStringLiteral(" over ") + label;
            if (!form()->rect().contains(panel->geometry()))
                out << QLatin1String(name) + QStringLiteral(" outside the window");
        }
        return out;
    }

    // The operator's sort direction for callsign look-ups.
    static QString dir()
    {
        return userConfig().options.LookupSortDirection.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
            ? QStringLiteral("DESC")
            : QStringLiteral("ASC");
    }
};

} // namespace

TEST_F(SearchPanels, CallsignPanelListsTheLoggedCallsigns)
{
    fixtureLog();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch3"));
    ASSERT_TRUE(child<QFrame>("SearchCallsignFrame")->isVisible());
    QLineEdit* box = panelBox("SearchCallsignTEXT");
    QTest::mouseClick(box, Qt::LeftButton);

    // Each key released lists the callsigns that begin with the text.
    QTest::keyClicks(box, QStringLiteral("dl1"));
    EXPECT_EQ(box->text(), QStringLiteral("DL1"));
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1 ] FOUND  3"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral("Callsign LIKE 'DL1%' ORDER BY Callsign COLLATE NOCASE ") + dir() + QStringLiteral(", Date, STime")));

    // SEARCH (Enter) looks for the call itself.
    QTest::keyClicks(box, QStringLiteral("ABC"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1ABC ] FOUND  2"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral("Callsign = 'DL1ABC' ORDER BY Callsign COLLATE NOCASE ") + dir() + QStringLiteral(", Date, STime")));

    // PARTIAL finds it anywhere inside a call, the latest start first.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("DL1"));
    QTest::mouseClick(child<QPushButton>("SearchANYButton"), Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1 ] FOUND  4"));
    EXPECT_EQ(pageRows(),
              sqlite3Rows(QStringLiteral("Callsign LIKE '%DL1%' ORDER BY Callsign COLLATE NOCASE ") + dir() + QStringLiteral(", Date, STime DESC")));

    // A quote or a bracket is a character to look for, never SQL.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QStringLiteral("DL1' OR 'A'='A"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1' OR 'A'='A ] NOT FOUND"));
}

TEST_F(SearchPanels, DatePanelListsOneDayOrARange)
{
    fixtureLog();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch2"));
    ASSERT_TRUE(child<QFrame>("frameSearchDates")->isVisible());
    QLineEdit* from = panelBox("SearchDateFrom");
    QLineEdit* to = panelBox("SearchDateTo");
    auto* search = child<QPushButton>("Command12");

    QTest::keyClicks(from, QStringLiteral("12/14/2026"));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 12/14/2026 ] FOUND  3"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral("Date = '2026-12-14' ORDER BY Date, STime, QSONo")));

    ASSERT_NO_FATAL_FAILURE(retype(to, QStringLiteral("2026-12-13")));
    ASSERT_NO_FATAL_FAILURE(retype(from, QStringLiteral("12/13/2026")));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 12/13/2026 - 2026-12-13 ] FOUND  1"));

    ASSERT_NO_FATAL_FAILURE(retype(to, QStringLiteral("12/14/2026")));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 12/13/2026 - 12/14/2026 ] FOUND  4"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral(
                              "Date BETWEEN '2026-12-13' AND '2026-12-14' ORDER BY Date, STime, QSONo")));

    // The date as the log page shows it, and a range in that form.
    ASSERT_NO_FATAL_FAILURE(retype(to, QString()));
    ASSERT_NO_FATAL_FAILURE(retype(from, QStringLiteral("14 Dec 2026")));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 14 Dec 2026 ] FOUND  3"));
    ASSERT_NO_FATAL_FAILURE(retype(to, QStringLiteral("14 Dec 2026")));
    ASSERT_NO_FATAL_FAILURE(retype(from, QStringLiteral("13 Dec 2026")));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 13 Dec 2026 - 14 Dec 2026 ] FOUND  4"));

    // A date that is no date is told, and nothing runs.
    const QString before = caption();
    ASSERT_NO_FATAL_FAILURE(retype(from, QStringLiteral("31/02/2024")));
    ASSERT_NO_FATAL_FAILURE(retype(to, QString()));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), before);
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("INVALID DATE: 31/02/2024")));

    // With "From:" empty nothing happens.
    ASSERT_NO_FATAL_FAILURE(retype(from, QString()));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), before);
}

TEST_F(SearchPanels, CallsignsSortWithoutRegardToCase)
{
    fixtureLog();
    // A QSO logged in lower case, as an imported log may hold one.
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, "
                                "Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES ('dl1aaa', '2026-12-11', '0600', "
                                "'0600', 14.074, 'FT8', '100', '59', '57', '', '', '', '', '', 230)"));
    }
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch3"));
    QLineEdit* box = panelBox("SearchCallsignTEXT");
    ASSERT_NO_FATAL_FAILURE(clickInto(box));
    QTest::keyClicks(box, QStringLiteral("DL1"));
    QStringList calls;
    for (const QString& row : pageRows())
        calls << row.section(QLatin1Char(' '), 0, 0);
    ASSERT_TRUE(calls.contains(QStringLiteral("dl1aaa"))) << calls.join(QLatin1Char(' ')).toStdString();
    QStringList sorted = calls;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return dir() == QLatin1String("DESC") ? a.compare(b, Qt::CaseInsensitive) > 0
                                              : a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(calls.join(QLatin1Char(' ')).toStdString(), sorted.join(QLatin1Char(' ')).toStdString());
}

// Each panel the Search menu opens: whole at its layout size, its buttons'
// captions whole, below the country and distance panel and clear of the other
// open panels, inside the window.
TEST_F(SearchPanels, MenuPanelsOpenWholeBelowTheCountryPanelAndApart)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    ASSERT_NO_FATAL_FAILURE(activate());
    const struct {
        const char* menu;
        const char* frame;
    } panels[] = {{"mnuSearch2", "frameSearchDates"}, {"mnuSearch4", "countryFrame"}, {"mnuSearch7", "SearchIOTAFrame"},
                  {"mnuSearch5", "SearchPrefixFrame"}, {"mnuSearch3", "SearchCallsignFrame"}, {"mnuSearch6", "VHFFrame"}};
    const QStringList floating{QStringLiteral("frameSearchDates"), QStringLiteral("countryFrame"),
                               QStringLiteral("SearchIOTAFrame"), QStringLiteral("SearchPrefixFrame"),
                               QStringLiteral("SearchCallsignFrame"), QStringLiteral("VHFFrame")};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.menu);
        ASSERT_NO_FATAL_FAILURE(chooseMenu(p.menu));
        auto* panel = child<QFrame>(p.frame);
        ASSERT_TRUE(panel->isVisible());
        EXPECT_GE(panel->height(), panel->sizeHint().height());
        EXPECT_GE(panel->width(), panel->minimumSizeHint().width());
        EXPECT_TRUE(form()->rect().contains(panel->geometry()));
        EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget())) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "noactive"));
        for (QPushButton* b : panel->findChildren<QPushButton*>())
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + 4)
                << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
        EXPECT_TRUE(labelsUnder(panel).isEmpty()) << "over " << labelsUnder(panel).join(QLatin1Char(' ')).toStdString();
        for (const QString& other : floating)
            if (auto* o = form()->findChild<QFrame*>(other); o && o != panel && o->isVisible()) {
                EXPECT_FALSE(panel->geometry().intersects(o->geometry())) << "over " << other.toStdString() << " form " << form()->width() << "x" << form()->height() << " panel " << panel->x() << "," << panel->y() << " " << panel->width() << "x" << panel->height() << " other " << o->x() << "," << o->y() << " " << o->width() << "x" << o->height();
            }
    }
}

// The Change/Select Database list opens in the entry window's layout above
// the country and distance panel: the open search panels move below it and
// leave the distances and bearings (QRB Km, Mls, QTF) in sight.
TEST_F(SearchPanels, TheDatabaseListLeavesTheDistancesInSight)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    ASSERT_NO_FATAL_FAILURE(activate());
    for (const char* menu : {"mnuSearch3", "mnuSearch5", "mnuSearch2"})
        ASSERT_NO_FATAL_FAILURE(chooseMenu(menu));
    QTest::mouseClick(child<QPushButton>("ButtonChangeDB"), Qt::LeftButton);
    auto* list = child<QListWidget>("SelectDBFile");
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 5000));
    const auto covered = [&] { return panelsOverLabels(); };
    // The panels move once the layout has taken the list in.
    QTest::qWaitFor([&] { return covered().isEmpty(); }, 3000);
    EXPECT_TRUE(covered().isEmpty()) << covered().join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(form()->rect().contains(QRect(list->mapTo(form(), QPoint(0, 0)), list->size())));
}

// The net list opens in the entry window's layout above the country panel:
// the open search panels move below it before the window is painted, so no
// frame the operator sees shows a panel over the country or distance labels.
TEST_F(SearchPanels, TheNetListMovesTheOpenPanelsBeforeAnyPaint)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    ASSERT_NO_FATAL_FAILURE(activate());
    for (const char* menu : {"mnuSearch3", "mnuSearch5"})
        ASSERT_NO_FATAL_FAILURE(chooseMenu(menu));
    // The database list above the country panel first: the panels stand right
    // below the labels, where any move of the labels meets them.
    QTest::mouseClick(child<QPushButton>("ButtonChangeDB"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QListWidget>("SelectDBFile")->isVisible() && panelsOverLabels().isEmpty(); },
                                30000))
        << panelsOverLabels().join(QStringLiteral(", ")).toStdString();
    const QPointer<QWidget> netList = child<QWidget>("NetList");
    ASSERT_FALSE(netList->isVisible());

    // What each paint of the window after the click shows.
    struct PaintWatch : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                onPaint();
            return false;
        }
    } watch;
    QStringList paintedOver;
    int paints = 0;
    watch.onPaint = [&] {
        ++paints;
        for (const QString& c : panelsOverLabels())
            if (!paintedOver.contains(c))
                paintedOver << c;
    };
    for (QLabel* l : form()->findChildren<QLabel*>())
        l->installEventFilter(&watch);
    form()->installEventFilter(&watch);

    ASSERT_NO_FATAL_FAILURE(chooseMenu("Toolbar1_Button4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return netList && netList->isVisible() && paints > 0 && panelsOverLabels().isEmpty(); },
                                30000))
        << panelsOverLabels().join(QStringLiteral(", ")).toStdString() << " paints " << paints;
    form()->removeEventFilter(&watch);
    for (QLabel* l : form()->findChildren<QLabel*>())
        l->removeEventFilter(&watch);
    EXPECT_TRUE(paintedOver.isEmpty()) << "painted: " << paintedOver.join(QStringLiteral(", ")).toStdString();
}

TEST_F(SearchPanels, LocatorPanelClosesWithItsButtonAndComesBackInItsPlace)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch6"));
    ASSERT_TRUE(child<QFrame>("VHFFrame")->isVisible());
    const QPoint place = child<QFrame>("VHFFrame")->pos();

    // Open at the end, it opens at the next start where the menu puts it, off the callsign box.
    quit();
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    QTRY_VERIFY_WITH_TIMEOUT(child<QFrame>("VHFFrame")->isVisible(), 5000);
    auto* vhf = child<QFrame>("VHFFrame");
    QLineEdit* call = form()->box(QsoField::Callsign);
    EXPECT_FALSE(vhf->geometry().intersects(QRect(call->mapTo(form(), QPoint(0, 0)), call->size())));
    EXPECT_EQ(vhf->pos(), place);

    // Its X closes it, and closed it stays at the next start.
    auto* x = child<QPushButton>("VHFLOCBUTTON");
    ASSERT_TRUE(x->isVisible());
    QTest::mouseClick(x, Qt::LeftButton);
    EXPECT_FALSE(vhf->isVisible());
    quit();
    ASSERT_TRUE(start());
    QTest::qWait(50);
    EXPECT_FALSE(child<QFrame>("VHFFrame")->isVisible());
}
