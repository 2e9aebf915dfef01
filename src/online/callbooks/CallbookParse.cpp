/*
 * Turns the XML replies of the online callbooks into the text listing shown in the callbook
 * window. A tag table holds one service's element names in listing order. ParseXML (QRZ) or
 * ParseXMLHamQTH (HamQTH and QRZCQ) walks the table, reads each element through XMLParseTag,
 * decodes its entities, normalises flag and zone values, and appends a "name:" line with tabs for
 * alignment. On the way, a parser may fill the user box and remarks box of the entry window, and
 * the QRZ parser sets the image and bio buttons.
 */
#include "online/callbooks/CallbookParse.h"

#include "online/callbooks/XmlTag.h"
#include "platform/LineEnds.h"

namespace qv {

namespace {
void load(CallbookTagTable& t, std::initializer_list<const char*> names)
{
    // Names go to consecutive slots from 0, so a list must not have more than the table's 36
    // entries. The HamQTH and QRZCQ lists fill 33 slots, and the QRZ list fills all 36.
    int i = 0;
    for (const char* n : names)
        t[size_t(i++)] = QString::fromLatin1(n);
}

// All element-name tests ignore case, so "eQSL" also matches the "eqsl" slot of either table.
bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
const QString kTab = QStringLiteral("\t");

// An element's text as the callbook meant it: XML's five named entities and
// numeric character references read ("Johann &amp; Eve" is "Johann & Eve").
// Anything else that starts with "&" stays as it came.
QString callbookEntityText(const QString& raw)
{
    // Text with no ampersand cannot hold a reference and is returned unchanged.
    if (!raw.contains(u'&'))
        return raw;
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const qsizetype end = raw[i] == u'&' ? raw.indexOf(u';', i + 1) : -1;
        // An ampersand with no semicolon after it, or with one more than ten characters away, is
        // copied as a plain character.
        if (end < 0 || end - i > 10) {
            out += raw[i];
            continue;
        }
        const QString name = raw.mid(i + 1, end - i - 1);
        QString text;
        if (name == QLatin1String("amp"))
            text = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            text = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            text = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            text = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            text = QStringLiteral("'");
        else if (name.startsWith(u'#')) {
            bool ok = false;
            // For example, "&#65;" and "&#x41;" both give "A", because the "#x" form is read as
            // hex and the "#" form as decimal.
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
            // Zero, values past the Unicode range and surrogate halves give no text, so the
            // reference is kept literally.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                text = QString::fromUcs4(&c, 1);
            }
        }
        // For an unknown name such as "&nbsp;", only the ampersand is copied here, and the
        // following characters are then copied one by one on later passes.
        if (text.isEmpty()) {
            out += raw[i];
            continue;
        }
        out += text;
        // Setting i to end makes the loop's ++i step past the semicolon.
        i = end;
    }
    return out;
}

// One element of a reply, its entities read.
QString callbookTag(const QString& name, const QString& reply) { return callbookEntityText(XMLParseTag(name, reply)); }
} // namespace

void LoadQRZTags(CallbookTagTable& t)
{
    load(t, {"call", "fname", "name", "addr1", "addr2", "state", "zip", "country", "county", "Grid", "iota", "cqzone",
             "ituzone", "efdate", "expdate", "p_call", "class", "codes", "email", "url", "views", "bio", "image",
             "moddate", "MSA", "AreaCode", "TimeZone", "GMTOffset", "DST", "qslmgr", "eqsl", "lotw", "DXCC", "Message",
             "", ""});
}

void LoadHamQTHTags(CallbookTagTable& t)
{
    load(t, {"Callsign", "nick", "QTH", "adr_name", "adr_street1", "adr_street2", "adr_street3", "adr_city", "adr_zip",
             "adr_country", "QSL_via", "QSL_information", "LoTW", "eqsl", "QSL", "Grid", "IOTA", "CQ", "ITU", "Country",
             "US_state", "US_County", "Oblast", "DOK", "District", "email", "Jabber", "icq", "icq_number", "MSN",
             "Skype", "Lic_year", "Licenced_since"});
}

void LoadQRZCQTags(CallbookTagTable& t)
{
    load(t, {"Call", "name", "qth", "address", "city", "zip", "state", "country", "continent", "county", "licence",
             "bmanager", "manager", "locator", "website", "dxcc", "itu", "cq", "iota", "plot", "dok", "eqsl", "lotw",
             "bqsl", "mqsl", "utf8", "", "", "", "", "", "", ""});
}

