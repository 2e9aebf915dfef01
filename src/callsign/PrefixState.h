#pragma once

#include "callsign/PrefixTable.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace qv {

// What the resolvers change on windows of other subsystems. They only set these
// values and call the hooks; the windows that own the labels and menu entries
// install the hooks (or read the values) when they load.
struct CountryDisplay {
    QString Label5Caption = QStringLiteral("ITU Zone"); // caption beside the ITU zone value
    bool localtimeVisible = false;                        // the main window's DX local-time label
    double DXTimeOffset = 0;                              // minutes, set by the panel search

    std::function<void()> changed;                        // Label5Caption or localtimeVisible changed
    std::function<void(bool)> setPrefixAutoEnabled;       // mnuPrefixAuto ("&Auto Check")
    std::function<void()> ShowContryData;                 // show PrefixRecordset's current record
    std::function<void()> ClearCountryLabels;
    std::function<void()> ClearPathLabels;
    std::function<void(const QString&)> setCountryRemark; // Countrylabel(5)
    std::function<void(const QString&)> setSplashInfo;    // lblInfo of the start-up window
    std::function<void()> tableInPlace;                   // a read beside the start has been put in place

    void setLabel5(const QString& caption)
    {
        if (Label5Caption == caption)
            return;
        Label5Caption = caption;
        if (changed)
            changed();
    }
    void enablePrefixAuto(bool on)
    {
        if (setPrefixAutoEnabled)
            setPrefixAutoEnabled(on);
    }
    void setLocaltimeVisible(bool visible)
    {
        if (localtimeVisible == visible)
            return;
        localtimeVisible = visible;
        if (changed)
            changed();
    }
};

// Program-wide state of the prefix database and its resolver.
struct PrefixState {
    // The prefix database in memory; null while no database could be opened.
    std::shared_ptr<PrefixTable> PrefixRecordset;
    qint16 PrefixFieldCount = 0;                 // fields of Prefix plus UserCallsigns; 30 current
    std::atomic<bool> PrefixDatabaseReady{false}; // the start-up intake has finished (or none was due)
    QString StationTypeNote;                     // station-type note of the callsign being resolved

    // The search keys that Stripprefix leaves for SearchPrefix.
    QString PrefixCandidateFull;
    QString PrefixCandidateBase;
    QString PrefixCandidate4;
    QString PrefixCandidate3;
    QString PrefixCandidate2;

    CountryDisplay display;
};

PrefixState& prefixState();

} // namespace qv
