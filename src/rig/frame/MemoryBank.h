#pragma once

#include <QString>

#include <array>

namespace qv::rig {

// One bank of twelve memories of the rig database: the captions and modes of
// the memory buttons, and the bank's name.
struct MemoryBank {
    int bank = 0;
    QString name;
    std::array<double, 12> freq{};   // MHz as the operator sees it, 0 for empty
    std::array<QString, 12> mode;
};

// movememorybank: reads bank 0..18; nullopt-like false when the database or
// its rows are missing (the buttons then stay as they are).
bool loadMemoryBank(int bank, MemoryBank& out);
// savesettings: writes the twelve memories of the bank back, each row edited
// in place; false at the first failure (logged with the window's label).
bool saveMemoryBank(const MemoryBank& bank, const QString& windowName);

// "#.00000" for a button caption; empty for 0.
QString memoryCaption(double mhz);

} // namespace qv::rig
