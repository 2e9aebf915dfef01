#pragma once

#include "cluster/SpotTuning.h"

#include <QString>

#include <array>

namespace qv {

// Which of the two cluster windows a piece of state belongs to.
enum class ClusterWindowId { One = 1, Two = 2 };

// A Windows colour value (red in the low byte); negative values are system
// colours. The button face means "no colour chosen" to the spot classification.
constexpr qint32 kButtonFace = static_cast<qint32>(0x8000000F);

// The option panel of one cluster window as plain data: what the parser, the
// classification and the database checks read. The window's widgets write into
// it; the settings reader and writer fill and store it.
struct ClusterOptions {
    ClusterWindowId window = ClusterWindowId::One;

    // Filters.
    bool ignoreComments = false;
    QString ignoreText = QStringLiteral("FT8");
    QString ignoreText2;
    bool showHF = false;
    bool showVHF = false;
    bool showSelectedBands = false;
    bool showOutsideCont = false;
    bool showSpottedFromCont = false;

    // Talk lines.
    bool showTalk = false;
    bool showAllTalks = false;
    bool talkAlarm = false;

    // Sounds.
    bool soundOn = false;
    bool alarmSoundOn = false;
    bool spotArrivalSound = false;

    // Band boxes "SET ALARM / BAND (MHz.)" 0..17 and their highlight colours.
    std::array<bool, 18> alarmBand{};
    std::array<qint32, 18> alarmBackColour{};
    // Spot database band boxes 0..16 (cluster-1), 15 is "BCN".
    std::array<bool, 17> spotsBand{};

    // Needed checks: DXCC, IOTA, grid locator, user alarm, callsigns, WAZ.
    std::array<bool, 6> autoCheck{};
    // Add to Cluster Database, WWV, WCY (cluster-1).
    std::array<bool, 3> autoAdd{};
    bool allowModeSplit = false;
    bool checkSpecificMode = false;
    QString specificMode = QStringLiteral("FT8");
    qint32 specificModeBackColour = 5436282;
    bool showUnconfirmed = false;
    qint32 showUnconfirmedBackColour = kButtonFace;
    bool highlightSelectedBands = false;
    bool lotwUser = false;
    qint32 lotwUserBackColour = 0x80FFFF;
    bool autoCheckCountries = false;
    QString bandFilter = QStringLiteral("0");

    // Watch lists.
    std::array<QString, 5> userAlarm;
    std::array<qint32, 5> userAlarmColour{};
    std::array<QString, 7> watchCall;
    std::array<qint32, 7> watchCallColour{};
    std::array<QString, 3> watchCountry;
    std::array<qint32, 3> watchCountryColour{};
    std::array<qint32, 3> watchCountryCode{};

    // E-mail alerts (cluster-1).
    bool emailAlert = false;
    bool emailAlertCountry = false;
    bool emailAlertBandMode = false;
    bool emailAlertCallsign = false;
    bool emailAlertInfo = false;
    QString smtpAddress;
    QString emailAddress;
    QString fromMailAddress;
    QString smtpPort = QStringLiteral("25");
    QString sendLimit = QStringLiteral("5");
    bool authSmtp = false;
    // AUTH LOGIN over a connection neither encrypted nor to this computer
    // (key SMTPAllowPlainAuth, set by hand; off unless the operator chooses).
    bool smtpAllowPlainAuth = false;
    QString pop3Name;

    // Display.
    bool showDate = false;
    bool showSpotterQth = false;
    bool hideToolbar = false;
    bool showDatabase = false;   // key HideDXCDatabase: ticked shows the database grid
    bool autoShowMaps = false;
    QString fontSize = QStringLiteral("8");
    int windowSplit = 3000;
    QString host;                // "QVNET", "WINPACK", "DXTELNET", "AGWPE"

    // The packet hosts (cluster-1): programs to start, node and cluster to reach.
    bool winpackAuto = false;
    bool agwAuto = false;
    bool autoConnectAgw = false;
    bool autoConnectWinpack = false;
    QString winpackPath;
    QString winpackProgram = QStringLiteral("Packet.exe");
    QString agwPath;
    // The engine program (direwolf serves as the AGW packet engine), its
    // arguments and the address of its AGWPE interface.
    QString agwProgram = QStringLiteral("direwolf");
    QString agwArguments;
    QString agwAddress = QStringLiteral("127.0.0.1:8000");
    QString node;
    QString clusterCall;
    int geometry[4] = {-1, -1, -1, -1};   // height, width, top, left in twips; -1 unset
    std::array<double, 9> columnWidths{};  // twips; cluster-1 uses 0..6, cluster-2 0..8

    // Shared tuning ranges (section CLUSTER).
    std::array<DirectTuneRange, 3> tuneRanges{};
    std::array<QString, 3> tuneLowText;
    std::array<QString, 3> tuneHighText;

    // The log's own words for CW and SSB (SetModeList).
    QString cwWord = QStringLiteral("CW");
    QString ssbWord = QStringLiteral("SSB");

    static ClusterOptions defaults(ClusterWindowId window);
};

// Settings section of a window: "CLUSTER" or "CLUSTER-2".
QString clusterSection(ClusterWindowId window);

} // namespace qv
