/*
 * Maps each QsoField index to three texts: its log field name, its box object name and its
 * caption, all read from one table whose rows follow the enum's order. An index outside 0..Count-1
 * gives an empty string instead of reading past the table.
 */
#include "entry/QsoFields.h"

namespace qv {

namespace {
struct FieldNames {
    const char* field;
    const char* control;
    const char* caption;
};
constexpr FieldNames kNames[QsoField::Count] = {
    {"Callsign", "CallsignText", "Callsign"},
    {"Date", "DateText", "Date"},
    {"STime", "STimeText", "STime"},
    {"ETime", "ETimeText", "ET"},
    {"Band", "BandText", "Band MHz"},
    {"Mode", "Modetext", "Mode"},
    {"Pwr", "Powertext", "PWR"},
    {"ReportOut", "ROUTText", "Rpt Out"},
    {"ReportIn", "RINText", "Rpt In"},
    {"Remarks", "RemarksText", "Remarks"},
    {"User", "Usertext", "User"},
    {"QSLIn", "QSLInText", "QSL In"},
    {"QSLOut", "QSLOuttext", "QSL Out"},
    {"Prop", "Proptext", "Prop."},
    {"Code", "CodeText", ""},
};
// Code (14) is the last valid index; Count (15) itself is refused.
bool inRange(int f) { return f >= 0 && f < QsoField::Count; }
} // namespace

QString qsoFieldName(int field) { return inRange(field) ? QString::fromLatin1(kNames[field].field) : QString(); }
QString qsoControlName(int field) { return inRange(field) ? QString::fromLatin1(kNames[field].control) : QString(); }
QString qsoFieldCaption(int field) { return inRange(field) ? QString::fromLatin1(kNames[field].caption) : QString(); }

} // namespace qv
