#include "callsign/ClubLogIndex.h"

#include "callsign/ClubLogResolver.h"

#include <cstring>

namespace qv {

namespace {

const qint64 kDaySeconds = 86400;

QString nodeChildText(const pugi::xml_node& n, const char* child)
{
    return QString::fromUtf8(n.child_value(child)).trimmed();
}

CtyRecord record(const pugi::xml_node& n)
{
    CtyRecord r;
    r.node = n;
    r.kind = QString::fromUtf8(n.name());
    r.record = n.attribute("record").as_int();
    r.call = nodeChildText(n, "call");
    r.country = properCase(nodeChildText(n, n.child("name") ? "name" : "entity"));
    r.code = nodeChildText(n, "adif").toInt();
    r.cqz = nodeChildText(n, "cqz");
    r.cont = nodeChildText(n, "cont");
    r.latitude = nodeChildText(n, "lat").toDouble();
    r.longitude = nodeChildText(n, "long").toDouble();
    r.zone = nodeChildText(n, "zone").toInt();
    r.prefix = nodeChildText(n, "prefix");
    r.hasDeleted = bool(n.child("deleted"));
    r.deletedText = nodeChildText(n, "deleted");
    r.startText = nodeChildText(n, "start");
    r.endText = nodeChildText(n, "end");
    if (r.startText.isEmpty())
        r.start = QDate(1945, 1, 1).toJulianDay() * kDaySeconds;
    else if (!readCtyMoment(r.startText, &r.start))
        r.readable = false;
    if (r.endText.isEmpty())
        r.endIsNow = true;
    else if (!readCtyMoment(r.endText, &r.end))
        r.readable = false;
    return r;
}

QString callOf(const pugi::xml_node& n)
{
    return QString::fromUtf8(n.child_value("call")).toUpper();
}

} // namespace

CtyMoment ctyMoment(const QDateTime& dt)
{
    return dt.date().toJulianDay() * kDaySeconds + dt.time().msecsSinceStartOfDay() / 1000;
}

namespace {

// Digits at [from, from + n) of t as a number, -1 when any is not a digit.
int digitsAt(const QString& t, int from, int n)
{
    int v = 0;
    for (int i = from; i < from + n; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

// "YYYY-MM-DD", then optionally " HH:MM" and ":SS" (a "T" counts as the blank).
// Read by hand: this runs for every look-up, and a format parse costs more than
// the look-up itself.
bool readParts(const QString& t, QDate* date, int* seconds, int* length)
{
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return false;
    const int y = digitsAt(t, 0, 4), m = digitsAt(t, 5, 2), d = digitsAt(t, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return false;
    *date = QDate(y, m, d);
    if (!date->isValid())
        return false;
    *seconds = 0;
    *length = 10;
    const auto blank = [&](int i) { return t.at(i) == QLatin1Char(' ') || t.at(i) == QLatin1Char('T'); };
    if (t.size() >= 16 && blank(10) && t.at(13) == QLatin1Char(':')) {
        const int hh = digitsAt(t, 11, 2), mm = digitsAt(t, 14, 2);
        if (hh < 0 || mm < 0 || hh > 23 || mm > 59)
            return true; // the date stands; the time does not read
        *seconds = hh * 3600 + mm * 60;
        *length = 16;
        if (t.size() >= 19 && t.at(16) == QLatin1Char(':')) {
            const int ss = digitsAt(t, 17, 2);
            if (ss >= 0 && ss <= 59) {
                *seconds += ss;
                *length = 19;
            }
        }
    }
    return true;
}

} // namespace

bool readCtyMoment(const QString& text, CtyMoment* out, bool exact)
{
    const QString t = text.trimmed().left(19);
    QDate date;
    int seconds = 0;
    int length = 0;
    if (!readParts(t, &date, &seconds, &length))
        return false;
    // Asked for, the whole text must read: a date alone, with hours and
    // minutes, or with seconds too.
    if (exact && length != t.size())
        return false;
    if (!exact && length < 19)
        seconds = 0; // as the date test reads a text whose time does not read
    *out = date.toJulianDay() * kDaySeconds + seconds;
    return true;
}

void ClubLogIndex::build(const pugi::xml_document& doc)
{
    clear();
    pugi::xml_node root = doc.child("clublog");
    // Every element at any depth, in document order, as "//name" would visit them.
    struct Walker : pugi::xml_tree_walker {
        ClubLogIndex* index;
        bool for_each(pugi::xml_node& n) override
        {
            if (n.type() != pugi::node_element)
                return true;
            const char* name = n.name();
            if (std::strcmp(name, "exception") == 0) {
                ++index->exceptionCount;
                index->exceptions[callOf(n)].push_back(record(n));
            } else if (std::strcmp(name, "zone_exception") == 0) {
                ++index->zoneExceptionCount;
                index->exceptions[callOf(n)].push_back(record(n));
            } else if (std::strcmp(name, "prefix") == 0 && n.child("call")) {
                // An entity's <prefix> child is plain text: only records count.
                ++index->prefixCount;
                index->prefixes[callOf(n)].push_back(record(n));
            } else if (std::strcmp(name, "invalid") == 0 && n.child("call")) {
                ++index->invalidCount;
                index->invalid[callOf(n)].push_back(record(n));
            } else if (std::strcmp(name, "entity") == 0 && n.child("adif")) {
                const int adif = QString::fromUtf8(n.child_value("adif")).trimmed().toInt();
                if (!index->entities.contains(adif))
                    index->entities.insert(adif, record(n));
            }
            return true;
        }
    } walker;
    walker.index = this;
    if (root)
        root.traverse(walker);
}

} // namespace qv
