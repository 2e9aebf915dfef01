#pragma once

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

class QComboBox;

namespace qv {

// A country name and its DXCC entity number.
struct CountryAndCode {
    QString Country;
    qint32 Code = 0;
};

// The prefix look-up of the prefix search panel: the country and entity number
// of a prefix or callsign at the present moment, from the resolver in use (the
// Club Log country file when it is switched on and loaded, else the prefix
// database, which also sets DXTimeOffset and shows the DX local time). The show
// flag and the date change nothing. A failure is logged as "Func_Country" and
// gives what was found so far.
CountryAndCode Func_Country(const QString& text, bool show = false, const QDate& date = QDate());

// The DXCC entities of the open log's award database
// (Logs/<LogFolderName>/DXCC.MDB, table DXCC) by name, entities without a name
// left out; empty when the table has no records. Raises QvError when the
// database or the table is missing.
std::vector<CountryAndCode> DXCCEntities();

// Adds "Unspecified/Invalid" (item data 0) and then every entity of
// DXCCEntities() with its number as item data; the list is not emptied first.
// A missing database or an empty table raises QvError to the caller, after the
// first item was added.
void FillCountryCombo(QComboBox* combo);

} // namespace qv
