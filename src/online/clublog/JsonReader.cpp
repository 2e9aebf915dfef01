#include "online/clublog/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace qv {

namespace {
thread_local QString g_error;
}

QVariant JSONParse(const QString& text)
{
    g_error.clear();
    const QString t = text.trimmed();
    if (t.isEmpty() || (!t.startsWith(QLatin1Char('{')) && !t.startsWith(QLatin1Char('[')))) {
        g_error = QStringLiteral("Invalid JSON");
        return {};
    }
    QJsonParseError e;
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &e);
    if (e.error != QJsonParseError::NoError || doc.isNull()) {
        g_error = QStringLiteral("Invalid JSON: ") + e.errorString() + QStringLiteral(" at position ")
            + QString::number(e.offset + 1);
        return {};
    }
    if (doc.isObject())
        return doc.object().toVariantMap();
    return doc.array().toVariantList();
}

QString JSONErrorText() { return g_error; }

QString JSONValueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
        return QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
    default:
        return v.toString();
    }
}

} // namespace qv
