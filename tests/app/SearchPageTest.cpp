// The search page, the query builder, grid printing and the search export in
// the running program, over a fixture log, with real keys and mouse clicks.
#include "ProgramFixture.h"

#include "mainwindow/PageForm.h"
#include "mainwindow/SearchForm.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/SearchSet.h"
#include "platform/db/Database.h"

#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include "support/WaitFor.h"

using namespace qv;

namespace {

struct FixtureQso {
    const char* call;
    const char* date;
    const char* time;
    double band;
    const char* mode;
    const char* remarks;
    const char* qslIn;
    const char* qslOut;
};

// Fourteen QSOs: DL calls on 20 m and 40 m, a portable call, others.
const FixtureQso fixture[] = {
    {"DL1ABC", "2024-01-05", "0900", 14.074, "FT8", "JO31 nice sig", "", ""},
    {"DL1ABC", "2024-02-05", "1000", 7.074, "FT8", "", "", "B"},
    {"DL1ABC/P", "2024-03-05", "1100", 14.2, "SSB", "IOTA EU-005", "", ""},
    {"DL2XYZ", "2024-03-06", "1200", 14.25, "SSB", "Joe \"the\" op", "B 01/04/24", ""},
    {"dl3low", "2024-03-07", "1300", 14.01, "CW", "", "", "D"},
    {"DL4QRP", "2024-03-08", "1400", 21.074, "FT8", "", "", ""},
    {"DK0AA", "2024-03-09", "1500", 14.074, "FT8", "", "", ""},
    {"G4XYZ", "2024-03-10", "1600", 14.074, "FT8", "", "", ""},
    {"F5ABC", "2024-03-11", "1700", 7.1, "SSB", "", "", ""},
    {"OH0X", "2024-03-12", "1800", 14.3, "SSB", "", "", ""},
    {"DL5AA", "2024-03-13", "1900", 14.35, "CW", "", "", ""},
    {"DL6BB", "2024-03-14", "2000", 3.7, "SSB", "", "", ""},
    {"JA1ZZZ", "2024-03-15", "2100", 14.02, "CW", "", "", ""},
    {"DL7CC", "2024-03-16", "2200", 14.1, "RTTY", "", "", ""},
};

class SearchPageTest : public test::ProgramTest {
protected:
    QString logPath() const { return folder_.file(QStringLiteral("Logs/G4ABC.LOG")); }

    // The fixture log loaded into the program.
    void startWithFixture()
    {
        ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
        {
            auto db = Database::open(logPath());
            for (const FixtureQso& q : fixture)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, "
                                        "Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                        "VALUES (?, ?, ?, ?, ?, ?, '100', '59', '57', ?, '', ?, ?, '', 230)"),
                         {QString::fromUtf8(q.call), QString::fromUtf8(q.date), QString::fromUtf8(q.time),
                          QString::fromUtf8(q.time), q.band, QString::fromUtf8(q.mode), QString::fromUtf8(q.remarks),
                          QString::fromUtf8(q.qslIn), QString::fromUtf8(q.qslOut)});
        }
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        ASSERT_EQ(frame_->pageForm()->PageGrid()->model()->rowCount(), int(std::size(fixture)));
    }

