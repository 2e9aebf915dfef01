#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qv {

class RemoteExchange;

// frmRemoteUDP "Remote ADIF UDP": the addresses and ports of the exchange
// between copies, the "TX" switch and the log of control messages. Box colours
// tell what the echo test or an answer confirmed.
class RemoteUdpWindow : public QWidget {
    Q_OBJECT
public:
    explicit RemoteUdpWindow(RemoteExchange& remote, QWidget* parent = nullptr);

private:
    // A change is shown at once when the window has been quiet, else with the
    // next repaint: a flood of datagrams repaints it a few times a second.
    void changed();
    void refresh();
    void store();

    RemoteExchange& remote_;
    QLineEdit* addressRX_;
    QLineEdit* portRX_;
    QLineEdit* addressTX_;
    QLineEdit* portTX_;
    QLineEdit* computer_;
    QCheckBox* tx_;
    QPushButton* init_;
    QPushButton* clear_;
    QPlainTextEdit* log_;
    QTimer* repaint_;
    QElapsedTimer lastRefresh_;
    qint64 shownAdded_ = 0;
    bool syncing_ = false;
};

} // namespace qv
