// Every entry of the running frame's menus and toolbar, chosen by mouse as an
// operator would: an entry that works has its row in data/menu_built.txt, which
// says what it opens or does, and the test checks that this is what happened;
// an entry that cannot be reached yet is named in data/menu_not_built_yet.txt.
// It runs on an operator's desktop (tests/support/desktop/run_on_desktop.sh: an
// X screen of 1600x1000 or 1280x800 with openbox), once as the program starts
// and once with the log page maximised (the test's parameter).
#include "SeededLog.h"

#include <QHostAddress>
#include <QUdpSocket>
#include "ReachClicks.h"
#include "ReachTable.h"
#include "support/desktop/Desktop.h"
#include "support/program/TitleBar.h"

#include "mainwindow/PageForm.h"

#include "settings/UserConfig.h"

#include <QLineEdit>

#include <QApplication>
#include <QDirIterator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace qv;

namespace {

QString dataFile(const char* name) { return QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromLatin1(name); }

// One entry the operator can see: a menu command or check mark, a submenu with
// nothing in it, or a toolbar button.
struct Entry {
    QString name;
    QPointer<QAction> action;
    bool reachable = false;
};

QString nameOf(QAction* a, const QString& parent)
{
    return a->objectName().isEmpty() ? parent + QLatin1Char('/') + a->text() : a->objectName();
}

void collect(const QList<QAction*>& actions, const QString& parent, bool parentReachable, std::vector<Entry>& out)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        const bool reachable = parentReachable && a->isEnabled() && a->isVisible();
        if (QMenu* m = a->menu()) {
            if (!m->actions().isEmpty()) {
                collect(m->actions(), nameOf(a, parent), reachable, out);
                continue;
            }
        }
        out.push_back({nameOf(a, parent), a, reachable});
    }
}

// What an operator would notice after choosing an entry.
struct Snapshot {
    QMap<QWidget*, QString> windows;   // visible windows by their names
    QString front;                     // the MDI window in front
    size_t questions = 0;
    std::map<QString, std::pair<qint64, qint64>> files;   // program folder files: size, modified
    bool frameVisible = false;

    static Snapshot take(LogMdi& frame, const ScriptedPrompter& prompter, const QString& folder)
    {
        Snapshot s;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                s.windows.insert(w, w->objectName());
        for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget())
                s.windows.insert(sub, sub->widget()->objectName());
        if (QMdiSubWindow* sub = frame.mdiArea()->activeSubWindow(); sub && sub->widget())
            s.front = sub->widget()->objectName();
        s.questions = prompter.shown().size();
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            s.files[QDir(folder).relativeFilePath(it.filePath())] = {it.fileInfo().size(),
                                                                    it.fileInfo().lastModified().toMSecsSinceEpoch()};
        }
        s.frameVisible = frame.isVisible();
        return s;
    }
};

