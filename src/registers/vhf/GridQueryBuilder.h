#pragma once

#include <QString>

namespace qv {

// The query frame of the grid-square window: up to three terms on table
// Worked, written as the text the operator may still edit before EXECUTE.
struct GridQueryTerm {
    QString field;    // the field picked in its list
    QString value;    // the value box
};

// The quote a term's value takes: "#" for Date; nothing for Band (and for
// Confirmed in the first list); "'" for every other field.
QString gridQueryQuote(const QString& field, int list);

// "Select * FROM Worked WHERE " + the terms; empty while the first value is
// empty. The second term counts only when filled, the third only when the
// second and third are. joiner2/joiner3 are " AND " or " OR ". A value
// beginning ">", "<" or "=" compares with that sign, else LIKE. A quote in a
// value between single quotes is doubled.
QString buildGridQuery(const GridQueryTerm& t1, const GridQueryTerm& t2, const GridQueryTerm& t3,
                       const QString& joiner2, const QString& joiner3);

} // namespace qv
