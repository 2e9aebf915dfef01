// The log page in the running program: what a double-click on a QSO shows
// (the row on the clipboard, the worked status of the locator and the IOTA
// reference in its remarks), its keys and the wheel, and where it opens in the
// frame, all with real mouse, wheel and key events.
#include "ProgramFixture.h"
#include "support/program/GridCells.h"
#include "support/program/StatusLine.h"

#include "awards/AwardRegister.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>

#include <optional>

using namespace qv;

namespace {

struct Row {
    const char* call;
    const char* date;
    const char* remarks;
};

const Row rows[] = {
    {"DL1ABC", "2026-03-01", "JO62QM nice signal"},
    {"GM3XYZ", "2026-03-02", "IOTA EU-005 from the island"},
    {"F5ABC", "2026-03-03", "no reference here"},
};

class LogPageChecks : public test::ProgramTest {
protected:
    // A log of `count` QSOs on 20 m, a day apart from 1 Jan 2026: the first
    // with farNote in User, the last `nearRows` with nearNote.
    static void fillWithNotes(const test::TempProgramFolder& folder, int count, const QString& farNote,
                              const QString& nearNote = {}, int nearRows = 0)
    {
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC.LOG")));
        db->exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < count; ++i)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                    "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, ?, '1200', "
                                    "'1201', 14.025, 'CW', '100', '599', '599', '', ?, '', '', '', 0)"),
                     {QStringLiteral("DL%1AB").arg(i), QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate),
                      i == 0 ? farNote : i >= count - nearRows ? nearNote : QString()});
        db->exec(QStringLiteral("COMMIT"));
    }
    // A log with three QSOs, shown after the entry window's refresh.
    void startWithRows()
    {
        ASSERT_TRUE(firstStart());
        {
            auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
            for (const Row& r : rows)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                        "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, ?, '1200', "
                                        "'1201', 144.3, 'SSB', '100', '59', '57', ?, '', '', '', '', 0)"),
                         {QString::fromLatin1(r.call), QString::fromLatin1(r.date), QString::fromLatin1(r.remarks)});
        }
        // The island list the IOTA register is filled from.
        const QString iota = awardRegisterPath(QStringLiteral("IOTA.MDB"));
        ASSERT_FALSE(iota.isEmpty());
        ASSERT_EQ(Database::open(iota)->scalar(QStringLiteral("SELECT Island FROM IOTA WHERE REF = 'EU005'")).toString(),
                  QStringLiteral("Great Britain"));
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        ASSERT_EQ(grid()->model()->rowCount(), int(std::size(rows)));
    }

    QTableView* grid() const { return frame_->pageForm()->PageGrid(); }

    void setMark(const char* name, bool on)
    {
        QAction* a = frame_->menuEntry(QLatin1String(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        if (a->isChecked() != on) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
        ASSERT_EQ(a->isChecked(), on) << name;
    }

    void doubleClickRow(int row)
    {
        const QPoint at = grid()->visualRect(grid()->model()->index(row, 0)).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    }

    // A click on a cell of the grid, its window activated as a window manager does.
    void clickCell(const QModelIndex& cell)
    {
        ASSERT_NO_FATAL_FAILURE(test::clickAt(grid()->viewport(), grid()->visualRect(cell).center()));
    }

    void setCallsignBox(const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), text));
    }

    // Up to the first rows, a page at a time by clicks on the scroll bar above its slider.
    void pageUpToTheFirstRow()
    {
        QScrollBar* bar = grid()->verticalScrollBar();
        for (int i = 0; i < 200 && bar->value() > 0; ++i) {
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = Qt::Vertical;
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = option.sliderValue = bar->value();
            option.pageStep = bar->pageStep();
            option.singleStep = bar->singleStep();
            const QRect above =
                bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage, bar);
            QTest::mouseClick(bar, Qt::LeftButton, {}, above.center());
        }
        ASSERT_EQ(bar->value(), 0);
    }

    // The width the grid's delegate needs to draw a cell whole.
    int cellNeed(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        option.initFrom(grid());
        option.font = grid()->font();
        return grid()->itemDelegateForIndex(index)->sizeHint(option, index).width();
    }

    void turnWheel(int delta)
    {
        QWidget* vp = grid()->viewport();
        const QPoint at = vp->rect().center();
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }
};

} // namespace

