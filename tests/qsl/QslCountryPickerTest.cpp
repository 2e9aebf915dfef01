// The QSL country picker (frmQSLAddCountry) from the card register's country
// box: what ADD, ADD without a choice and CANCEL leave in the box.
#include "mainwindow/LogMdi.h"
#include "platform/CaptionRoom.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/Hands.h"
#include "support/program/TypeKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;

namespace {

class QslCountryPick : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
        frame = test::startProgram();
        // Shown, the frame becomes the active window as a new window does.
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuQSLEdit"));
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmQSL"))
                cards = sub->widget();
        ASSERT_NE(cards, nullptr);
        country = cards->findChild<QLineEdit*>(QStringLiteral("Text1"));
        ASSERT_NE(country, nullptr);
    }
    void TearDown() override
    {
        if (frame)
            test::closeFrame(*frame);
    }

    // Double-clicks the country box; act runs on the picker once it shows.
    void pick(const std::function<void(QDialog&)>& act)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()) != nullptr; }, 10000);
            auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            seen = true;
            act(*picker);
        });
        QTest::mouseDClick(country, Qt::LeftButton, {}, QPoint(country->width() / 2, country->height() / 2));
        ASSERT_TRUE(seen);
    }
    static void click(QDialog& d, const char* name)
    {
        auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    test::FirstRun run;
    std::unique_ptr<LogMdi> frame;
    QWidget* cards = nullptr;
    QLineEdit* country = nullptr;
};

TEST_F(QslCountryPick, OnlyAListedEntityOrNoneGoesIntoTheCountryBox)
{
    // An entity of the log's DXCC list, picked from the open list.
    pick([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmQSLAddCountry"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Add Country for  To QSL Daatabase"));
        // The window manager shows the whole title.
        EXPECT_GE(d.width(), captionRoom(&d, d.windowTitle())) << d.width();
        auto* combo = d.findChild<QComboBox*>(QStringLiteral("cmbQSLAddCountry"));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->lineEdit()->placeholderText(), QStringLiteral("Select Country"));
        EXPECT_EQ(combo->currentText(), QString());
        EXPECT_EQ(combo->itemText(0), QStringLiteral("Unspecified/Invalid"));
        EXPECT_GT(combo->count(), 300);
        ASSERT_NO_FATAL_FAILURE(test::pickFromList(combo, QStringLiteral("JAPAN")));
        click(d, "Command1");
    });
    EXPECT_EQ(country->text(), QStringLiteral("JAPAN"));

    // ADD without a choice: no country.
    pick([](QDialog& d) { click(d, "Command1"); });
    EXPECT_EQ(country->text(), QString());

    // A name typed after a click into the box (not run on from "Select
    // Country"), in any case: the list's entity.
    pick([](QDialog& d) {
        QLineEdit* line = d.findChild<QComboBox*>(QStringLiteral("cmbQSLAddCountry"))->lineEdit();
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() / 2, line->height() / 2));
        test::typeText(line, QStringLiteral("Japan"));
        click(d, "Command1");
    });
    EXPECT_EQ(country->text(), QStringLiteral("JAPAN"));

    // A name in no list: the operator is told, the window stays; CANCEL then
    // leaves the box as it was.
    run.prompter->clear();
    pick([this](QDialog& d) {
        test::typeOver(d.findChild<QComboBox*>(QStringLiteral("cmbQSLAddCountry"))->lineEdit(), QStringLiteral("Atlantis"));
        click(d, "Command1");
        EXPECT_TRUE(d.isVisible());
        const QString told = run.prompter->shown().empty() ? QString() : run.prompter->shown().back().text;
        EXPECT_EQ(run.prompter->shown().size(), 1u);
        EXPECT_TRUE(told.startsWith(QStringLiteral("\"Atlantis\" is not in the country list."))) << told.toStdString();
        click(d, "Command2");
    });
    EXPECT_EQ(country->text(), QStringLiteral("JAPAN"));
}

} // namespace
