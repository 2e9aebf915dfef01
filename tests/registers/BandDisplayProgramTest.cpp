// The band display in the running program: Auto-Display ticked from the menu,
// a QSO typed and checked into DXCC.MDB by the program's own award check, the
// callsign's Enter filling the display, a band label listing the QSOs on the
// search page, and the window's place kept at the shut-down.
#include "ReportProgram.h"

#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Twips.h"
#include "registers/band/BandDisplayWindow.h"

#include <QRegularExpression>

#include <QPushButton>
#include <QTableView>
#include <QFontMetrics>
#include <QTableWidget>

namespace qv::test {
namespace {

class BandDisplayProgram : public ReportProgramTest {
protected:
    BandDisplayWindow* display() const { return reportWindow<BandDisplayWindow>("frmBandDisplay"); }

    int rowOf(QTableWidget* grid, const QString& band) const
    {
        for (int r = 1; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text() == band)
                return r;
        return -1;
    }
    int columnOf(QTableWidget* grid, const QString& mode) const
    {
        for (int c = 1; c < grid->columnCount(); ++c)
            if (grid->item(0, c) && grid->item(0, c)->text() == mode)
                return c;
        return -1;
    }
    // A value of the settings file as the program left it; "(none)" when not there.
    QString stored(const char* key)
    {
        const QString ini = QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(^|\n)%1=([^\r\n]*)").arg(QLatin1String(key))).match(ini);
        // The settings file pads a value with blanks before its remark.
        return m.hasMatch() ? m.captured(2).trimmed() : QStringLiteral("(none)");
    }

    void clickCell(QTableWidget* grid, int row, int column)
    {
        const QRect r = grid->visualItemRect(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }

    // The callsign typed and Enter pressed, as the operator starts a QSO.
    void enterCallsign(const QString& call)
    {
        QLineEdit* box = form()->box(QsoField::Callsign);
        ASSERT_NO_FATAL_FAILURE(retype(box, call));
        QTest::keyClick(box, Qt::Key_Return);
    }

    // The rest of the QSO typed, Enter in Remarks (the award checks), END.
    void finishQso(const QString& band, const QString& mode)
    {
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Date), QStringLiteral("14/12/2026")));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::STime), QStringLiteral("0930")));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), band));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), mode));
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Remarks), QStringLiteral("band display")));
        QTest::keyClick(form()->box(QsoField::Remarks), Qt::Key_Return);
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    }
};

TEST_F(BandDisplayProgram, EnterFillsItAndABandLabelListsTheQsos)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    if (!MenuSwitches::shared().isChecked(QStringLiteral("mnuDXCCAuto"))) {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXCCAuto"));
    }
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandDisplayAuto"));
    ASSERT_TRUE(MenuSwitches::shared().isChecked(QStringLiteral("mnuBandDisplayAuto")));
    BandDisplayWindow* w = display();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    QTableWidget* grid = w->MSFlexGrid1();
    const int openedWidth = w->width();
    // "Default Bands" by the modes of the operator's list.
    EXPECT_EQ(grid->rowCount(), 14);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("MHz"));
    EXPECT_EQ(grid->columnCount(), userConfig().lists.ModeList.items.size() + 1);

    ASSERT_NO_FATAL_FAILURE(enterCallsign(QStringLiteral("DL1ABC")));
    EXPECT_EQ(w->currentCode(), 230);
    // Not worked yet, the entity is named all the same.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("W/C: FEDERAL REPUBLIC OF GERMANY (230)"));
    ASSERT_NO_FATAL_FAILURE(finishQso(QStringLiteral("14.025"), QStringLiteral("A1A")));

    ASSERT_NO_FATAL_FAILURE(enterCallsign(QStringLiteral("DL2XYZ")));
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("W/C: "))) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" (230)"))) << w->windowTitle().toStdString();
    EXPECT_NE(w->windowTitle(), QStringLiteral("W/C: (230)"));
    // The entity's name is read whole in the title bar: the window is wider
    // than its caption in the title's bold face.
    QFont bold = w->font();
    bold.setBold(true);
    EXPECT_GT(w->width(), QFontMetrics(bold).horizontalAdvance(w->windowTitle())) << w->windowTitle().toStdString();
    // It was that wide from the start: a name that comes later never moves
    // its right edge, nor the windows placed clear of it.
    EXPECT_EQ(w->width(), openedWidth);
    const int row14 = rowOf(grid, QStringLiteral("14"));
    const int cw = columnOf(grid, QStringLiteral("A1A"));
    ASSERT_GT(row14, 0);
    ASSERT_GT(cw, 0);
    EXPECT_EQ(grid->item(row14, cw)->text(), QStringLiteral("W"));
    EXPECT_EQ(grid->item(row14, cw)->background().color(), QColor(192, 192, 255));
    const int row7 = rowOf(grid, QStringLiteral("7"));
    EXPECT_EQ(grid->item(row7, cw)->text(), QString());

    // The band label lists the entity's QSOs on that band on the search page.
    ASSERT_NO_FATAL_FAILURE(clickCell(grid, row14, 0));
    QTableView* found = frame_->searchPage()->SearchGrid();
    ASSERT_TRUE(QTest::qWaitFor([found] { return found->model() && found->model()->rowCount() == 1; }, 5000));
    EXPECT_EQ(found->model()->index(0, 0).data().toString(), QStringLiteral("DL1ABC"));
    // The 7 MHz label finds nothing.
    ASSERT_NO_FATAL_FAILURE(clickCell(grid, row7, 0));
    ASSERT_TRUE(QTest::qWaitFor([found] { return !found->model() || found->model()->rowCount() == 0; }, 5000));

    // The place is kept at the shut-down.
    const QPoint at = w->pos();
    quit();
    EXPECT_EQ(stored("BandDisp_Left").toDouble(), Twips::fromPixels(at.x()));
    EXPECT_EQ(stored("BandDisp_Top").toDouble(), Twips::fromPixels(at.y()));
}