QString ParseXML(const QString& reply, const CallbookTagTable& t, CallbookEntryBoxes& boxes, CallbookButtons& buttons)
{
    QString out;
    // Slots 34 and 35 are never read, and slot 33 is handled after the loop.
    for (int i = 0; i <= 32; ++i) {
        const QString& name = t[size_t(i)];
        if (name.isEmpty())
            continue;
        QString value = callbookTag(name, reply).trimmed();
        // The image address is never listed. It only enables the button, and a value ending in
        // "/NONE" leaves the button off.
        if (is(name, "image")) {
            if (!value.isEmpty() && !value.endsWith(QLatin1String("/NONE"), Qt::CaseInsensitive)) {
                buttons.imageEnabled = true;
                buttons.imageAddress = value;
            }
            continue;
        }
        if (is(name, "bio") && !value.isEmpty()) {
            if (value.endsWith(QLatin1String("/NONE"), Qt::CaseInsensitive))
                value.clear();
            else {
                buttons.bioEnabled = true;
                buttons.bioTag = value;
            }
        }
        // These flags list as "Yes" only when they are exactly "1". Any other value drops the
        // line.
        if (is(name, "lotw") || is(name, "eqsl") || is(name, "mqsl"))
            value = value == QLatin1String("1") ? QStringLiteral("Yes") : QString();
        if ((is(name, "cqzone") || is(name, "ituzone")) && value == QLatin1String("0"))
            value.clear();
        if (value.isEmpty())
            continue;
        // Names longer than seven characters get one tab, the others two. For example, "call" gets
        // two tabs and "AreaCode" gets one.
        out += name + QLatin1Char(':') + (name.size() > 7 ? kTab : kTab + kTab) + value + kCrLf;
    }
    // Slot 33 holds "Message" after LoadQRZTags, and the block is added only when that slot is set
    // and the reply has the element.
    const QString message = callbookTag(t[33], reply);
    if (!t[33].isEmpty() && !message.isEmpty())
        out += kCrLf + QStringLiteral("Message from QRZ Online") + kCrLf + message + kCrLf;
    const QString call = callbookTag(QStringLiteral("Call"), reply);
    // The user box is filled only when "add name" is on, the box is still empty, and the callsign
    // box contains the reply's Call, case ignored.
    if (boxes.addName && !call.isEmpty() && boxes.callsign.contains(call, Qt::CaseInsensitive) && boxes.user.isEmpty())
        boxes.user = callbookTag(QStringLiteral("FName"), reply).remove(QLatin1Char('"'));
    return out;
}

QString ParseXMLHamQTH(const QString& reply, const CallbookTagTable& t, CallbookEntryBoxes& boxes)
{
    // The two known errors are returned as fixed strings, so the caller can tell them apart from a
    // listing.
    const QString error = callbookTag(QStringLiteral("error"), reply).trimmed();
    if (is(error, "Session does not exist or expired"))
        return QStringLiteral("session expired");
    if (is(error, "Callsign Not Found"))
        return QStringLiteral("Callsign Not Found");
    QString out;
    for (int i = 0; i <= 32; ++i) {
        const QString& name = t[size_t(i)];
        if (name.isEmpty())
            continue;
        QString value = callbookTag(name, reply).trimmed();
        // A "?" is listed as "No", and any value other than Y, 1 or ? drops the line.
        if (is(name, "LoTW")) {
            if (value == QLatin1String("Y") || value == QLatin1String("1"))
                value = QStringLiteral("Yes");
            else if (value == QLatin1String("?"))
                value = QStringLiteral("No");
            else
                value.clear();
        } else if (is(name, "eQSL") || is(name, "QSL") || is(name, "bQSL") || is(name, "mQSL")) {
            value = value == QLatin1String("Y") || value == QLatin1String("1") ? QStringLiteral("Yes") : QString();
        } else if ((is(name, "cq") || is(name, "itu")) && value == QLatin1String("0")) {
            value.clear();
        } else if (is(name, "Callsign") || is(name, "Call")) {
            value = value.toUpper();
        }
        if (value.isEmpty() || is(name, "UTF8"))
            continue;
        // Both the "nick" slot (HamQTH) and the "name" slot (QRZCQ) are listed under the label
        // "Name:".
        if (is(name, "nick") || is(name, "Name")) {
            out += QStringLiteral("Name:") + kTab + kTab + value + kCrLf;
            const QString call = callbookTag(t[0], reply).trimmed();
            if (boxes.addName && boxes.user.isEmpty() && !call.isEmpty() && boxes.callsign.contains(call, Qt::CaseInsensitive))
                boxes.user = value;
        } else if (is(name, "adr_name")) {
            out += kCrLf + name + QLatin1Char(':') + kTab + value + kCrLf;
        } else if (is(name, "adr_country")) {
            out += name + QLatin1Char(':') + kTab + value + kCrLf + kCrLf;
        } else if (is(name, "Country")) {
            out += name + QLatin1Char(':') + kTab + kTab + value + kCrLf + kCrLf;
        } else if (is(name, "us_state") || is(name, "state")) {
            out += name + QLatin1Char(':') + (is(name, "us_state") ? kTab : kTab + kTab) + value + kCrLf;
            const QString cty = QStringLiteral("CTY ") + value;
            // For example, with code box "291", add state on, remarks "abc" and state "TX", the
            // remarks become "abc CTY TX". If the remarks already contain "CTY TX", they are left
            // alone.
            if (boxes.code.trimmed() == QLatin1String("291") && boxes.addState && !boxes.remarks.contains(cty, Qt::CaseInsensitive))
                boxes.remarks = QString(boxes.remarks.trimmed() + QLatin1Char(' ') + cty).trimmed();
        } else {
            out += name + QLatin1Char(':') + (name.trimmed().size() <= 8 ? kTab + kTab : kTab) + value + kCrLf;
        }
    }
    if (out.endsWith(kCrLf))
        out.chop(2);
    // When nothing could be listed, the raw reply is returned so that it still shows.
    return out.isEmpty() ? reply : out;
}

} // namespace qv
