#pragma once

// The import and the exports as an operator uses them: the real frame with its
// wiring on a first-started program folder, the fixtures put into Output and
// picked in the import window with the mouse, and written files compared with
// golden copies in data/.
#include "support/program/ChooseMenu.h"
#include "support/program/TitleBar.h"
#include "entry/EntryContext.h"
#include "exchange/ImportForm.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/PageForm.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "support/program/FirstRun.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace qv::test {

class ExchangeProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        frame = startProgram();
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(logContext().LogTableName, QStringLiteral("LOG"));
        prompter->clear();
    }
    void TearDown() override
    {
        if (frame)
            closeFrame(*frame);
    }

    void putInOutput(const QString& name, const QByteArray& bytes) { folder.write(QStringLiteral("Output/") + name, bytes); }
    void fixtureToOutput(const QString& name)
    {
        QFile f(QStringLiteral(QV_TEST_DATA_DIR "/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        putInOutput(name, f.readAll());
    }

    // Chooses a menu entry with the mouse, through the menu bar.
    void chooseMenu(const char* name) { test::chooseMenu(*frame, name); }

    // A click on the close button in the title bar of an MDI window.
    static void clickTitleClose(QMdiSubWindow* sub) { test::clickMdiFrameClose(sub); }

    // A path typed into a box: a click into it, its text selected by keys, the path typed over it.
    static void typePath(QLineEdit* box, const QString& path)
    {
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(box, path);
        ASSERT_EQ(box->text(), path);
    }

    // File, Import by the mouse.
    ImportForm* chooseImport()
    {
        chooseMenu("Import");
        auto* form = frame->findChild<ImportForm*>(QStringLiteral("frmImport"));
        EXPECT_NE(form, nullptr);
        return form;
    }

    ImportForm* openImport() { return chooseImport(); }
    static void clickFile(ImportForm* form, const QString& name)
    {
        auto* list = form->findChild<QListWidget*>(QStringLiteral("File1"));
        ASSERT_NE(list, nullptr);
        const auto items = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        list->scrollToItem(items[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    }
    static void pressImport(ImportForm* form)
    {
        auto* button = form->findChild<QPushButton*>(QStringLiteral("Command1"));
        ASSERT_TRUE(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A fixture goes into the log through File, Import; the window is closed after.
    void importFixture(const QString& name, int expected)
    {
        fixtureToOutput(name);
        ImportForm* form = openImport();
        ASSERT_NE(form, nullptr);
        clickFile(form, name);
        pressImport(form);
        ASSERT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported %1 QSO").arg(expected)))
            << label(form, "infoLabel").toStdString();
        ASSERT_NO_FATAL_FAILURE(clickTitleClose(qobject_cast<QMdiSubWindow*>(form->parentWidget())));
        QApplication::processEvents();
    }

    static QString label(QWidget* form, const char* name)
    {
        auto* l = form->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QString();
    }
    DatabasePtr log() { return Database::open(folder.file(QStringLiteral("Logs/G4ABC.LOG")), Database::Mode::ReadOnly); }
    int pageRows() { return frame->pageForm()->PageGrid()->model()->rowCount(); }

    FirstRun run;
    TempProgramFolder& folder = run.folder;
    std::shared_ptr<ScriptedPrompter>& prompter = run.prompter;
    std::unique_ptr<LogMdi> frame;
};

// A written file against its golden copy in data/; lines beginning with one of
// the prefixes (dates, the program version, paths) compare by the prefix alone.
// QUORVANE_WRITE_GOLDEN set writes the golden copy afresh.
inline void expectGolden(const QByteArray& written, const QString& golden, const std::vector<const char*>& varying,
                         bool crLfLines = true)
{
    auto lines = [&varying](const QByteArray& bytes) {
        QList<QByteArray> out;
        for (const QByteArray& l : bytes.split('\n')) {
            QByteArray kept = l;
            for (const char* prefix : varying) {
                if (l.startsWith(prefix))
                    kept = prefix;
            }
            out << kept;
        }
        return out;
    };
    if (qEnvironmentVariableIsSet("QUORVANE_WRITE_GOLDEN")) {
        QFile out(QStringLiteral(QV_TEST_DATA_DIR "/") + golden);
        if (out.open(QIODevice::WriteOnly))
            out.write(written);
    }
    QFile f(QStringLiteral(QV_TEST_DATA_DIR "/") + golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(lines(written), lines(f.readAll())) << golden.toStdString();
    if (crLfLines) {
        EXPECT_EQ(written.count("\r\n"), written.count("\n")) << golden.toStdString() << ": every line ends in CR LF";
    }
}

} // namespace qv::test
