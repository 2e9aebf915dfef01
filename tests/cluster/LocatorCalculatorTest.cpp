// The locator calculator: its conversions against hamlib's own (python3-hamlib),
// its refusals, and the window from Tools > CLoc on the real frame, typed into
// with real keys.
#include "callsign/LocatorStation.h"
#include "cluster/locator/ClocWindow.h"
#include "cluster/locator/LocatorCalculator.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// What hamlib answers for a script of its locator functions; empty when
// python3-hamlib is not installed.
QString hamlib(const QString& script)
{
    // Only this fixed interpreter path is tried. A missing interpreter, a run longer than 20
    // seconds, or a non-zero exit (which a failed `import Hamlib` gives) all yield an empty
    // string, and the first test treats that as a reason to skip.
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python))
        return QString();
    QProcess p;
    // The import is put before every script, so each caller writes only the locator call and its
    // print.
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import Hamlib\n") + script});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QString();
    // Hamlib prints its own trace lines; the answer is the last line.
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    // The whole output is trimmed first, so print's trailing newline leaves no empty last element;
    // with no output at all, split still gives one empty string, so last() has an element and the
    // answer is empty.
    return lines.last().trimmed();
}

// The expected values come from hamlib at run time, so this test checks agreement to 1e-9, not
// fixed numbers, for a six-character locator, a four-character square and a position turned back
// into a locator.
TEST(LocatorCalculator, AgreesWithHamlib)
{
    // locator2longlat returns [status, longitude, latitude].
    const QString centre = hamlib(QStringLiteral("r = Hamlib.locator2longlat('JO01AB'); print(r[1], r[2])"));
    // Only this first answer decides the skip; the later hamlib calls are made on the assumption
    // that the module loaded.
    if (centre.isEmpty())
        GTEST_SKIP() << "python3-hamlib is not installed";
    const QStringList lonLat = centre.split(QLatin1Char(' '));
    ASSERT_EQ(lonLat.size(), 2);
    // The result converts to bool and gives the position through ->; an empty result means the
    // locator was refused.
    const auto p = clocPositionOfLocator(QStringLiteral("JO01AB"));
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->longitude, lonLat.at(0).toDouble(), 1e-9);
    EXPECT_NEAR(p->latitude, lonLat.at(1).toDouble(), 1e-9);
    const QString square = hamlib(QStringLiteral("r = Hamlib.locator2longlat('JO01'); print(r[1], r[2])"));
    const auto q = clocPositionOfLocator(QStringLiteral("JO01"));
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->longitude, square.split(QLatin1Char(' ')).at(0).toDouble(), 1e-9);
    EXPECT_NEAR(q->latitude, square.split(QLatin1Char(' ')).at(1).toDouble(), 1e-9);
    // longlat2locator(longitude, latitude, pairs) returns [status, locator].
    const QString locator = hamlib(QStringLiteral("r = Hamlib.longlat2locator(-0.12, 51.5, 3); print(r[1])"));
    // clocLocatorOfPosition takes latitude first and longitude second, the reverse of hamlib's
    // call above; value_or(QString()) turns a refusal into an empty string, which cannot equal a
    // real locator.
    EXPECT_EQ(clocLocatorOfPosition(QStringLiteral("51.5"), QStringLiteral("-0.12")).value_or(QString()), locator);
    // The literal also ties hamlib's answer to the locator the refusal table below expects for the
    // same position written with decimal commas.
    EXPECT_EQ(locator, QStringLiteral("IO91WM"));
}

