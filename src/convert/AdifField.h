#pragma once

#include <QDate>
#include <QString>

namespace qv {

// One ADIF field read from a piece of record text ("<NAME:len[:type]>data").
struct ADIFFieldInfo {
    QString Name;
    qint32 Length = 0;  // the declared data length
    QString Value;      // the data taken by the declared length
    QString Rest;       // everything after the tag's ">", trimmed
    qint32 RestLength = 0;
    bool operator==(const ADIFFieldInfo&) const = default;
};

// The number of bytes a text takes in Windows-1252, the code page ADIF files are
// written in: one a character, a character outside the code page included.
qsizetype Cp1252Length(const QString& text);

// One field for writing: "<" name ":" length ">" value. CR LF, CR, TAB, FF and
// VT are removed from the value and it is trimmed; a lone LF stays. The length
// counts the bytes the value takes in Windows-1252, the code page ADIF files are
// written in. The type is never written.
QString BuildADIFField(const QString& name, const QString& dataType, const QString& value);
// The same with no type: the form every writer of this program uses.
inline QString adifField(const QString& name, const QString& value) { return BuildADIFField(name, QString(), value); }
// One field with the value as it stands; empty text for an empty name, or (with
// a message to the operator) for a value longer than 32767 bytes.
QString ADIFFieldRaw(const QString& name, const QString& value);

ADIFFieldInfo ParseADIFField(const QString& piece);
// The field name of a tag, "EOR" for the end-of-record tag, else empty text
// (names of one or two characters are not recognised).
QString GetADIFFieldName(const QString& tag);
// The declared length of a tag; 0 when missing, not a number or above 32767.
qint16 GetADIFFieldLength(const QString& tag);
// length characters after the tag's ">", with CR, LF and TAB removed.
QString GetADIFFieldValue(const QString& tag, qint32 length);

// "YYYYMMDD" for a valid date, else empty text.
QString FormatADIFDate(const QDate& date);
// The zero date of the program's date scale (30 December 1899), which
// ParseADIFDate gives for a text that is not a date.
QDate ZeroDate();
QDate ParseADIFDate(const QString& text);
// "YYYYMMDD" rearranged to "MM/DD/YYYY" whatever the characters are; empty text
// unless the input has 8 characters.
QString ADIFDateToText(const QString& text);

// The n-th blank-separated word from the first occurrence of keyword (ignoring
// case) on, the keyword's own word being word 1; empty text when there is none.
QString GetNthWord(const QString& text, const QString& keyword, int n);

} // namespace qv
