#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <pugixml.hpp>

#include <vector>

namespace qv {

// A moment of the country file as one comparable number (seconds from the
// start of the Julian day count, read without any time zone, as the file's
// texts are compared).
using CtyMoment = qint64;

// A country-file date text ("YYYY-MM-DD HH:MM:SS", a "T" read as a blank, only
// the first 19 characters). False when it is no date. Records of the file are
// read as the date test reads them: a text whose time does not read is taken
// at midnight of its date. A date asked for (exact) must be a date alone
// ("YYYY-MM-DD", midnight), with hours and minutes, or with seconds too.
bool readCtyMoment(const QString& text, CtyMoment* out, bool exact = false);
// The date and time as they stand in dateTime (no time-zone change).
CtyMoment ctyMoment(const QDateTime& dateTime);

// One record of the file, its children and validity read once, at load (the
// texts trimmed, names in proper case), so a look-up copies instead of parsing.
struct CtyRecord {
    pugi::xml_node node;
    QString kind;          // element name: "prefix", "exception", "zone_exception", "invalid", "entity"
    int record = 0;        // the record attribute
    QString call;
    QString country;       // entity (records) or name (entities), in proper case
    int code = 0;          // adif
    QString cqz;
    QString cont;
    double latitude = 0;
    double longitude = 0;
    QString startText;     // start and end as written ("" when missing)
    QString endText;
    int zone = 0;          // zone exceptions
    QString prefix;        // entities
    QString deletedText;   // entities: the text of <deleted>
    bool hasDeleted = false;

    CtyMoment start = 0;
    CtyMoment end = 0;
    bool endIsNow = false; // no end: valid up to the present moment
    bool readable = true;  // a start or end that is no date accepts no moment

    // start <= when <= end (the end being now when the record has none).
    bool accepts(CtyMoment when, CtyMoment now) const
    {
        return readable && start <= when && when <= (endIsNow ? now : end);
    }
};

// The records of the loaded country file, each kind by its key, in document
// order, so a look-up costs a hash probe instead of a walk of the whole file.
struct ClubLogIndex {
    QHash<QString, std::vector<CtyRecord>> exceptions; // exception and zone_exception, by call
    QHash<QString, std::vector<CtyRecord>> prefixes;   // by call (the prefix)
    QHash<QString, std::vector<CtyRecord>> invalid;    // invalid operations, by call
    QHash<int, CtyRecord> entities;                    // first entity of each adif number
    int prefixCount = 0;
    int exceptionCount = 0;
    int zoneExceptionCount = 0;
    int invalidCount = 0;

    void build(const pugi::xml_document& doc);
    void clear() { *this = ClubLogIndex(); }
};

} // namespace qv
