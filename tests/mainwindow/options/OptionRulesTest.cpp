// The options dialog's rules apart from its widgets: the ADD buttons of the
// selector lists, the rotator boxes, the samples and the stored rotator type.
#include "mainwindow/options/BackupPage.h"
#include "mainwindow/options/DateTimePages.h"
#include "mainwindow/options/OptionRows.h"
#include "mainwindow/options/PageViewPage.h"
#include "mainwindow/options/PickListRules.h"
#include "mainwindow/options/RotatorBoxes.h"
#include "settings/RotatorChoice.h"
#include "settings/SettingsStore.h"
#include "settings/StoredProgramKeys.h"
#include "support/TempProgramFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Records what the operator was told and answers questions from a script.
struct Talk {
    // Every message passed to the tell callback, in order.
    QStringList told;
    // Every question passed to the ask callback.
    QStringList asked;
    // The scripted reply returned for every question.
    bool answer = true;
    PickListTalk talk()
    {
        // Both lambdas capture this, so the Talk must outlive any use of the returned callbacks;
        // each test keeps it on the stack for the whole call.
        return {[this](const QString& t) { told << t; }, [this](const QString& q) {
                    asked << q;
                    return answer;
                }};
    }
};

// The bands are in ascending numeric order, so an added band is expected at its numeric place.
const QStringList kBands{QStringLiteral("7"), QStringLiteral("10"), QStringLiteral("18"), QStringLiteral("28")};

} // namespace

