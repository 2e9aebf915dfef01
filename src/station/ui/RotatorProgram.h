#pragma once

#include "station/DdeLinks.h"
#include "station/rotator/AntennaTurning.h"

#include <QObject>
#include <QPointer>

class QLabel;

namespace qv {

class LogMdi;
class RotatorWindow;
class Gs232Window;

// The rotator as the running program has it: Tools > "&Rotator", Options >
// Rotator Control > "GS232", the toolbar's rotate button and its pictures,
// the entry window's rotator label, the log's rotate keys and the pop-up
// menus' "Rotate To", and the outside rotator program started with the log.
class RotatorProgram : public QObject {
    Q_OBJECT
public:
    // dde: the outside rotator programs' links (nullptr: none runs here).
    explicit RotatorProgram(DdeClientLinks* dde = nullptr);
    ~RotatorProgram() override;

    void install(LogMdi& frame);
    // The entry window has loaded: StartARS, then the rotator window when it
    // starts with the log.
    void startWithLog();

    RotatorWindow* showRotator();
    void showGs232();
    void rotate();
    void StartARS();
    rotator::AntennaTurning& turning() { return turning_; }
    RotatorWindow* rotatorWindow() const;

private:
    QLabel* rotatorLabel() const;
    void showPicture(int picture, bool mixed);
    void tell(const QString& text);

    NoDdePartner noDde_;
    DdeClientLinks* dde_;
    rotator::AntennaTurning turning_;
    QPointer<LogMdi> frame_;
    QPointer<RotatorWindow> window_;
    QPointer<Gs232Window> gs232_;
};

} // namespace qv
