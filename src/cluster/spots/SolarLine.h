#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace qv {

// One solar announcement as the WWV table keeps it.
struct SolarReport {
    QString captionText;   // what follows " : WWV " in the cluster-1 caption
    qint16 sfi = 0;
    qint16 aIndex = 0;
    qint16 kIndex = 0;
    QString remarks;       // at most 30 characters
};

// Cuts a "WWV de " line (comma-separated SFI, A, K, forecast) or a "WCY de "
// line (blank-separated K, expK, A, R, SFI, rest). Nothing when the marker is
// missing.
std::optional<SolarReport> parseWwvLine(const QString& line);
std::optional<SolarReport> parseWcyLine(const QString& line);

// The last announcement of each kind handled: a repeat of the last one is not
// handled again (not even the caption changes). Kept for the whole run.
class SolarRepeatGuard {
public:
    // True when text differs from the last one of its kind (and remembers it).
    bool isNew(bool wcy, const QString& text);
    static SolarRepeatGuard& instance();

private:
    QString lastWwv_;
    QString lastWcy_;
};

// The marker-onwards text that the repeat guard compares.
QString solarMarkerText(const QString& line, bool wcy);

} // namespace qv