TEST_F(LogPageChecks, ADoubleClickCopiesTheRowAndShowsItsLocatorAndIslandStatus)
{
    startWithRows();
    setMark("mnuLocatorAuto", true);
    setMark("mnuIOTAAuto", true);
    prompter_->clear();

    struct Case {
        int row;
        const char* typed;   // what the operator then types over the callsign
        bool copied;
        QStringList shownStartWith;
    };
    const Case cases[] = {
        // The row's QSO in the entry window: copied, its remarks checked.
        {0, nullptr, true, {QStringLiteral("JO62 NOT BEEN WORKED ON ANY BAND")}},
        {1, nullptr, true, {QStringLiteral("IOTA: EU-005 ")}},
        {2, nullptr, true, {}},
        // "CQ", and any text holding TEST, leave the page alone.
        {2, "CQ", false, {}},
        {2, "CQ TEST", false, {}},
    };
    auto run = [&](const Case& c) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " typed " + (c.typed ? c.typed : "nothing"));
        const QPoint at = grid()->visualRect(grid()->model()->index(c.row, 0)).center();
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        if (!c.typed)
            ASSERT_EQ(form()->box(QsoField::Callsign)->text(), QLatin1String(rows[c.row].call));
        else
            setCallsignBox(QString::fromLatin1(c.typed));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        prompter_->clear();
        QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
        const QString clip = QGuiApplication::clipboard()->text();
        if (c.copied) {
            EXPECT_TRUE(clip.startsWith(QLatin1String(rows[c.row].call) + QLatin1Char('\t'))) << clip.toStdString();
            EXPECT_TRUE(clip.contains(QLatin1String(rows[c.row].remarks)));
            EXPECT_TRUE(clip.endsWith(QStringLiteral("\r\n")));
        } else {
            EXPECT_EQ(clip, QStringLiteral("before"));
        }
        ASSERT_EQ(prompter_->shown().size(), size_t(c.shownStartWith.size())) << shownTexts().join('|').toStdString();
        for (int i = 0; i < c.shownStartWith.size(); ++i)
            EXPECT_TRUE(prompter_->shown()[size_t(i)].text.startsWith(c.shownStartWith[i]))
                << prompter_->shown()[size_t(i)].text.toStdString();
    };
    for (const Case& c : {cases[0], cases[1]})
        run(c);
    EXPECT_EQ(prompter_->shown().back().title, QStringLiteral("IOTA DATABASE"));
    // The worked-before list of the call on the search page.
    EXPECT_TRUE(frame_->searchPage()->windowTitle().contains(QStringLiteral("GM3XYZ")))
        << frame_->searchPage()->windowTitle().toStdString();

    // With the two checks off the double-click only copies.
    setMark("mnuLocatorAuto", false);
    setMark("mnuIOTAAuto", false);
    run({0, nullptr, true, {}});
    run({1, nullptr, true, {}});
    setMark("mnuLocatorAuto", true);
    setMark("mnuIOTAAuto", true);
    for (const Case& c : {cases[2], cases[3], cases[4]})
        run(c);
}

