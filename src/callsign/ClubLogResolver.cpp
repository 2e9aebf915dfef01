#include "callsign/ClubLogResolver.h"

#include "callsign/ClubLogCountryFile.h"
#include "callsign/PrefixState.h"
#include "platform/Clock.h"
#include "settings/ErrorTrap.h"

#include <QRegularExpression>

#include <pugixml.hpp>

namespace qv {

namespace {

const char* const kDateFormat = "yyyy-MM-dd HH:mm:ss";

QString nowText()
{
    return Clock::nowUtc().toString(QLatin1String(kDateFormat));
}

QString value(const pugi::xml_node& node, const char* child)
{
    return QString::fromUtf8(node.child_value(child)).trimmed();
}

bool isNumeric(const QString& s)
{
    bool ok = false;
    s.trimmed().toDouble(&ok);
    return ok;
}

// XPath with the value passed as a variable, never pasted into the expression.
pugi::xpath_node_set selectByCall(const char* expression, const QString& call)
{
    pugi::xpath_variable_set vars;
    vars.add("call", pugi::xpath_type_string);
    const QByteArray utf8 = call.toUtf8();
    vars.set("call", utf8.constData());
    pugi::xpath_query query(expression, &vars);
    pugi::xpath_node_set nodes = CountryFileDocument().select_nodes(query);
    nodes.sort();
    return nodes;
}

pugi::xml_node entityNode(int code)
{
    pugi::xpath_variable_set vars;
    vars.add("adif", pugi::xpath_type_number);
    vars.set("adif", double(code));
    pugi::xpath_query query("//entity[adif=$adif]", &vars);
    return CountryFileDocument().select_node(query).node();
}

// The fields a prefix or exception record gives.
void copyRecord(const pugi::xml_node& n, CountryInfo& r)
{
    r.MatchedCall = value(n, "call");
    r.Country = properCase(value(n, "entity"));
    r.Code = value(n, "adif").toInt();
    r.CQZone = value(n, "cqz");
    r.Continent = value(n, "cont");
    r.Latitude = value(n, "lat").toDouble();
    r.Longitude = value(n, "long").toDouble();
    r.StartDate = value(n, "start");
    r.EndDate = value(n, "end");
}

QString cutDate(QString s)
{
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    return s.left(19);
}

} // namespace

QString PrefixCandidates::candidate(int i) const
{
    switch (i) {
    case 1: return Candidate1;
    case 2: return Candidate2;
    case 3: return Candidate3;
    case 4: return Candidate4;
    case 5: return Candidate5;
    case 6: return Candidate6;
    case 7: return Candidate7;
    default: return {};
    }
}

void PrefixCandidates::setCandidate(int i, const QString& v)
{
    switch (i) {
    case 1: Candidate1 = v; break;
    case 2: Candidate2 = v; break;
    case 3: Candidate3 = v; break;
    case 4: Candidate4 = v; break;
    case 5: Candidate5 = v; break;
    case 6: Candidate6 = v; break;
    case 7: Candidate7 = v; break;
    default: break;
    }
}

QString properCase(const QString& name)
{
    QString out = name.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QString Swap(const QString& callsign)
{
    QString result = callsign;
    ErrorTrap trap(QStringLiteral("Func_Swap"));
    trap.run([&] {
        int a = 0;
        for (int i = 0; i < qMin(3, callsign.size()); ++i) {
            if (callsign.at(i).isDigit())
                a = i + 1;
        }
        const int slash = callsign.indexOf(QLatin1Char('/'));
        if (a == 0 || slash < 0)
            return;
        const QString r = callsign.mid(slash + 1);
        QString s = callsign.left(a - 1) + r + callsign.mid(a);
        const int cut = s.indexOf(QLatin1Char('/'));
        if (cut >= 0)
            s.truncate(cut);
        result = s;
    });
    return result;
}

bool CheckRecord(const QString& date, const QString& start, const QString& end)
{
    bool accepted = false;
    ErrorTrap trap(QStringLiteral("Func_CheckRecord[XML]"));
    trap.run([&] {
        const QString d = date.trimmed().isEmpty() ? nowText() : cutDate(date.trimmed());
        const QString s = start.trimmed().isEmpty() ? QStringLiteral("1945-01-01 00:00:00") : cutDate(start.trimmed());
        const QString e = end.trimmed().isEmpty() ? nowText() : cutDate(end.trimmed());
        auto read = [](const QString& t) {
            QDateTime v = QDateTime::fromString(t, QLatin1String(kDateFormat));
            if (!v.isValid())
                v = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
            if (!v.isValid())
                throw QvError(13, QStringLiteral("Type mismatch: '%1' is not a date").arg(t));
            return v;
        };
        const QDateTime dv = read(d), sv = read(s), ev = read(e);
        accepted = sv <= dv && dv <= ev;
    });
    return accepted;
}

PrefixCandidates ParsePrefix(const QString& callsign)
{
    PrefixCandidates out;
    ErrorTrap trap(QStringLiteral("Func_ParsePrefix[XML]"));
    trap.run([&] {
        const QString c = callsign.trimmed().toUpper();
        if (c.endsWith(QLatin1String("/MM"))) {
            out.Callsign = QStringLiteral("Invalid");
            out.InvalidReason = QStringLiteral("Maritime Mobile");
            return;
        }
        if (c.endsWith(QLatin1String("/AM"))) {
            out.Callsign = QStringLiteral("Invalid");
            out.InvalidReason = QStringLiteral("Aeronautical Mobile");
            return;
        }
        out.Callsign = c;
        if (c.startsWith(QLatin1String("KG4"))) {
            // Guantanamo Bay only with a two-letter suffix.
            out.Candidate4 = (c.size() == 3 || c.size() == 5) ? QStringLiteral("KG4") : QStringLiteral("K");
            return;
        }
        QString s = c;
        const int n = c.size();
        if (n >= 2 && c.at(n - 2) == QLatin1Char('/') && c.at(n - 1).isDigit()) {
            const bool us = c.startsWith(QLatin1Char('K')) || c.startsWith(QLatin1Char('N')) || c.startsWith(QLatin1Char('W'))
                || c.startsWith(QLatin1String("AH")) || c.startsWith(QLatin1String("AL"));
            s = us ? QStringLiteral("K") : Swap(c);
        }
        const QStringList parts = c.split(QLatin1Char('/'));
        const QString p1 = parts.value(0);
        const QString p2 = parts.value(1);
        QString special;
        bool skipEndingRule = false;
        if (s.contains(QLatin1Char('/'))) {
            if (p2.size() >= p1.size() || isNumeric(p2)) {
                s = p1;
            } else {
                QString t = p2;
                bool decided = false;
                if ((p2 == QLatin1String("2K") || p2 == QLatin1String("NHS"))
                    && (c.startsWith(QLatin1Char('G')) || c.startsWith(QLatin1Char('M')) || c.startsWith(QLatin1Char('2')))) {
                    t = QString(c).remove(QLatin1Char('/') + p2);
                } else if ((p2 == QLatin1String("D") || p2 == QLatin1String("X"))
                           && (c.startsWith(QLatin1String("LU")) || c.startsWith(QLatin1String("LW")))) {
                    t = QString(c).remove(QLatin1Char('/') + p2);
                } else if (p2 != QLatin1String("R") && p2 != QLatin1String("C")) {
                    if (p2 == QLatin1String("ANT") || p2 == QLatin1String("KC4") || p2 == QLatin1String("FJL")) {
                        special = p2 == QLatin1String("FJL") ? QStringLiteral("FJL") : QStringLiteral("ANT");
                        s = p1;
                        skipEndingRule = true;
                        decided = true;
                    } else if (p2 == QLatin1String("B")) {
                        out.StationRemark = QStringLiteral("Beacon");
                    }
                } else if (c.startsWith(QLatin1String("3D2"))) {
                    t = QStringLiteral("3D2/") + p2;
                    special = t;
                }
                if (!decided) {
                    static const QRegularExpression lettersOnly(QStringLiteral("^[A-Za-z]+$"));
                    if (t.size() < 3)
                        s = t;
                    else
                        s = lettersOnly.match(t).hasMatch() ? p1 : t;
                }
            }
        }
        if (!skipEndingRule && !c.startsWith(QLatin1String("M/"))) {
            static const QStringList endings = QStringLiteral("/B /P /M /A /LH /LS /ND /J").split(QLatin1Char(' '));
            if (endings.contains(QLatin1Char('/') + s))
                s = (p1 == s) ? p2 : p1;
        }
        static const QRegularExpression south(QStringLiteral("^(L[O-W][0-9]Z[AGM]|A[X-Y][0-9]Z[AGM])$"));
        static const QRegularExpression sandwich(QStringLiteral("^(L[O-W][0-9]ZY|A[X-Y][0-9]ZY)$"));
        static const QRegularExpression shetland(QStringLiteral("^(L[O-W][0-9]Z[CIOST]|A[X-Y][0-9]Z[CIOST])$"));
        if (s.size() == 5) {
            if (south.match(s).hasMatch()) {
                out.Candidate5 = QStringLiteral("VP8/O");
                return;
            }
            if (sandwich.match(s).hasMatch()) {
                out.Candidate5 = QStringLiteral("VP8/S");
                return;
            }
            if (shetland.match(s).hasMatch()) {
                out.Candidate5 = QStringLiteral("VP8/H");
                return;
            }
        }
        const int upto = qMin(5, s.size());
        for (int i = 1; i <= upto; ++i)
            out.setCandidate(i, s.left(i));
        if (!special.isEmpty())
            out.setCandidate(s.size() > 5 ? 7 : upto + 1, special);
    });
    return out;
}

CountryInfo Func_PrefixXML(const QString& callsign, const QString& date, bool& byCode, int& code)
{
    CountryInfo r;
    CountryDisplay& display = prefixState().display;
    ErrorTrap trap(QStringLiteral("Func_PrefixXML "));
    trap.run([&] {
        r.CodeDiffers = false;
        r.Status.clear();
        display.setLabel5(QStringLiteral("Clublog Data"));
        display.setLocaltimeVisible(false);
        const QString c = callsign.trimmed().toUpper();

        QString when = date;
        when.replace(QLatin1Char('T'), QLatin1Char(' '));
        when = when.trimmed().left(19);
        if (!QDateTime::fromString(when, QLatin1String(kDateFormat)).isValid())
            when = nowText();

        bool visited = false;
        bool exceptionTaken = false;
        // Whole-call exceptions and zone exceptions, in document order.
        const pugi::xpath_node_set exceptions =
            selectByCall("//exception[call=$call] | //zone_exception[call=$call]", c);
        for (const pugi::xpath_node& xn : exceptions) {
            visited = true;
            const pugi::xml_node n = xn.node();
            const bool zone = QLatin1String(n.name()) == QLatin1String("zone_exception");
            if (!CheckRecord(when, value(n, "start"), value(n, "end"))) {
                r.CQZone = QStringLiteral("0");
                continue;
            }
            r.RecordNumber = n.attribute("record").as_int();
            r.NodeKind = QString::fromUtf8(n.name());
            if (zone) {
                r.MatchedCall = value(n, "call");
                r.StartDate = value(n, "start");
                r.EndDate = value(n, "end");
                r.ZoneOverride = qint16(value(n, "zone").toInt());
                r.CQZone = QString::number(r.ZoneOverride);
                break;
            }
            copyRecord(n, r);
            exceptionTaken = true;
            break;
        }

        if (!exceptionTaken) {
            const PrefixCandidates pc = ParsePrefix(c);
            r.Remarks = pc.Remarks;
            r.StationRemark = pc.StationRemark;
            if (!pc.InvalidReason.isEmpty()) {
                r.Country = QStringLiteral("INVALID");
                r.Status = QStringLiteral("INVALID");
                r.Code = 0;
                r.StationRemark = pc.InvalidReason;
            } else {
                bool done = false;
                for (int i = 7; i >= 1 && !done; --i) {
                    const QString key = pc.candidate(i);
                    if (key.isEmpty())
                        continue;
                    for (const pugi::xpath_node& xn : selectByCall("//prefix[call=$call]", key)) {
                        visited = true;
                        const pugi::xml_node n = xn.node();
                        if (!CheckRecord(when, value(n, "start"), value(n, "end"))) {
                            r.CQZone = QStringLiteral("0");
                            continue;
                        }
                        const qint16 zone = r.ZoneOverride;
                        copyRecord(n, r);
                        r.ZoneOverride = zone;
                        r.RecordNumber = n.attribute("record").as_int();
                        r.NodeKind = QStringLiteral("prefix");
                        done = true;
                        break;
                    }
                }
            }
        }

        r.Found = !r.Country.isEmpty() && r.Country.compare(QLatin1String("Invalid"), Qt::CaseInsensitive) != 0;
        r.Status = r.Found ? QStringLiteral("DXCC") : QStringLiteral("Invalid");
        r.Found2 = r.Found;
        r.CodeDiffers = r.Code != code;
        if (byCode)
            r.Code = code;
        bool numeric = false;
        const int asNumber = c.toInt(&numeric);
        if (numeric && asNumber > 0) {
            byCode = true;
            r.Code = asNumber;
        }
        const pugi::xml_node entity = entityNode(r.Code);
        if (entity) {
            r.Status = value(entity, "deleted") != QLatin1String("false") ? QStringLiteral("Deleted") : QStringLiteral("DXCC");
            const QString start = value(entity, "start");
            const QString end = value(entity, "end");
            if (byCode) {
                r.Country = properCase(value(entity, "name"));
                r.CQZone = value(entity, "cqz");
                r.Continent = value(entity, "cont");
                r.Latitude = value(entity, "lat").toDouble();
                r.Longitude = value(entity, "long").toDouble();
            }
            if (CheckRecord(when, start, end)) {
                r.Found = true;
                r.Found2 = true;
            } else {
                r.Country.clear();
                r.Found = false;
                r.Status = QStringLiteral("Invalid");
                r.Found2 = false;
                r.Code = 0;
                r.CQZone = QStringLiteral("0");
                r.Continent.clear();
                r.Latitude = 0;
                r.Longitude = 0;
                r.NodeKind = QStringLiteral("entity");
                r.Remarks = QStringLiteral("Invalid due to Entity DATE");
                r.StartDate = start;
                r.EndDate = end;
            }
        }
        if (!visited && !(byCode && r.Code > 0)) {
            r.Found2 = false;
            if (r.Code != 0)
                r.Status = QStringLiteral("Invalid");
        }
        if (r.ZoneOverride > 0)
            r.CQZone = QString::number(r.ZoneOverride);
    });
    return r;
}

CountryInfo GetCountryfromCode(int code)
{
    CountryInfo r;
    CountryDisplay& display = prefixState().display;
    display.setLabel5(QStringLiteral("Clublog Data"));
    display.setLocaltimeVisible(false);
    ErrorTrap trap(QStringLiteral("Func_GetCountryfromCode[XML]"));
    trap.run([&] {
        const pugi::xml_node e = entityNode(code);
        if (!e) {
            r.Found = false;
            r.Country = QStringLiteral("NOT FOUND");
            return;
        }
        r.Code = value(e, "adif").toInt();
        r.Country = properCase(value(e, "name"));
        r.Prefix = value(e, "prefix");
        r.CQZone = value(e, "cqz");
        r.Continent = value(e, "cont");
        const pugi::xml_node deleted = e.child("deleted");
        r.Status = (!deleted || value(e, "deleted") == QLatin1String("false")) ? QStringLiteral("DXCC")
                                                                             : QStringLiteral("DELETED");
        r.Latitude = value(e, "lat").toDouble();
        r.Longitude = value(e, "long").toDouble();
        r.StartDate = value(e, "start");
        r.EndDate = value(e, "end");
        r.Found = true;
    });
    return r;
}

} // namespace qv
