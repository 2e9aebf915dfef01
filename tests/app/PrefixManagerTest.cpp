// The prefix database manager on the real frame, for an operator named in
// [USER] PrefixManagerCalls: the Club Log exceptions merged into a working copy
// by START, the release numbered, and PUBLISH writing update.htm.
#include "SeededLog.h"

#include "platform/Clock.h"
#include "platform/db/Database.h"

#include "settings/SettingsSecrets.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>

using namespace qv;

namespace {

const test::SeedQso kManagerLog[] = {{"G3ABC", "2024-01-01", "1200", 14.0, "CW", ""}};

class PrefixManager : public test::SeededLogTest {
protected:
    QWidget* openManager()
    {
        chooseMenu("mnuUpdatePrefixDB");
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmUpdatePrefix"))
                return sub->widget();
        return nullptr;
    }
    static void click(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    static QString box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
    static bool shown(QWidget* w, const char* name)
    {
        auto* child = w->findChild<QWidget*>(QString::fromLatin1(name));
        return child && child->isVisible();
    }
    // The manager opened, the country file loaded and the working copy made.
    QWidget* loadedManager()
    {
        EXPECT_TRUE(QFile::copy(QStringLiteral(QV_TESTS_DIR "/callsign/release/data/cty_exceptions.xml"),
                                folder_.file(QStringLiteral("Data/cty.xml"))));
        startWith({{"USER", "PrefixManagerCalls", "G4ABC"}}, kManagerLog);
        if (!frame_)
            return nullptr;
        QWidget* w = openManager();
        if (!w)
            return nullptr;
        click(w, "Command1"); // LOAD FILE
        return w;
    }
    QString workingCopy() const { return folder_.file(QStringLiteral("Data/PrefixData.tpl")); }
    // One value of the working copy, read by a connection of the test's own.
    QString copyValue(const QString& sql, const QVariantList& binds = {}) const
    {
        auto db = Database::open(workingCopy(), Database::Mode::ReadOnly);
        return db->scalar(sql, binds).toString();
    }
    // Clicks a cell of the grid, opens its editor with F2 and types over it;
    // Enter stores it.
    static void typeIntoCell(QTableView* grid, int row, int column, const QString& text)
    {
        // The row's first cell is clicked; the arrow keys go on to the column
        // (the grid scrolls it into view).
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        ASSERT_FALSE(cell.isEmpty()) << "row " << row << " is not in view";
        ASSERT_NO_FATAL_FAILURE(test::clickAt(grid->viewport(), cell.center()));
        ASSERT_EQ(QApplication::focusWidget(), grid) << "the grid did not take the focus";
        for (int i = 0; i < column; ++i)
            QTest::keyClick(grid, Qt::Key_Right);
        ASSERT_EQ(grid->currentIndex(), grid->model()->index(row, column));
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(QTest::qWaitFor([grid] {
            QWidget* f = QApplication::focusWidget();
            return f && f != grid && grid->isAncestorOf(f);
        }, 5000)) << "no cell editor opened";
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate stores and closes the editor once the event loop runs.
        ASSERT_TRUE(QTest::qWaitFor([grid] {
            QWidget* f = QApplication::focusWidget();
            return !f || f == grid || !grid->isAncestorOf(f);
        }, 5000)) << "the cell editor did not close";
    }
    static QString cellText(QTableView* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }
};

// The operator's answers, and a look at the window each time an input box asks.
class WatchingPrompter : public ScriptedPrompter {
public:
    std::function<void()> beforeInput;
    QString input(const QString& prompt, const QString& title, const QString& defaultText, bool* ok) override
    {
        if (beforeInput)
            beforeInput();
        return ScriptedPrompter::input(prompt, title, defaultText, ok);
    }
};

TEST_F(PrefixManager, StartMergesTheExceptionsAndPublishNumbersThePage)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TESTS_DIR "/callsign/release/data/cty_exceptions.xml"),
                            folder_.file(QStringLiteral("Data/cty.xml"))));
    folder_.write(QStringLiteral("Publish/update.htm"),
                  "<html><body>\r\n<PREFIX_RELEASE>1</PREFIX_RELEASE>\r\n<PREFIX_UPDATED>02/05/2023</PREFIX_UPDATED>\r\n"
                  "<PREFIX_FILE_LOCATION>https://www.quorvane.org/files/PrefixData.tpl</PREFIX_FILE_LOCATION>\r\n"
                  "<IOTA_UPDATE>1</IOTA_UPDATE>\r\n</body></html>\r\n");
    ASSERT_NO_FATAL_FAILURE(startWith({{"USER", "PrefixManagerCalls", "G4ABC"}}, kManagerLog));
    QWidget* w = openManager();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Prefix Database Manager"));
    EXPECT_TRUE(box(w, "txtClubLogXMLFileName").endsWith(QStringLiteral("Data/cty.xml")));
    click(w, "Command1");   // LOAD FILE
    EXPECT_EQ(box(w, "txtExceptionCount"), QStringLiteral("12"));   // the file's twelve exceptions
    const QString copy = folder_.file(QStringLiteral("Data/PrefixData.tpl"));
    ASSERT_TRUE(QFileInfo::exists(copy));

    // Prompt off; the one question left is the start date of 2E0CVN/NHS
    // (skip it), the three records of 3D2CI (add one), then the numbering.
    auto* promptBox = w->findChild<QCheckBox*>(QStringLiteral("chkPrompt"));
    QTest::mouseClick(promptBox, Qt::LeftButton, {}, QPoint(5, promptBox->height() / 2));
    ASSERT_FALSE(promptBox->isChecked());
    prompter_->answer(QMessageBox::Cancel);
    prompter_->answerInput(QStringLiteral("ADD"));
    prompter_->answer(QMessageBox::Yes);
    click(w, "cmdStart");
    // "Processing: 8 of 12" at the end of the run (the excluded calls are
    // passed over), never past the count.
    EXPECT_EQ(box(w, "txtRecordNo"), QStringLiteral("8"));
    EXPECT_EQ(box(w, "txtAdded"), QStringLiteral("2"));
    EXPECT_EQ(box(w, "txtUpdated"), QStringLiteral("1"));
    EXPECT_EQ(box(w, "txtReleaseNr"), QStringLiteral("2"));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("UPDATE COMPLETED, release nr.: 2 on ")
                                      + Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy"))))
        << shownTexts().join(u'|').toStdString();
    {
        auto db = Database::open(copy, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT ITUZ || '|' || Position || '|' || TimeOffset FROM UserCallsigns WHERE PX = 'K0NEW'")).toString(),
                  QStringLiteral("7|DM79NS|-6.0"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nr FROM IssueNr")).toInt(), 2);
    }
    EXPECT_TRUE(QString::fromLatin1(folder_.read(QStringLiteral("PrefixUpdateReport.txt"))).contains(QStringLiteral("excluded callsign")));

    click(w, "cmdUpdateHTM");   // PUBLISH
    const QString page = QString::fromUtf8(folder_.read(QStringLiteral("Publish/update.htm")));
    EXPECT_EQ(page.count(QStringLiteral("\r\n")), 1) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<PREFIX_RELEASE>2</PREFIX_RELEASE>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<IOTA_UPDATE>1</IOTA_UPDATE>")));
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Publish/PrefixData.tpl"))));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("cmdUpdateHTM"))->text(), QStringLiteral("VIEW"));
}

TEST_F(PrefixManager, TheManualEditorStoresCheckedCellsAndAsksBeforeADelete)
{
    QWidget* w = loadedManager();
    ASSERT_NE(w, nullptr);
    // LOAD FILE shows the editor with its grid.
    EXPECT_TRUE(shown(w, "Frame7"));
    EXPECT_TRUE(shown(w, "DBGrid1"));
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);

    // The exceptions like 3D2C*, found with Enter in the find box.
    auto* find = w->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_NO_FATAL_FAILURE(retype(find, QStringLiteral("3D2C*")));
    QTest::keyClick(find, Qt::Key_Return);
    const int rows = copyValue(QStringLiteral("SELECT COUNT(*) FROM UserCallsigns WHERE PX GLOB '3D2C*'")).toInt();
    ASSERT_GT(rows, 3);
    ASSERT_EQ(grid->model()->rowCount(), rows);
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->isEnabled());
    // In the table's field order, sorted by PX and date.
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PX"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Date"));
    const QString firstRowid = copyValue(
        QStringLiteral("SELECT rowid FROM UserCallsigns WHERE PX GLOB '3D2C*' ORDER BY PX, \"Date\" LIMIT 1"));
    const QString secondRowid = copyValue(
        QStringLiteral("SELECT rowid FROM UserCallsigns WHERE PX GLOB '3D2C*' ORDER BY PX, \"Date\" LIMIT 1 OFFSET 1"));
    const QString row = QStringLiteral("SELECT PX || '|' || PLen || '|' || Continent || '|' || Status || '|' || \"Date\""
                                       " FROM UserCallsigns WHERE rowid = ?");
    const QString before = copyValue(row, {firstRowid});

    // Two lower-case letters: stored upper case, PLen follows.
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, 0, QStringLiteral("ab")));
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("AB"));
    EXPECT_EQ(cellText(grid, 0, 8), QStringLiteral("2"));
    const QString afterPx = copyValue(row, {firstRowid});
    EXPECT_TRUE(afterPx.startsWith(QStringLiteral("AB|2|"))) << afterPx.toStdString();
    // Sixteen characters, a status word not allowed, a date that is none:
    // each cell keeps its old value, in the grid and in the file.
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, 0, QStringLiteral("ABCDEFGHIJKLMNOP")));
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, 7, QStringLiteral("WAE")));
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, 1, QStringLiteral("31/02/2024")));
    EXPECT_EQ(cellText(grid, 0, 0), QStringLiteral("AB"));
    EXPECT_EQ(copyValue(row, {firstRowid}), afterPx);
    // A continent in lower case is taken as typed.
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, 3, QStringLiteral("oc")));
    EXPECT_EQ(copyValue(QStringLiteral("SELECT Continent FROM UserCallsigns WHERE rowid = ?"), {firstRowid}),
              QStringLiteral("oc"));
    EXPECT_EQ(QString(before).section(QLatin1Char('|'), 4), QString(afterPx).section(QLatin1Char('|'), 4));

    // Delete asks first: Cancel keeps the row, OK removes it from the file.
    const QString secondDate = cellText(grid, 1, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    prompter_->clear();
    prompter_->answer(QMessageBox::Cancel);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("You are about to delete exception:  ") + secondDate
                                        + QStringLiteral("  from the prerfix database")});
    EXPECT_EQ(copyValue(QStringLiteral("SELECT COUNT(*) FROM UserCallsigns WHERE rowid = ?"), {secondRowid}),
              QStringLiteral("1"));
    prompter_->answer(QMessageBox::Ok);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(copyValue(QStringLiteral("SELECT COUNT(*) FROM UserCallsigns WHERE rowid = ?"), {secondRowid}),
              QStringLiteral("0"));
    EXPECT_EQ(grid->model()->rowCount(), rows - 1);

    // CLOSE: the editor goes, START comes back, and the operator is told what next.
    prompter_->clear();
    click(w, "Command5");
    EXPECT_FALSE(shown(w, "Frame7"));
    EXPECT_FALSE(shown(w, "DBGrid1"));
    EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("cmdStart"))->isEnabled());
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("If you have made manual changes to the Prefix (tpl) database\r\n"
                                                       "Click START button (+Cancel) and update\r\nOR\r\n"
                                                       "Close Quorvane and restart")});
    // "Load Exceptions" opens every exception again.
    click(w, "Command3");
    EXPECT_EQ(grid->model()->rowCount(), copyValue(QStringLiteral("SELECT COUNT(*) FROM UserCallsigns")).toInt());
}

