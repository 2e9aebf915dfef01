#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qv::rig {

// A polling period as typed: 100 to 10000 ms, anything else the default 1000.
int pollPeriodMs(const QString& text);

// The poll lamp: a small round label named "PollingLED", white at rest,
// green and white in turn as the polls go out, red while a poll finds the
// port closed.
class PollLamp {
public:
    enum Colour { White, Green, Red };
    explicit PollLamp(QWidget* parent);
    QLabel* label() const { return label_; }
    void set(Colour c);
    // Green after white, white after anything else.
    void blink() { set(colour_ == White ? Green : White); }

private:
    QLabel* label_ = nullptr;
    Colour colour_ = White;
};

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
    // The stored period (a wrong one reads as 1000) into the box, polled at.
    void restorePeriod(const QString& stored);
    // Polls at the period in the box.
    void start();
    void stop() { timer_.stop(); }
    bool active() const { return timer_.isActive(); }
    // A period of 100 ms or more (at most 10 s) starts the polling at it.
    void setPeriod(double ms);
    // APPLY: the typed period when it is in range, else the operator is told
    // and the box goes back to 1000.
    void applyTyped();

    void setLamp(bool green) { lamp_->set(green ? PollLamp::Green : PollLamp::White); }
    void blink() { lamp_->blink(); }

private:
    QTimer timer_;
    QGridLayout* grid_ = nullptr;
    QLineEdit* box_ = nullptr;
    QPushButton* apply_ = nullptr;
    std::unique_ptr<PollLamp> lamp_;
};

} // namespace qv::rig
