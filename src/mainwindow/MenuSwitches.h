#pragma once

#include "mainwindow/SettingsAccess.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace qv {

// The award auto-check switches, kept equal to the "&Auto Check" marks of the
// frame's menus, in this order.
struct AutoCheckFlags {
    enum Member { DXCC, PX, IOTA, VHFLoc, WAS, WAZ, WAB, WAE, USCH, QSLManual, QSLAuto, IOSA, IOCA, IIA, USI, NotePad, Count };
    std::array<bool, Count> on{};
    bool& operator[](Member m) { return on[m]; }
    bool operator[](Member m) const { return on[m]; }
};

// One check-mark entry of the frame's menus and where its state is kept.
struct MenuSwitchEntry {
    const char* name;         // objectName of the menu entry
    const char* section;      // settings section; nullptr = not stored
    const char* key;          // settings key
    bool onWhenMissing;       // a missing or empty key checks it
    int autoCheck;            // AutoCheckFlags member, -1 when none
    const char* alsoWrite;    // a second key the writer stores the same mark under
};

// The table of check-mark entries (section MENUOPTIONS unless named).
const std::vector<MenuSwitchEntry>& menuSwitchTable();

// The running state of the menu check marks. The frame's QActions mirror it; code
// that asks whether a switch is on asks here (isChecked("SpeedLog")).
class MenuSwitches : public QObject {
    Q_OBJECT
public:
    static constexpr int BandDisplayLayouts = 9;

    static MenuSwitches& shared();

    // Back to the menus' state as designed: nothing checked, everything enabled.
    void reset();

    bool isChecked(const QString& name) const;
    void setChecked(const QString& name, bool on);

    AutoCheckFlags& autoCheckFlags() { return flags_; }
    const AutoCheckFlags& autoCheckFlags() const { return flags_; }
    int bandDisplayMode() const { return bandDisplayMode_; }
    // The web callbook F11 opens ([LOGOPTIONS] DefaultF11Lookup), chosen by the
    // three "F11 = Lookup ..." entries; it keeps the stored text as it is.
    QString f11LookupService() const { return f11Service_; }
    bool dxAtlasOn() const { return isChecked(QStringLiteral("mnuDXAtlasON")); }
    bool jtAlertFileWatch() const { return jtAlertFileWatch_; }
    bool clusterWindowDetached() const { return clusterWindowDetached_; }

    // Sets every mark and AutoCheckFlags from the settings, as the start-up reader does.
    void read(const SettingsAccess& settings);
    // Stores every mark and AutoCheckFlags as "-1"/"0".
    void write(const SettingsAccess& settings) const;

    // A click on a check-mark entry: flips it and applies the entry's rules
    // (exclusive pairs, copying into AutoCheckFlags). A band display layout
    // mnuBandDisplayOption<i> is chosen rather than flipped.
    void click(const QString& name);
    void chooseBandDisplayLayout(int index);

    // After a log is loaded: each award entry is enabled and its mark set from
    // AutoCheckFlags when its database exists, cleared and disabled otherwise.
    // hasDatabase(member) tells whether the member's database exists.
    void applyDatabaseAvailability(const std::function<bool(AutoCheckFlags::Member)>& hasDatabase);
    bool isEnabled(const QString& name) const { return !disabled_.contains(name); }
    void setEnabled(const QString& name, bool enabled);

    // Menu entry name of an AutoCheckFlags member.
    static QString autoCheckEntry(AutoCheckFlags::Member m);
    static QString bandDisplayOptionName(int index);

Q_SIGNALS:
    void markChanged(const QString& name, bool checked);
    void enabledChanged(const QString& name, bool enabled);

private:
    QHash<QString, bool> marks_;
    QSet<QString> disabled_;
    AutoCheckFlags flags_;
    int bandDisplayMode_ = 0;
    QString f11Service_;
    void markF11(const QString& service);
    bool jtAlertFileWatch_ = false;
    bool clusterWindowDetached_ = false;
};

} // namespace qv