// The window's place: written at the shut-down where it stands (in twips),
// taken at the next start from what the settings hold.
TEST_F(BandDisplayProgram, ItsPlaceIsStoredAtTheShutDownAndTakenAtTheNextStart)
{
    const auto showIt = [this] {
        if (!display() || !display()->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandDisplayAuto"));
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return display() && display()->isVisible(); }, 5000));
    };
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(showIt());
    const QPoint first = display()->pos();
    quit();
    EXPECT_EQ(stored("BandDisp_Left").toDouble(), Twips::fromPixels(first.x()));
    EXPECT_EQ(stored("BandDisp_Top").toDouble(), Twips::fromPixels(first.y()));

    // Another place, as the settings editor leaves it: "Auto-Display" stayed
    // ticked, so the start shows the window, there, and it stores the place
    // again unchanged.
    ASSERT_NO_FATAL_FAILURE(editSetting(QStringLiteral("BandDisp_Left"), QStringLiteral("600")));
    ASSERT_NO_FATAL_FAILURE(editSetting(QStringLiteral("BandDisp_Top"), QStringLiteral("1500")));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_TRUE(QTest::qWaitFor([this] { return display() && display()->isVisible(); }, 5000));
    EXPECT_EQ(display()->pos(), QPoint(Twips::toPixels(600), Twips::toPixels(1500)));
    EXPECT_NE(display()->pos(), first);
    quit();
    EXPECT_EQ(stored("BandDisp_Left"), QStringLiteral("600"));
    EXPECT_EQ(stored("BandDisp_Top"), QStringLiteral("1500"));
}

TEST_F(BandDisplayProgram, ALayoutOptionReloadsItWithItsBands)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    // On a first start the layout in use, "Default Bands", is the one ticked.
    for (int i = 0; i < MenuSwitches::BandDisplayLayouts; ++i)
        EXPECT_EQ(frame_->menuEntry(MenuSwitches::bandDisplayOptionName(i))->isChecked(), i == 0) << i;
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandDisplayOption8"));
    BandDisplayWindow* w = display();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(MenuSwitches::shared().isChecked(QStringLiteral("mnuBandDisplayAuto")));
    EXPECT_EQ(w->bands(), (QStringList{"14", "18", "21", "24", "28"}));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandDisplayOption5"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return display() && display()->bands().size() == 10; }, 5000));
    EXPECT_EQ(display()->bands().last(), QStringLiteral("241000"));
}

} // namespace
} // namespace qv::test
