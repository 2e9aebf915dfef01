/*
 * Text encodings for web requests: a fixed-table percent-encoding, Base64 of bytes or of a whole
 * file, and form bodies.
 */
#include "online/encode/WebEncodings.h"

#include <QFile>

namespace qv {

QString URLEncode(const QString& text)
{
    // "%" comes first so the codes put in by the later rows are not encoded again.
    static const std::pair<const char*, const char*> table[] = {
        {"%", "%25"}, {" ", "%20"}, {"<", "%3C"}, {">", "%3E"}, {"#", "%23"}, {"{", "%7B"},
        {"}", "%7D"}, {"|", "%7C"}, {"\\", "%5C"}, {"^", "%5E"}, {"~", "%7E"}, {"[", "%5B"},
        {"]", "%5D"}, {"'", "%27"}, {";", "%3B"}, {"/", "%2F"}, {"?", "%3F"}, {":", "%3A"},
        {"@", "%40"}, {"=", "%3D"}, {"&", "%26"}, {"$", "%24"},
    };
    // Each row replaces every occurrence in turn. For example, "a b%" becomes "a b%25" and then
    // "a%20b%25"; with "%" later, the "%20" would become "%2520".
    QString out = text;
    for (const auto& [from, to] : table)
        out.replace(QLatin1String(from), QLatin1String(to));
    return out;
}

QString EncodeBase64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString FileToBase64(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty text, the same as an empty file would.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return EncodeBase64(f.readAll());
}

QByteArray formBody(const QList<QPair<QString, QString>>& pairs)
{
    QByteArray out;
    for (const auto& [key, value] : pairs) {
        // For example, the pairs ("u", "K1 X") and ("p", "a&b") give "u=K1%20X&p=a%26b".
        if (!out.isEmpty())
            out += '&';
        out += key.toUtf8().toPercentEncoding();
        out += '=';
        out += value.toUtf8().toPercentEncoding();
    }
    return out;
}

} // namespace qv
