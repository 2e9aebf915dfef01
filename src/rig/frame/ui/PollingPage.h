#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qv::rig {

// A polling period as typed: 100 to 10000 ms, anything else the default 1000.
int pollPeriodMs(const QString& text);

// The poll lamp: a small round label named "PollingLED" that blinks each poll.
QLabel* newPollLamp(QWidget* parent);
void paintPollLamp(QLabel* lamp, const QString& colour);

// The "Polling" tab of a window whose link the program polls (Ten-Tec, older
// Yaesu): the period box, APPLY, the lamp, and the poll timer that calls tick.
// The window adds rows of its own below the first through grid().
class PollingPage : public QObject {
public:
    PollingPage(QTabWidget* tabs, std::function<void()> tick, QObject* owner);

    QGridLayout* grid() const { return grid_; }
    // Keeps the rows at the top of the tab: call once the window's rows are in.
    void closeRows();

    QLineEdit* periodBox() const { return box_; }
    // Polls at the period in the box.
    void start();
    void stop() { timer_.stop(); }
    bool active() const { return timer_.isActive(); }
    // A period of 100 ms or more (at most 10 s) starts the polling at it.
    void setPeriod(double ms);
    // APPLY: the typed period when it is in range, else the operator is told
    // and the box goes back to 1000.
    void applyTyped();

    void setLamp(bool green);
    void blink() { setLamp(!green_); }

private:
    QTimer timer_;
    QGridLayout* grid_ = nullptr;
    QLineEdit* box_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* lamp_ = nullptr;
    bool green_ = false;
};

} // namespace qv::rig