TEST_F(LogPageChecks, KeysAndWheelOnThePage)
{
    startWithRows();
    QLineEdit* call = form()->box(QsoField::Callsign);
    ASSERT_NO_FATAL_FAILURE(clickCell(grid()->model()->index(0, 0)));
    ASSERT_EQ(frame_->logEntry()->currentRow(), 0);

    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool callsignFocused;
        bool turnsTheAntenna = false;
    };
    const KeyCase keys[] = {
        {"Esc", Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, true},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, true},
        {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, true, true},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, false, true},
    };
    for (const KeyCase& k : keys) {
        SCOPED_TRACE(k.name);
        // A click on the grid's current cell takes the focus there, row unchanged.
        const QModelIndex current = grid()->currentIndex().isValid() ? grid()->currentIndex() : grid()->model()->index(0, 0);
        ASSERT_NO_FATAL_FAILURE(clickCell(current));
        ASSERT_TRUE(grid()->hasFocus());
        frame_->statusBar()->clearMessage();
        QTest::keyClick(grid(), k.key, k.mods);
        // No rotator is set up: the keys say so where the entry window does.
        if (k.turnsTheAntenna) {
            EXPECT_EQ(test::shownStatusMessage(frame_->statusBar()),
                      QStringLiteral("No rotator is set up: the antenna was not turned"));
        }
        EXPECT_EQ(call->hasFocus(), k.callsignFocused);
        EXPECT_EQ(grid()->hasFocus(), !k.callsignFocused);
        // The keys leave the QSO where it was (Ctrl+A selects nothing new).
        EXPECT_EQ(frame_->logEntry()->currentRow(), 0);
    }

    // The wheel steps one QSO a turn and stops at both ends.
    const int last = grid()->model()->rowCount() - 1;
    const struct {
        int delta;
        int row;
    } turns[] = {{-120, 1}, {-120, 2}, {-120, 2}, {120, 1}, {120, 0}, {120, 0}};
    for (const auto& t : turns) {
        turnWheel(t.delta);
        EXPECT_EQ(frame_->logEntry()->currentRow(), t.row) << t.delta;
        EXPECT_EQ(grid()->currentIndex().row(), t.row);
    }
    EXPECT_EQ(last, 2);
}

TEST_F(LogPageChecks, OnAFirstStartThePageAndTheSearchPageOpenInsideTheFrame)
{
    ASSERT_TRUE(firstStart());
    QTest::qWait(50);
    QMdiArea* area = frame_->mdiArea();
    const QRect inside = area->viewport()->rect();
    QWidget* page = frame_->pageForm()->parentWidget();
    QWidget* search = frame_->searchPage()->parentWidget();
    QWidget* entry = form()->parentWidget();
    ASSERT_TRUE(page && search && entry);
    EXPECT_EQ(entry->geometry().topLeft(), QPoint(0, 0));
    for (QWidget* w : {page, search}) {
        SCOPED_TRACE(w->objectName().toStdString() + " in " + std::to_string(inside.width()) + "x"
                     + std::to_string(inside.height()));
        EXPECT_TRUE(w->isVisible());
        EXPECT_GE(w->geometry().left(), 0);
        EXPECT_LE(w->geometry().right(), inside.right());
    }
    // Where the frame has room for both, the page stands beside the entry
    // window, not over it; it shows its last visible column or scrolls to it.
    const bool room = entry->width() + Twips::toPixels(3000) <= inside.width();
    if (room) {
        EXPECT_GE(page->geometry().left(), entry->geometry().right());
    }
    // The search page opens directly below the log page, at its left and width,
    // and so, where there is room, never over the entry window's country panel.
    EXPECT_EQ(search->geometry().top(), page->geometry().bottom() + 1);
    EXPECT_EQ(search->geometry().left(), page->geometry().left());
    EXPECT_EQ(search->geometry().width(), page->geometry().width());
    for (QLabel* l : form()->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Countrylabel_"))))
        if (room && l->isVisible()) {
            EXPECT_FALSE(search->geometry().intersects(QRect(l->mapTo(area->viewport(), QPoint(0, 0)), l->size())))
                << l->objectName().toStdString();
        }
    QTableView* g = grid();
    int lastVisible = -1;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c))
            lastVisible = c;
    ASSERT_GE(lastVisible, 0);
    g->horizontalScrollBar()->setValue(0);
    const int edge = g->columnViewportPosition(lastVisible) + g->columnWidth(lastVisible);
    const bool scrollable = g->horizontalScrollBar()->maximum() > 0;
    EXPECT_TRUE(edge <= g->viewport()->width() || scrollable)
        << "the last column ends at " << edge << " of " << g->viewport()->width() << " and cannot be scrolled to";
}

