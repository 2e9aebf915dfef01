// Every entry of the running frame's menus and toolbar, walked as an operator
// would: an entry that can be reached must open its window or run its command;
// one that cannot must be named in data/menu_not_built_yet.txt. Entries that
// work are named in data/menu_built.txt. When a window is built, its entries
// move from the second file to the first.
#include "ProgramFixture.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace qv;

namespace {

// Names listed in a file; *quiet gets those whose remark starts with "quiet":
// entries that may be chosen without anything to see.
QSet<QString> readList(const QString& file, QSet<QString>* quiet = nullptr)
{
    QSet<QString> names;
    QFile f(QStringLiteral(QV_TEST_DATA_DIR "/") + file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
    while (!f.atEnd()) {
        const QString raw = QString::fromUtf8(f.readLine());
        const qsizetype hash = raw.indexOf(QLatin1Char('#'));
        const QString line = raw.left(hash).trimmed();
        if (line.isEmpty())
            continue;
        names.insert(line);
        if (quiet && hash >= 0 && raw.mid(hash + 1).trimmed().startsWith(QLatin1String("quiet")))
            quiet->insert(line);
    }
    return names;
}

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
    QSet<QWidget*> windows;
    QWidget* activeChild = nullptr;
    size_t questions = 0;
    std::map<QString, std::pair<qint64, qint64>> files;
    bool frameVisible = false;
    bool checked = false;
    QStringList boxes;   // what the frame's boxes show

    static Snapshot take(LogMdi& frame, const ScriptedPrompter& prompter, QAction* a, const QString& folder)
    {
        Snapshot s;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                s.windows.insert(w);
        for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
            if (sub->isVisible())
                s.windows.insert(sub);
        s.activeChild = frame.mdiArea()->activeSubWindow();
        s.questions = prompter.shown().size();
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            s.files[it.filePath()] = {it.fileInfo().size(), it.fileInfo().lastModified().toMSecsSinceEpoch()};
        }
        s.frameVisible = frame.isVisible();
        s.checked = a->isChecked();
        for (const QLineEdit* box : frame.findChildren<QLineEdit*>())
            s.boxes << box->objectName() + QLatin1Char('=') + box->text();
        return s;
    }
};

class MenuReach : public test::ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(firstStart());
        ASSERT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
        // The operator keeps the FISTS list and two member lists in the Data
        // folder; LOAD shows the FISTS menu and names the lists in the Members menu.
        folder_.write(QStringLiteral("Data/FISTS.LST"), "G3ZQS 1 Geo\r\n");
        folder_.write(QStringLiteral("Data/skcc.txt"), "W1AW 1\r\n");
        folder_.write(QStringLiteral("Data/ten-ten.txt"), "DL1ABC 4711\r\n");
        auto* load = form()->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_NE(load, nullptr);
        QTest::mouseClick(load, Qt::LeftButton);
        // A QSO being typed, as the operator would have one when reaching for the menus.
        typeInto(QsoField::Callsign, QStringLiteral("DL1ABC"));
    }

    // Chooses the entry; a modal window it opens is closed with Escape, as the
    // operator would. True when something an operator notices happened.
    bool choose(const Entry& e, QString* what)
    {
        QAction* a = e.action;
        const Snapshot before = Snapshot::take(*frame_, *prompter_, a, folder_.path());
        QStringList modals;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modals << modal->objectName() + QLatin1Char(' ') + modal->windowTitle();
                QTest::keyClick(modal, Qt::Key_Escape);
                if (modal->isVisible())
                    modal->close();
            }
        });
        closer.start();
        a->trigger();
        QTest::qWait(30);
        closer.stop();
        const Snapshot after = Snapshot::take(*frame_, *prompter_, a, folder_.path());

        QStringList seen;
        if (!modals.isEmpty())
            seen << QStringLiteral("modal window ") + modals.join(QStringLiteral(", "));
        for (QWidget* w : after.windows)
            if (!before.windows.contains(w))
                seen << QStringLiteral("window ") + w->objectName();
        if (after.activeChild != before.activeChild)
            seen << QStringLiteral("another window in front");
        if (after.questions > before.questions)
            seen << QStringLiteral("message: ") + prompter_->shown().back().text.trimmed();
        if (after.files != before.files)
            seen << QStringLiteral("files changed");
        if (after.frameVisible != before.frameVisible)
            seen << QStringLiteral("frame closed");
        if (after.checked != before.checked)
            seen << QStringLiteral("check mark changed");
        if (after.boxes != before.boxes)
            seen << QStringLiteral("the entry window changed");
        *what = seen.join(QStringLiteral("; "));

        // Back to where the walk was, for the next entry.
        for (QWidget* w : after.windows)
            if (!before.windows.contains(w) && w != frame_)
                w->close();
        if (a->isCheckable() && a->isChecked() != before.checked && a->isEnabled())
            a->trigger();
        QTest::qWait(10);
        return !seen.isEmpty();
    }

};

} // namespace

TEST_F(MenuReach, EveryEntryWorksOrIsListedAsNotBuiltYet)
{
    QSet<QString> quiet;
    const QSet<QString> built = readList(QStringLiteral("menu_built.txt"), &quiet);
    const QSet<QString> notBuilt = readList(QStringLiteral("menu_not_built_yet.txt"));
    for (const QString& both : built & notBuilt)
        ADD_FAILURE() << both.toStdString() << " is in both lists";

    std::vector<Entry> entries;
    collect(frame_->menuBar()->actions(), QString(), true, entries);
    auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(toolbar, nullptr);
    for (QAction* a : toolbar->actions())
        if (a->objectName().startsWith(QLatin1String("Toolbar1_Button")) && !a->isSeparator())
            entries.push_back({a->objectName(), a, a->isEnabled() && a->isVisible()});

    // The way out is walked last.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const Entry& e) { return e.name != QLatin1String("FileExit"); });

    QSet<QString> walked;
    for (const Entry& e : entries) {
        walked.insert(e.name);
        const std::string name = e.name.toStdString();
        if (!e.reachable) {
            EXPECT_TRUE(notBuilt.contains(e.name)) << name << " cannot be reached: list it in menu_not_built_yet.txt";
            continue;
        }
        EXPECT_TRUE(built.contains(e.name)) << name << " can be reached: list it in menu_built.txt";
        if (!e.action || !frame_)
            continue;
        QString what;
        const bool noticed = choose(e, &what);
        if (!quiet.contains(e.name))
            EXPECT_TRUE(noticed) << name << " can be chosen but opened no window and ran no command";
        if (!what.isEmpty())
            std::printf("%s: %s\n", name.c_str(), what.toLocal8Bit().constData());
    }
    for (const QString& listed : built | notBuilt)
        EXPECT_TRUE(walked.contains(listed)) << listed.toStdString() << " is listed but the frame has no such entry";
}
