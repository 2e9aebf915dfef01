// Log Search and Replace driven by the operator: Remarks CQ to QRZ over the
// whole log (both questions, then YES), refused input, and the search page's
// result as the data set.
#include "SeededLog.h"

#include "mainwindow/SearchPage.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTableView>

using namespace qv;

namespace {

const test::SeedQso kReplaceLog[] = {
    {"DL1ABC", "2024-01-01", "1200", 14.0, "SSB", "CQ contest"},
    {"OH0X", "2024-01-01", "1201", 7.0, "SSB", "cq dx"},
    {"K1AA", "2024-01-01", "1202", 21.0, "CW", "nice QSO"},
    {"DL1ABC", "2024-01-02", "1203", 14.0, "SSB", "op O'BRIEN"},
};

class SearchReplace : public test::SeededLogTest {
protected:
    QWidget* window() const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmSearchandReplace"))
                return sub->widget();
        return nullptr;
    }
    template <typename T>
    T* control(const char* name) const
    {
        T* w = window()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void fill(const char* field, const QString& search, const QString& replacement)
    {
        ASSERT_NO_FATAL_FAILURE(pickFromList(control<QComboBox>("Combo1"), QString::fromLatin1(field)));
        ASSERT_NO_FATAL_FAILURE(retype(control<QLineEdit>("txtSearchFor"), search));
        ASSERT_NO_FATAL_FAILURE(retype(control<QLineEdit>("txtReplaceWith"), replacement));
    }
    void search() { QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton); }
    QStringList remarks() const
    {
        QStringList out;
        for (const QStringList& r : logRows(QStringLiteral("SELECT Remarks FROM LOG ORDER BY QSONo")))
            out << r.at(0);
        return out;
    }
};

} // namespace

TEST_F(SearchReplace, RemarksCqBecomeQrzInEveryQsoAfterBothQuestions)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kReplaceLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileSearchnReplace"));
    ASSERT_NE(window(), nullptr);
    ASSERT_NO_FATAL_FAILURE(fill("Remarks", QStringLiteral("CQ"), QStringLiteral("QRZ")));
    const size_t before = prompter_->shown().size();
    prompter_->answer(QMessageBox::Yes);   // the field's question
    prompter_->answer(QMessageBox::Yes);   // the short text's question
    prompter_->answer(QMessageBox::Yes);   // replace all
    search();
    ASSERT_GE(prompter_->shown().size(), before + 4);
    EXPECT_TRUE(prompter_->shown()[before].text.startsWith(QStringLiteral("You are about to modify the data in the Remarks field")));
    EXPECT_TRUE(prompter_->shown()[before + 1].text.startsWith(QStringLiteral("Are you sure that the text string")));
    EXPECT_EQ(prompter_->shown()[before + 2].title, QStringLiteral("CONFIRM REPLACE"));
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("DONE"));
    EXPECT_EQ(remarks(), (QStringList{"QRZ contest", "QRZ dx", "nice QSO", "op O'BRIEN"}));
    // The log page shows the change at once.
    QAbstractItemModel* page = frame_->pageForm()->PageGrid()->model();
    QStringList shown;
    for (int r = 0; r < page->rowCount(); ++r)
        for (int c = 0; c < page->columnCount(); ++c)
            if (page->headerData(c, Qt::Horizontal).toString().compare(QLatin1String("Remarks"), Qt::CaseInsensitive) == 0)
                shown << page->index(r, c).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("QRZ dx"))) << shown.join(QLatin1Char('|')).toStdString();

    // A quote in the search text is found like any character.
    ASSERT_NO_FATAL_FAILURE(fill("Remarks", QStringLiteral("O'BRIEN"), QStringLiteral("O'Brien")));
    // The same text in another case is no change at all.
    search();
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("YOU MUST ENTER DIFFERENT VALUES FOR SEARCH AND REPLACE"));
    ASSERT_NO_FATAL_FAILURE(fill("Remarks", QStringLiteral("O'BRIEN"), QStringLiteral("OBRIEN")));
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Yes);
    search();
    EXPECT_EQ(remarks(), (QStringList{"QRZ contest", "QRZ dx", "nice QSO", "op OBRIEN"}));
}

