#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qv::hamcap {

// HamCap's automation members by role: what the log sets and calls.
class HamCapApp {
public:
    virtual ~HamCapApp() = default;
    virtual int version() const = 0;
    virtual void setShow(bool on) = 0;
    virtual void setDisplay(int setting) = 0;
    virtual void setHome(double latitude, double longitude) = 0;
    virtual void setMapResolution(int resolution) = 0;
    virtual void setMuf(bool on) = 0;
    virtual void setSun(bool on) = 0;
    virtual void setPath(bool on) = 0;
    virtual void setDx(const QString& text) = 0;
    virtual void setKp(bool on) = 0;
    virtual void showChart() = 0;
    virtual void showMap() = 0;
    virtual void apply() = 0;
};

// Creates HamCap; nullptr when it is not installed (the error number in `error`).
using HamCapFactory = std::function<std::unique_ptr<HamCapApp>(int* error)>;
// This system has no HamCap: every creation reports it missing.
HamCapFactory noHamCap();

struct HamCapOptions {
    bool showMap = false;
    bool showPath = false;
    bool showSun = false;
    bool showMuf = false;
    bool useKp = false;
    QString mapRes = QStringLiteral("1");
    static HamCapOptions read();
    void write() const;
};

// The link to HamCap: enable once, then look-ups while "Enabled" is ticked.
class HamCapLink {
public:
    static constexpr int kLeastVersion = 65545;
    explicit HamCapLink(HamCapFactory factory) : factory_(std::move(factory)) {}

    // What the operator is told and whether "Enabled" goes off.
    struct Outcome {
        QString message;
        bool untick = false;
    };
    Outcome enableHamCap(const HamCapOptions& options, bool homeValid, double latitude, double longitude);
    Outcome LookupHamcap(const QString& text, const HamCapOptions& options);
    void setMapResolution(int resolution);
    bool held() const { return bool(app_); }

private:
    void display(const HamCapOptions& o);

    HamCapFactory factory_;
    std::unique_ptr<HamCapApp> app_;
    bool tried_ = false;
};

} // namespace qv::hamcap
