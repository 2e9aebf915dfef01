/*
 * Holds the two fixed descriptions that let one register window serve both the received-cards
 * table and the QSL manager table. Each function builds its RegisterKind once, as a function-local
 * static, and returns the same object on every call. The members are filled by position, so each
 * initialiser must follow the struct's member order.
 */
#include "qsl/databases/RegisterKind.h"

namespace qv {

namespace {
using T = RegisterKind::BoxType;
}

const RegisterKind& cardRegisterKind()
{
    // The positions 0 to 11 follow the order of the twelve texts cardBoxTexts returns. The list
    // sorts by No alone, there is one width per box, and there is neither a search panel nor an
    // update from the log.
    static const RegisterKind k{
        "frmQSL",
        "QSL DATABASE",
        "QSLCards",
        "showall",
        {{"Text1", "Country", "Label1_0", 0, true, T::Text},
         {"Text2", "Callsign", "Label1_1", 1, false, T::Text},
         {"Text3", "Date", "Label1_2", 2, false, T::Date},
         {"Text4", "Band", "Label1_14", 3, false, T::Band},
         {"Text5", "Mode", "Label1_15", 4, true, T::Text},
         {"Text6", "Locator", "Label1_16", 5, true, T::Text},
         {"Text7", "State", "Label1_17", 6, true, T::Text},
         {"Text8", "County", "Label1_18", 7, true, T::Text},
         {"Text9", "IOTA", "Label1_19", 8, true, T::Text},
         {"Text10", "Member", "Label1_20", 9, true, T::Text},
         {"Text11", "CQZ", "Label1_21", 10, true, T::Text},
         {"Text12", "ITUZ", "Label1_22", 11, true, T::Text}},
        {2200, 900, 800, 400, 400, 600, 500, 500, 500, 500, 500, 500},
        12200,
        6500,
        2685,
        "No",
        "",
        true,
        "NumberLabel",
        "List:",
        "EXPORT QSL CARD DATA",
        "QSL",
        "PRINT QSL ",
        "Quorvane QSL Database of %1",
        "hlp_databases_qsl.aspx",
        false,
        false,
    };
    return k;
}

const RegisterKind& managerRegisterKind()
{
    // Positions 3 and 4 are check boxes, which boxValues takes as booleans, and the last box is a
    // date. The list sorts by Manager then DX, a heading click keeps the previous key, and both
    // the search panel and the update from the log are on.
    static const RegisterKind k{
        "frmManager",
        "QSL Manager Database",
        "Manager",
        "ShowManager",
        {{"Text1", "DX", "Label2", 0, true, T::Text},
         {"Text2", "Manager", "Label3", 1, true, T::Text},
         {"Text3", "", "", 2, true, T::Text},
         {"Check1", "Good Buro", "Check1", 3, false, T::Check},
         {"Check2", "Good Direct", "Check2", 4, false, T::Check},
         {"Text6", "Last updated", "Label4", 5, true, T::Date}},
        {1210, 910, 1900, 660, 660, 1000},
        11000,
        6500,
        2670,
        "Manager",
        ", DX",
        false,
        "Recordlabel",
        "No. of records: -",
        "EXPORT QSL MANAGER DATA",
        "QSLMAN",
        "PRINT QSL MANAGER ",
        "Quorvane QSL Manager Database",
        "hlp_databases_qslmanager.aspx",
        true,
        true,
    };
    return k;
}

} // namespace qv
