#pragma once

#include <QString>

#include <optional>

namespace qv {

// ICMP echo status codes the program reads: 0 the address answered.
inline constexpr int IcmpSuccess = 0;
inline constexpr int IcmpTimedOut = 11010;
inline constexpr int IcmpGeneralFailure = 11050;

// A dotted IPv4 address of four decimal numbers 0..255; anything else (a host
// name, blanks, shell characters, 999.1.1.1) is not one.
std::optional<quint32> parseDottedIPv4(const QString& text);

// The socket layer needs no start or stop here; kept so callers read as before.
bool StartWinsock();
void StopWinsock();

// Sends one echo request to the address through the system's ping (the address
// passed as a single argument, never through a shell) and waits for at most a
// second. Returns 0 when the address answered, an ICMP status code when it did
// not, and -1 for an invalid address, 0.0.0.0, 255.255.255.255 or when no echo
// can be sent (nothing is sent then). Blocks the calling thread meanwhile.
int PingHost(const QString& address);

} // namespace qv
