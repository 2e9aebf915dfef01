#pragma once

#include <QString>

#include <memory>

namespace qv {

// The outside map program DX Atlas as the link window drives it: its
// application (settings files, visibility, redraw) and its map (home, centre
// and DX positions, in degrees, north and east positive). Each member stands
// for the automation member of the same role.
class DxAtlasLink {
public:
    virtual ~DxAtlasLink() = default;

    // Starts DX Atlas or attaches to it; false, with the reason, when it is
    // not installed or refuses.
    virtual bool connect(QString* why) = 0;
    virtual void loadSettings(const QString& path) = 0;
    virtual void saveSettings(const QString& path) = 0;
    virtual void setVisible(bool visible) = 0;
    // The map shows what was set since the last call.
    virtual void redraw() = 0;

    // Map set-up flags that change nothing the program relies on.
    virtual void takeCustomLayers() = 0;
    virtual void setMapMode(int mode) = 0;
    virtual void setUpdating(bool on) = 0;
    virtual void setZoomStep(int step) = 0;

    virtual double homeLatitude() const = 0;
    virtual double homeLongitude() const = 0;
    virtual void setHome(double latitude, double longitude) = 0;
    virtual void setCentreLatitude(double latitude) = 0;
    virtual void setCentreLongitude(double longitude) = 0;
    virtual void setDxLatitude(double latitude) = 0;
    virtual void setDxLongitude(double longitude) = 0;
    virtual void showDx() = 0;
};

// The program's link: DX Atlas is a Windows program that cannot run here, so
// connecting always reports it not installed.
std::unique_ptr<DxAtlasLink> makeDxAtlasLink();

} // namespace qv
