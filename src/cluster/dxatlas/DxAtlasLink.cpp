/*
 * Supplies the only link the program builds: a DxAtlasLink whose connect always fails with the
 * reason "DX Atlas is not installed", so any session built on it stays unconnected.
 */
#include "cluster/dxatlas/DxAtlasLink.h"

namespace qv {

namespace {
class NoDxAtlas : public DxAtlasLink {
public:
    bool connect(QString* why) override
    {
        // The reason is written only when the caller gave somewhere to put it; returning false is
        // what DxAtlasSession::setatlas reads as a failed connection.
        if (why)
            *why = QStringLiteral("DX Atlas is not installed");
        return false;
    }
    void loadSettings(const QString&) override {}
    void saveSettings(const QString&) override {}
    void setVisible(bool) override {}
    void redraw() override {}
    void takeCustomLayers() override {}
    void setMapMode(int) override {}
    void setUpdating(bool) override {}
    void setZoomStep(int) override {}
    // The session calls none of the map members after a failed connect, so these getters' zeros
    // never reach the home boxes.
    double homeLatitude() const override { return 0; }
    double homeLongitude() const override { return 0; }
    void setHome(double, double) override {}
    void setCentreLatitude(double) override {}
    void setCentreLongitude(double) override {}
    void setDxLatitude(double) override {}
    void setDxLongitude(double) override {}
    void showDx() override {}
};
} // namespace

std::unique_ptr<DxAtlasLink> makeDxAtlasLink()
{
    return std::make_unique<NoDxAtlas>();
}

} // namespace qv
