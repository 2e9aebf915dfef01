// What an edit of a grid-square row stores, cell by cell.
#include "registers/vhf/GridRowChecks.h"

#include <QDate>

#include <gtest/gtest.h>

namespace qv {
namespace {

using O = GridCellEdit::Outcome;

// One edit: the column, the text typed, the expected outcome, the value stored (checked only on
// Store), and the field the edit reports as newly reached.
struct CellCase {
    const char* field;
    const char* typed;
    O outcome;
    QVariant stored;
    const char* newField;
};

// Locators are uppercased and cut to four characters, and a stored locator reports its two-letter
// field as newField. "XX99" and text after the square are errors, while blank input restores the
// old value. Callsigns are cut to 15 characters, Mode to 8 and Prop to 6. Dates are read both as
// dd/MM/yyyy and as ISO, but 31/02 restores. Band takes a decimal comma, as in 50,2. Confirmed is
// true only for "yes" in any case, so "Y" stores false.
TEST(GridRowChecks, EachColumnStoresOrRestores)
{
    const CellCase cases[] = {
        {"Locator", "jo01ab", O::Store, QStringLiteral("JO01"), "JO"},
        {"Locator", "io91", O::Store, QStringLiteral("IO91"), "IO"},
        {"Locator", "XX99", O::LocatorError, {}, ""},
        {"Locator", "JO01 X", O::LocatorError, {}, ""},
        {"Locator", "", O::Restore, {}, ""},
        {"Locator", "   ", O::Restore, {}, ""},
        {"Callsign", "g4abcdefghijklmnopqr", O::Store, QStringLiteral("G4ABCDEFGHIJKLM"), ""},
        {"Callsign", "", O::Restore, {}, ""},
        {"Date", "31/12/2024", O::Store, QDate(2024, 12, 31), ""},
        {"Date", "2024-02-29", O::Store, QDate(2024, 2, 29), ""},
        {"Date", "31/02/2024", O::Restore, {}, ""},
        {"Band", "144", O::Store, 144.0, ""},
        {"Band", "50,2", O::Store, 50.2, ""},
        {"Band", "abc", O::Restore, {}, ""},
        {"Mode", "ssb-extended", O::Store, QStringLiteral("SSB-EXTE"), ""},
        {"Prop", "tropoduct", O::Store, QStringLiteral("TROPOD"), ""},
        {"Confirmed", "yes", O::Store, true, ""},
        {"Confirmed", "Y", O::Store, false, ""},
        {"eConfirmed", "YES", O::Store, true, ""},
        {"eConfirmed", "no", O::Store, false, ""},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.typed);
        const GridCellEdit e = checkGridCell(QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(e.outcome, c.outcome);
        // The value is compared only on Store, because the other outcomes carry no value.
        if (c.outcome == O::Store) {
            EXPECT_EQ(e.value, c.stored);
        }
        EXPECT_EQ(e.newField, QString::fromLatin1(c.newField));
    }
}

} // namespace
} // namespace qv