// Another program writes the working copy while the operator edits a cell:
// the change is not stored, the operator is told, and the cell shows what
// the file holds.
TEST_F(PrefixManager, ACellThatCannotBeStoredIsToldAndKeepsItsValue)
{
    QWidget* w = loadedManager();
    ASSERT_NE(w, nullptr);
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    auto* find = w->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    ASSERT_NO_FATAL_FAILURE(retype(find, QStringLiteral("2E0CVN/NHS")));
    click(w, "Command4"); // FIND
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QString country = cellText(grid, 0, 4);

    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QStandardPaths::findExecutable(QStringLiteral("python3")),
                {QStringLiteral(QV_TESTS_DIR "/awards/data/hold_write_lock.py"), workingCopy(), QStringLiteral("9000"),
                 QStringLiteral("UPDATE IssueNr SET Nr = Nr")});
    ASSERT_TRUE(other.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.canReadLine() || other.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(other.readLine().trimmed(), QByteArray("held"));

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, 4, QStringLiteral("scotland")));
    const QStringList told = shownTexts();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.at(0).startsWith(QStringLiteral("The change was not saved to "))) << told.at(0).toStdString();
    EXPECT_TRUE(told.at(0).contains(QStringLiteral("locked"), Qt::CaseInsensitive)) << told.at(0).toStdString();
    EXPECT_EQ(cellText(grid, 0, 4), country);
    ASSERT_TRUE(other.waitForFinished(20000));
    EXPECT_EQ(copyValue(QStringLiteral("SELECT Country FROM UserCallsigns WHERE PX = '2E0CVN/NHS'")), country);
    // Free again: the same edit is stored, in capital initials.
    ASSERT_NO_FATAL_FAILURE(typeIntoCell(grid, 0, 4, QStringLiteral("scotland")));
    EXPECT_EQ(copyValue(QStringLiteral("SELECT Country FROM UserCallsigns WHERE PX = '2E0CVN/NHS'")), QStringLiteral("Scotland"));
}

