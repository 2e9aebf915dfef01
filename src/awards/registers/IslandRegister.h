#pragma once

#include "awards/registers/RegisterGridLogic.h"

namespace qv {

// The sixteen island programmes of ISLANDS.MDB, one table each.
struct IslandProgrammeRow {
    const char* code;       // the table's name: "CISA"
    const char* suffix;     // caption after the code; nullptr: the caption stays "Islands <code> Database"
    QStringList regions;    // the region list after "ALL"
    const char* refFormat;  // how REF is shown ("@@-@@")
    bool listHidden;        // DIB, DIE: no region list
};
const QVector<IslandProgrammeRow>& islandProgrammes();
// The row of a programme code (any case); nullptr for a code that is none of
// the sixteen, which then never reaches SQL.
const IslandProgrammeRow* findIslandProgramme(const QString& code);

// The island register's note while a programme's table holds only the shipped
// sample rows: which list to load, where, and how.
QString islandListNote(const QString& code, const QString& registerPath);

// The programme the island menus chose last (IslandProgramme).
QString& IslandProgramme();

// A text through a string format of "@" (a character or a blank), "&" (a
// character or nothing) and literal characters; filled from the right unless
// the format begins with "!". Characters beyond the placeholders stand where
// the filling ends (on the left, or with "!" on the right).
QString formatWithPlaceholders(const QString& format, const QString& text);

// frmIslands: the references of one programme with their QSOs, by status and
// region.
class IslandRegisterLogic : public RegisterGridLogic {
public:
    explicit IslandRegisterLogic(const IslandProgrammeRow& programme);

    const IslandProgrammeRow& programme() const { return *programme_; }
    // Another programme: caption, regions and formats follow; filter, region
    // and sort start again.
    void setProgramme(const IslandProgrammeRow& programme);
    QString caption() const;

    // "ALL", "Worked", "Confirmed", "Worked/Not Confirmed", "Wanted" (any case).
    QString filter = QStringLiteral("ALL");
    QString region = QStringLiteral("*");
    QString primarySort = QStringLiteral("REF");
    QString secondarySort = QStringLiteral(", Callsign");

    // A pick in the region list; false when nothing changes (an empty text).
    bool pickRegion(const QString& text);
    // The "ALL" button: every reference, sorted by REF (the secondary sort stays).
    void showAll();

    QString mainTable() const override;
    GridSql mainSql() const override;
    QString countLine(int count) const override;
    QVariant cell(const QString& field, const QString& text, const QVariant& old) const override;
    bool sortBy(const QString& field) override;
    QVector<GridSql> findCriteria(const QMap<QString, QString>& row) const override;

private:
    const IslandProgrammeRow* programme_;
};

} // namespace qv
