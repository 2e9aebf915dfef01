// The search page fed from the log-entry window and the log page of the running
// program: the worked-before list a callsign's Enter shows, the tags it copies
// into the QSO being typed (also from the query builder), and the log page's
// right-click look-up of a portable call.
#include "SeededLog.h"

#include "mainwindow/SearchForm.h"
#include "mainwindow/SearchPage.h"
#include "support/program/PopUpPick.h"
#include "support/ListKeys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

using namespace qv;

namespace {

// Six seed QSOs. A prefix search for DL1A matches four of them: both DL1ABC, DL1ABC/P and DL1ABCD.
// An exact DL1ABC search matches two.
const test::SeedQso kLog[] = {
    {"DL1ABC", "2024-01-05", "0900", 14.074, "FT8", "JO31 nice sig"},
    {"DL1ABC", "2024-02-05", "1000", 7.074, "FT8", "QSL via buro IOTA EU-005"},
    {"DL1ABC/P", "2024-03-05", "1100", 14.2, "SSB", ""},
    {"DL1ABCD", "2024-03-06", "1200", 14.25, "SSB", ""},
    {"DL2XYZ", "2024-03-07", "1300", 14.25, "SSB", "Joe \"the\" op"},
    {"F5XYZ", "2024-03-08", "1400", 7.1, "CW", ""},
};

class RoadSearch : public test::SeededLogTest {
protected:
    // Auto-date on, similar calls off, plus the settings given.
    void startWithLog(QList<std::array<QString, 3>> settings = {})
    {
        // Appended after the caller's settings. With similar calls off, the callsign Enter counts
        // only exact matches, as the captions below expect.
        settings << std::array<QString, 3>{QStringLiteral("LOGOPTIONS"), QStringLiteral("chksimilarcalls"), QStringLiteral("0")};
        settings << std::array<QString, 3>{QStringLiteral("LOGOPTIONS"), QStringLiteral("Autodate"), QStringLiteral("1")};
        startWith(settings, kLog);
    }

    SearchPage* page() const { return frame_->searchPage(); }
    QLineEdit* box(int field) const { return form()->box(field); }
    // Empty when no widget has focus, so a focus check fails with a readable name instead of
    // crashing.
    QString focusedName() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // The callsigns the search page lists, top to bottom.
    QStringList listed() const
    {
        QStringList out;
        // Reads the search grid's model row by row in model order, taking column 0 as the
        // callsign.
        const QAbstractItemModel* m = page()->SearchGrid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }

    void enterCallsign(const QString& typed)
    {
        // Select-all before typing makes the new call replace the previous one. Without it, cases
        // run in a loop would append to each other.
        ASSERT_NO_FATAL_FAILURE(clickInto(box(QsoField::Callsign)));
        selectAllByKeys();
        QTest::keyClicks(box(QsoField::Callsign), typed);
        QTest::keyClick(box(QsoField::Callsign), Qt::Key_Return);
    }

    void pickAndEnter(const char* list, const QString& text)
    {
        // The combo box is found by object name; a missing name or an unpickable text fails with
        // the list name in the message.
        auto* combo = form()->findChild<QComboBox*>(QString::fromLatin1(list));
        ASSERT_NE(combo, nullptr) << list;
        ASSERT_TRUE(test::pickByArrows(combo, text)) << list;
        QTest::keyClick(combo, Qt::Key_Return);
    }

    // Band, mode and END, as the operator finishes a QSO after the callsign's Enter.
    void finishQso()
    {
        // Precondition: the callsign's Enter must have moved focus to the band list. Otherwise the
        // picks below would go to the wrong control.
        ASSERT_EQ(focusedName(), QStringLiteral("BandList"));
        pickAndEnter("BandList", QStringLiteral("14"));
        pickAndEnter("ModeList", QStringLiteral("A1A"));
        // END stores the QSO using the band and mode just picked plus whatever the entry window
        // holds, such as remarks copied in.
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    }
};

} // namespace