// While a run asks which of several records of one callsign to update, the
// records are listed; once it is answered the list goes again.
TEST_F(PrefixManager, TheRecordsOfOneCallsignAreListedWhileTheRunAsks)
{
    auto watching = std::make_shared<WatchingPrompter>();
    prompter_ = watching;
    Prompter::install(prompter_);
    QWidget* w = loadedManager();
    ASSERT_NE(w, nullptr);
    auto* list = w->findChild<QTableWidget*>(QStringLiteral("MSFlexGrid1"));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    QStringList seen;
    bool wasShown = false;
    bool editorShown = true;
    watching->beforeInput = [&] {
        wasShown = list->isVisible();
        editorShown = shown(w, "DBGrid1");
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << (list->item(r, c) ? list->item(r, c)->text() : QString());
            seen << cells.join(QLatin1Char(','));
        }
    };
    auto* promptBox = w->findChild<QCheckBox*>(QStringLiteral("chkPrompt"));
    QTest::mouseClick(promptBox, Qt::LeftButton, {}, QPoint(5, promptBox->height() / 2));
    prompter_->answer(QMessageBox::Cancel); // the start date of 2E0CVN/NHS: skip
    prompter_->answerInput(QStringLiteral("ADD"));
    prompter_->answer(QMessageBox::No);     // no release number
    click(w, "cmdStart");

    EXPECT_TRUE(wasShown);
    EXPECT_FALSE(editorShown);
    QStringList expected;
    {
        auto db = Database::open(workingCopy(), Database::Mode::ReadOnly);
        // The records as they stood: the one the run added left out.
        QSqlQuery q = db->exec(QStringLiteral("SELECT PX, Country, \"Date\", DelDate FROM UserCallsigns"
                                              " WHERE PX = '3D2CI' AND Code = 489 AND \"Date\" <> '2002-01-01 00:00:00'"
                                              " ORDER BY \"Date\""));
        int i = 0;
        while (q.next())
            expected << QString::number(i++) + QLatin1Char(',') + q.value(0).toString() + QLatin1Char(',')
                    + q.value(1).toString() + QLatin1Char(',') + q.value(2).toString() + QLatin1Char(',')
                    + q.value(3).toString();
    }
    EXPECT_GE(expected.size(), 2);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(list->rowCount(), 0);
}

