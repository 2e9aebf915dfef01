#pragma once

#include "callsign/CountryInfo.h"
#include "callsign/PathInfo.h"
#include "cluster/options/ClusterOptions.h"

#include <QString>

namespace qv {

// One spot as cut from a cluster line. Fields after the call are cut at fixed
// offsets counted from the call's first character, so a longer or shorter
// frequency field moves them all with the call.
struct ParsedSpot {
    QString line;       // the received line, unchanged
    QString spotter;    // without "<" and ">"
    QString freqText;   // as shown in the FREQ column
    qint32 kHz = 0;     // freqText rounded to a whole kHz, halves to even
    double band = 0;    // MHz band value, 0 outside every band
    QString call;
    QString info;       // comment, trimmed, may be empty
    QString shownInfo;  // info, or " " when empty
    QString time;       // up to 4 characters
    QString locator;    // up to 4 characters
    qint32 entityCode = 0;
    CountryInfo country;
    PathInfo path;
};

// What a line is, after the steps that need no resolver.
struct ClusterLine {
    enum class Kind {
        Dropped,       // no marker, no spotter, a filter, a personal talk holding ">"
        Wwv,           // "WWV de " (cluster-1 hands it to the solar table)
        Wcy,           // "WCY de "
        Talk,          // talk to all, shown in the talk box
        PersonalTalk,  // addressed to the log-on call, shown in the talk box
        Spot,          // a spot still to be resolved (call may be empty: dropped then)
    };
    enum class LinkWord { Unchanged, Connected, Monitoring };

    Kind kind = Kind::Dropped;
    LinkWord linkWord = LinkWord::Unchanged;  // from where "DX de " stands
    bool adminLog = false;                    // the administrator's telnet log wants it
    ParsedSpot spot;
};

// The control characters a node or a noisy link may put into a line (NUL, BEL,
// a tab, a stray CR, ...) each become one blank, so no column moves.
QString cleanClusterLine(const QString& raw);

// The leading decimal number of a frequency text (the point is the decimal sign
// whatever the locale), 0 when the text does not start with one.
double leadingNumber(const QString& text);
// Rounded to a whole kHz with halves to even (7005.5 -> 7006, 7004.5 -> 7004).
qint32 roundKhz(double value);

// Runs the line through the talk, solar and spot-cutting steps and the band and
// comment filters of the window's options. logOnCall is the call the user logged
// on with (personal talk), adminCall the administrator callsign of the telnet log.
ClusterLine cutClusterLine(const QString& line, const ClusterOptions& o, const QString& logOnCall,
                           const QString& operatorCall = {}, const QString& adminCall = {});

} // namespace qv
