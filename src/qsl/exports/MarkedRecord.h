#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace qv {

// One field's value for a record, and whether it is in error.
struct MarkedValue {
    QString value;
    bool inError = false;
    bool present = true;   // false: the field is left out of the record
};

// A row of a field table: the ADIF name, how the value comes from a QSO, and
// whether its error counts against the record.
struct MarkedField {
    const char* name;
    std::function<MarkedValue(const std::function<QVariant(const char*)>& field)> value;
    bool countsAsError = true;
};

// A record built field by field: each "<NAME:n>value", " ***" after a field in
// error, a TAB after every field, then "<EOR>" CR LF. errors counts the fields
// in error whose errors count. One builder serves every marked export; the
// exports differ by their field tables. Every record is first asked the log's
// rule of a whole QSO (fields Callsign, Date, STime, ETime, Band, Mode): a QSO
// that breaks it is in error too, and ruleWords says why in the rule's words.
struct MarkedRecord {
    QString text;
    int errors = 0;
    QString ruleWords;
    // The record as an error file lists it: the rule's words on a line of
    // their own before it when it broke the rule.
    QString errorText() const;
};
MarkedRecord buildMarkedRecord(const std::vector<MarkedField>& table, const std::function<QVariant(const char*)>& field);

// The field table of the QSL list for an outside printing program: CALL,
// QSO_DATE, TIME_ON, FREQ, BAND, MODE, SUBMODE, RST_SENT, QSL_VIA, QSL_RCVD.
const std::vector<MarkedField>& qslPrintFieldTable();

// FREQ as the export writes it: the stored single-precision value whole, at
// least three decimals, no digit before the point below 1 MHz (".137",
// "144.37175"), always "." whatever the locale.
QString adifFrequency(double mhz);

} // namespace qv