// LOAD FILE opens the manual editor below the panels: the counter boxes keep
// the height and width their figures need and the editor's grid shows rows;
// where the frame is too short the window scrolls rather than squeeze them.
TEST_F(PrefixManager, AfterLoadFileTheCountersAndTheEditorKeepTheirRoom)
{
    QWidget* w = loadedManager();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(w, "DBGrid1"); }, 10000)) << "LOAD FILE showed no editor";
    for (const char* name : {"txtPXCall", "txtPXStart", "txtPXEnd", "txtPXCode", "txtRecordNo", "txtExceptionCount",
                             "txtAdded", "txtUpdated", "txtSkipped"}) {
        auto* b = w->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_GE(b->height(), b->minimumSizeHint().height()) << name;
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(QStringLiteral("00000"))) << name;
    }
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    EXPECT_GE(grid->height(), 3 * grid->verticalHeader()->defaultSectionSize() + grid->horizontalHeader()->height());
    // Its headings and the cells of its first rows read whole (a heading is
    // measured bold, as it is drawn over a chosen cell).
    click(w, "Command3");   // Load Exceptions
    QAbstractItemModel* model = grid->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() > 0; }, 10000)) << "Load Exceptions listed none";
    QFont heading = grid->horizontalHeader()->font();
    heading.setBold(true);
    const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString caption = model->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(grid->columnWidth(c), QFontMetrics(heading).horizontalAdvance(caption) + margin) << "heading " << caption.toStdString();
        for (int r = 0; r < qMin(model->rowCount(), 10); ++r) {
            const QModelIndex index = model->index(r, c);
            QStyleOptionViewItem option;
            option.initFrom(grid);
            option.font = grid->font();
            EXPECT_GE(grid->columnWidth(c), grid->itemDelegateForIndex(index)->sizeHint(option, index).width())
                << caption.toStdString() << " row " << r << " \"" << index.data().toString().toStdString() << "\"";
        }
    }
    // No panel stands over another.
    QList<QGroupBox*> panels;
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (g->isVisible())
            panels << g;
    for (int i = 0; i < panels.size(); ++i)
        for (int j = i + 1; j < panels.size(); ++j)
            if (panels[i]->parentWidget() == panels[j]->parentWidget())
                EXPECT_FALSE(panels[i]->geometry().intersects(panels[j]->geometry()))
                    << panels[i]->objectName().toStdString() << " and " << panels[j]->objectName().toStdString();
}