TEST_F(RoadSearch, EnterOnACallShowsItsQsosOnTheSearchPage)
{
    startWithLog();
    struct Case {
        const char* typed;
        const char* caption;
        QStringList calls;
    };
    const Case cases[] = {
        {"dl1abc", "SEARCH [ DL1ABC ] FOUND  2", {"DL1ABC", "DL1ABC"}},
        {"F5XYZ", "SEARCH [ F5XYZ ] FOUND  1", {"F5XYZ"}},
        // A call never worked.
        {"K1XX", "SEARCH [ K1XX ] NOT FOUND", {}},
    };
    for (const Case& c : cases) {
        enterCallsign(QString::fromLatin1(c.typed));
        EXPECT_EQ(page()->windowTitle(), QString::fromLatin1(c.caption)) << c.typed;
        EXPECT_EQ(listed(), c.calls) << c.typed;
        // Each Enter, found or not, leaves focus on the band list.
        EXPECT_EQ(focusedName(), QStringLiteral("BandList")) << c.typed;
    }
    // The Enters above only search. The log still holds just the two seeded DL1ABC QSOs.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'DL1ABC'")), QStringLiteral("2"));
}

TEST_F(RoadSearch, TypingACallListsItsMatchesKeyByKey)
{
    // ActiveSearch set to -1 makes the page search on every keystroke, not only on Enter.
    startWithLog({{QStringLiteral("LOGOPTIONS"), QStringLiteral("ActiveSearch"), QStringLiteral("-1")}});
    clickInto(box(QsoField::Callsign));
    QTest::keyClicks(box(QsoField::Callsign), QStringLiteral("d"));
    // One letter matches nothing yet: the page is emptied.
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [  ] Not Found"));
    EXPECT_TRUE(listed().isEmpty());
    for (const char* more : {"l", "1", "a"}) {
        QTest::keyClicks(box(QsoField::Callsign), QString::fromLatin1(more));
        const QString typed = box(QsoField::Callsign)->text();
        // The expected count comes from the sqlite3 tool with a prefix LIKE, which ignores ASCII
        // case. For example, DL gives 5 (adding DL2XYZ), DL1 gives 4 and DL1A gives 4.
        const QString n = sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign LIKE '") + typed + QStringLiteral("%'"));
        EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [ ") + typed + QStringLiteral(" ] FOUND  ") + n);
        EXPECT_EQ(listed().size(), n.toInt()) << typed.toStdString();
    }
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [ DL1A ] FOUND  4"));
}

TEST_F(RoadSearch, TheIotaReferenceOfTheLastQsoGoesIntoTheNewOne)
{
    startWithLog({{QStringLiteral("LOGOPTIONS"), QStringLiteral("AddIOTAFromREMARKS"), QStringLiteral("-1")}});
    enterCallsign(QStringLiteral("DL1ABC"));
    ASSERT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [ DL1ABC ] FOUND  2"));
    // Comes from the later DL1ABC remark "QSL via buro IOTA EU-005". Only the reference is copied,
    // and its hyphen is dropped.
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("IOTA EU005"));
    finishQso();
    // The new QSO has the highest QSONo, so this reads the remarks just saved.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Remarks FROM LOG WHERE QSONo = (SELECT max(QSONo) FROM LOG)")),
              QStringLiteral("IOTA EU005"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'DL1ABC'")), QStringLiteral("3"));

    // A call whose QSOs carry no reference leaves the remarks empty.
    enterCallsign(QStringLiteral("F5XYZ"));
    EXPECT_TRUE(box(QsoField::Remarks)->text().isEmpty());
}

TEST_F(RoadSearch, TheBuilderCopiesTheFoundRemarksIntoTheQsoBeingTyped)
{
    // AddALLFromREMARKS copies the whole remark, embedded quotes included, rather than only a
    // reference.
    startWithLog({{QStringLiteral("LOGOPTIONS"), QStringLiteral("AddALLFromREMARKS"), QStringLiteral("-1")}});
    clickInto(box(QsoField::Callsign));
    QTest::keyClicks(box(QsoField::Callsign), QStringLiteral("DL2XYZ"));
    chooseMenu("mnuSearch0");
    auto* builder = frame_->findChild<SearchForm*>(QStringLiteral("SearchForm"));
    ASSERT_NE(builder, nullptr);
    QTest::keyClicks(builder->findChild<QLineEdit*>(QStringLiteral("StrSearch1")), QStringLiteral("DL2XYZ"));
    QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("SearchButton")), Qt::LeftButton);
    // A builder search shows empty brackets because it has no single callsign.
    ASSERT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [  ] FOUND  1"));
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("Joe \"the\" op"));

    // Back in the entry window (a click on its callsign box) the QSO is
    // finished and saved.
    ASSERT_NO_FATAL_FAILURE(clickInto(box(QsoField::Callsign)));
    // Enter in the callsign box moves focus to the band list, as finishQso requires.
    QTest::keyClick(box(QsoField::Callsign), Qt::Key_Return);
    finishQso();
    // Two rows: the seeded QSO and the new one, whose remark kept its quotes through the save.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'DL2XYZ' AND Remarks = 'Joe \"the\" op'")),
              QStringLiteral("2"));
}

