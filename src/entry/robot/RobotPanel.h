#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QCheckBox;
class QColor;
class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace qv {

class EntryCore;
class LogCheckRobot;

// The two frames of the Log Check Robot on the entry window: LCRFrame ("LOG
// CHECK ROBOT") and LCRFrame2 ("LOG CHECK MORE"), shown one at a time at the
// same place, with the lamp AutoLED and its timer BlinkTimer. The widgets show
// what the robot's logic (LogCheckRobot) holds and forward the clicks; the
// boxes kept in the settings (section LCROPTIONS) are read and written here.
class RobotPanel : public QObject {
    Q_OBJECT
public:
    RobotPanel(QWidget* form, EntryCore& core);
    ~RobotPanel() override;

    LogCheckRobot& robot() { return *robot_; }
    // The main menu's "&Log Check Robot": the first frame shown.
    void open();

    // The robot panel of an entry window (nullptr when it has none).
    static RobotPanel* of(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void refresh();
    void place();
    void lamp(const QColor& colour);
    void readSettings();
    void writeSettings();
    QPushButton* button(QWidget* parent, const char* name, const QString& caption, void (LogCheckRobot::*click)());

    QWidget* form_;
    EntryCore& core_;
    std::unique_ptr<LogCheckRobot> robot_;
    QFrame* frame1_ = nullptr;
    QFrame* frame2_ = nullptr;
    QHash<QString, QCheckBox*> boxes_;
    QHash<QString, QPushButton*> buttons_;
    QLabel* led_ = nullptr;
    QTimer* blink_ = nullptr;
    int hookId_ = 0;
    bool refreshing_ = false;
};

} // namespace qv
