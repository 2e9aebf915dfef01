#pragma once

#include <QHash>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QUdpSocket;

namespace qv {

class DdeItems;
class DdeServer;

// frmUDP "UDP TEST": listens on a port and shows a WSJT-X datagram field by
// field (with a hexadecimal dump), or an N1MM record element by element.
class UdpTestWindow : public QWidget {
    Q_OBJECT
public:
    explicit UdpTestWindow(QWidget* parent = nullptr);
    ~UdpTestWindow() override;

    // The data views, as the sockets call them.
    void showWsjtx(const QByteArray& data);
    void showN1mm(const QString& text);

private:
    void toggle(int which);
    QLineEdit* text(int n) const { return texts_.value(n); }

    QLineEdit* port_;
    QPlainTextEdit* dump_;
    // Box 2: a datagram's bytes, wrapped.
    QPlainTextEdit* sample_;
    // Boxes 3 to 23: one field each.
    QHash<int, QLineEdit*> texts_;
    std::array<std::unique_ptr<QUdpSocket>, 2> sockets_;
};

// frmDDE "DDE": the logging items of the program's DDE server topic.
class DdeWindow : public QWidget {
    Q_OBJECT
public:
    DdeWindow(DdeItems& items, DdeServer& server, QWidget* parent = nullptr);

private:
    DdeItems& items_;
    QHash<QString, QLineEdit*> boxes_;
};

} // namespace qv