    // What the sqlite3 tool answers (an independent reader of the file).
    QString sqlite(const QString& sql) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {logPath(), sql});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QByteArray sha256() const
    {
        return QCryptographicHash::hash(folder_.read(QStringLiteral("Logs/G4ABC.LOG")), QCryptographicHash::Sha256);
    }

    SearchPage* page() const { return frame_->searchPage(); }
    QTableView* grid() const { return page()->SearchGrid(); }

    // A control of the query builder (the entry window has a Command1 too).
    template <typename T>
    T* frameChild(const QString& name) const
    {
        auto* builder = frame_->findChild<SearchForm*>(QStringLiteral("SearchForm"));
        EXPECT_NE(builder, nullptr);
        T* w = builder ? builder->findChild<T*>(name) : nullptr;
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    void openBuilder() { ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch0")); }

    void typeSql(const QString& sql)
    {
        ASSERT_NO_FATAL_FAILURE(retype(frameChild<QPlainTextEdit>(QStringLiteral("SQLText")), sql));
    }

    void click(const QString& name) { QTest::mouseClick(frameChild<QPushButton>(name), Qt::LeftButton); }

    QPoint cellCentre(QTableView* view, int row, int column) const
    {
        return view->visualRect(view->model()->index(row, column)).center();
    }

    // The worked-before list of a call, through the log page's double-click.
    void searchCall(const QString& call)
    {
        QTableView* log = frame_->pageForm()->PageGrid();
        for (int r = 0; r < log->model()->rowCount(); ++r)
            if (log->model()->index(r, 0).data().toString() == call) {
                log->scrollTo(log->model()->index(r, 0));
                QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, cellCentre(log, r, 0));
                QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, cellCentre(log, r, 0));
                return;
            }
        FAIL() << call.toStdString();
    }
};

} // namespace

TEST_F(SearchPageTest, TheSearchPageStandsInTheFrameAndRefusesToClose)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("Search Page"));
    EXPECT_TRUE(page()->isVisible());
    auto* sub = qobject_cast<QMdiSubWindow*>(page()->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->close();
    EXPECT_TRUE(page()->isVisible());
    // The place the program gave it is not kept: the next start places it
    // again for the screen it finds.
    EXPECT_TRUE(GetINIValue(QStringLiteral("SPagetop"), QStringLiteral("LOGPAGEVIEW")).isEmpty());
}

TEST_F(SearchPageTest, TheBuilderFindsWhatSqliteFindsAndOperatorSqlCannotWrite)
{
    startWithFixture();
    openBuilder();
    QTest::keyClicks(frameChild<QLineEdit>(QStringLiteral("StrSearch1")), QStringLiteral("dl"));
    QTest::keyClicks(frameChild<QLineEdit>(QStringLiteral("StrSearch2")), QStringLiteral("14.2"));
    click(QStringLiteral("SearchButton"));
    const QString n = sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE upper(Callsign) LIKE 'DL%' AND Band >= 14 AND Band <= 14.35"));
    ASSERT_EQ(n, QStringLiteral("6"));
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [  ] FOUND  ") + n);
    EXPECT_EQ(grid()->model()->rowCount(), n.toInt());

    const QByteArray before = sha256();
    for (const QString& sql : {QStringLiteral("DELETE FROM LOG"), QStringLiteral("SELECT 1; DROP TABLE LOG"),
                               QStringLiteral("ATTACH DATABASE 'x.db' AS x"), QStringLiteral("PRAGMA user_version=5")}) {
        typeSql(sql);
        click(QStringLiteral("Command1"));
        EXPECT_EQ(page()->windowTitle(), QStringLiteral("SQL ERROR: only one read-only query")) << sql.toStdString();
        EXPECT_EQ(grid()->model()->rowCount(), 0);
    }
    typeSql(QStringLiteral("SELECT * FROM LOG WHERE Date = #31/02/2024#"));
    click(QStringLiteral("Command1"));
    EXPECT_TRUE(page()->windowTitle().startsWith(QStringLiteral("SQL ERROR: "))) << page()->windowTitle().toStdString();
    EXPECT_GT(page()->windowTitle().size(), 11);
    EXPECT_EQ(grid()->model()->rowCount(), 0);
    EXPECT_EQ(sha256(), before);
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG")), QString::number(std::size(fixture)));

    // Jet's own dialect runs.
    typeSql(QStringLiteral("SELECT * FROM [LOG] WHERE Callsign LIKE \"dl#[a-c]*\" AND Date >= #3/1/2024# ORDER BY Callsign"));
    click(QStringLiteral("Command1"));
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [  ] FOUND  4"));
    EXPECT_EQ(grid()->model()->index(0, 0).data().toString(), QStringLiteral("DL1ABC/P"));
}

