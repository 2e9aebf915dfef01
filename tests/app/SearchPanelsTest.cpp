// The entry window's search panels in the running program: opened from the
// Search menu, typed into with real keys, their rows on the search page checked
// against what the sqlite3 program finds in the log file.
#include "ProgramFixture.h"

#include "mainwindow/SearchPage.h"

#include <QComboBox>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

using namespace qv;

namespace {

class SearchPanels : public test::ProgramTest {
protected:
    void saveQso(const QString& call, const QString& date, const QString& time)
    {
        typeInto(QsoField::Callsign, call);
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        form()->box(QsoField::Date)->clear();
        typeInto(QsoField::Date, date);
        form()->box(QsoField::STime)->clear();
        typeInto(QsoField::STime, time);
        QTest::keyClicks(child<QComboBox>("BandList"), QStringLiteral("14"));
        QTest::keyClicks(child<QComboBox>("ModeList"), QStringLiteral("J"));
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }

    void fixtureLog()
    {
        ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
        saveQso(QStringLiteral("DL1ABC"), QStringLiteral("14/12/2026"), QStringLiteral("0930"));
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
    frame_->menuEntry(QStringLiteral("mnuSearch3"))->trigger();
    ASSERT_TRUE(child<QFrame>("SearchCallsignFrame")->isVisible());
    QLineEdit* box = panelBox("SearchCallsignTEXT");
    QTest::mouseClick(box, Qt::LeftButton);

    // Each key released lists the callsigns that begin with the text.
    QTest::keyClicks(box, QStringLiteral("dl1"));
    EXPECT_EQ(box->text(), QStringLiteral("DL1"));
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1 ] FOUND  3"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral("Callsign LIKE 'DL1%' ORDER BY Callsign ") + dir() + QStringLiteral(", Date, STime")));

    // SEARCH (Enter) looks for the call itself.
    QTest::keyClicks(box, QStringLiteral("ABC"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1ABC ] FOUND  2"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral("Callsign = 'DL1ABC' ORDER BY Callsign ") + dir() + QStringLiteral(", Date, STime")));

    // PARTIAL finds it anywhere inside a call, the latest start first.
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("DL1"));
    QTest::mouseClick(child<QPushButton>("SearchANYButton"), Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1 ] FOUND  4"));
    EXPECT_EQ(pageRows(),
              sqlite3Rows(QStringLiteral("Callsign LIKE '%DL1%' ORDER BY Callsign ") + dir() + QStringLiteral(", Date, STime DESC")));

    // A quote or a bracket is a character to look for, never SQL.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QStringLiteral("DL1' OR 'A'='A"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ DL1' OR 'A'='A ] NOT FOUND"));
}

TEST_F(SearchPanels, DatePanelListsOneDayOrARange)
{
    fixtureLog();
    frame_->menuEntry(QStringLiteral("mnuSearch2"))->trigger();
    ASSERT_TRUE(child<QFrame>("frameSearchDates")->isVisible());
    QLineEdit* from = panelBox("SearchDateFrom");
    QLineEdit* to = panelBox("SearchDateTo");
    auto* search = child<QPushButton>("Command12");

    QTest::keyClicks(from, QStringLiteral("12/14/2026"));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 12/14/2026 ] FOUND  3"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral("Date = '2026-12-14' ORDER BY Date, STime, QSONo")));

    QTest::keyClicks(to, QStringLiteral("2026-12-13"));
    from->clear();
    QTest::keyClicks(from, QStringLiteral("12/13/2026"));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 12/13/2026 - 2026-12-13 ] FOUND  1"));

    to->clear();
    QTest::keyClicks(to, QStringLiteral("12/14/2026"));
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), QStringLiteral("SEARCH [ 12/13/2026 - 12/14/2026 ] FOUND  4"));
    EXPECT_EQ(pageRows(), sqlite3Rows(QStringLiteral(
                              "Date BETWEEN '2026-12-13' AND '2026-12-14' ORDER BY Date, STime, QSONo")));

    // A date that is no date is told, and nothing runs.
    const QString before = caption();
    from->clear();
    QTest::keyClicks(from, QStringLiteral("31/02/2024"));
    to->clear();
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), before);
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("INVALID DATE: 31/02/2024")));

    // With "From:" empty nothing happens.
    from->clear();
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(caption(), before);
}
