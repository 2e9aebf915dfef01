/*
 * Drives a DxAtlasLink for the DX Atlas window. setatlas connects once, loads saved settings and
 * sets the map's home. After that, each typed home locator or DX coordinate is passed to the map
 * only while connected_ holds. close saves the settings and switches the link off. setatlas has to
 * run first: until it sets connected_, nothing else reaches the link.
 */
#include "cluster/dxatlas/DxAtlasSession.h"

#include "callsign/Locator.h"
#include "cluster/dxatlas/DxAtlasLink.h"
#include "cluster/locator/LocatorCalculator.h"

#include <QFileInfo>

namespace qv {

DxAtlasSession::DxAtlasSession(std::unique_ptr<DxAtlasLink> link, Links links)
    : link_(std::move(link)), links_(std::move(links))
{
}

DxAtlasSession::~DxAtlasSession() = default;

QString DxAtlasSession::file(const char* name) const
{
    // Joins with a '/', so folder "/opt/qv" and "DXATLAS.INI" give "/opt/qv/DXATLAS.INI".
    return links_.programFolder + QLatin1Char('/') + QLatin1String(name);
}

std::optional<DxAtlasSession::Position> DxAtlasSession::setatlas()
{
    // A missing link counts as a failed connection. failure_ keeps the link's reason for the
    // window's status line.
    connected_ = link_ && link_->connect(&failure_);
    if (!connected_) {
        if (links_.linkOff)
            links_.linkOff();
        return std::nullopt;
    }
    // Settings saved by an earlier close are loaded before the home is set, so a parsed station
    // locator below wins over a saved home.
    if (QFileInfo(file("DXATLAS.INI")).isFile())
        link_->loadSettings(file("DXATLAS.INI"));
    link_->takeCustomLayers();
    link_->setMapMode(0);
    link_->setUpdating(true);
    std::optional<Position> home;
    const QString locator = links_.stationLocator ? links_.stationLocator() : QString();
    double lat = 0, lon = 0;
    if (!locator.isEmpty() && LocatorToPosition(LocatorUpper(locator.trimmed()), lat, lon)) {
        link_->setHome(lat, lon);
        home = Position{lat, lon, locator};
    }
    link_->setUpdating(false);
    // Centres on the link's home, which stays the saved one when no station locator parsed.
    link_->setCentreLatitude(link_->homeLatitude());
    link_->setCentreLongitude(link_->homeLongitude());
    link_->setVisible(true);
    link_->redraw();
    return home;
}

std::optional<DxAtlasSession::Position> DxAtlasSession::homeLocatorTyped(const QString& text)
{
    // Partial typing, such as 1, 2, 3 or 5 characters, returns nothing, so the home boxes keep
    // their last text.
    if ((text.size() != 4 && text.size() != 6) || CheckValidLocator(text).isEmpty())
        return std::nullopt;
    // The centre of the square or subsquare.
    double lat = 0, lon = 0;
    LocatorToPosition(LocatorUpper(text), lat, lon);
    // The position is returned even without a link, so the home boxes still follow the locator.
    if (connected_) {
        link_->setHome(lat, lon);
        link_->setCentreLatitude(link_->homeLatitude());
        link_->setCentreLongitude(link_->homeLongitude());
        link_->redraw();
    }
    return Position{lat, lon, text};
}

void DxAtlasSession::dxLatitudeChanged(const QString& text)
{
    const auto v = clocNumber(text);
    if (!connected_ || !v || *v == 0)
        return;
    link_->setDxLatitude(*v);
    link_->setCentreLatitude(*v);
    link_->showDx();
    link_->redraw();
    // Above 30 MHz DX Atlas takes the program's VHF settings.
    const double mhz = links_.logFrequencyMHz ? links_.logFrequencyMHz() : 0;
    // The VHF settings file is loaded again on every latitude change while the band is above 30
    // MHz, after the DX point is shown.
    if (QFileInfo(file("QV_DXATLAS.INI")).isFile() && mhz > 30) {
        link_->loadSettings(file("QV_DXATLAS.INI"));
        link_->setZoomStep(10);
    }
}

void DxAtlasSession::dxLongitudeChanged(const QString& text)
{
    const auto v = clocNumber(text);
    if (!connected_ || !v || *v == 0)
        return;
    link_->setDxLongitude(*v);
    link_->setCentreLongitude(*v);
    link_->showDx();
    link_->redraw();
}

void DxAtlasSession::close()
{
    // Settings are saved only over a live link; the link-off callback runs either way.
    if (connected_)
        link_->saveSettings(file("DXATLAS.INI"));
    if (links_.linkOff)
        links_.linkOff();
}

} // namespace qv
