#include "callsign/ClubLogIndex.h"

#include <cstring>

namespace qv {

namespace {

const qint64 kDaySeconds = 86400;

CtyRecord record(const pugi::xml_node& n)
{
    CtyRecord r;
    r.node = n;
    const QString start = QString::fromUtf8(n.child_value("start")).trimmed();
    const QString end = QString::fromUtf8(n.child_value("end")).trimmed();
    if (start.isEmpty())
        r.start = ctyMoment(QDateTime(QDate(1945, 1, 1), QTime(0, 0)));
    else if (!readCtyMoment(start, &r.start))
        r.readable = false;
    if (end.isEmpty())
        r.endIsNow = true;
    else if (!readCtyMoment(end, &r.end))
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

bool readCtyMoment(const QString& text, CtyMoment* out, bool exact)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('T'), QLatin1Char(' '));
    t = t.left(19);
    QDateTime v = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!v.isValid() && exact && t.size() == 16)
        v = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!v.isValid()) {
        if (exact && t.size() != 10)
            return false;
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            return false;
        v = QDateTime(d, QTime(0, 0));
    }
    *out = ctyMoment(v);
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
