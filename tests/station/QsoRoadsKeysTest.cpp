// The QSO roads walked by the operator's own keys: typed values that must
// land as typed, and edits of a stored QSO that would empty it. After each
// road the log file is read as by the other roads' tests. (The keys drawn at
// random are in QsoRoadsRandomTest.cpp; a typed band or mode the rule refuses
// is in QsoRoadsRuleTest.cpp.)
#include "QsoRoadsFixture.h"

#include <QClipboard>

using namespace qv;
using namespace qv::test;

// Typed values land as typed: keys in the band and mode lists that begin no
// entry, a pasted call, and edits of a stored QSO that would empty it.
TEST_F(QsoRoads, TypedValuesLandAsTypedAndNoEditEmptiesAStoredQso)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    const auto paste = [&](const QString& copied, bool shiftInsert, int times) {
        QGuiApplication::clipboard()->setText(copied);   // copied in another program
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        for (int i = 0; i < times; ++i) {
            if (shiftInsert)
                key(Qt::Key_Insert, Qt::ShiftModifier);
            else
                key(Qt::Key_V, Qt::ControlModifier);
        }
    };
    const auto bandAndMode = [&](const char* call) {
        return value(QStringLiteral("SELECT Band || ' ' || Mode FROM LOG WHERE Callsign = ?"), {QString::fromLatin1(call).toUpper()})
            .toString();
    };
    // >|, < and the box emptied, then how the record is left; the operator
    // is told in the rule's words ("no band"), the record stays on screen with the box focused, and the log
    // keeps the QSO as it was. The box typed again, the window goes on to a
    // new QSO.
    const auto emptyStored = [&](int field, const std::function<void()>& leave) {
        clickButton("Data1_Last");
        clickButton("Data1_Previous");
        const QString call = box(QsoField::Callsign);
        const QString was = box(field);
        ASSERT_FALSE(was.isEmpty());
        const auto storedValue = [&] {
            return value(QStringLiteral("SELECT ") + qsoFieldName(field) + QStringLiteral(" FROM LOG WHERE Callsign = ?"), {call});
        };
        const QString stored = storedValue().toString();
        // Taken away with Backspace: the callsign and frequency boxes refuse Delete.
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(field)));
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        key(Qt::Key_Backspace);
        prompter->clear();
        leave();
        ASSERT_EQ(prompter->shown().size(), 1u);
        const char* words = field == QsoField::Callsign ? "no callsign" : field == QsoField::Band ? "no band" : "no mode";
        EXPECT_TRUE(prompter->shown()[0].text.contains(QLatin1String(words)))
            << prompter->shown()[0].text.toStdString() << " does not say " << words;
        EXPECT_EQ(focused(), form()->box(field));
        EXPECT_EQ(box(field), QString());
        EXPECT_EQ(storedValue().toString(), stored);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(field), was));
        clickButton("Data1_Last");
        clickButton("Data1_Next");
        EXPECT_EQ(box(QsoField::Callsign), QString());
    };
    // Call, Enter, band keys, Enter, mode keys, Enter, END; the boxes show
    // what the keys made of them, and the log holds it.
    const auto typedQso = [&](const char* call, const char* band, const char* mode, const char* stored) {
        typeCall(QString::fromLatin1(call));
        key(Qt::Key_Return);
        type(QString::fromLatin1(band));
        key(Qt::Key_Return);
        type(QString::fromLatin1(mode));
        const QString shown = box(QsoField::Band) + QLatin1Char(' ') + box(QsoField::Mode);
        EXPECT_EQ(shown, QString::fromLatin1(stored));
        key(Qt::Key_Return);
        altE();
        EXPECT_EQ(bandAndMode(call), QString::fromLatin1(stored));
    };
    const std::vector<Road> values = {
        {"call, Enter, 14, Enter, f, Enter, END: the entry the keys begin", "K2ABC", true,
         [&] { typedQso("k2abc", "14", "f", "14 FT8"); }},
        {"Ctrl+V of a call in lower case", "JA3PST", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral("ja3pst"), false, 1));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("JA3PST"));
             bandModeEnd();
         }},
        {"Shift+Insert of a call in lower case", "JA4PST", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral("ja4pst"), true, 1));
             bandModeEnd();
         }},
        {"a call pasted twice, with a blank and a dash", "JA5PJA5P", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral(" ja5-p"), false, 2));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("JA5PJA5P"));
             bandModeEnd();
         }},
        {"a stored QSO: >|, <, the Callsign box emptied, <", "", false,
         [&] { emptyStored(QsoField::Callsign, [&] { clickButton("Data1_Previous"); }); }},
        {"a stored QSO: >|, <, the Mode box emptied, <", "", false,
         [&] { emptyStored(QsoField::Mode, [&] { clickButton("Data1_Previous"); }); }},
        {"a stored QSO: >|, <, the Band box emptied, END", "", false,
         [&] { emptyStored(QsoField::Band, [&] { clickButton("ENDButton"); }); }},
        {"a stored QSO: >|, <, the Mode box emptied, >|", "", false,
         [&] { emptyStored(QsoField::Mode, [&] { clickButton("Data1_Last"); }); }},
    };
    ASSERT_NO_FATAL_FAILURE(run(values));
    EXPECT_EQ(rows(), 4);
}
