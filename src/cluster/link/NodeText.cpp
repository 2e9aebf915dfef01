/*
 * Decodes one node line as strict UTF-8, falling back to Latin-1 when any sequence is invalid.
 */
#include "cluster/link/NodeText.h"

#include <QStringDecoder>

namespace qv {

QString nodeLineText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace qv
