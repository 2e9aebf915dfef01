#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <functional>

namespace qv {

// One condition of the query builder on one field, in Jet's dialect (the
// operator sees and may edit it; it runs through the Jet translator):
// - empty criterion: "" (no condition);
// - "Date": dateOp 1 "=", 2 ">=", 3 "<=" with the criterion as #date#; other
//   dateOp values give "";
// - "Callsign": field LIKE 'criterion*';
// - "Band": a number gives (BAND >=low AND BAND <=high), the limits of the band
//   holding it, always with a decimal point; anything else gives "";
// - "Code": field=number (a criterion that is not a number is compared as text);
// - any other field: field LIKE 'criterion'.
// Quote characters in a criterion are doubled, so it always stays one value.
// andOr, fieldNumber and between are accepted for the callers and change nothing.
QString GenerateSQL(const QString& fieldName, QString& criteria, const QString& andOr, int fieldNumber, int between,
                    int dateOp);

// What the builder's boxes hold.
struct QueryChoice {
    std::array<QString, 3> field;
    std::array<QString, 3> criterion;
    QString andOr2 = QStringLiteral("AND");
    QString andOr3 = QStringLiteral("AND");
    QString orderBy;
    QString direction = QStringLiteral("ASC");
};

// The generated query or why there is none.
struct BuiltQuery {
    QString sql;        // SELECT * FROM <table> WHERE ... [ORDER BY f dir]
    QString badDate;    // a Date criterion that is no date (nothing is to run)
    bool ok() const { return !sql.isEmpty(); }
};

// Builds the SQL as "&GENERATE QUERY" does. Dates are read with readDate (the
// operator's date format) and written #yyyy-mm-dd#; two neighbouring Date
// conditions make a range. Only the conditions present are joined, an OR group
// in parentheses: "(c1 OR c2) AND c3", "c1 AND (c2 OR c3)", "(c1 OR c2 OR c3)".
BuiltQuery buildSearchQuery(const QString& table, const QueryChoice& choice,
                            const std::function<QDate(const QString&)>& readDate);

// A date as the operator types one: the program's date format (empty: the
// system's short date), else yyyy-mm-dd; invalid when neither fits.
QDate readOperatorDate(const QString& text, const QString& vbFormat);

} // namespace qv