TEST_F(SearchPageTest, AnInvalidDateIsToldAndNothingRuns)
{
    startWithFixture();
    openBuilder();
    auto* f1 = frameChild<QComboBox>(QStringLiteral("Field1"));
    ASSERT_NO_FATAL_FAILURE(pickFromList(f1, QStringLiteral("Date")));
    ASSERT_EQ(f1->currentText(), QStringLiteral("Date"));
    QTest::keyClicks(frameChild<QLineEdit>(QStringLiteral("StrSearch1")), QStringLiteral("31/02/2024"));
    click(QStringLiteral("SearchButton"));
    EXPECT_EQ(frameChild<QPlainTextEdit>(QStringLiteral("SQLText"))->toPlainText(), QStringLiteral("ERROR IN QUERY"));
    EXPECT_TRUE(shownTexts().join(QLatin1Char('|')).contains(QStringLiteral("31/02/2024")));
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("Search Page"));
}

TEST_F(SearchPageTest, TheLogPageDoubleClickListsTheCallsQsos)
{
    startWithFixture();
    searchCall(QStringLiteral("DL1ABC"));
    const QString pattern = userConfig().options.SimilarCallsOn ? QStringLiteral("*DL1ABC*") : QStringLiteral("DL1ABC");
    const QString n = sqlite(userConfig().options.SimilarCallsOn
                                 ? QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign LIKE '%DL1ABC%'")
                                 : QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'DL1ABC'"));
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [ ") + pattern + QStringLiteral(" ] FOUND  ") + n);
}

// The operator scrolls the log page to the reports and double-clicks a QSO
// there: the search page lists the call's QSOs at the same columns, the same
// column at its left edge and every column as wide as on the log page.
TEST_F(SearchPageTest, TheDoubleClickSearchShowsTheLogPagesColumnsAsScrolled)
{
    startWithFixture();
    QTableView* log = frame_->pageForm()->PageGrid();
    ASSERT_TRUE(test::waitFor([&] { return log->isVisible() && grid()->isVisible(); }));
    constexpr int reportOut = 7;
    ASSERT_EQ(log->model()->headerData(reportOut, Qt::Horizontal).toString(), QStringLiteral("ReportOut"));
    auto rowOf = [&](const QString& call) {
        for (int r = 0; r < log->model()->rowCount(); ++r)
            if (log->model()->index(r, 0).data().toString() == call)
                return r;
        return -1;
    };

    // A first search from the page as it opens, at its Callsign column.
    const int first = rowOf(QStringLiteral("G4XYZ"));
    ASSERT_GE(first, 0);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, cellCentre(log, first, 0));
    QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, cellCentre(log, first, 0));
    ASSERT_TRUE(test::waitFor([&] { return page()->windowTitle().contains(QStringLiteral("G4XYZ")); }))
        << page()->windowTitle().toStdString();
    // Its columns laid out: the page can be scrolled.
    ASSERT_TRUE(test::waitFor([&] { return grid()->horizontalScrollBar()->maximum() > 0; }));

    // The scroll bar's right arrow, one column a click, until ReportOut is
    // the log page's left column.
    QScrollBar* bar = log->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible()) << "the log page shows every column without scrolling";
    const QPoint rightArrow(bar->width() - bar->height() / 2, bar->height() / 2);
    for (int clicks = 0; log->columnAt(0) != reportOut && clicks < 16; ++clicks) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, rightArrow);
        ASSERT_TRUE(test::waitFor([&] { return !bar->isSliderDown(); }));
    }
    ASSERT_EQ(log->columnAt(0), reportOut);
    // The search page follows the log page's scroll a moment later.
    ASSERT_TRUE(test::waitFor([&] { return grid()->columnAt(0) == reportOut; }))
        << "the search page stays at column " << grid()->columnAt(0) << ", scrolled to "
        << grid()->horizontalScrollBar()->value() << " of " << grid()->horizontalScrollBar()->maximum();

    // A double-click on DL1ABC's first QSO, in its ReportOut cell.
    const int row = rowOf(QStringLiteral("DL1ABC"));
    ASSERT_GE(row, 0);
    log->scrollTo(log->model()->index(row, reportOut));
    ASSERT_EQ(log->columnAt(0), reportOut);
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, cellCentre(log, row, reportOut));
    QTest::mouseDClick(log->viewport(), Qt::LeftButton, {}, cellCentre(log, row, reportOut));
    ASSERT_TRUE(test::waitFor([&] { return page()->windowTitle().contains(QStringLiteral("DL1ABC")); }))
        << page()->windowTitle().toStdString();
    ASSERT_EQ(log->columnAt(0), reportOut) << "the double-click scrolled the log page";

    // Nothing later puts the search page right (what the page shows now it
    // shows until the next scroll).
    QTest::qWait(300);
    EXPECT_EQ(grid()->columnAt(0), reportOut) << "the search page starts at "
                                              << grid()->model()->headerData(grid()->columnAt(0), Qt::Horizontal)
                                                     .toString()
                                                     .toStdString();
    ASSERT_EQ(grid()->model()->columnCount(), log->model()->columnCount());
    for (int c = 0; c < log->model()->columnCount(); ++c) {
        const QString field = log->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(grid()->model()->headerData(c, Qt::Horizontal).toString(), field);
        EXPECT_EQ(grid()->isColumnHidden(c), log->isColumnHidden(c)) << field.toStdString();
        if (!log->isColumnHidden(c))
            EXPECT_EQ(grid()->columnWidth(c), log->columnWidth(c)) << field.toStdString();
    }
}