// Every row a run would change is asked the log's rule as it would be
// written: a callsign goes in upper case, and a row that would no longer be a
// whole QSO is left as it is and the operator is told which and why.
TEST_F(SearchReplace, EachChangedRowStaysAWholeQsoAndTheOperatorIsToldOfTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kReplaceLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileSearchnReplace"));
    ASSERT_NE(window(), nullptr);
    const auto stored = [this] {
        return logRows(QStringLiteral("SELECT Callsign, STime, Mode FROM LOG ORDER BY QSONo"));
    };

    ASSERT_NO_FATAL_FAILURE(fill("Callsign", QStringLiteral("K1AA"), QStringLiteral("k1ab")));
    prompter_->answer(QMessageBox::Yes);   // the field's question
    prompter_->answer(QMessageBox::No);    // this QSO only
    search();
    EXPECT_EQ(stored(), (QList<QStringList>{{"DL1ABC", "1200", "SSB"}, {"OH0X", "1201", "SSB"}, {"K1AB", "1202", "CW"},
                                            {"DL1ABC", "1203", "SSB"}}));

    const struct {
        const char* field;
        const char* search;
        const char* replacement;
        const char* told;
    } refused[] = {
        {"STime", "1200", "",
         "0 changed, 1 not changed: the QSO would not be whole\r\nQSO 1 DL1ABC: no start time\r\n"},
        {"STime", "1201", "2460",
         "0 changed, 1 not changed: the QSO would not be whole\r\nQSO 2 OH0X: start time \"2460\" is not a time (HHMM "
         "or HHMMSS)\r\n"},
        {"Mode", "SSB", "ZZ",
         "0 changed, 3 not changed: the QSO would not be whole\r\nQSO 1 DL1ABC: ZZ is not in the mode table\r\nQSO 2 "
         "OH0X: ZZ is not in the mode table\r\nQSO 4 DL1ABC: ZZ is not in the mode table\r\n"},
    };
    for (const auto& c : refused) {
        ASSERT_NO_FATAL_FAILURE(fill(c.field, QString::fromLatin1(c.search), QString::fromLatin1(c.replacement)));
        prompter_->clear();
        search(); // every question answered with its first button: Yes, replace all
        ASSERT_FALSE(prompter_->shown().empty()) << c.field;
        EXPECT_EQ(prompter_->shown().back().text, QString::fromLatin1(c.told)) << c.field;
        EXPECT_EQ(stored(), (QList<QStringList>{{"DL1ABC", "1200", "SSB"}, {"OH0X", "1201", "SSB"},
                                                {"K1AB", "1202", "CW"}, {"DL1ABC", "1203", "SSB"}}))
            << c.field << " " << c.replacement;
    }
}

// A mode replaced goes in as every door stores it, the keyboard's save
// included: upper case and in the spelling of the operator's mode list (A1A
// and J3E for this G operator). One the mode table does not know is refused.
TEST_F(SearchReplace, AReplacedModeIsStoredInTheSpellingOfTheOperatorsList)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kReplaceLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileSearchnReplace"));
    ASSERT_NE(window(), nullptr);
    const struct {
        const char* search;
        const char* replacement;
        QStringList modes;
        const char* told;
    } cases[] = {
        {"CW", "ft8", {"SSB", "SSB", "FT8", "SSB"}, "DONE"},
        {"SSB", "cw", {"A1A", "A1A", "FT8", "A1A"}, "DONE"},
        {"FT8", "usb", {"A1A", "A1A", "J3E", "A1A"}, "DONE"},
        {"J3E", "zz", {"A1A", "A1A", "J3E", "A1A"},
         "0 changed, 1 not changed: the QSO would not be whole\r\nQSO 3 K1AA: ZZ is not in the mode table\r\n"},
    };
    for (const auto& c : cases) {
        ASSERT_NO_FATAL_FAILURE(fill("Mode", QString::fromLatin1(c.search), QString::fromLatin1(c.replacement)));
        prompter_->clear();
        search(); // every question answered with its first button: Yes, replace all
        ASSERT_FALSE(prompter_->shown().empty()) << c.replacement;
        EXPECT_EQ(prompter_->shown().back().text, QString::fromLatin1(c.told)) << c.replacement;
        QStringList stored;
        for (const QStringList& r : logRows(QStringLiteral("SELECT Mode FROM LOG ORDER BY QSONo")))
            stored << r.at(0);
        EXPECT_EQ(stored, c.modes) << c.replacement;
    }
    // The grid of the QSOs found shows what was stored.
    auto* grid = control<QTableView>("DBGrid1");
    QStringList shown;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int col = 0; col < grid->model()->columnCount(); ++col)
            if (grid->model()->headerData(col, Qt::Horizontal).toString().compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
                shown << grid->model()->index(r, col).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("J3E"))) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("usb"), Qt::CaseInsensitive)) << shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(SearchReplace, BadInputIsRefusedBeforeAnythingIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kReplaceLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileSearchnReplace"));
    struct Case {
        const char* field;
        const char* search;
        const char* replacement;
        const char* told;
    } cases[] = {
        {"Callsign", "*", "X", "YOU CAN NOT DELETE Callsign WITH THIS METHOD!"},
        {"Mode", "dx", "DX", "YOU MUST ENTER DIFFERENT VALUES FOR SEARCH AND REPLACE"},
        {"Date", "01/01/2024", "31/02/2024", "Not a Valid Date"},
        {"Band", "14", "abc", "YOU MUST ENTER A NUMERIC VALUE FOR THE 'Band' FIELD"},
        {"QSONo", "1", "2", "YOU ARE NOT ALLOWED TO CHANGE THE VALUE OF THE 'QSONO' FIELD"},
        {"Mode", "SSB", "", "YOU MUST HAVE A VALUE FOR THE 'MODE' FIELD"},
    };
    const QString before = sqlite(QStringLiteral("SELECT group_concat(Callsign||Date||Band||Mode, ',') FROM LOG"));
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(fill(c.field, QString::fromLatin1(c.search), QString::fromLatin1(c.replacement)));
        search();
        EXPECT_EQ(prompter_->shown().back().text, QString::fromLatin1(c.told)) << c.field;
    }
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(Callsign||Date||Band||Mode, ',') FROM LOG")), before);

    // Band "14,2" is read as 14.2: a number, so the run goes on to find nothing.
    ASSERT_NO_FATAL_FAILURE(fill("Band", QStringLiteral("14,2"), QStringLiteral("14,25")));
    prompter_->answer(QMessageBox::Yes);
    search();
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("NOTHING FOUND"));
}

