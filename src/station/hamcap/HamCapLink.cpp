/*
 * Connects the log to HamCap through an injected factory. enableHamCap creates the automation
 * object at most once, checks its version, sets home and applies the stored options; LookupHamcap
 * later points it at a DX text and applies them again. Options live in the MENUOPTIONS section.
 * Failures come back as an Outcome whose message is shown and whose untick flag turns "Enabled"
 * off.
 */
#include "station/hamcap/HamCapLink.h"

#include "station/SectionKeys.h"

namespace qv::hamcap {

namespace {
// The error an automation object that cannot be created reports.
constexpr int kCannotCreate = 429;
const SectionKeys kHamCapKeys{QStringLiteral("MENUOPTIONS")};
} // namespace

// Always fails with 429 and no object, so enableHamCap reports HamCap missing.
HamCapFactory noHamCap()
{
    return [](int* error) -> std::unique_ptr<HamCapApp> {
        if (error)
            *error = kCannotCreate;
        return nullptr;
    };
}

HamCapOptions HamCapOptions::read()
{
    HamCapOptions o;
    o.showMap = kHamCapKeys.isOn(QStringLiteral("HamCapShowMap"));
    o.showPath = kHamCapKeys.isOn(QStringLiteral("HamCapShowPath"));
    o.showSun = kHamCapKeys.isOn(QStringLiteral("HamCapShowSun"));
    o.showMuf = kHamCapKeys.isOn(QStringLiteral("HamCapShowMUF"));
    o.useKp = kHamCapKeys.isOn(QStringLiteral("HamCapUseKP"));
    const QString res = kHamCapKeys.trimmed(QStringLiteral("HamCapMapRes"));
    if (!res.isEmpty())
        o.mapRes = res;
    return o;
}

void HamCapOptions::write() const
{
    kHamCapKeys.putBit(QStringLiteral("HamCapShowMap"), showMap);
    kHamCapKeys.putBit(QStringLiteral("HamCapShowPath"), showPath);
    kHamCapKeys.putBit(QStringLiteral("HamCapShowSun"), showSun);
    kHamCapKeys.putBit(QStringLiteral("HamCapShowMUF"), showMuf);
    kHamCapKeys.putBit(QStringLiteral("HamCapUseKP"), useKp);
    kHamCapKeys.put(QStringLiteral("HamCapMapRes"), mapRes);
}

void HamCapLink::display(const HamCapOptions& o)
{
    // Both branches pick display setting 2, calling showMap before it or showChart after it.
    if (o.showMap) {
        app_->showMap();
        app_->setDisplay(2);
    } else {
        app_->setDisplay(2);
        app_->showChart();
    }
}

HamCapLink::Outcome HamCapLink::enableHamCap(const HamCapOptions& o, bool homeValid, double latitude, double longitude)
{
    // tried_ makes creation one-shot: after a failed attempt, later calls return an empty Outcome
    // without retrying.
    if (app_ || tried_)
        return {};
    tried_ = true;
    int error = 0;
    // A missing factory counts as a failure with error 0, giving "Error: 0 ...".
    app_ = factory_ ? factory_(&error) : nullptr;
    if (!app_)
        return {QStringLiteral("Error: ") + QString::number(error) + QStringLiteral(" HamCap is not installed of wrong version"),
                true};
    if (app_->version() < kLeastVersion)
        return {QStringLiteral("HamCap wrong version"), true};
    if (homeValid)
        app_->setHome(latitude, longitude);
    display(o);
    // mapRes is text, and a non-number gives 0 here.
    app_->setMapResolution(o.mapRes.toInt());
    app_->setPath(o.showPath);
    app_->setSun(o.showSun);
    app_->setMuf(o.showMuf);
    app_->setKp(o.useKp);
    app_->apply();
    app_->setShow(true);
    return {};
}

// Home and map resolution are not sent again here; only enable and setMapResolution send them.
HamCapLink::Outcome HamCapLink::LookupHamcap(const QString& text, const HamCapOptions& o)
{
    if (!app_)
        return {QStringLiteral("Error: ") + QString::number(kCannotCreate) + QStringLiteral(" HamCap is not installed"), true};
    app_->setDx(text);
    display(o);
    app_->setPath(o.showPath);
    app_->setSun(o.showSun);
    app_->setMuf(o.showMuf);
    app_->setKp(o.useKp);
    app_->apply();
    app_->setShow(true);
    return {};
}

void HamCapLink::setMapResolution(int resolution)
{
    if (app_)
        app_->setMapResolution(resolution);
}

} // namespace qv::hamcap