// The Club Log address and key: shown in place of the information frame,
// the key never in clear; the address is kept at closing, the key never
// written to the settings file.
TEST_F(PrefixManager, TheClubLogAddressIsKeptAndTheKeyNeverShownOrWritten)
{
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    ASSERT_TRUE(setClubLogApiKey(key));
    startWith({{"USER", "PrefixManagerCalls", "G4ABC"}}, kManagerLog);
    QWidget* w = openManager();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(shown(w, "Frame9"));
    click(w, "ClubLogURL");
    EXPECT_TRUE(shown(w, "Frame9"));
    EXPECT_FALSE(shown(w, "Frame1"));
    auto* keyBox = w->findChild<QLineEdit*>(QStringLiteral("txtClubLogAPIuserID"));
    EXPECT_EQ(keyBox->echoMode(), QLineEdit::Password);
    EXPECT_EQ(keyBox->text(), key);
    EXPECT_EQ(box(w, "txtClubLogXMLURL"), QStringLiteral("https://cdn.clublog.org/cty.php?api="));
    ASSERT_NO_FATAL_FAILURE(retype(w->findChild<QLineEdit*>(QStringLiteral("txtClubLogXMLURL")),
                                   QStringLiteral("https://mirror.example.org/cty.php?api=")));
    click(w, "Command2"); // X
    EXPECT_FALSE(shown(w, "Frame9"));
    EXPECT_TRUE(shown(w, "Frame1"));
    // A second click shows it, a third hides it.
    click(w, "ClubLogURL");
    EXPECT_TRUE(shown(w, "Frame9"));
    click(w, "ClubLogURL");
    EXPECT_FALSE(shown(w, "Frame9"));

    quit();
    const QByteArray ini = folder_.read(QStringLiteral("Quorvane.ini"));
    EXPECT_TRUE(ini.contains("ClublogXMLURL=https:\\\\mirror.example.org\\cty.php?api=")) << ini.toStdString();
    EXPECT_FALSE(ini.contains(key.toLatin1()));
}

} // namespace