TEST_F(SearchReplace, TheSearchPagesResultIsTheOtherDataSet)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kReplaceLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileSearchnReplace"));
    // Nothing searched yet: the log stays in use.
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("No records in Search Page"));
    // The operator double-clicks DL1ABC on the log page: the search page lists its two QSOs.
    QTableView* pageGrid = frame_->pageForm()->PageGrid();
    const QRect cell = pageGrid->visualRect(pageGrid->model()->index(0, 0));
    QTest::mouseClick(pageGrid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(pageGrid->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->searchPage()->SearchGrid()->model()->rowCount() == 2; }, 5000));
    QTest::mouseClick(control<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(control<QTableView>("DBGrid1")->model()->rowCount(), 2);
    ASSERT_NO_FATAL_FAILURE(fill("Mode", QStringLiteral("SSB"), QStringLiteral("FT8")));
    prompter_->answer(QMessageBox::Yes);   // the field's question
    prompter_->answer(QMessageBox::Yes);   // replace all
    search();
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, Mode FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"DL1ABC", "FT8"}, {"OH0X", "SSB"}, {"K1AA", "CW"}, {"DL1ABC", "FT8"}}));
    const QModelIndex shown = frame_->searchPage()->SearchGrid()->model()->index(0, 5);
    EXPECT_EQ(frame_->searchPage()->SearchGrid()->model()->headerData(5, Qt::Horizontal).toString().toUpper(), QStringLiteral("MODE"));
    EXPECT_EQ(shown.data().toString(), QStringLiteral("FT8"));
}

// The long question is shown whole on the real message box: wrapped inside
// the screen, its last words ("ARE YOU SURE") on view, answered No by mouse.
TEST_F(SearchReplace, TheLongQuestionIsShownWholeOnTheRealBox)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kReplaceLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuFileSearchnReplace"));
    ASSERT_NE(window(), nullptr);
    ASSERT_NO_FATAL_FAILURE(fill("Remarks", QStringLiteral("CQ"), QStringLiteral("QRZ")));
    Prompter::install(nullptr);   // the program's own message boxes
    struct Seen {
        QString text;
        bool whole = false;
        bool onScreen = false;
    };
    QList<Seen> seen;
    QTimer answer;
    answer.setInterval(30);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        Seen s;
        s.text = label ? label->text() : QString();
        // Every line of the text has room in the label as laid out.
        s.whole = label && label->isVisible()
                  && (label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                        : label->sizeHint().width() <= label->width());
        s.onScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
        seen << s;
        const bool last = s.text.contains(QStringLiteral("NO UNDO"));
        QAbstractButton* b = box->button(last ? QMessageBox::No : QMessageBox::Yes);
        if (b)
            QTest::mouseClick(b, Qt::LeftButton);
    });
    answer.start();
    search();
    answer.stop();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].text.endsWith(QStringLiteral("THERE IS NO UNDO OPTION - ARE YOU SURE YOU WANT TO DO THIS?")))
        << seen[1].text.toStdString();
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.whole) << s.text.toStdString();
        EXPECT_TRUE(s.onScreen) << s.text.toStdString();
    }
    // No was the answer: nothing changed.
    EXPECT_EQ(remarks(), (QStringList{"CQ contest", "cq dx", "nice QSO", "op O'BRIEN"}));
}
