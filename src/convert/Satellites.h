#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace qv {

// The satellite names the operator uses, from Data/satellites.txt: 301 entries,
// filled from entry 0 in file order; unfilled entries are empty.
class SatelliteList {
public:
    static constexpr int Entries = 301;

    static SatelliteList& instance();

    const QString& name(int entry) const;
    void setName(int entry, const QString& name);
    void clear();
    QStringList names() const; // the filled entries, in order

    // Fills the list from a file: each line that is not blank is trimmed and
    // stored. A 302nd name ends the load with error 9, logged under
    // "sub_loadSats"; the names read so far stay. Returns false when the file
    // cannot be read or the load ended early.
    bool load(const QString& path);

private:
    std::array<QString, Entries> names_;
};

// Loads the program-wide list from the program folder's Data/satellites.txt (call
// once at start-up). A missing file is reported to the operator and leaves the
// list unchanged. Returns true when the whole file was read.
bool LoadSatelliteList();
// The same, under the name the entry window's start-up uses.
void loadSats();

// The ADIF SAT_NAME for a satellite name: the name itself when it matches an
// entry of the list (the name is a pattern: "?", "*", "#", "[...]"), else the
// SAT_NAME of the alias table, else empty text.
QString GetADIFSatName(const QString& name);
QString GetADIFSatName(const QString& name, const SatelliteList& list);

// The ADIF PROP_MODE for the log's propagation text ("tropo" -> "TR"); empty
// text when not known.
QString GetADIFPropMode(const QString& prop);

} // namespace qv
