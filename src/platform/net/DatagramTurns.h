#pragma once

#include <functional>

class QNetworkDatagram;
class QUdpSocket;

namespace qv {

// Reads what arrives on a socket and hands it on in short turns.
//
// Each readyRead empties the socket's queue at once (the socket signals again
// only after its queue has been read), keeping the datagrams in arrival order;
// handling them then goes in turns of a few milliseconds, the rest on a later
// pass of the event loop. A sender that keeps pace with the handling can no
// longer hold the user-interface thread for as long as it sends.
//
// `handle` returns false when what it did closed or replaced the socket: what
// is still waiting for that socket is dropped. The reader belongs to the
// socket and goes with it.
using DatagramHandler = std::function<bool(const QNetworkDatagram&)>;
void readInTurns(QUdpSocket* socket, DatagramHandler handle);

// The longest a single turn handles datagrams before it yields.
constexpr int kDatagramTurnMs = 8;

} // namespace qv