class MenuReach : public test::SeededLogTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        if (test::desktop::desktopSize().isEmpty())
            GTEST_SKIP() << "runs on a desktop of its own: ctest -R MenuReach (tests/support/desktop/run_on_desktop.sh)";
        ProgramTest::SetUp();
        // Passwords in the program folder's own file, never in the keyring of
        // the desktop the test runs on.
        SecretStore::install(std::make_shared<FileSecretStore>());
        ASSERT_TRUE(firstStart());
        // A LoTW account, so the manager offers its Automate button (its
        // addresses on this machine, at a port nobody listens on).
        ASSERT_NO_FATAL_FAILURE(fillLoTWAccount());
        // The intakes listen on ports no other test of the run holds: the
        // operator's settings give each a free one.
        quit();
        for (const char* key : {"UDP_Port", "UDP_Port1", "UDP_Port2", "UDP_Port3", "N1MMUDP_Port"}) {
            QUdpSocket probe;
            ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
            ASSERT_NO_FATAL_FAILURE(editSetting(QString::fromLatin1(key), QString::number(probe.localPort())));
        }
        // The settings some entries need, as this operator keeps them. The
        // start rows' settings (windows opened at start, a frame placed) are
        // the layout test's own states, not this operator's.
        for (const test::ReachRow& r : test::readReachTable(dataFile("menu_built.txt")))
            if (r.path.first() != QLatin1String("start"))
                for (const test::ReachRow::Setting& with : r.with)
                    setIni(with.section, with.key, with.value);
        ASSERT_TRUE(start());
        ASSERT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
        ASSERT_NO_FATAL_FAILURE(activate());
        // The operator keeps the FISTS list and two member lists in the Data
        // folder; LOAD shows the FISTS menu and names the lists in the Members menu.
        folder_.write(QStringLiteral("Data/FISTS.LST"), "G3ZQS 1 Geo\r\n");
        folder_.write(QStringLiteral("Data/skcc.txt"), "W1AW 1\r\n");
        folder_.write(QStringLiteral("Data/ten-ten.txt"), "DL1ABC 4711\r\n");
        auto* load = form()->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_NE(load, nullptr);
        QTest::mouseClick(load, Qt::LeftButton);
        // A QSO being typed, as the operator would have one when reaching for the menus.
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        QTest::keyClicks(form()->box(QsoField::Callsign), QStringLiteral("DL1ABC"));
        if (GetParam()) {
            // The operator maximises the log page with a double click on its title bar.
            auto* sub = qobject_cast<QMdiSubWindow*>(frame_->pageForm()->parentWidget());
            ASSERT_NE(sub, nullptr) << "the log page is no child window";
            ASSERT_NO_FATAL_FAILURE(test::doubleClickMdiTitle(sub));
            ASSERT_NO_FATAL_FAILURE(activate());
        }
    }

    void TearDown() override
    {
        if (HasFailure() && frame_) {
            const QString shot = test::desktop::screenshot(
                QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name()));
            if (!shot.isEmpty())
                std::printf("screenshot: %s\n", shot.toLocal8Bit().constData());
        }
        ProgramTest::TearDown();
        SecretStore::install(nullptr);
    }

    // A window of the program by its name: one of its own, or an MDI child.
    QWidget* windowNamed(const QString& name) const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                return w;
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == name)
                return sub;
        return frame_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    }

    // What the program would store under SECTION/Key now.
    static QString stored(const QString& target)
    {
        WriteUserSettings();
        return GetINIValue(target.section(QLatin1Char('/'), 1), target.section(QLatin1Char('/'), 0, 0));
    }

    // Chooses the row's entry by mouse and checks its proof. Windows it opened
    // are closed again and a switch is switched back, for the next row.
    void walk(const test::ReachRow& row, QAction* a)
    {
        const std::string name = row.entry().toStdString();
        SCOPED_TRACE("menu_built.txt:" + std::to_string(row.line) + " " + name);
        const QString settingBefore = row.proof == QLatin1String("setting") ? stored(row.target) : QString();
        QWidget* panel = row.proof == QLatin1String("panel") ? form()->findChild<QWidget*>(row.target) : nullptr;
        const bool panelShownBefore = panel && panel->isVisible();
        auto* box = row.proof == QLatin1String("clears") ? form()->findChild<QLineEdit*>(row.target) : nullptr;
        const QString boxBefore = box ? box->text() : QString();
        const bool checkedBefore = a->isChecked();
        QPointer<QWidget> toggled = row.proof == QLatin1String("toggles") ? windowNamed(row.target) : nullptr;
        const bool toggledShownBefore = toggled && toggled->isVisible();
        const Snapshot before = Snapshot::take(*frame_, *prompter_, folder_.path());
        // Quitting asks to quit, then about the QSO being typed: the stand-in
        // call is not saved.
        if (row.proof == QLatin1String("quit")) {
            prompter_->answer(QMessageBox::Yes);
            prompter_->answer(QMessageBox::No);
        }
        QStringList modals;
        bool clicked = !row.afterItself() || row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) {
            modals << modal->objectName();
            if (!clicked) {
                clicked = true;
                test::clickControls(modal, row.afterClicks);
            }
        }));
        if (row.afterItself()) {
            if (row.afterClicks.isEmpty()) {
                // Chosen a second time.
                ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) { modals << modal->objectName(); }));
            } else if (!clicked) {
                // The controls of the window the entry opened.
                const Snapshot between = Snapshot::take(*frame_, *prompter_, folder_.path());
                QList<QWidget*> shown;
                for (auto it = between.windows.cbegin(); it != between.windows.cend(); ++it)
                    if (!before.windows.contains(it.key()))
                        shown << it.key();
                QWidget* opened = test::windowToClick(shown, row.afterClicks, row.target);
                ASSERT_NE(opened, nullptr) << name << " opened no window to click " << row.afterClicks.join(QLatin1Char(' ')).toStdString();
                ASSERT_NO_FATAL_FAILURE(test::clickControls(opened, row.afterClicks));
                QTest::qWait(50);
            }
        }
        const Snapshot after = Snapshot::take(*frame_, *prompter_, folder_.path());

        QStringList opened = modals;
        for (auto it = after.windows.cbegin(); it != after.windows.cend(); ++it)
            if (!before.windows.contains(it.key()))
                opened << it.value();
        QStringList told;
        for (size_t i = before.questions; i < prompter_->shown().size(); ++i)
            told << prompter_->shown()[i].text.trimmed();
        QStringList written;
        for (const auto& [path, stamp] : after.files)
            if (auto b = before.files.find(path); b == before.files.end() || b->second != stamp)
                written << path;
        std::printf("%s: opened [%s] front [%s] told [%s] wrote [%s]\n", name.c_str(),
                    opened.join(QStringLiteral(", ")).toLocal8Bit().constData(), after.front.toLocal8Bit().constData(),
                    told.join(QStringLiteral(" / ")).left(200).toLocal8Bit().constData(),
                    written.join(QStringLiteral(", ")).toLocal8Bit().constData());

        const QString& t = row.target;
        if (row.proof == QLatin1String("window")) {
            EXPECT_TRUE(opened.contains(t) || (after.front == t && before.front != t))
                << "expected window " << t.toStdString();
        } else if (row.proof == QLatin1String("panel")) {
            ASSERT_NE(panel, nullptr) << t.toStdString();
            EXPECT_TRUE(panel->isVisible()) << t.toStdString();
            EXPECT_TRUE(!panelShownBefore || panel->isAncestorOf(QApplication::focusWidget()))
                << t.toStdString() << " was open already and has not been given the focus";
        } else if (row.proof == QLatin1String("clears")) {
            ASSERT_NE(box, nullptr) << t.toStdString();
            EXPECT_FALSE(boxBefore.isEmpty()) << t.toStdString() << " was empty before";
            EXPECT_TRUE(box->text().isEmpty()) << t.toStdString() << " still holds " << box->text().toStdString();
        } else if (row.proof == QLatin1String("setting")) {
            EXPECT_NE(stored(t), settingBefore) << t.toStdString() << " stays " << settingBefore.toStdString();
        } else if (row.proof == QLatin1String("message")) {
            EXPECT_TRUE(std::any_of(told.cbegin(), told.cend(), [&](const QString& m) { return m.contains(t); }))
                << "expected a message with " << t.toStdString();
        } else if (row.proof == QLatin1String("file")) {
            const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(t));
            EXPECT_TRUE(std::any_of(written.cbegin(), written.cend(), [&](const QString& p) { return glob.match(p).hasMatch(); }))
                << "expected a file " << t.toStdString();
        } else if (row.proof == QLatin1String("print")) {
            EXPECT_TRUE(written.contains(QStringLiteral("Output/") + t + QStringLiteral(".pdf")))
                << "expected Output/" << t.toStdString() << ".pdf";
        } else if (row.proof == QLatin1String("toggles")) {
            ASSERT_NE(toggled, nullptr) << "no window " << t.toStdString() << " to show or hide";
            EXPECT_NE(toggled->isVisible(), toggledShownBefore) << t.toStdString() << " stays as it was";
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
            ASSERT_NE(toggled, nullptr) << t.toStdString() << " went away";
            EXPECT_EQ(toggled->isVisible(), toggledShownBefore) << "a second click does not put " << t.toStdString() << " back";
        } else if (row.proof == QLatin1String("quit")) {
            EXPECT_FALSE(after.frameVisible);
        } else {
            ADD_FAILURE() << "no such proof: " << row.proof.toStdString();
        }

        // Back to where the walk was.
        for (auto it = after.windows.cbegin(); it != after.windows.cend(); ++it)
            if (!before.windows.contains(it.key()) && it.key() != frame_)
                it.key()->close();
        if (a->isEnabled() && a->isCheckable() && a->isChecked() != checkedBefore) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
        if (box && !boxBefore.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(clickInto(box));
            QTest::keyClicks(box, boxBefore);
        }
        if (frame_ && frame_->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(activate());
        }
    }

    // A row shown only after another entry: that entry chosen first, by mouse,
    // the row's entry awaited and walked, then the other entry switched back.
    void walkAfter(const test::ReachRow& row, QAction* a, const std::map<QString, Entry>& byName)
    {
        if (row.afterItself()) {
            ASSERT_NE(a, nullptr);
            if (a->isEnabled() && a->isVisible())
                ASSERT_NO_FATAL_FAILURE(walk(row, a));
            return;
        }
        SCOPED_TRACE("menu_built.txt:" + std::to_string(row.line) + " after " + row.after.toStdString());
        const auto first = byName.find(row.after);
        ASSERT_TRUE(first != byName.end() && first->second.action) << row.after.toStdString() << " is no entry of the frame";
        ASSERT_TRUE(first->second.reachable) << row.after.toStdString() << " cannot be reached";
        QAction* before = first->second.action;
        // An entry the other one makes (a register's table in its menu) is
        // looked for once that one has been chosen.
        const bool made = a == nullptr;
        EXPECT_TRUE(made || !(a->isVisible() && a->isEnabled())) << row.entry().toStdString() << " is shown already";
        const bool checkedBefore = before->isChecked();
        const Snapshot start = Snapshot::take(*frame_, *prompter_, folder_.path());
        // The window it opens is set by mouse when the row says how.
        bool clicked = row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(before, [&](QWidget* window) {
            if (clicked)
                return;
            clicked = true;
            test::clickControls(window, row.afterClicks);
        }));
        ASSERT_TRUE(clicked) << row.after.toStdString() << " opened no window to click " << row.afterClicks.join(QLatin1Char(' ')).toStdString();
        // A toolbar button is laid out once its action shows.
        auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (made && !a)
                    a = frame_->findChild<QAction*>(row.entry());
                QWidget* button = toolbar ? toolbar->widgetForAction(a) : nullptr;
                return a && a->isVisible() && a->isEnabled() && (!button || button->isVisible());
            },
            60000))
            << row.entry().toStdString() << " is not shown after " << row.after.toStdString();
        ASSERT_NO_FATAL_FAILURE(walk(row, a));
        if (before->isEnabled() && before->isCheckable() && before->isChecked() != checkedBefore) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(before));
        }
        const Snapshot end = Snapshot::take(*frame_, *prompter_, folder_.path());
        for (auto it = end.windows.cbegin(); it != end.windows.cend(); ++it)
            if (!start.windows.contains(it.key()) && it.key() != frame_)
                it.key()->close();
        if (frame_ && frame_->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(activate());
        }
    }
};

} // namespace

