// What the entry window shows of a stored QSO as the operator moves through
// the log and back to a new QSO: the band and mode lists beside the Band MHz
// and Mode boxes, and the distance panel's sporadic-E row.
#include "SeededLog.h"

#include "support/program/Hands.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace qv;

namespace {

const test::SeedQso kQsos[] = {
    {"DL1ABC", "2026-12-01", "0900", 14.025, "A1A", ""},
    {"F5XYZ", "2026-12-02", "1000", 7.05, "J3E", ""},
    {"JA1ABC", "2026-12-03", "1100", 5.36, "RTTY", ""},
};

class ShownQso : public test::SeededLogTest {
protected:
    QComboBox* bandList() const { return child<QComboBox>("BandList"); }
    QComboBox* modeList() const { return child<QComboBox>("ModeList"); }
    QStringList shown() const
    {
        return {form()->box(QsoField::Callsign)->text(), form()->box(QsoField::Band)->text(),
                form()->box(QsoField::Mode)->text(), bandList()->currentText(), modeList()->currentText()};
    }
    void clickButton(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
};

} // namespace

TEST_F(ShownQso, TheListsShowTheStoredQsosBandAndModeAndTheOperatorsPicksAtANewOne)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kQsos));
    // The operator's picks for the QSOs to come, at a new QSO.
    clickButton("Data1_Last");
    clickButton("Data1_Next");
    ASSERT_TRUE(form()->box(QsoField::Callsign)->text().isEmpty());
    ASSERT_NO_FATAL_FAILURE(pickFromList(bandList(), QStringLiteral("21")));
    ASSERT_NO_FATAL_FAILURE(pickFromList(modeList(), QStringLiteral("FT8")));

    // "<" from the new record: the last QSO, whose band the list does not hold.
    clickButton("Data1_Previous");
    EXPECT_EQ(shown(), (QStringList{"JA1ABC", "5.36", "RTTY", "", ""}));
    clickButton("Data1_Previous");
    EXPECT_EQ(shown(), (QStringList{"F5XYZ", "7.05", "J3E", "7", "J3E"}));
    clickButton("Data1_Previous");
    EXPECT_EQ(shown(), (QStringList{"DL1ABC", "14.025", "A1A", "14", "A1A"}));
    clickButton("Data1_Next");
    EXPECT_EQ(shown(), (QStringList{"F5XYZ", "7.05", "J3E", "7", "J3E"}));

    // A row of the log page.
    QTableView* grid = frame_->pageForm()->PageGrid();
    ASSERT_NO_FATAL_FAILURE(test::clickAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 0)).center()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return form()->box(QsoField::Callsign)->text() == QLatin1String("DL1ABC"); },
                                5000));
    EXPECT_EQ(shown(), (QStringList{"DL1ABC", "14.025", "A1A", "14", "A1A"}));

    // Back at a new record the lists hold the operator's picks again, and a
    // QSO typed now takes them.
    clickButton("Data1_Last");
    clickButton("Data1_Next");
    EXPECT_EQ(shown(), (QStringList{"", "", "", "21", "FT8"}));
    ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
    // The callsign, then Enter through the band, mode and power lists.
    type(QStringLiteral("on4abc"));
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Return);
    pressEnd();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Callsign, Band, Mode FROM LOG WHERE Callsign = 'ON4ABC'")),
              QStringLiteral("ON4ABC|21|FT8"));

    // The picks are what the next start offers, a stored QSO on screen at the quit.
    clickButton("Data1_First");
    EXPECT_EQ(shown(), (QStringList{"DL1ABC", "14.025", "A1A", "14", "A1A"}));
    quit();
    EXPECT_EQ(ini(QStringLiteral("BANDS"), QStringLiteral("LastBand")).trimmed(), QStringLiteral("6"));
}

// A 2 m QSO with a locator some 2,200 km off in its Remarks: the distance
// panel's fourth row names the sporadic-E elevation over its value; an HF QSO
// after it leaves neither caption nor value behind.
TEST_F(ShownQso, TheEsElevationRowIsWholeOrHidden)
{
    const test::SeedQso qsos[] = {
        {"SV1ABC", "2026-12-01", "0900", 144.3, "J3E", "KM18 es"},
        {"G4XYZ", "2026-12-02", "1000", 14.2, "J3E", ""},
    };
    ASSERT_NO_FATAL_FAILURE(startWith({}, qsos));
    auto* caption = child<QLabel>("VLabel_3");
    auto* value = child<QLabel>("VHFLabel_3");
    auto* distance = child<QLabel>("VHFLabel_0");
    clickButton("Data1_First");
    ASSERT_EQ(form()->box(QsoField::Callsign)->text(), QStringLiteral("SV1ABC"));
    ASSERT_FALSE(distance->text().isEmpty());
    EXPECT_EQ(caption->text(), QStringLiteral("'E' EL deg."));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_TRUE(value->isVisible());
    EXPECT_TRUE(value->text().endsWith(QChar(176))) << value->text().toStdString();
    // The caption stands over its value, in the row of the other captions.
    EXPECT_EQ(caption->x(), value->x());
    EXPECT_LT(caption->geometry().bottom(), value->y());
    EXPECT_EQ(caption->y(), child<QLabel>("VLabel_0")->y());

    clickButton("Data1_Next");
    ASSERT_EQ(form()->box(QsoField::Callsign)->text(), QStringLiteral("G4XYZ"));
    EXPECT_FALSE(caption->isVisible()) << caption->text().toStdString();
    EXPECT_TRUE(value->text().isEmpty()) << value->text().toStdString();
}
