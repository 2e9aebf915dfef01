#pragma once

#include <QString>

namespace qv::jet {

// SQL the operator writes (the query builder, EXECUTE, plug-in searches) is
// Jet's dialect. translateSql turns it into SQLite's:
// - "double-quoted" strings become 'single-quoted' ones;
// - [bracketed names] become "quoted identifiers";
// - #date# literals (US order m/d/yyyy or ISO yyyy-mm-dd, a time may follow)
//   become the stored ISO text; any other #...# is refused;
// - True/Yes become -1, False/No 0; "&" joins texts ("||");
// - the Jet functions whose names are SQLite keywords (IsNull, Left, Right) are
//   called quoted, IIf and Nz become iif and ifnull;
// - text literals compare without regard to case (COLLATE NOCASE).
// LIKE keeps its Jet wildcards (* ? # [..] [!..]): the connection the text runs
// on has LIKE replaced by Jet's matcher (see ReadOnlyQuery).
struct Translation {
    QString sql;     // the SQLite text (empty when refused)
    QString error;   // why the text was refused (empty when translated)
    bool ok() const { return error.isEmpty(); }
};
Translation translateSql(const QString& jetSql);

} // namespace qv::jet
