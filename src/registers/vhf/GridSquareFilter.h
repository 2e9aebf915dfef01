#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qv {

// A query on the grid-square register with its bound values.
struct BoundSql {
    QString text;
    QVariantList binds;
    bool isEmpty() const { return text.isEmpty(); }
};

// The band part of the grid-square window's filter.
struct GridBandClause {
    enum class Kind {
        Between,   // Band BETWEEN low AND high
        Equal,     // Band = low
        Above,     // Band > low
        HfOnly     // Band > 0 AND Band < 30
    };
    Kind kind = Kind::Equal;
    double low = 50;
    double high = 50;

    static GridBandClause between(double low, double high) { return {Kind::Between, low, high}; }
    static GridBandClause equal(double band) { return {Kind::Equal, band, band}; }
    static GridBandClause above(double band) { return {Kind::Above, band, band}; }
    static GridBandClause hfOnly() { return {Kind::HfOnly, 0, 30}; }
    // The clause of a ComboBand choice: "ALL HF", "ALL VHF", empty, or a band.
    static GridBandClause forChoice(const QString& text);
    // "Band BETWEEN ? AND ?" and its values (the column is named as given).
    QString sql(const QString& column, QVariantList& binds) const;
};

// The shared filter of the grid-square window: which field, band, mode,
// propagation and confirmation state the data grid, the field list, the map,
// the status line, the most-wanted frame and the map export show. Every value
// that comes from the operator or a list is bound, never written into the text.
class GridSquareFilter {
public:
    QString SelectedField = QStringLiteral("*");
    QString StatusFilter = QStringLiteral("Worked");
    GridBandClause band;
    QString bandText = QStringLiteral("50");   // what ComboBand shows
    QString ModePattern = QStringLiteral("*"); // Jet LIKE pattern
    QString modeText;                          // what ComboMode shows
    QString PropFilter;                        // empty for all

    // The eight confirmation filters, as the toolbar names them.
    static const QStringList& statusFilters();
    // The condition a filter adds (empty for "ALL", "Worked" and empty).
    static QString statusCondition(const QString& filter);

    // ORDER BY of the rows: the column last clicked, then the one before.
    QString SortPrimary = QStringLiteral("Band");
    QString SortSecond = QStringLiteral("Locator");
    // "Band, Locator" as the status line shows it.
    QString sortText() const { return SortPrimary + QStringLiteral(", ") + SortSecond; }
    // A header click: the clicked column first, the previous first second.
    // Names that are not columns of Worked are refused (false).
    bool sortBy(const QString& column);
    void resetSort();

    // ComboMode's choice: "ALL MODES" and empty every mode, "DIGI MODES" the
    // modes stored with their trailing blank, else the mode and any ending.
    void chooseMode(const QString& text);
    // ComboProp's choice: "ALL PROP" and empty every propagation.
    void chooseProp(const QString& text);

    // The data grid's rows (rowid first, then Worked's columns in table order).
    BoundSql rowQuery() const;
    // The distinct squares of the filter (the map export reads them).
    BoundSql locatorQuery() const;
    // COUNT(DISTINCT Locator) of the same filter: the status line's number.
    BoundSql locatorCountQuery() const;
    // The field list: one column of field names; empty text for an empty filter.
    BoundSql fieldListQuery(const QString& filter) const;
    // The status line for a count of distinct squares.
    QString statusLine(qint64 squares) const;

    // The columns of Worked in table order (the data grid's order).
    static const QStringList& columns();

private:
    QString conditions(QVariantList& binds, bool withField, const QString& filter) const;
    QString bandModeProp(QVariantList& binds) const;
};

} // namespace qv
