/*
 * Builds an in-memory index of cty.dat to check the prefix database against. load first reads
 * cty.csv, only to map each primary prefix to its entity number. It then walks cty.dat: a header
 * line starts a new entity and gives its primary prefix, and the lines after it list prefixes and
 * "="-marked exact calls. Each of these is stored on that entity and in a table keyed to its
 * number. resolve and longestPrefix answer from those tables alone, so load must succeed before
 * either is used.
 */
#pragma once

// cty.dat (Debian hamradio-files) read as the reference for the prefix database:
// exact calls ("="), prefixes and the entity number each belongs to (numbers from
// cty.csv, which names the same entities by the same primary prefixes).
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv::test {

// code stays 0 when cty.csv has no row for the primary prefix.
struct CtyEntity {
    QString primary;
    int code = 0;
    QStringList prefixes;
    QStringList exact;
};

// A later insert overwrites an earlier one, so a call or prefix listed under two entities maps to
// the one read last. exactCount records how many times each exact call was listed.
struct CtyReference {
    std::vector<CtyEntity> entities;
    QHash<QString, int> exact;     // call -> entity number
    QHash<QString, int> prefixes;  // prefix -> entity number
    QHash<QString, int> exactCount;

    // The entity cty.dat itself gives: the exact call, else its longest prefix.
    int resolve(const QString& call) const
    {
        auto it = exact.constFind(call);
        if (it != exact.constEnd())
            return *it;
        // The walk goes from the longest prefix down: for KG4AB it tries KG4AB, KG4A, KG4, KG,
        // then K, and 0 means no prefix matched.
        for (int n = call.size(); n > 0; --n) {
            auto p = prefixes.constFind(call.left(n));
            if (p != prefixes.constEnd())
                return *p;
        }
        return 0;
    }
    // Same walk as resolve but without the exact calls; it returns the matched text, or an empty
    // string if nothing matched.
    QString longestPrefix(const QString& call) const
    {
        for (int n = call.size(); n > 0; --n) {
            if (prefixes.contains(call.left(n)))
                return call.left(n);
        }
        return {};
    }

    static QString stripOverrides(QString item)
    {
        // Cuts at the first cty.dat override mark, so "K1ABC(4)[7]" gives K1ABC, then upper-cases
        // the rest.
        const int cut = item.indexOf(QRegularExpression(QStringLiteral("[(\\[<{~]")));
        if (cut >= 0)
            item.truncate(cut);
        return item.toUpper();
    }

    bool load(const QString& ctyDat, const QString& ctyCsv)
    {
        QHash<QString, int> codeOf;
        QFile csv(ctyCsv);
        if (!csv.open(QIODevice::ReadOnly))
            return false;
        while (!csv.atEnd()) {
            const QStringList f = QString::fromLatin1(csv.readLine()).split(QLatin1Char(','));
            // The primary prefix is the first field with '*' removed, so it matches cty.dat's
            // form; the entity number is the third field. Rows with fewer fields are skipped.
            if (f.size() > 2)
                codeOf.insert(f[0].trimmed().remove(QLatin1Char('*')), f[2].toInt());
        }
        QFile dat(ctyDat);
        if (!dat.open(QIODevice::ReadOnly))
            return false;
        CtyEntity* cur = nullptr;
        while (!dat.atEnd()) {
            const QString line = QString::fromLatin1(dat.readLine()).trimmed();
            if (line.isEmpty())
                continue;
            // A header is recognised by at least eight colons and no trailing ";" or ","; field 7
            // is the primary prefix.
            if (!line.startsWith(QLatin1Char(' ')) && line.count(QLatin1Char(':')) >= 8 && !line.endsWith(QLatin1Char(';'))
                && !line.endsWith(QLatin1Char(','))) {
                const QStringList f = line.split(QLatin1Char(':'));
                entities.push_back({});
                cur = &entities.back();
                cur->primary = f[7].trimmed().remove(QLatin1Char('*'));
                cur->code = codeOf.value(cur->primary);
                continue;
            }
            // Items before the first header belong to no entity and are skipped.
            if (!cur)
                continue;
            for (QString item : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                item = item.trimmed();
                // In cty.dat, ";" ends an entity's list; removing it keeps the last item clean.
                item.remove(QLatin1Char(';'));
                if (item.isEmpty())
                    continue;
                if (item.startsWith(QLatin1Char('='))) {
                    const QString call = stripOverrides(item.mid(1));
                    cur->exact << call;
                    exact.insert(call, cur->code);
                    exactCount[call] += 1;
                } else {
                    const QString p = stripOverrides(item);
                    cur->prefixes << p;
                    prefixes.insert(p, cur->code);
                }
            }
        }
        // Returns false if either file cannot be opened or no header was found.
        return !entities.empty();
    }
};

} // namespace qv::test