TEST_F(SearchPageTest, FlaggingQslChangesOnlyQsosWithoutAnOutgoingMark)
{
    startWithFixture();
    openBuilder();
    QTest::keyClicks(frameChild<QLineEdit>(QStringLiteral("StrSearch1")), QStringLiteral("DL"));
    click(QStringLiteral("SearchButton"));
    const int found = grid()->model()->rowCount();
    ASSERT_GT(found, 3);
    const QString marked = sqlite(QStringLiteral("SELECT group_concat(QSONo) FROM LOG WHERE Callsign LIKE 'DL%' AND QSLOut <> ''"));

    // A right-click opens the flag list; a press below its items does nothing.
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cellCentre(grid(), 0, 0));
    QListWidget* list = page()->listSelectMenu();
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 2));
    EXPECT_FALSE(page()->frUpdateYesNo()->isVisible());
    EXPECT_TRUE(page()->flagCode().isEmpty());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(page()->frUpdateYesNo()->isVisible());
    EXPECT_EQ(page()->frUpdateYesNo()->title(), QStringLiteral("UPDATE QSLIN/OUT FIELDS"));
    {
        // The question stands over the grid opaque: the page shows in its place
        // exactly what the question alone shows, no row through it.
        QWidget* question = page()->frUpdateYesNo();
        EXPECT_TRUE(page()->rect().contains(question->geometry()));
        const QImage onPage = page()->grab(question->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage alone = question->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(onPage == alone) << "the rows show through the question";
    }
    QTest::mouseClick(page()->frUpdateYesNo()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_FALSE(page()->frUpdateYesNo()->isVisible());

    // Those with a mark keep it; every other DL QSO now has B out and a B in.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(QSLOut) FROM LOG WHERE QSONo IN (") + marked + QLatin1Char(')')),
              QStringLiteral("B,D"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign LIKE 'DL%' AND QSLOut = 'B' AND QSLIn LIKE 'B %'")),
              QString::number(found - 2));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign NOT LIKE 'DL%' AND QSLOut <> ''")), QStringLiteral("0"));
    // The QSL in of the one already carded stays as it was.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT QSLIn FROM LOG WHERE Callsign = 'DL2XYZ'")), QStringLiteral("B 01/04/24"));
}

TEST_F(SearchPageTest, ARowDoubleClickShowsThatQsoAndCopiesIt)
{
    startWithFixture();
    openBuilder();
    QTest::keyClicks(frameChild<QLineEdit>(QStringLiteral("StrSearch1")), QStringLiteral("G4"));
    click(QStringLiteral("SearchButton"));
    ASSERT_EQ(grid()->model()->rowCount(), 1);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(grid(), 0, 0));
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cellCentre(grid(), 0, 0));
    EXPECT_EQ(form()->box(QsoField::Callsign)->text(), QStringLiteral("G4XYZ"));
    const QString clip = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(clip.startsWith(QStringLiteral("G4XYZ\t"))) << clip.toStdString();
    EXPECT_TRUE(clip.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(clip.contains(QStringLiteral("\t1600\t")));
}

