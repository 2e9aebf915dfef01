#pragma once

#include <functional>

class QNetworkDatagram;
class QUdpSocket;

namespace qv {

// Reads what arrives on a socket and hands it on in short turns.
//
// Each readyRead reads what the socket holds for up to kDatagramReadMs (the
// socket signals again after each read, so the rest is read on the next pass
// of the event loop), keeping the datagrams in arrival order; handling them
// then goes in turns of a few milliseconds, the rest on a later pass. Neither
// a sender that keeps pace with the handling nor thousands of datagrams
// waiting in the receive buffer hold the user-interface thread for long.
//
// `handle` returns false when what it did closed or replaced the socket: what
// is still waiting for that socket is dropped. The reader belongs to the
// socket and goes with it.
using DatagramHandler = std::function<bool(const QNetworkDatagram&)>;
void readInTurns(QUdpSocket* socket, DatagramHandler handle);

// The longest a single turn handles datagrams before it yields.
constexpr int kDatagramTurnMs = 8;
// The longest one readyRead reads before the waiting datagrams are handled.
constexpr int kDatagramReadMs = 4;

} // namespace qv
