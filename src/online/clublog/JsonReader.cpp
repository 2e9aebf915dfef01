/*
 * Parses JSON text into QVariant maps and lists with Qt's parser and keeps the last error in a
 * string that JSONErrorText returns until the next JSONParse. Text that does not start with "{" or
 * "[" is refused before parsing. After Qt accepts the text, a separate character scan refuses any
 * object that repeats a key. JSONValueText turns a parsed value back into display text.
 */
#include "online/clublog/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <optional>
#include <vector>

#include <cmath>

namespace qv {

namespace {
// Each thread keeps its own error, so parsing on one thread never changes what another thread's
// JSONErrorText returns.
thread_local QString g_error;

// The first key that an object of a well-formed JSON text holds twice, with
// its position (nullopt: none). The standard parser keeps the last value of a
// repeated key without a word; a reply with one is not what Club Log meant.
struct RepeatedJsonKey {
    QString key;
    qsizetype position = 0;
};

std::optional<RepeatedJsonKey> firstRepeatedJsonKey(const QString& t)
{
    struct Level {
        bool object = false;
        bool expectKey = false;
        QSet<QString> keys;
    };
    // There is one Level per open bracket. Each object keeps its own key set, so the same key in
    // sibling or nested objects is allowed.
    std::vector<Level> levels;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'{' || c == u'[') {
            // A new object expects a key at once; an array never expects one.
            levels.push_back({c == u'{', c == u'{', {}});
        } else if (c == u'}' || c == u']') {
            if (!levels.empty())
                levels.pop_back();
        } else if (c == u',') {
            // In an object, a comma starts the next key and a colon ends it, so string values are
            // never taken for keys.
            if (!levels.empty() && levels.back().object)
                levels.back().expectKey = true;
        } else if (c == u':') {
            if (!levels.empty())
                levels.back().expectKey = false;
        } else if (c == u'"') {
            const qsizetype start = i;
            bool escaped = false;
            // The inner loop skips escaped quotes and stops with i on the closing quote, so the
            // outer loop resumes after the string.
            for (++i; i < t.size(); ++i) {
                if (escaped)
                    escaped = false;
                else if (t[i] == u'\\')
                    escaped = true;
                else if (t[i] == u'"')
                    break;
            }
            if (levels.empty() || !levels.back().object || !levels.back().expectKey)
                continue;
            QString key = t.mid(start + 1, i - start - 1);
            // "\u0041" and "A" are one key: escapes are read as the parser reads them.
            if (key.contains(u'\\')) {
                // The raw literal is wrapped in brackets so that Qt decodes its escapes exactly as
                // it did for the whole text.
                const QJsonDocument one = QJsonDocument::fromJson(QStringLiteral("[%1]").arg(t.mid(start, i - start + 1)).toUtf8());
                key = one.array().at(0).toString();
            }
            // The position is the index of the key's opening quote. For {"a":1,"a":2} that index
            // is 7, reported as position 8.
            if (levels.back().keys.contains(key))
                return RepeatedJsonKey{key, start};
            levels.back().keys.insert(key);
        }
    }
    return std::nullopt;
}
} // namespace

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
        // Qt's offset counts from 0, so 1 is added to give the reported position.
        g_error = QStringLiteral("Invalid JSON: ") + e.errorString() + QStringLiteral(" at position ")
            + QString::number(e.offset + 1);
        return {};
    }
    // The scan runs only on text Qt has accepted, so its brackets and strings are known to be
    // balanced and closed.
    if (const auto repeated = firstRepeatedJsonKey(t)) {
        g_error = QStringLiteral("Invalid JSON: duplicate key: ") + repeated->key + QStringLiteral(" at position ")
            + QString::number(repeated->position + 1);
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
        // Whole numbers below 1e15 print without a fraction, so 3.0 gives "3". Other values use up
        // to 15 significant digits, so 0.1 gives "0.1".
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantList:
        // A nested object or list comes back as compact JSON text.
        return QString::fromUtf8(QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact));
    default:
        return v.toString();
    }
}

} // namespace qv
