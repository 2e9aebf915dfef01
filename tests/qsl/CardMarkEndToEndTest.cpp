// The instant card's "Update Log Database?" in the running program: Yes marks
// the QSL-sent box of the stored QSO the card was made for, and writes nothing
// else. Whatever the entry window holds when the card is printed (unsaved
// edits of that QSO, another QSO, a QSO being typed) stays as it is, unsaved;
// a card of no stored QSO marks nothing and says so.
#include "entry/LogForm.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/Hands.h"
#include "support/program/TypeKeys.h"

#include "CardDriving.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include <functional>
#include <map>

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test::cards;

namespace {

// One case of the loop below, run in order in a single program session, so each case starts from
// the entry window the case before left behind.
struct MarkCase {
    const char* what;
    const char* cardOf;                  // the stored QSO chosen for the card; null: a QSO typed
    std::function<void()> beforePrint;   // at the entry window, the card on show
    const char* marked;                  // whose QSLOut the card's Yes sets; null: nobody's
    const char* told;                    // the message after Yes; null: none
    // Runs after the log and prompt checks; it can also put the entry window back into a state the
    // next case can start from.
    std::function<void()> check;
};

} // namespace

// A failed case stops the loop, because later cases rely on the log and entry window that the
// earlier ones leave.
TEST(CardMarkEndToEnd, TheCardsMarkWritesOnlyTheQslSentOfTheQsoItWasMadeFor)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
    {
        auto db = Database::open(run.logPath());
        // Only G0ZZZ starts with QSLOut "D"; the others start with "B". This lets the second case
        // tell a changed mark on the QSO shown from an untouched one.
        for (const char* call : {"G0AAA", "G0BBB", "G0CCC", "G0DDD", "G0ZZZ"})
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, Band, Mode, ReportOut, QSLOut) "
                                    "VALUES (?, '2026-12-28', '1305', 14.195, 'SSB', '59', ?)"),
                     {QString::fromLatin1(call), QString::fromLatin1(qstrcmp(call, "G0ZZZ") == 0 ? "D" : "B")});
    }
    auto frame = test::startProgram();
    frame->show();
    ASSERT_NO_FATAL_FAILURE(test::clickWindow(frame.get()));
    ModalAnswers modals;
    // The design saved and reopened here is the one that showInstantCard puts the QSO into.
    ASSERT_NO_FATAL_FAILURE(rememberDesign(*frame, modals, run.folder.file(QStringLiteral("QSL/Card1.qsl"))));
    LogForm* entry = test::entryForm(*frame);
    ASSERT_NE(entry, nullptr);

    const auto value = [&](const char* column, const char* call) {
        // Each call opens the log afresh and read-only, so it sees only what the program has
        // written, not what the entry window shows.
        auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT %1 FROM LOG WHERE Callsign = ?").arg(QLatin1String(column)),
                               {QString::fromLatin1(call)});
        // "(null)" and "(no row)" keep apart a stored QSO with no mark and a QSO that is not
        // stored at all. Both matter for the deleted and the typed cases.
        return q.next() ? (q.value(0).isNull() ? QStringLiteral("(null)") : q.value(0).toString()) : QStringLiteral("(no row)");
    };
    // Taken before and after the print, so it shows that Yes neither adds nor drops a row.
    const auto rowCount = [&] {
        auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt();
    };
    const auto boxText = [&](int field) { return entry->box(field)->text(); };
    const auto keyToFocus = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Keys go to whatever widget holds the focus, as the operator's keyboard would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
    };
    const auto typeToFocus = [](const char* text) { test::typeText(QApplication::focusWidget(), QString::fromLatin1(text)); };
    const auto chooseOnLogPage = [&](const char* call) {
        QTableView* page = frame->pageForm()->PageGrid();
        QAbstractItemModel* model = page->model();
        int row = -1;
        // Every cell is scanned, and the first row holding the call is taken; the click then lands
        // on column 1 of that row.
        for (int r = 0; r < model->rowCount() && row < 0; ++r)
            for (int c = 0; c < model->columnCount() && row < 0; ++c)
                if (model->index(r, c).data().toString() == QLatin1String(call))
                    row = r;
        ASSERT_GE(row, 0) << call;
        page->scrollTo(model->index(row, 1));
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->visualRect(model->index(row, 1)).center());
        // The choice counts as made only once the entry window's callsign box shows the call.
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxText(QsoField::Callsign) == QLatin1String(call); }, 5000));
    };
    const auto clickEntryButton = [&](const char* name) {
        auto* b = entry->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    // >|, > to a blank new QSO, then call, Enter, 14, Enter, J (J3E), Enter.
    const auto typeNewQso = [&](const char* call) {
        ASSERT_NO_FATAL_FAILURE(clickEntryButton("Data1_Last"));
        ASSERT_NO_FATAL_FAILURE(clickEntryButton("Data1_Next"));
        // The Next button after Last must leave a blank new record; otherwise the typing would
        // overwrite a stored QSO.
        ASSERT_TRUE(entry->core().Data1().isNewRecord());
        ASSERT_NO_FATAL_FAILURE(test::clickInto(entry->box(QsoField::Callsign)));
        typeToFocus(call);
        keyToFocus(Qt::Key_Return);
        typeToFocus("14");
        keyToFocus(Qt::Key_Return);
        typeToFocus("J");
        keyToFocus(Qt::Key_Return);
    };
    // The QSLOut text a mark is expected to leave: the earlier "B" followed by a space and the
    // current date as dd/MM/yy.
    const QString today = QStringLiteral("B ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));

    const std::vector<MarkCase> cases = {
        {"the card's QSO with its start time emptied on screen, unsaved", "G0AAA",
         [&] { test::typeOver(entry->box(QsoField::STime), QString()); }, "G0AAA", nullptr,
         [&] {
             // The emptied start time stays on screen only, while the mark still appears in the
             // QSL-sent box.
             EXPECT_EQ(value("STime", "G0AAA"), QStringLiteral("1305"));
             EXPECT_EQ(boxText(QsoField::STime), QString());
             EXPECT_EQ(boxText(QsoField::QSLOut), today);
             // The edit typed back; leaving the QSO then writes nothing new.
             test::typeOver(entry->box(QsoField::STime), QStringLiteral("1305"));
         }},
        {"another stored QSO chosen on the log page", "G0BBB", [&] { chooseOnLogPage("G0ZZZ"); }, "G0BBB", nullptr,
         [&] {
             // G0ZZZ is on screen when the card is printed, yet its "D" stays both in the log and
             // in the box.
             EXPECT_EQ(value("QSLOut", "G0ZZZ"), QStringLiteral("D"));
             EXPECT_EQ(boxText(QsoField::Callsign), QStringLiteral("G0ZZZ"));
             EXPECT_EQ(boxText(QsoField::QSLOut), QStringLiteral("D"));
         }},
        {"a new QSO being typed", "G0CCC", [&] { typeNewQso("f5new"); }, "G0CCC", nullptr,
         [&] {
             // The mark on G0CCC saves nothing of the QSO being typed, which is still pending
             // afterwards.
             EXPECT_EQ(value("QSLOut", "F5NEW"), QStringLiteral("(no row)"));
             EXPECT_EQ(boxText(QsoField::Callsign), QStringLiteral("F5NEW"));
             EXPECT_EQ(boxText(QsoField::QSLOut), QString());
             EXPECT_TRUE(entry->core().typedQsoPending());
             // Back in the entry window, Ctrl+W clears the QSO being typed.
             ASSERT_NO_FATAL_FAILURE(test::clickInto(entry->box(QsoField::Callsign)));
             keyToFocus(Qt::Key_W, Qt::ControlModifier);
             EXPECT_FALSE(entry->core().typedQsoPending());
         }},
        {"the card's QSO deleted with the toolbar", "G0DDD",
         [&] {
             // The program's delete prompt is answered Ok before the toolbar click, so the QSO is
             // gone before the card is printed.
             run.prompter->answer(QMessageBox::Ok);   // "YOU are about to delete QSO --G0DDD--"
             auto* bar = frame->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
             QTest::mouseClick(bar->widgetForAction(frame->toolbarButton(6)), Qt::LeftButton);
             ASSERT_EQ(value("QSLOut", "G0DDD"), QStringLiteral("(no row)"));
         },
         nullptr, "Not able to complete task  3021 The QSO of this card is no longer in the log.",
         [&] { EXPECT_EQ(value("QSLOut", "G0DDD"), QStringLiteral("(no row)")); }},
        {"the card of a QSO being typed, the QSO then saved with END", nullptr,
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickEntryButton("ENDButton"));
             // END stores F5TYP without a mark, but the card was made before it was stored. Yes
             // must still mark nothing.
             ASSERT_EQ(value("QSLOut", "F5TYP"), QStringLiteral("(null)"));
         },
         nullptr, "The log was not updated: this card is of no stored QSO.",
         [&] {
             EXPECT_EQ(value("QSLOut", "F5TYP"), QStringLiteral("(null)"));
             EXPECT_EQ(boxText(QsoField::QSLOut), QString());
         }},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.cardOf)
            ASSERT_NO_FATAL_FAILURE(chooseOnLogPage(c.cardOf));
        else
            ASSERT_NO_FATAL_FAILURE(typeNewQso("f5typ"));
        // Without cardOf, the card is of the QSO typed as f5typ, which the callsign box shows as
        // F5TYP.
        const QString cardCall = c.cardOf ? QString::fromLatin1(c.cardOf) : QStringLiteral("F5TYP");
        QWidget* card = showInstantCard(*frame);
        ASSERT_NE(card, nullptr);
        ASSERT_EQ(cardLabel(card, 1)->text(), cardCall);
        ASSERT_NO_FATAL_FAILURE(c.beforePrint());
        // Counted after beforePrint, because the deleting case drops a row before the card is
        // printed.
        const int expectedRows = rowCount();
        std::map<QString, QString> marks;
        // F5TYP is in the snapshot even before the last case stores it; until then its value is
        // "(no row)".
        for (const char* call : {"G0AAA", "G0BBB", "G0CCC", "G0DDD", "G0ZZZ", "F5TYP"})
            marks[QString::fromLatin1(call)] = value("QSLOut", call);
        // Clears the answers and prompts left by earlier steps, so the indexes below count only
        // this print's prompts.
        run.prompter->clear();
        // A right click on the card: print it? Yes; printed to file; update the log? Yes.
        QTest::mouseClick(cardLabel(card, 1), Qt::RightButton, {}, QPoint(3, 3));
        ASSERT_GE(run.prompter->shown().size(), 3u);
        EXPECT_EQ(run.prompter->shown()[0].text, QStringLiteral("Do you want to Print this QSL?"));
        EXPECT_EQ(run.prompter->shown()[2].text, QStringLiteral("Update Log Database?"));
        // When the case expects a message, it must be a fourth prompt that starts with the case's
        // text, so wording after that text may vary.
        if (c.told) {
            ASSERT_EQ(run.prompter->shown().size(), 4u);
            EXPECT_TRUE(run.prompter->shown()[3].text.startsWith(QString::fromLatin1(c.told)))
                << run.prompter->shown()[3].text.toStdString();
        } else {
            // On failure, the last prompt's text is printed to show what was said.
            EXPECT_EQ(run.prompter->shown().size(), 3u) << run.prompter->shown().back().text.toStdString();
        }
        // Each snapshot call must keep the QSLOut it had before the print. The one marked call
        // must now hold "B " and the date.
        for (const auto& [call, was] : marks) {
            const QString now = value("QSLOut", call.toLatin1().constData());
            if (c.marked && call == QLatin1String(c.marked))
                EXPECT_EQ(now, today) << call.toStdString();
            else
                EXPECT_EQ(now, was) << call.toStdString();
        }
        EXPECT_EQ(rowCount(), expectedRows);
        ASSERT_NO_FATAL_FAILURE(c.check());
        // HasFailure also counts failures from EXPECT checks, so a broken case stops the loop
        // before the next case runs on a bad state.
        if (::testing::Test::HasFailure())
            break;
    }
    test::closeFrame(*frame);
}
