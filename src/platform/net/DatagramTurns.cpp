#include "platform/net/DatagramTurns.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <deque>

namespace qv {

namespace {

class DatagramTurns : public QObject {
public:
    DatagramTurns(QUdpSocket* socket, DatagramHandler handle) : QObject(socket), socket_(socket), handle_(std::move(handle))
    {
        connect(socket, &QUdpSocket::readyRead, this, &DatagramTurns::take);
        // Anything that came before the connection.
        take();
    }

private:
    // Reads what the socket holds, for a few milliseconds at most: a flood of
    // thousands that waited in the receive buffer took 165 ms to read in one
    // go. Each read arms the socket's notifier again, so what is left is read
    // on the next pass of the event loop, in arrival order.
    void take()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kDatagramReadMs && socket_->hasPendingDatagrams())
            waiting_.push_back(socket_->receiveDatagram());
        if (!waiting_.empty() && !posted_)
            turn();
    }

    void turn()
    {
        posted_ = false;
        QElapsedTimer clock;
        clock.start();
        QPointer<DatagramTurns> alive(this);
        // The handler may close the socket, and this reader with it.
        const DatagramHandler handle = handle_;
        while (!waiting_.empty()) {
            if (clock.elapsed() >= kDatagramTurnMs) {
                posted_ = true;
                QTimer::singleShot(0, this, &DatagramTurns::turn);
                return;
            }
            const QNetworkDatagram d = std::move(waiting_.front());
            waiting_.pop_front();
            if (!handle(d) || !alive) {
                if (alive)
                    waiting_.clear();
                return;
            }
        }
    }

    QUdpSocket* socket_;
    DatagramHandler handle_;
    std::deque<QNetworkDatagram> waiting_;
    bool posted_ = false;
};

} // namespace

void readInTurns(QUdpSocket* socket, DatagramHandler handle)
{
    if (socket)
        new DatagramTurns(socket, std::move(handle));
}

} // namespace qv
