#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

class DxAtlasLink;

// The DX Atlas window's logic over a link: connecting and setting up, the
// home locator and DX position the operator types, and the close.
class DxAtlasSession {
public:
    struct Links {
        QString programFolder;                    // holds DXATLAS.INI and QV_DXATLAS.INI
        std::function<QString()> stationLocator;  // StationLocator
        std::function<double()> logFrequencyMHz; // the entry window's band box
        std::function<void()> linkOff;            // DXAtlasOn cleared, "DXAtlas ON" unticked
    };
    struct Position {
        double latitude = 0;
        double longitude = 0;
        QString locator;
    };

    DxAtlasSession(std::unique_ptr<DxAtlasLink> link, Links links);
    ~DxAtlasSession();

    // Connects and sets up; the home position put on the map (for the home
    // boxes) when StationLocator is set. A failed connection switches the link
    // off and leaves the session without a link.
    std::optional<Position> setatlas();
    bool connected() const { return connected_; }
    QString failure() const { return failure_; }

    // A key in the home locator box: a valid 4- or 6-character locator moves
    // DX Atlas's home there; its position for the home boxes.
    std::optional<Position> homeLocatorTyped(const QString& text);
    // A change of the DX latitude or longitude box; 0 and text that is no
    // number are ignored.
    void dxLatitudeChanged(const QString& text);
    void dxLongitudeChanged(const QString& text);
    // The window closes: DX Atlas keeps its settings, the link goes off.
    void close();

private:
    QString file(const char* name) const;

    std::unique_ptr<DxAtlasLink> link_;
    Links links_;
    bool connected_ = false;
    QString failure_;
};

} // namespace qv