TEST(LocatorCalculator, RefusalsAndBadInput)
{
    // Each row gives the text, whether a position comes back, and, when it does, the latitude and
    // longitude expected. For "jo01": J (index 9) gives longitude -180 + 9*20 = 0, the digit 0
    // adds 0, and the square's centre adds 1, so 1.0; O (index 14) gives latitude -90 + 14*10 =
    // 50, the digit 1 adds 1, and the centre adds 0.5, so 51.5. Lower case is accepted, while
    // five, three and zero characters are refused.
    struct Locator {
        const char* text;
        bool fills;
        double lat, lon;
    } const locators[] = {
        {"JO01A", false, 0, 0},  {"JO0", false, 0, 0},   {"", false, 0, 0},
        {"XX99", true, 0, 0},    {"JO01AZ", true, 0, 0}, {"jo01", true, 51.5, 1.0},
    };
    for (const Locator& l : locators) {
        const auto p = clocPositionOfLocator(QString::fromLatin1(l.text));
        EXPECT_EQ(bool(p), l.fills) << l.text;
        if (p) {
            EXPECT_NEAR(p->latitude, l.lat, 1e-9) << l.text;
            EXPECT_NEAR(p->longitude, l.lon, 1e-9) << l.text;
        }
    }
    // Each row runs the same two strings through three functions: the locator ("-" when none),
    // Apply's refusal text (empty when Apply goes ahead), and whether Show on Map acts. For -33.9,
    // 18.4: longitude 198.4 / 20 gives J with 18.4 left over, / 2 gives 9 with 0.4 left over, * 12
    // gives E; latitude 56.1 / 10 gives F, then 6, then 0.1 * 24 gives C, so JF96EC.
    struct Position {
        const char* lat;
        const char* lon;
        const char* locator;   // nullptr: the locator box stays
        const char* refusal;   // of "Apply"
        bool map;              // "Show on Map" acts
    } const positions[] = {
        {"abc", "10", nullptr, "Error in Lat/Long values", false},
        {"", "10", nullptr, "Error in Lat/Long values", false},
        {"0", "0", "JJ00AA", "The Lat/Lng 0,0 is not allowed", false},
        {"0", "10", "JJ50AA", "The Lat/Lng 0,0 is not allowed", true},
        {"95", "10", nullptr, "Error in Lat/Long values", true},
        {"51,5", "-0,12", "IO91WM", "", true},
        {"-33.9", "18.4", "JF96EC", "", true},
    };
    for (const Position& p : positions) {
        const QString lat = QString::fromLatin1(p.lat), lon = QString::fromLatin1(p.lon);
        const auto locator = clocLocatorOfPosition(lat, lon);
        // "-" stands for no locator, so a refusal is never confused with any real locator string.
        EXPECT_EQ(locator.value_or(QStringLiteral("-")), p.locator ? QString::fromLatin1(p.locator) : QStringLiteral("-"))
            << p.lat << " " << p.lon;
        EXPECT_EQ(clocApplyRefusal(lat, lon), QString::fromLatin1(p.refusal)) << p.lat << " " << p.lon;
        EXPECT_EQ(clocMayShowOnMap(lat, lon), p.map) << p.lat << " " << p.lon;
    }
    // Numbers come out with two decimals and no zero before the point (.50, -.12), inside the
    // exact spacing shown, so any change to the layout must keep these strings.
    EXPECT_EQ(clocRoverText(QStringLiteral("IO91WM"), 51.5, -0.12), QStringLiteral(" IO91WM  51.50   -.12 "));
    EXPECT_EQ(clocRoverText(QStringLiteral("JJ00AA"), 0.5, 10), QStringLiteral(" JJ00AA  .50   10.00 "));
}

TEST(LocatorCalculator, ShowOnMapCallsInTheirOrder)
{
    QStringList calls;
    // Each call's name and compact JSON argument array are joined into one string, so the
    // comparison below checks the names, the arguments and their order together.
    for (const auto& [name, args] : clocMapCalls(51.5, -0.12, QStringLiteral("IO91WM")))
        calls << name + QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("ClearBaseMarker[]"), QStringLiteral("HighlightSquare[\"IO91WM\",\"green\",0.2,false]"),
                                  QStringLiteral("AddBaseMarker[51.5,-0.12,\"black\",3]"), QStringLiteral("movemap[51.5,-0.12,9]")}));
}

// The window on the real frame.
class ClocOnTheFrame : public testing::Test {
protected:
    // An ASSERT failing here ends the test before frame is set, which is why TearDown checks frame
    // before closing it. The first start is run and closed before startProgram opens the frame the
    // test drives.
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
        frame = test::startProgram();
    }
    void TearDown() override
    {
        if (frame)
            test::closeFrame(*frame);
    }
    // The menu item and the window are both found by object name; the result is null if no window
    // of that name was created under the frame.
    ClocWindow* openCloc()
    {
        test::chooseMenu(*frame, "mnuCloc");
        return frame->findChild<ClocWindow*>(QStringLiteral("frmCloc"));
    }
    // Collects the text of every message the prompter has shown since its last clear(), so each
    // check sees only the messages of the step it follows.
    QStringList told() const
    {
        QStringList out;
        for (const auto& s : run.prompter->shown())
            out << s.text;
        return out;
    }
    // run is declared before frame, so frame is destroyed first and run's folder and prompter
    // outlive it.
    test::FirstRun run;
    std::unique_ptr<LogMdi> frame;
};