TEST_P(MenuReach, EveryEntryOpensWhatItsRowSaysOrIsListedAsNotBuiltYet)
{
    QString error;
    const QList<test::ReachRow> rows = test::readReachTable(dataFile("menu_built.txt"), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QStringList notBuilt = test::readNameList(dataFile("menu_not_built_yet.txt"));
    QSet<QString> built;
    QSet<QString> shownLater;   // reachable once another entry is chosen
    for (const test::ReachRow& r : rows) {
        if (r.path.first() == QLatin1String("start"))
            continue;   // the frame as it starts, for the layout test
        if (!r.after.isEmpty())
            shownLater.insert(r.entry());
        EXPECT_FALSE(built.contains(r.entry()) && !r.afterItself()) << r.entry().toStdString() << " has two rows";
        built.insert(r.entry());
        EXPECT_FALSE(notBuilt.contains(r.entry())) << r.entry().toStdString() << " is in both lists";
    }

    std::vector<Entry> entries;
    collect(frame_->menuBar()->actions(), QString(), true, entries);
    auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    for (QAction* a : toolbar->actions())
        if (a->objectName().startsWith(QLatin1String("Toolbar1_Button")) && !a->isSeparator())
            entries.push_back({a->objectName(), a, a->isEnabled() && a->isVisible()});
    std::map<QString, Entry> byName;
    for (const Entry& e : entries) {
        byName[e.name] = e;
        if (!e.reachable && !shownLater.contains(e.name))
            EXPECT_TRUE(notBuilt.contains(e.name)) << e.name.toStdString() << " cannot be reached: list it in menu_not_built_yet.txt";
        else
            EXPECT_TRUE(built.contains(e.name)) << e.name.toStdString() << " can be reached: give it its row in menu_built.txt";
    }
    for (const QString& listed : notBuilt)
        EXPECT_TRUE(byName.count(listed)) << listed.toStdString() << " is listed but the frame has no such entry";

    // The rows in their order, the way out last.
    QList<test::ReachRow> walkOrder = rows;
    std::stable_partition(walkOrder.begin(), walkOrder.end(), [](const test::ReachRow& r) { return r.proof != QLatin1String("quit"); });
    for (const test::ReachRow& row : walkOrder) {
        if (row.path.first() == QLatin1String("start"))
            continue;
        const auto it = byName.find(row.entry());
        if ((it == byName.end() || !it->second.action) && !row.after.isEmpty() && !row.afterItself() && frame_) {
            // Made by the entry it comes after.
            walkAfter(row, nullptr, byName);
            continue;
        }
        if (it == byName.end() || !it->second.action) {
            ADD_FAILURE() << row.entry().toStdString() << " has a row but the frame has no such entry";
            continue;
        }
        QAction* a = it->second.action;
        // The row's path is the way the mouse goes.
        QStringList way;
        if (row.path.first() == QLatin1String("Toolbar1"))
            way = {QStringLiteral("Toolbar1"), a->objectName()};
        else
            for (QAction* step : menuPath(a))
                way << step->objectName();
        EXPECT_EQ(way, row.path) << row.entry().toStdString() << ": the mouse goes " << way.join(QLatin1Char('/')).toStdString();
        if (!frame_)
            continue;
        if (!row.after.isEmpty()) {
            walkAfter(row, a, byName);
            continue;
        }
        if (!it->second.reachable)
            continue;
        walk(row, a);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, MenuReach, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "MaximisedChild" : "Normal");
});