TEST_F(RoadSearch, LookUpInLogOfAPortableCallAlsoListsThePlainCall)
{
    startWithLog();
    QTableView* log = frame_->pageForm()->PageGrid();
    int row = -1;
    // Searches the log page's first column for the portable call's row; the seed has one such row.
    for (int r = 0; r < log->model()->rowCount(); ++r)
        if (log->model()->index(r, 0).data().toString() == QLatin1String("DL1ABC/P"))
            row = r;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(test::pickFromPopUp(log, log->model()->index(row, 0), QStringLiteral("Look Up DL1ABC/P in Log")));

    // Builds the expected order with the same rules as the page. The IN list leaves out DL1ABCD.
    // Sorting is by callsign in the configured direction, then date and time.
    const QString expected = sqlite(QStringLiteral(
        "SELECT group_concat(Callsign, ',') FROM (SELECT Callsign FROM LOG WHERE Callsign IN ('DL1ABC/P', 'DL1ABC') "
        "ORDER BY Callsign ") + userConfig().options.LookupSortDirection + QStringLiteral(", Date, STime)"));
    EXPECT_EQ(listed().join(QLatin1Char(',')), expected);
    // Three QSOs: the /P one plus both plain DL1ABC.
    EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [ DL1ABC/P ] FOUND  3"));
}

TEST_F(RoadSearch, ASavedQsoIsFoundOnTheSearchPageAndAnUnsavedOneIsNot)
{
    startWithLog();
    const auto shows = [this](const QString& caption) {
        // The saved QSO reaches the page asynchronously, so the caption is polled for up to 3000
        // ms.
        return QTest::qWaitFor([&] { return page()->windowTitle() == caption; }, 3000);
    };
    struct Case {
        const char* typed;
        const char* before;
        const char* after;
        QStringList calls;
    };
    const Case cases[] = {
        // A call never worked: found once its QSO is saved.
        {"K1XX", "SEARCH [ K1XX ] NOT FOUND", "SEARCH [ K1XX ] FOUND  1", {"K1XX"}},
        // A call worked before: its list grows by the new QSO.
        {"F5XYZ", "SEARCH [ F5XYZ ] FOUND  1", "SEARCH [ F5XYZ ] FOUND  2", {"F5XYZ", "F5XYZ"}},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(enterCallsign(QString::fromLatin1(c.typed)));
        ASSERT_EQ(page()->windowTitle(), QString::fromLatin1(c.before));
        ASSERT_NO_FATAL_FAILURE(finishQso());
        EXPECT_TRUE(shows(QString::fromLatin1(c.after))) << c.typed << ": " << page()->windowTitle().toStdString();
        EXPECT_EQ(listed(), c.calls) << c.typed;
        // The stored count must equal what the page lists after the save.
        EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = '") + QString::fromLatin1(c.typed)
                         + QLatin1Char('\'')),
                  QString::number(c.calls.size()));
    }

    // A save that another program's lock refuses stores nothing, and the page
    // does not read as found.
    ASSERT_NO_FATAL_FAILURE(enterCallsign(QStringLiteral("JA1ZZ")));
    ASSERT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [ JA1ZZ ] NOT FOUND"));
    // The current busy timeout is kept so it can be restored. A 300 ms timeout makes the refused
    // write give up quickly.
    const int wait = Database::busyTimeout();
    Database::setBusyTimeout(300);
    {
        auto other = Database::open(logPath());
        // A second connection holds an exclusive lock, so the program's write cannot get in.
        other->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        // Cleared so shown() holds only the messages from this refused save.
        prompter_->clear();
        ASSERT_NO_FATAL_FAILURE(finishQso());
        QTest::qWait(100);
        EXPECT_FALSE(prompter_->shown().empty()) << "the refused save was not told";
        EXPECT_EQ(page()->windowTitle(), QStringLiteral("SEARCH [ JA1ZZ ] NOT FOUND"));
        EXPECT_TRUE(listed().isEmpty());
        // Rolling back releases the lock before the connection goes out of scope.
        other->exec(QStringLiteral("ROLLBACK"));
    }
    Database::setBusyTimeout(wait);
    // Nothing of the refused save reached the file.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT count(*) FROM LOG WHERE Callsign = 'JA1ZZ'")), QStringLiteral("0"));
}
