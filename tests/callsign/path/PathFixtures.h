/*
 * Loads the path tests' CSV tables from QV_TEST_DATA_DIR into rows that map each header column to
 * its cell text, with typed reads and a lookup by the name column. readFixture takes the first
 * non-empty line as the header and pairs every later line with it by position. FixtureRow's
 * accessors record a missing column or a non-number as a googletest failure but still return a
 * value, so the test goes on. byName indexes rows so one table can be checked against another.
 */
#pragma once

// Reads the CSV fixtures of the path tests: a header line, then one case a line.

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace qv::test {

class FixtureRow {
public:
    FixtureRow() = default;
    explicit FixtureRow(QHash<QString, QString> cells) : cells_(std::move(cells)) {}
    // A missing column fails the test and yields an empty string.
    QString text(const QString& column) const
    {
        EXPECT_TRUE(cells_.contains(column)) << column.toStdString();
        return cells_.value(column);
    }
    // Fixtures write numbers with "."; QString::toDouble reads them the same
    // whatever the locale in force.
    double number(const QString& column) const
    {
        bool ok = false;
        const double v = text(column).toDouble(&ok);
        EXPECT_TRUE(ok) << column.toStdString() << "=" << text(column).toStdString();
        return v;
    }
    // Truncates toward zero, so columns read this way must hold whole numbers: 2.9 would give 2.
    int whole(const QString& column) const { return int(number(column)); }
    // Reads the name column directly, without the missing-column check that text() makes.
    std::string name() const { return cells_.value(QStringLiteral("name")).toStdString(); }

private:
    QHash<QString, QString> cells_;
};

inline std::vector<FixtureRow> readFixture(const QString& fileName)
{
    std::vector<FixtureRow> rows;
    QFile f(QStringLiteral(QV_TEST_DATA_DIR "/") + fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << fileName.toStdString();
        return rows;
    }
    // Text mode drops carriage returns; lines are split on every comma with no quoting, so a cell
    // can never hold a comma.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return rows;
    const QStringList header = lines.first().split(QLatin1Char(','));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char(','));
        QHash<QString, QString> row;
        // A row shorter than the header lacks its trailing columns, and text() on them then fails;
        // cells beyond the header are dropped.
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c)
            row.insert(header.at(c), cells.at(c));
        rows.emplace_back(std::move(row));
    }
    return rows;
}

inline QHash<QString, FixtureRow> byName(const std::vector<FixtureRow>& rows)
{
    QHash<QString, FixtureRow> map;
    for (const FixtureRow& r : rows)
        map.insert(QString::fromStdString(r.name()), r);
    return map;
}

} // namespace qv::test
