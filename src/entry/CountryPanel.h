#pragma once

#include "callsign/CountryInfo.h"
#include "callsign/PathInfo.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace qv {

// The caption of the distance panel's fourth row over a sporadic-E elevation,
// the same for a country's path and a locator's.
inline const QString kEsElevationCaption = QStringLiteral("'E' EL deg.");

// The country and distance panels of the entry window as data: the window shows
// these texts in Countrylabel 0..7, VHFLabel 0..3 and VLabel(3). Other windows
// read the labels as the current country (label 7: the entity number).
class CountryPanel : public QObject {
    Q_OBJECT
public:
    explicit CountryPanel(QObject* parent = nullptr);
    ~CountryPanel() override;

    QString countryLabel(int index) const { return country_.at(size_t(index)); }
    void setCountryLabel(int index, const QString& text);
    bool countryAlert() const { return alert_; }          // label 0 in red
    QString vhfLabel(int index) const { return vhf_.at(size_t(index)); }
    QString vLabel3Caption() const { return vlabel3_; }
    bool vLabel3Visible() const { return vlabel3Visible_; }
    bool prefixListVisible() const { return prefixListVisible_; }
    void setPrefixListVisible(bool on);

    // The band box's value in MHz, read when a path is shown (sporadic-E row).
    void setBandSource(std::function<double()> bandMHz) { bandMHz_ = std::move(bandMHz); }
    // The band list's value in MHz (the labels-only distance also reads it).
    void setBandListSource(std::function<double()> bandMHz) { bandListMHz_ = std::move(bandMHz); }

    void ClearCountryLabels();
    void ClearPathLabels();
    void ShowCountryInfo(const CountryInfo& info, bool show, bool noAlert);
    void ShowPathInfo(const PathInfo& path, bool show);
    // Shows the prefix database's current record in both panels.
    void ShowContryData();
    // Shows the first prefix record, in the database's order, whose country
    // begins with name (any case). Nothing is shown when none does.
    void GetCountry(const QString& name);
    // Fills the distance panel from StationLocator to a position by the cosine
    // formula (an empty StationLocator becomes "JO00"). The text changes nothing.
    void QRALatLong(double dxLatitude, double dxLongitude, const QString& unused = QString());

    // The resolvers clear and fill these panels through the prefix state's hooks.
    void installResolverHooks();

Q_SIGNALS:
    void changed();

private:
    std::array<QString, 8> country_;
    std::array<QString, 4> vhf_;
    QString vlabel3_;
    bool vlabel3Visible_ = false;
    bool alert_ = false;
    bool prefixListVisible_ = false;
    std::function<double()> bandMHz_;
    std::function<double()> bandListMHz_;
    bool hooksInstalled_ = false;
};

} // namespace qv
