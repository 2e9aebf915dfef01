#pragma once

#include <QString>

namespace qv::rotator {

// What the GS-232 test window makes of received characters: each one's
// decimal code goes to the trace, LF completes a reply, CR is ignored, and a
// reply holding "+" shows its azimuth. The trace keeps its newest part only.
class Gs232Console {
public:
    static constexpr int kTraceLimit = 16000;
    static constexpr int kMaxReply = 256;

    // One received character.
    void receive(char c);
    // GetPacket: one character code as text ("13", "10", "43", ...).
    void GetPacket(const QString& code);
    // processdata: a completed reply.
    void processdata(const QString& text);

    QString azimuth() const { return azimuth_; }
    QString trace() const { return trace_; }
    bool dataLamp() const { return lamp_; }
    void setDataLamp(bool on) { lamp_ = on; }

private:
    QString collected_;
    QString azimuth_ = QStringLiteral("045");
    QString trace_;
    bool lamp_ = false;
};

} // namespace qv::rotator