// On a laptop's screen and a desktop's, the log page opens showing the
// columns an operator reads a QSO by (call, date, times, band, mode, power,
// reports) whole, heads and values, without scrolling: long values included.
TEST_F(LogPageChecks, TheKeyColumnsShowWholeWithoutScrolling)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (screen.width() < 1280 || screen.height() < 800)
        GTEST_SKIP() << "a screen of " << screen.width() << "x" << screen.height() << " is smaller than a laptop's";
    ASSERT_TRUE(firstStart());
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
        const struct {
            const char* call;
            double band;
            const char* mode;
            const char* sent;
        } qsos[] = {
            {"VK9/W1ABC", 14.025, "MFSK", "599"},  {"DL1ABC", 1296.2, "CONTESTI", "59"},
            {"OH0X", 10.1235, "OLIVIA", "599 001"}, {"JA1ZZ", 144.3, "PSK31", "579"},
        };
        for (const auto& q : qsos)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                    "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, '2026-12-28', "
                                    "'2359', '2359', ?, ?, '1500', ?, '599', '', '', '', '', '', 0)"),
                     {QString::fromLatin1(q.call), q.band, QString::fromLatin1(q.mode), QString::fromLatin1(q.sent)});
    }
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);   // LOAD
    QTableView* g = grid();
    ASSERT_EQ(g->model()->rowCount(), 4);
    QTest::qWait(50);
    QWidget* page = frame_->pageForm()->parentWidget();
    QWidget* entry = form()->parentWidget();
    EXPECT_FALSE(page->geometry().intersects(entry->geometry()))
        << "the page lies over the entry window: " << page->x() << " < " << entry->geometry().right();
    EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(g->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QFontMetrics cell(g->font());
    QFont bold = g->horizontalHeader()->font();
    bold.setBold(true);
    const QFontMetrics head(bold);
    for (const char* field : {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "Pwr", "ReportOut", "ReportIn"}) {
        int c = -1;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            if (g->model()->headerData(i, Qt::Horizontal).toString() == QLatin1String(field))
                c = i;
        ASSERT_GE(c, 0) << field;
        ASSERT_FALSE(g->isColumnHidden(c)) << field;
        const int left = g->columnViewportPosition(c);
        const int width = g->columnWidth(c);
        SCOPED_TRACE(std::string(field) + " at " + std::to_string(left) + " width " + std::to_string(width) + " of "
                     + std::to_string(g->viewport()->width()) + ", page " + std::to_string(page->width()) + " entry "
                     + std::to_string(entry->width()) + " on " + std::to_string(screen.width()));
        EXPECT_GE(left, 0);
        EXPECT_LE(left + width, g->viewport()->width()) << "the column needs scrolling";
        EXPECT_GE(width, head.horizontalAdvance(QString::fromLatin1(field)));
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            const QString shown = delegate->displayText(g->model()->index(r, c).data(), QLocale());
            EXPECT_GE(width, cell.horizontalAdvance(shown) + 4) << shown.toStdString() << " is cut";
        }
    }
}

