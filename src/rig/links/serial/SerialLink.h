#pragma once

#include "rig/links/serial/SerialLine.h"

#include <QObject>
#include <QTimer>

namespace qv::rig {

// What every serial rig link shares: a line on its own thread, an open that
// reports later, steps queued between beginSequence and endSequence leaving
// the port as one unit, and the watch on enquiries the radio leaves
// unanswered. A family adds its encoder and its receive path.
class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject* parent = nullptr);

    // (Re)opens the port; `opened` tells the outcome later.
    void setCommport(const SerialSettings& settings);
    void closePort();
    bool portOpen() const { return open_; }
    // Steps may be queued: the port is open, or its open is on the way (they
    // leave after it, in order, or are dropped when it fails).
    bool canSend() const { return open_ || opening_; }

    void beginSequence();
    void endSequence();
    void pause(int ms);

    // The family decoded an answer of the radio: it is speaking.
    void heard();
    // Bytes as they came off the line (the receive path's seam for tests).
    virtual void receive(const QByteArray& bytes) = 0;

    // How long an enquiry on the wire may wait for the radio's answer.
    static constexpr int kAnswerTimeoutMs = 1500;
    // The radio let an enquiry go unanswered, and has not spoken since.
    bool silent() const { return silent_; }
    int waitingSequences() const { return line_.waitingSequences(); }
    // "Debug On": traffic is written out as text only while wanted.
    void setTrafficWanted(bool on) { traffic_ = on; }
    bool trafficWanted() const { return traffic_; }

Q_SIGNALS:
    void opened(bool ok, const QString& error);
    // The line went away while open (device unplugged, pty closed).
    void lost(const QString& error);
    // An enquiry went unanswered for kAnswerTimeoutMs; later the radio spoke again.
    void noAnswer();
    void answered();
    void traffic(const QString& text);
    // What came in was no reply the family reads (text with no ";" in reach,
    // bytes beyond a reply or that cannot be one): dropped.
    void garbage();

protected:
    // One step into the current sequence; `kind` says what it does, so that
    // a newer tune or poll replaces one still waiting.
    void queue(LineStep step, unsigned kind);
    // Whatever half-read reply the receive path holds is thrown away.
    virtual void resetReceiver() {}

    SerialLine line_;

private:
    void flush();

    bool open_ = false;
    bool opening_ = false;
    int sequenceDepth_ = 0;
    LineSequence pending_;
    unsigned pendingKinds_ = 0;
    QTimer answerTimer_;
    bool silent_ = false;
    bool traffic_ = false;
};

} // namespace qv::rig