TEST_F(ClocOnTheFrame, TypedLocatorsAndPositionsAndApply)
{
    ClocWindow* w = openCloc();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CLOC Calculate - Locator <> Latitude/Longitude"));
    EXPECT_FALSE(w->roverLabel()->isVisible());
    // No map page: no "Show on Map".
    EXPECT_FALSE(w->mapButton()->isVisible());
    // The typed lower case is shown upper case. Latitude 51 + B (1) * 2.5/60 + the half-subsquare
    // 1.25/60 = 51.0625; longitude 0 + A (0) * 5/60 + 2.5/60 ≈ 0.0416667.
    test::typeOver(w->locatorBox(), QStringLiteral("jo01ab"));
    EXPECT_EQ(w->locatorBox()->text(), QStringLiteral("JO01AB"));
    EXPECT_EQ(w->latitudeBox()->text(), QStringLiteral("51.0625"));
    EXPECT_NEAR(w->longitudeBox()->text().toDouble(), 0.0416667, 1e-6);
    // Five characters change nothing.
    QTest::keyClick(w->locatorBox(), Qt::Key_Backspace);
    // A five-character locator is refused, so the latitude box keeps the value it had for JO01AB.
    EXPECT_EQ(w->locatorBox()->text(), QStringLiteral("JO01A"));
    EXPECT_EQ(w->latitudeBox()->text(), QStringLiteral("51.0625"));
    // Enter moves on to the next box.
    QTest::keyClick(w->locatorBox(), Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), w->locatorBox());

    test::typeOver(w->latitudeBox(), QStringLiteral("51.5"));
    test::typeOver(w->longitudeBox(), QStringLiteral("-0.12"));
    EXPECT_EQ(w->locatorBox()->text(), QStringLiteral("IO91WM"));
    // A latitude that cannot be read leaves the locator at its last good value instead of clearing
    // it.
    test::typeOver(w->latitudeBox(), QStringLiteral("abc"));
    EXPECT_EQ(w->locatorBox()->text(), QStringLiteral("IO91WM"));

    run.prompter->clear();
    QTest::mouseClick(w->applyButton(), Qt::LeftButton);
    EXPECT_EQ(told(), QStringList{QStringLiteral("Error in Lat/Long values")});
    // Per the table above, latitude 0 with longitude 10 still draws the 0,0 refusal.
    test::typeOver(w->latitudeBox(), QStringLiteral("0"));
    test::typeOver(w->longitudeBox(), QStringLiteral("10"));
    run.prompter->clear();
    QTest::mouseClick(w->applyButton(), Qt::LeftButton);
    EXPECT_EQ(told(), QStringList{QStringLiteral("The Lat/Lng 0,0 is not allowed")});

    // Yes: the typed position becomes the station's, its locator the home locator.
    test::typeOver(w->latitudeBox(), QStringLiteral("51.5"));
    test::typeOver(w->longitudeBox(), QStringLiteral("-0.12"));
    run.prompter->clear();
    // The answer is queued before the click, because the question is asked during the click.
    run.prompter->answer(QMessageBox::Yes);
    QTest::mouseClick(w->applyButton(), Qt::LeftButton);
    ASSERT_EQ(told().size(), 1);
    EXPECT_TRUE(told().first().startsWith(QStringLiteral("Do you want to set this as your base location?")));
    EXPECT_EQ(stationPosition().StationLocator, QStringLiteral("IO91WM"));
    EXPECT_EQ(stationPosition().HomeLocator, QStringLiteral("IO91WM"));
    EXPECT_DOUBLE_EQ(stationPosition().StationLatitude, 51.5);
    EXPECT_DOUBLE_EQ(stationPosition().StationLongitude, -0.12);
    EXPECT_TRUE(frame->windowTitle().contains(QStringLiteral("IO91WM"))) << frame->windowTitle().toStdString();
    // A second pick of the menu brings the same window forward.
    test::chooseMenu(*frame, "mnuCloc");
    // Only direct children are counted, so the second menu pick must not have made another frmCloc
    // under the frame.
    EXPECT_EQ(frame->findChildren<QWidget*>(QStringLiteral("frmCloc"), Qt::FindDirectChildrenOnly).size(), 1);
}

} // namespace