// A log imported from real files: frequencies to four to six decimals, a User
// note, reports other programs write. Every value in view reads whole, as
// drawn (formatted, in the grid's font), on the page as it opens and once
// the operator has scrolled down to more of them.
TEST_F(LogPageChecks, ValuesOfAnImportedLogShowWhole)
{
    ASSERT_TRUE(firstStart());
    const struct {
        double band;
        const char* user;
        const char* reportIn;
    } values[] = {
        {144.300125, "QSL via bureau", "59+20"}, {18.0815, "", "-15"},      {10368.1234, "QSL via bureau", "599 QSB"},
        {1296.123456, "", "579"},                {50.31312, "QSL direct", "-08"}, {7.0123, "", "599"},
    };
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")));
        db->exec(QStringLiteral("BEGIN"));
        // Enough rows that the page scrolls: the widest values come last.
        for (int i = 0; i < 120; ++i) {
            const auto& v = values[i < 60 ? i % 2 * 5 : i % int(std::size(values))];
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                    "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, ?, '2359', "
                                    "'2359', ?, 'FT8', '100', '599', ?, '', ?, '', '', '', 0)"),
                     {QStringLiteral("DL%1ABC").arg(i), QDate(2026, 9, 1).addDays(i % 90).toString(Qt::ISODate), v.band,
                      QString::fromLatin1(v.reportIn), QString::fromLatin1(v.user)});
        }
        db->exec(QStringLiteral("COMMIT"));
    }
    QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);   // LOAD
    QTableView* g = grid();
    ASSERT_EQ(g->model()->rowCount(), 120);
    const auto cutCells = [g] {
        QStringList cut = test::cellsCutInView(g, false);
        cut.removeDuplicates();
        return cut;
    };
    // The page opens on the newest QSOs.
    ASSERT_TRUE(test::waitFor([&] { return cutCells().isEmpty(); }, 5000)) << cutCells().join(QLatin1Char('\n')).toStdString();
    // Up to the first ones.
    ASSERT_NO_FATAL_FAILURE(pageUpToTheFirstRow());
    EXPECT_TRUE(test::waitFor([&] { return cutCells().isEmpty(); }, 5000)) << cutCells().join(QLatin1Char('\n')).toStdString();
}

// A column is fitted to the rows in view, not to the rows of the log around
// them: each value measured is read from the log file, and a start on a log of
// 100,000 QSOs read a thousand rows for every column twice over before the
// screen went quiet. A long note on the first QSO, far above the newest ones
// the page opens on, widens its column once it is scrolled into view.
TEST_F(LogPageChecks, ColumnsFitTheRowsInViewAndWidenAsMoreComeIntoView)
{
    ASSERT_TRUE(firstStart());
    quit();
    const QString farNote = QStringLiteral("QSL via the bureau of the Dodecanese Islands, card sent twice");
    const QString nearNote = QStringLiteral("QSL via bureau, sent 2026-09-01");
    const int rowsInLog = 300;
    fillWithNotes(folder_, rowsInLog, farNote, nearNote, 50);
    // The start opens the log on its newest QSO.
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    QTableView* g = grid();
    ASSERT_EQ(g->model()->rowCount(), rowsInLog);
    int user = -1;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (g->model()->headerData(c, Qt::Horizontal).toString().compare(QStringLiteral("User"),
                                                                          Qt::CaseInsensitive) == 0)
            user = c;
    ASSERT_GE(user, 0);
    ASSERT_FALSE(g->isColumnHidden(user));
    const QModelIndex newest = g->model()->index(rowsInLog - 1, user);
    const QModelIndex first = g->model()->index(0, user);
    ASSERT_EQ(newest.data().toString(), nearNote);
    ASSERT_EQ(first.data().toString(), farNote);
    const int nearNeed = cellNeed(newest);
    const int farNeed = cellNeed(first);
    ASSERT_LT(nearNeed, farNeed);
    // The newest notes are wider than the column's own width: it is widened
    // only by a fit.
    ASSERT_GT(nearNeed, Twips::toPixels(defaultColumnWidth(user)));

    // The page opens on the newest QSOs, their notes whole.
    const QModelIndex newestCall = g->model()->index(rowsInLog - 1, 0);
    ASSERT_TRUE(test::waitFor([&] { return g->viewport()->rect().intersects(g->visualRect(newestCall)); }, 20000));
    ASSERT_TRUE(test::waitFor([&] { return g->columnWidth(user) >= nearNeed; }, 20000)) << g->columnWidth(user);
    ASSERT_GT(g->rowAt(0), 0) << "the first QSO is in view";
    EXPECT_LT(g->columnWidth(user), farNeed) << "fitted to a row out of view";

    // Scrolled up to it, the first QSO's note reads whole.
    ASSERT_NO_FATAL_FAILURE(pageUpToTheFirstRow());
    EXPECT_TRUE(test::waitFor([&] { return g->columnWidth(user) >= farNeed; }, 20000)) << g->columnWidth(user);
}

