#pragma once

#include "station/hamcap/HamCapLink.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;

namespace qv {

class LogMdi;

// frmHamCap ("HamCap Interface - Options"): HamCap's display options and the
// link; loaded hidden when "Enabled" is ticked, shown by "Options".
class HamCapWindow : public QWidget {
    Q_OBJECT
public:
    HamCapWindow(hamcap::HamCapFactory factory, QWidget* parent = nullptr);
    ~HamCapWindow() override;

    // The load: options from the settings, then enableHamCap; says what went wrong.
    hamcap::HamCapLink::Outcome Form_Load();
    hamcap::HamCapLink::Outcome LookupHamcap(const QString& text);
    hamcap::HamCapOptions options() const;
    bool held() const { return link_.held(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    hamcap::HamCapLink link_;
    QCheckBox* map_;
    QCheckBox* path_;
    QCheckBox* sun_;
    QCheckBox* muf_;
    QCheckBox* kp_;
    QComboBox* cmbMapRes_;
};

// HamCap as the running program has it: Options > HamCap > "Options" and
// "Enabled", and the look-ups of the entry window and the pop-up menus.
class HamCapProgram : public QObject {
    Q_OBJECT
public:
    explicit HamCapProgram(hamcap::HamCapFactory factory = hamcap::noHamCap());
    ~HamCapProgram() override;
    void install(LogMdi& frame);
    HamCapWindow* load();
    // At start-up the window loads hidden while "Enabled" is ticked.
    void startWithLog();

private:
    void tell(const hamcap::HamCapLink::Outcome& o);

    hamcap::HamCapFactory factory_;
    QPointer<LogMdi> frame_;
    QPointer<HamCapWindow> window_;
};

} // namespace qv
