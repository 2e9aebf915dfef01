#pragma once

// The real frame of the running program, started in an empty program folder
// (the first-run wizard answered), and what the station tests do as an operator:
// menu entries, keys into option frames, datagrams from 127.0.0.1.
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace qv::test {

// A port nobody holds right now.
inline quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

// Waits (running events) until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

class StationFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(run.seeded); }
    void TearDown() override
    {
        if (frame) {
            closeFrame(*frame);
            frame.reset();
        }
        settingsStore().reset();
    }

    // The program's frame with every subsystem's wiring, as main builds it (the
    // first start answers the wizard).
    // settingsRead: the operator's own settings, made before the frame is built.
    void start(const std::function<void()>& settingsRead = {})
    {
        frame = startProgram(settingsRead);
        ASSERT_FALSE(HasFailure());
        frame->show();
        // The intakes start once the entry window has loaded.
        QTest::qWait(20);
    }

    // Quits as the operator does (settings written), then starts again.
    void restart()
    {
        prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
        ASSERT_NO_FATAL_FAILURE(chooseMenu(*frame, "FileExit"));
        frame.reset();
        freshRun();
        start();
    }

    LogForm* form() const { return entryForm(*frame); }
    QString box(int field) const { return form()->box(field)->text(); }

    // Chooses a menu entry with the mouse, through the menu bar.
    void menu(const char* name) { ASSERT_NO_FATAL_FAILURE(chooseMenu(*frame, name)); }
    // A click on a button of the frame's toolbar (6: delete, which drops a QSO
    // being typed without a question).
    void clickToolbarButton(int index)
    {
        auto* bar = frame->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QWidget* button = bar ? bar->widgetForAction(frame->toolbarButton(index)) : nullptr;
        ASSERT_NE(button, nullptr) << index;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool checked(const char* name) const { return frame->menuEntry(QString::fromLatin1(name))->isChecked(); }

    // A control by name; "window/control" looks inside that window only (names
    // such as Command3 or Text2 recur across windows).
    template <class W>
    W* child(const char* name) const
    {
        const QString n = QString::fromLatin1(name);
        if (n.contains(QLatin1Char('/'))) {
            auto* window = frame->findChild<QWidget*>(n.section(QLatin1Char('/'), 0, 0));
            return window ? window->findChild<W*>(n.section(QLatin1Char('/'), 1)) : nullptr;
        }
        return frame->findChild<W*>(n);
    }

    // Types into a box of an open window as the operator does.
    void typeInto(const char* name, const QString& text)
    {
        auto* edit = child<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name;
        ASSERT_NO_FATAL_FAILURE(retypeAndLeave(edit, text));
    }
    // Types a QSO into the entry window's boxes, field by field, as the operator does.
    void typeQso(std::initializer_list<std::pair<int, const char*>> typed)
    {
        for (const auto& [field, text] : typed) {
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(field), QString::fromLatin1(text)));
        }
    }
    void click(const char* name)
    {
        auto* w = child<QAbstractButton>(name);
        ASSERT_NE(w, nullptr) << name;
        ASSERT_NO_FATAL_FAILURE(press(w));
    }

    void send(const QByteArray& datagram, quint16 port)
    {
        QUdpSocket s;
        s.writeDatagram(datagram, QHostAddress::LocalHost, port);
        s.waitForBytesWritten(1000);
    }

    QString logPath() const { return folder.file(QStringLiteral("Logs/G4ABC.LOG")); }
    int rows(const QString& where = QStringLiteral("1=1"), const QVariantList& args = {}) const
    {
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ") + where, args).toInt();
    }
    QVariant value(const QString& sql, const QVariantList& args = {}) const
    {
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        return db->scalar(sql, args);
    }

    FirstRun run;
    TempProgramFolder& folder = run.folder;
    std::shared_ptr<ScriptedPrompter>& prompter = run.prompter;
    std::unique_ptr<LogMdi> frame;
};

} // namespace qv::test
