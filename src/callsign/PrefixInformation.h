#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace qv {

// What the prefix information window shows, and the logic of its handlers. The
// prefix database opening and the country-file loader write into it as well; the
// window (frmPrefixInformation) only mirrors these values and forwards clicks.
class PrefixInformation : public QObject {
    Q_OBJECT
public:
    // Captions, texts and states of the window's controls, by control name.
    QString Frame2Caption = QStringLiteral("Quorvane Prefix Database");
    QString Frame1Caption = QStringLiteral("Club Log Prefix XML");
    bool Frame3Visible = true;
    QString lblVersion;
    QString lblDateUpdated;
    QString lblUpdateNumber;
    QString lblMasterEntries;
    QString lblUserEntries;
    QString lblEntries;
    QString txtFileDate;
    bool txtFileDateVisible = true;
    QString txtClubLogAPIuserID;
    QString txtClubLogXMLURL;
    bool Command3Enabled = false;     // "Download XML"
    bool Command2Enabled = false;     // "CALL TESTER"
    bool chkUsePrefixXML = false;     // "Use Callsign XML lookup"
    bool chkUsePrefixXMLEnabled = true;
    QString lblPrefixCount;
    QString lblExceptionCount;
    QString lblZoneExceptionCount;
    bool countsVisible = false;       // the three count labels (hidden at design)
    QString lblInfo = QStringLiteral("Info");
    bool windowEnabled = true;
    bool zipSelected = true;          // optFileType(0) ".ZIP"; false: ".GZ"
    bool Timer1Enabled = false;
    int PollTicks = 0;

    // Settings (the settings store by default; tests install their own) and the
    // neighbouring windows, which the program installs.
    std::function<QString(const QString& section, const QString& key)> readSetting;
    std::function<void(const QString& section, const QString& key, const QString& value)> writeSetting;
    std::function<void(const QUrl& url, const QString& caption)> openBrowser; // the shared web-browser window
    std::function<void()> showWindow;      // make frmPrefixInformation visible and bring it to the front
    std::function<void()> unloadCallTester;
    // The update-status window, when loaded: told the loaded file's date (its
    // lblPrefixXMLDate) and whether "Download XML" is enabled (its Command12).
    std::function<void(const QDateTime& fileDate, bool downloadEnabled)> countryFileLoaded;

    // Club Log application key: a setting (never shown in clear); the country-file
    // address default is the public one.
    static QString defaultClublogXMLURL();

    PrefixInformation();

    // Handlers of the window.
    void formLoad();
    void setUsePrefixXML(bool ticked);    // chkUsePrefixXML click (also when ticked from code)
    void downloadXML();                   // Command3
    void pollTick();                      // Timer1, every 2 s
    void showFromOutside();               // PREFIX "Options/Info" and the update-status window

    // The address "Download XML" opens.
    QUrl downloadUrl() const;

    // True when txtFileDate holds a date, the date in *when.
    bool fileDate(QDateTime* when) const;
    // The 2-day age rule of the country file.
    void applyAgeRule();

    void notify() { Q_EMIT changed(); }

private:
    void loadSteps();

public:

Q_SIGNALS:
    void changed();
};

PrefixInformation& prefixInformation();

} // namespace qv