TEST(PickListRules, AddBand)
{
    struct Case {
        const char* typed;
        bool comma;
        bool yes;
        QStringList expected;
        // Compared against told.value(0), which is an empty QString when nothing was told.
        const char* told;      // first message, "" for none
        const char* left;      // the entry box afterwards
    };
    // Traces: "14.2" becomes band 14, placed between 10 and 18; "10.125" falls in band 10, which
    // is already listed, so it is refused; "abc" is refused and stays in the box; "40" is added
    // with the warning; with the comma flag, ",136" goes first unchanged; an empty entry does
    // nothing.
    const Case cases[] = {
        {"14.2", false, true, {"7", "10", "14", "18", "28"}, "", ""},
        {"10.125", false, true, kBands, "10 MHz Band has already been added", ""},
        {"abc", false, true, kBands, "Enter only valid 'numeric' frequency Band e.g. 14 21 28 etc", "abc"},
        {"40", false, true, {"7", "10", "18", "28", "40"}, "*WARNING* This is the 8m 40-45 MHz frequency Band -NOT the 7 Mhz Band", ""},
        {",136", true, true, {",136", "7", "10", "18", "28"}, "", ""},
        {"", false, true, kBands, "", ""},
        // Outside every band: asked; No keeps the text and adds nothing.
        {"12", false, false, kBands, "", "12"},
        {"12", false, true, {"7", "10", "12", "18", "28"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList items = kBands;
        Talk t;
        t.answer = c.yes;
        // The second argument is the comma flag from the case, and t.answer scripts the reply to
        // the outside-every-band question.
        const PickListAdd r = addBand(items, QString::fromUtf8(c.typed), c.comma, t.talk());
        EXPECT_EQ(items, c.expected);
        EXPECT_EQ(t.told.value(0), QString::fromUtf8(c.told));
        // entryText is what the entry box should hold afterwards: empty after an add or a refusal
        // of a duplicate, the typed text when it was kept.
        EXPECT_EQ(r.entryText, QString::fromUtf8(c.left));
    }
}

TEST(PickListRules, AddBandTwiceInOneBandIsRefusedTheSecondTime)
{
    QStringList items = kBands;
    Talk t;
    EXPECT_TRUE(addBand(items, QStringLiteral("14.2"), false, t.talk()).added);
    // 14.1 maps to the same band 14 as 14.2, so only the refusal is told and the list keeps one
    // "14".
    EXPECT_FALSE(addBand(items, QStringLiteral("14.1"), false, t.talk()).added);
    EXPECT_EQ(t.told, QStringList{QStringLiteral("14 MHz Band has already been added")});
    EXPECT_EQ(items.count(QStringLiteral("14")), 1);
}

TEST(PickListRules, AddMode)
{
    const QStringList modes{QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("FT8")};
    struct Case {
        const char* typed;
        bool yes;
        QStringList expected;
        bool asked;
        const char* left;
    };
    // Matching against the list ignores case; sidebands leave the box untouched; unknown or
    // unlisted modes are asked about, and a No answer clears the box.
    const Case cases[] = {
        {"ft8", true, modes, false, ""},                                   // listed already, other case: cleared
        {"USB", true, modes, false, "USB"},                                // a sideband: nothing happens
        {"RTTY", true, {"CW", "SSB", "FT8", "RTTY"}, true, ""},
        {"RTTY", false, modes, true, ""},                                  // No: cleared, not added
        {"XYZZY", false, modes, true, ""},                                 // no mode at all: asked, not recommended
        {"", true, modes, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList items = modes;
        Talk t;
        t.answer = c.yes;
        const PickListAdd r = addMode(items, QString::fromUtf8(c.typed), t.talk());
        EXPECT_EQ(items, c.expected);
        // Only whether a question was asked is checked; the joined questions are printed when that
        // fails.
        EXPECT_EQ(!t.asked.isEmpty(), c.asked) << t.asked.join(u'|').toStdString();
        EXPECT_EQ(r.entryText, QString::fromUtf8(c.left));
    }
}

TEST(PickListRules, AddPowerAndProp)
{
    const QStringList power{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000")};
    struct Case {
        const char* typed;
        QStringList expected;
        bool told;
    };
    // Powers are inserted in numeric order, as "50" between 10 and 100 shows; a duplicate is
    // silently ignored; text or zero is told and refused.
    const Case cases[] = {
        {"50", {"10", "50", "100", "1000"}, false},
        {"100", power, false},
        {"1500", {"10", "100", "1000", "1500"}, false},
        {"abc", power, true},
        {"0", power, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QStringList items = power;
        Talk t;
        addPower(items, QString::fromUtf8(c.typed), t.talk());
        EXPECT_EQ(items, c.expected);
        EXPECT_EQ(!t.told.isEmpty(), c.told);
    }
    QStringList twice = power;
    Talk t;
    addPower(twice, QStringLiteral("50"), t.talk());
    addPower(twice, QStringLiteral("50"), t.talk());
    // Adding the same power twice still leaves one entry.
    EXPECT_EQ(twice.count(QStringLiteral("50")), 1);

    QStringList prop{QStringLiteral("TR"), QStringLiteral("ES")};
    // Propagation names are compared without case, so "es" matches "ES"; a new one is stored in
    // upper case, "tep" becoming "TEP".
    EXPECT_FALSE(addProp(prop, QStringLiteral("es")).added);
    EXPECT_TRUE(addProp(prop, QStringLiteral("tep")).added);
    EXPECT_EQ(prop, (QStringList{QStringLiteral("TR"), QStringLiteral("ES"), QStringLiteral("TEP")}));
}

TEST(RotatorBoxes, ClicksAsTheOperatorMakesThem)
{
    struct Step {
        // Index of the box clicked, 0 to 4, matching the five entries of ticked.
        int box;
        // The state the click leaves the box in: ticked or unticked.
        bool on;
    };
    struct Case {
        const char* name;
        std::vector<Step> clicks;
        int type;
        bool shown;
        std::array<bool, 5> ticked;
    };
    // In these cases the type is one more than the index of the box ticked last, and 0 when none
    // is ticked: box 3 gives 4, box 0 gives 1, box 1 gives 2. An empty ticked array is all false.
    const Case cases[] = {
        {"PstRotator after ARSWIN", {{1, true}, {3, true}}, 4, true, {false, false, false, true, false}},
        {"the only box unticked", {{2, true}, {2, false}}, 0, false, {}},
        {"internal after an outside program", {{4, true}, {0, true}}, 1, true, {true, false, false, false, false}},
        {"an outside program after internal", {{0, true}, {1, true}}, 2, true, {false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RotatorBoxes b;
        for (const Step& s : c.clicks)
            b.click(s.box, s.on);
        EXPECT_EQ(b.rotatorType, c.type);
        EXPECT_EQ(b.buttonShown, c.shown);
        EXPECT_EQ(b.ticked, c.ticked);
        int ticked = 0;
        for (bool t : b.ticked)
            ticked += t ? 1 : 0;
        // Ticking a box unticks the others, so at most one box is ever ticked.
        EXPECT_LE(ticked, 1);
    }
    RotatorBoxes none;
    none.click(2, true);
    none.autostart = true;
    // Unticking the only ticked box also switches autostart off and disables it.
    none.click(2, false);
    EXPECT_FALSE(none.autostart);
    EXPECT_FALSE(none.autostartEnabled);
}

TEST(RotatorBoxes, FillingWithTheInternalSettingEndsOnTheInternalBox)
{
    RotatorBoxes b;
    // With these arguments the stored type 4 is not kept: the fill ends on box 0 and type 1, with
    // box 3 unticked.
    b.fill(4, true, true);
    EXPECT_EQ(b.rotatorType, 1);
    EXPECT_TRUE(b.ticked[0]);
    EXPECT_FALSE(b.ticked[3]);
    RotatorBoxes none;
    // A stored type outside the boxes gives type 0 and leaves autostart off.
    none.fill(9, false, true);
    EXPECT_FALSE(none.autostart);
    EXPECT_EQ(none.rotatorType, 0);
}

TEST(RotatorChoice, StoredTypes)
{
    // Text outside the accepted range or not a number reads as 0; surrounding spaces are trimmed,
    // so " 2 " reads as 2.
    const std::pair<const char*, int> cases[] = {{"4", 4}, {"x", 0}, {"", 0}, {"-1", 0}, {"6", 0}, {" 2 ", 2}};
    for (const auto& [text, type] : cases)
        EXPECT_EQ(rotatorTypeFromText(QString::fromLatin1(text)), type) << text;
}

TEST(OptionSamples, FrequencyAndDateFormats)
{
    // The count of zeros after the point sets the decimals, so "#.000" rounds 14.34567 to 14.346;
    // a space or a second point in the format is copied into the digits; "No Format" shows the
    // value as it is.
    const std::pair<const char*, const char*> freq[] = {
        {"#.000", "14.346"}, {"#.00000", "14.34567"}, {"#.000 00", "14.345 67"}, {"#.000.0", "14.345.7"}, {"No Format", "14.34567"}};
    for (const auto& [format, shown] : freq)
        EXPECT_EQ(PageViewPage::frequencySample(QString::fromLatin1(format), 14.34567), QString::fromLatin1(shown)) << format;
    // 5 December 2026: "DD" and "MM" pad to two digits, "D" and "M" do not; an unknown format
    // shows a fixed message instead.
    const QDate day(2026, 12, 5);
    const std::pair<const char*, const char*> dates[] = {
        {"DD/MM/YYYY", "05/12/2026"}, {"YYYY-MM-DD", "2026-12-05"}, {"D/M/YYYY", "5/12/2026"}, {"QQQ", "FORMAT NOT SUPPORTED"}};
    for (const auto& [format, shown] : dates)
        EXPECT_EQ(DatePage::dateSample(QString::fromLatin1(format), day), QString::fromLatin1(shown)) << format;
}

TEST(OptionSamples, UtcOffsets)
{
    // A comma is accepted as the decimal mark; 99 hours is refused as out of range; empty text is
    // accepted.
    const std::pair<const char*, bool> cases[] = {{"0", true}, {".001", true}, {"-1", true}, {"1,5", true}, {"abc", false},
                                                  {"99", false}, {"", true}};
    for (const auto& [text, ok] : cases) {
        double hours = 0;
        EXPECT_EQ(TimePage::offsetHours(QString::fromLatin1(text), &hours), ok) << text;
    }
    double hours = 0;
    ASSERT_TRUE(TimePage::offsetHours(QStringLiteral(".001"), &hours));
    // A typed .001 must give a nonzero number of hours, so it cannot be mistaken for zero.
    EXPECT_NE(hours, 0.0);   // a user offset, not the automatic one
}

// The plain options as data: each row's control and key are its own, a missing
// key shows the row's default, and what the dialog takes reaches the store in
// the form its readers and the shut-down writer expect.
TEST(OptionRows, EachRowShowsItsDefaultAndStoresItsValueInItsForm)
{
    test::TempProgramFolder folder;
    // The file is written with CRLF line ends and one key, the way the program's settings file is
    // laid out.
    folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=G4ABC\r\n");
    ASSERT_TRUE(LoadINIFile(folder.file(QStringLiteral("Quorvane.ini"))));
    // The file is loaded first, so resetting and then reading the user settings picks up the key
    // just written.
    resetUserConfig();
    ReadUserSettings();

    QSet<QString> controls, keys;
    for (const OptionRow& row : optionRows()) {
        SCOPED_TRACE(row.control);
        EXPECT_FALSE(controls.contains(QLatin1String(row.control))) << "two rows share the control";
        controls.insert(QLatin1String(row.control));
        // Section and key are compared in upper case, so two rows differing only in case still
        // count as one key.
        const QString key = (QLatin1String(row.section) + QLatin1Char('/') + QLatin1String(row.key)).toUpper();
        EXPECT_FALSE(keys.contains(key)) << "two rows share the key " << key.toStdString();
        keys.insert(key);
        // Secret rows are stored elsewhere, so file and default checks do not apply to them.
        if (row.kind == OptionControl::Secret)
            continue;   // the secret store's, not the file's

        const QString def = QString::fromLatin1(row.defaultValue);
        QString shown = def;
        // A check row shows its default as "-1" or "0"; a flagged choice row shows "True" or
        // "False"; other rows show the default text.
        if (row.kind == OptionControl::Check)
            shown = TextToBoolean(def) ? QStringLiteral("-1") : QStringLiteral("0");
        else if (row.kind == OptionControl::Choice && row.flag)
            shown = TextToBoolean(def) ? QStringLiteral("True") : QStringLiteral("False");
        EXPECT_EQ(optionValue(row), shown) << "with the key missing";

        // Any text serves for plain text rows; check, choice and URL rows replace it below.
        QString value = QStringLiteral("QSL VIA G4ABC");
        QString stored = value;
        if (row.kind == OptionControl::Check) {
            value = QStringLiteral("-1");
            // The end-of-run backup is offered for the number 1 only.
            stored = QLatin1String(row.key) == QLatin1String("BackupLog") ? QStringLiteral("1") : QStringLiteral("-1");
        } else if (row.kind == OptionControl::Choice) {
            // The last entry of the row's '|'-separated choices; a flagged choice row is then
            // expected to store "0".
            value = QString::fromLatin1(row.choices).split(QLatin1Char('|')).last();
            stored = row.flag ? QStringLiteral("0") : value;
        } else if (QLatin1String(row.key).endsWith(QLatin1String("URL"), Qt::CaseInsensitive)) {
            value = QStringLiteral("https://127.0.0.1:8443/api/");
            stored.clear();   // stored in the file's own form; shown back as typed
        }
        ASSERT_TRUE(setOptionValue(row, value));
        EXPECT_EQ(optionValue(row), value);
        const QString inStore = GetINIValue(QLatin1String(row.key), QLatin1String(row.section));
        if (!stored.isEmpty()) {
            EXPECT_EQ(inStore, stored);
        }
        // The shut-down writer keeps what the dialog stored.
        for (const StoredProgramKey& k : storedProgramKeys()) {
            if (QLatin1String(k.key) == QLatin1String(row.key)) {
                // Where the shut-down writer has the same key, its value must equal what the
                // dialog stored, so writing at shut-down does not undo the dialog.
                EXPECT_EQ(storedProgramKeyValue(k), inStore);
            }
        }
        WriteUserSettings();
        // Writing the settings back must not change what the row shows.
        EXPECT_EQ(optionValue(row), value) << "after the settings were written back";
    }
    // The configuration is reset so tests that run later do not see these values.
    resetUserConfig();
}
