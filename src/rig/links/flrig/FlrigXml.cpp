/*
 * Builds XML-RPC request bodies for FLRig and reads the single value back out of an answer,
 * parsing with pugixml. buildXMLRPCParams renders one parameter line, and buildXMLRPCCall wraps
 * that line and the escaped method name into a methodCall document encoded as UTF-8.
 * parseXMLRPCValue turns a raw answer body into the value's text. The params text is inserted
 * unescaped, so it should come from buildXMLRPCParams, which escapes strings itself.
 */
#include "rig/links/flrig/FlrigXml.h"

#include <pugixml.hpp>

#include <cmath>

namespace qv::rig::flrig {

QString escapeXML(const QString& text)
{
    QString s = text;
    // The ampersand must go first: replaced after the others, it would turn entities already
    // written, such as "&lt;", into "&amp;lt;".
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    s.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return s;
}

QString buildXMLRPCParams(const QVariant& value)
{
    // Only a QVariant whose type is exactly double takes this branch; an int or qint64 Hz value
    // falls through and is sent as a <string>.
    if (value.typeId() == QMetaType::Double) {
        // For example, 14074000.0 is written "14074000" and 14074000.25 is written "14074000.250".
        // The 1e15 bound keeps the qint64 cast in range.
        const double d = value.toDouble();
        // Whole numbers of Hz are written without a fraction; XML-RPC doubles
        // use a point whatever the locale.
        const QString number = std::floor(d) == d && std::fabs(d) < 1e15 ? QString::number(qint64(d))
                                                                           : QString::number(d, 'f', 3);
        return QStringLiteral("  <param><value><double>") + number + QStringLiteral("</double></value></param>\r\n");
    }
    return QStringLiteral("  <param><value><string>") + escapeXML(value.toString())
           + QStringLiteral("</string></value></param>\r\n");
}

QByteArray buildXMLRPCCall(const QString& method, const QString& params)
{
    QString doc = QStringLiteral("<?xml version=\"1.0\"?>\r\n<methodCall>\r\n  <methodName>") + escapeXML(method)
                  + QStringLiteral("</methodName>\r\n");
    // An empty params text leaves out the whole <params> element, giving a call with no arguments.
    if (!params.isEmpty())
        doc += QStringLiteral("  <params>") + params + QStringLiteral("</params>\r\n");
    doc += QStringLiteral("</methodCall>");
    return doc.toUtf8();
}

namespace {

// All text inside a node, its type element's included.
void collectText(const pugi::xml_node& node, std::string& out)
{
    for (const pugi::xml_node& c : node.children()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            collectText(c, out);
    }
}

} // namespace

std::optional<QString> parseXMLRPCValue(const QByteArray& body)
{
    // Empty bodies and bodies over kMaxAnswerBytes are rejected before any parsing is done.
    if (body.isEmpty() || body.size() > kMaxAnswerBytes)
        return std::nullopt;
    pugi::xml_document doc;
    if (!doc.load_buffer(body.constData(), std::size_t(body.size())))
        return std::nullopt;
    const pugi::xpath_node node = doc.select_node("//methodResponse/params/param/value");
    if (!node)
        return std::nullopt;
    std::string text;
    // Text of nested type elements is joined, so <value><double>14074000</double></value> gives
    // "14074000" and a bare <value>USB</value> gives "USB".
    collectText(node.node(), text);
    return QString::fromStdString(text);
}

} // namespace qv::rig::flrig
