/*
 * Builds a multipart/form-data body as text from name and value pairs, each part opened by the
 * kMultipartBoundary line.
 */
#include "online/uploads/Multipart.h"

namespace qv {

QString multipartParts(const QList<QPair<QString, QString>>& parts)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString b = QStringLiteral("--") + QLatin1String(kMultipartBoundary);
    QString body;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Parts after the first are separated by CR LF.
        if (i > 0)
            body += crlf;
        body += b + crlf + QStringLiteral("Content-Disposition: form-data; name=\"") + parts[i].first
            + QStringLiteral("\";") + crlf + crlf + parts[i].second;
    }
    return body + crlf + b + QStringLiteral("--") + crlf + crlf;
}

} // namespace qv
