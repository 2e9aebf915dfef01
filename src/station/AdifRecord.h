#pragma once

#include <QList>
#include <QString>

namespace qv {

// One field of an ADIF record as the intakes read it.
struct AdifValue {
    QString name;    // as written (compare without regard to case)
    QString value;   // trimmed
};

// The fields of one record up to its <EOR>. A value takes its declared length,
// so a "<" inside it survives; a tag without a usable length takes the text up
// to the next "<". Tags without a name (<EOH>) are skipped.
struct AdifRecordText {
    QList<AdifValue> fields;
    bool endOfRecord = false;   // an <EOR> closed the record
    QString value(const char* name) const;   // the last field of that name, else empty
    bool has(const char* name) const;
};
AdifRecordText readAdifRecord(const QString& text);

} // namespace qv
