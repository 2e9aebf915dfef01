#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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
    bool syncing_ = false;
};

} // namespace qv