// A column widened for the rows a page happened to show is not stored at the
// quit: the next start opens it fitted to the rows then in view. Stored, each
// start opened the column wider than the last (its first rows show for a
// moment before the page goes to the newest), the log page wider with it and
// the entry window narrower, start after start.
TEST_F(LogPageChecks, AColumnWidenedForRowsInViewIsNotStoredAtTheQuit)
{
    const QString farNote = QStringLiteral("QSL via the bureau of the Dodecanese Islands, card sent twice");
    const int rowsInLog = 300;
    const int user = 10;
    ASSERT_EQ(GetHeader(user), QStringLiteral("User"));
    const QRegularExpression storedWidth(QStringLiteral("(?:^|\n)PageColW10=([^\r\n]*)"));
    const auto stored = [&] {
        return storedWidth.match(QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")))).captured(1);
    };
    ASSERT_TRUE(firstStart());
    quit();
    const QString before = stored();
    ASSERT_FALSE(before.isEmpty());
    fillWithNotes(folder_, rowsInLog, farNote);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
        QTableView* g = grid();
        ASSERT_EQ(g->model()->rowCount(), rowsInLog);
        const QModelIndex newestCall = g->model()->index(rowsInLog - 1, 0);
        ASSERT_TRUE(test::waitFor([&] { return g->viewport()->rect().intersects(g->visualRect(newestCall)); }, 20000));
        ASSERT_GT(g->rowAt(0), 0) << "the first QSO is in view";
        const int farNeed = cellNeed(g->model()->index(0, user));
        EXPECT_LT(g->columnWidth(user), farNeed) << "opened as wide as a row out of view";
        // Scrolled up to the first QSO, the column widens for its note.
        ASSERT_NO_FATAL_FAILURE(pageUpToTheFirstRow());
        ASSERT_TRUE(test::waitFor([&] { return g->columnWidth(user) >= farNeed; }, 20000)) << g->columnWidth(user);
        quit();
        EXPECT_EQ(stored(), before) << "the widening was stored";
    }
}

// A column widened for a row out of view in one frame does not open as wide in
// the next frame of the same process (the layout gate starts one after
// another), each on a program folder of its own: how wide the grids made a
// column belongs to the frame.
TEST_F(LogPageChecks, AColumnWidenedInOneFrameOpensFittedInTheNext)
{
    const QString farNote = QStringLiteral("QSL via the bureau of the Dodecanese Islands, card sent twice");
    const int rowsInLog = 300;
    const int user = 10;
    ASSERT_EQ(GetHeader(user), QStringLiteral("User"));
    std::optional<test::TempProgramFolder> second;
    for (int frame = 1; frame <= 2; ++frame) {
        SCOPED_TRACE(frame);
        if (frame == 2) {
            second.emplace();
            ASSERT_TRUE(second->seed());
        }
        const test::TempProgramFolder& folder = second ? *second : folder_;
        ASSERT_TRUE(firstStart());
        quit();
        fillWithNotes(folder, rowsInLog, farNote);
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
        QTableView* g = grid();
        ASSERT_EQ(g->model()->rowCount(), rowsInLog);
        const QModelIndex newestCall = g->model()->index(rowsInLog - 1, 0);
        ASSERT_TRUE(test::waitFor([&] { return g->viewport()->rect().intersects(g->visualRect(newestCall)); }, 20000));
        ASSERT_GT(g->rowAt(0), 0) << "the first QSO is in view";
        const QModelIndex first = g->model()->index(0, user);
        ASSERT_EQ(first.data().toString(), farNote);
        const int farNeed = cellNeed(first);
        // The first QSO's note is out of view: the column is not as wide as it.
        EXPECT_LT(g->columnWidth(user), farNeed);
        // Scrolled up to it, the column widens for it.
        ASSERT_NO_FATAL_FAILURE(pageUpToTheFirstRow());
        EXPECT_TRUE(test::waitFor([&] { return g->columnWidth(user) >= farNeed; }, 20000)) << g->columnWidth(user);
        quit();
    }
}
