#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace qv {

// The modes table from Data/modes.txt: 301 rows of two texts. Column 0 is a mode
// as written in the log; column 1 the ADIF MODE it belongs to, or empty when the
// log mode is an ADIF MODE itself. Unfilled rows hold empty texts.
class ModeTable {
public:
    static constexpr int Rows = 301;

    // The program-wide table that the conversions read.
    static ModeTable& instance();

    const QString& logMode(int row) const;
    const QString& adifMode(int row) const;
    void setRow(int row, const QString& logMode, const QString& adifMode);
    void clear();
    // Column 0 of every filled row, in table order (the options dialog's mode choices).
    QStringList logModes() const;
    // True when column 0 holds the mode, without regard to case.
    bool knows(const QString& mode) const;

    // Fills the table from a modes file. A line is split at ","; the first field,
    // trimmed, goes to column 0 and the second, trimmed, to column 1. Blank lines
    // and lines whose first field is blank are skipped. A line without "," or a
    // 302nd line ends the load with error 9, logged under "sub_loadmodes"; the
    // rows read so far stay. Returns false when the file cannot be read or the
    // load ended early.
    bool load(const QString& path);

private:
    std::array<std::array<QString, 2>, Rows> cells_;
};

// Loads the program-wide table from the program folder's Data/modes.txt (call
// once at start-up). A missing file is reported to the operator and leaves the
// table unchanged. Returns true when the whole file was read.
bool LoadModeTable();
// The same, under the name the entry window's start-up uses.
void sub_loadmodes();

} // namespace qv
