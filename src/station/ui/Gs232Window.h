#pragma once

#include "station/rotator/Gs232Console.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv::rig {
class SerialLine;
}

namespace qv {

// frmGS232Rotator ("GS232 Rotator Control"): a small test window for a GS-232
// controller on COM 1 at 4800 baud: the reported azimuth, turn left, turn
// right, stop, and a trace of every received character.
class Gs232Window : public QWidget {
    Q_OBJECT
public:
    explicit Gs232Window(QWidget* parent = nullptr);
    ~Gs232Window() override;

    void setCommport(int port);
    void startpolling(bool start);
    const rotator::Gs232Console& console() const { return console_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void send(const QByteArray& bytes);
    void take(const QByteArray& bytes);
    void refresh();

    rig::SerialLine* line_;
    rotator::Gs232Console console_;
    QTimer Timer1_;
    bool portOpen_ = false;
    int port_ = 1;
    QLineEdit* txtAzimuth_;
    QPlainTextEdit* Text1_;
    QLabel* dataLED_;
};

} // namespace qv