TEST_F(SearchPageTest, ExportingTheSearchBeforeAnySearchHasNothingToExport)
{
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuexporttextSearch"));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("NOTHING TO EXPORT")));
}

// A QSO the search lists is deleted from the entry window: the page lists the
// log as it now stands, and its title counts what it lists.
TEST_F(SearchPageTest, ADeletedQsoLeavesTheListAndItsCount)
{
    startWithFixture();
    searchCall(QStringLiteral("DL1ABC"));
    const QString count = userConfig().options.SimilarCallsOn
        ? QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign LIKE '%DL1ABC%'")
        : QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'DL1ABC'");
    const int before = sqlite(count).toInt();
    ASSERT_GE(before, 2);
    ASSERT_EQ(grid()->model()->rowCount(), before);
    // The double-click made the call's QSO the entry window's: the toolbar's
    // Delete QSO deletes it, after its question.
    ASSERT_TRUE(form()->box(QsoField::Callsign)->text().startsWith(QStringLiteral("DL1ABC")));
    prompter_->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("Toolbar1_Button6"));
    ASSERT_EQ(sqlite(count).toInt(), before - 1);
    const QString title = page()->windowTitle().section(QStringLiteral(" ] "), 0, 0) + QStringLiteral(" ] FOUND  ")
        + QString::number(before - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page()->windowTitle() == title; }, 10000))
        << page()->windowTitle().toStdString();
    EXPECT_EQ(grid()->model()->rowCount(), before - 1);
}

// A QSO the search lists is corrected in the entry window (its band typed over,
// then "<"): the page lists the QSO as the log now holds it, not as it was.
TEST_F(SearchPageTest, AnEditedQsoIsListedAsStored)
{
    startWithFixture();
    searchCall(QStringLiteral("DL1ABC"));
    ASSERT_TRUE(form()->box(QsoField::Callsign)->text().startsWith(QStringLiteral("DL1ABC")));
    const QString date = form()->box(QsoField::Date)->text();
    const QString time = form()->box(QsoField::STime)->text();
    const QString was = form()->box(QsoField::Band)->text();
    const QString now = was == QLatin1String("21.074") ? QStringLiteral("28.074") : QStringLiteral("21.074");
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), now));
    QTest::mouseClick(child<QPushButton>("Data1_Previous"), Qt::LeftButton);
    ASSERT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'DL1ABC' AND Band = ") + now),
              QStringLiteral("1"));

    int band = -1;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        if (grid()->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("Band"))
            band = c;
    ASSERT_GE(band, 0);
    const auto listed = [&] {
        QStringList bands;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            bands << grid()->model()->index(r, band).data().toString();
        return bands;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().contains(now); }, 10000))
        << listed().join(QLatin1Char(' ')).toStdString() << " after " << date.toStdString() << ' '
        << time.toStdString();
}
