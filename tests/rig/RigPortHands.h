#pragma once

// A rig window's Port settings as the operator fills them, by mouse and keys:
// the settings shown from the window's own menu, the Com port's button, the
// line's device typed into the device box and Enter (the program keeps it in
// [COMPORTS]).
#include "support/program/Hands.h"

#include <QAction>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace qv::test {

// The window's settings shown (Settings in its menu bar) at the tab.
inline void showRigSettingsTab(QWidget* rigWindow, const QString& caption)
{
    ASSERT_NE(rigWindow, nullptr);
    auto* tabs = rigWindow->findChild<QTabWidget*>(QStringLiteral("SettingsTab"));
    ASSERT_NE(tabs, nullptr);
    if (!tabs->isVisible()) {
        auto* bar = rigWindow->findChild<QMenuBar*>(QStringLiteral("MenuBar"));
        ASSERT_NE(bar, nullptr);
        QAction* settings = bar->findChild<QAction*>(QStringLiteral("mnuRigSettings"));
        ASSERT_NE(settings, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(settings).center());
        ASSERT_TRUE(QTest::qWaitFor([tabs] { return tabs->isVisible(); }, 3000)) << "no settings shown";
    }
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == caption)
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
    ASSERT_EQ(tabs->tabText(tabs->currentIndex()), caption);
}

// Com port comPort (1 to 8) chosen and the device typed in for it.
inline void choosePortDevice(QWidget* rigWindow, int comPort, const QString& device)
{
    ASSERT_NO_FATAL_FAILURE(showRigSettingsTab(rigWindow, QStringLiteral("Port")));
    auto* port = rigWindow->findChild<QRadioButton*>(QStringLiteral("optComPort_%1").arg(comPort - 1));
    ASSERT_NO_FATAL_FAILURE(press(port));
    auto* devices = rigWindow->findChild<QComboBox*>(QStringLiteral("cmbComDevice"));
    ASSERT_NO_FATAL_FAILURE(retype(devices, device));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// "&Initialize": the window asks the radio what it is set to.
inline void initializeRig(QWidget* rigWindow)
{
    ASSERT_NE(rigWindow, nullptr);
    ASSERT_NO_FATAL_FAILURE(press(rigWindow->findChild<QAbstractButton*>(QStringLiteral("Command2"))));
}

// A box of the Port tab (the delay, the CI-V address) typed over.
inline void retypePortBox(QWidget* rigWindow, const char* name, const QString& text)
{
    ASSERT_NO_FATAL_FAILURE(showRigSettingsTab(rigWindow, QStringLiteral("Port")));
    QWidget* box = rigWindow->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    ASSERT_NO_FATAL_FAILURE(retypeAndLeave(box, text));
}

} // namespace qv::test
