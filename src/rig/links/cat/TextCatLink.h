#pragma once

#include "rig/links/cat/ReplySplitter.h"
#include "rig/links/serial/SerialLine.h"

#include <QObject>
#include <QTimer>

namespace qv::rig {

// The line side of a radio that speaks ";"-terminated text commands (Kenwood,
// Elecraft, the newer Yaesu radios): commands and pauses out through a serial
// line on its own thread, received text cut into replies, each handed to the
// window in order on the user-interface thread. Commands given between
// beginSequence and endSequence leave the port as one unit.
class TextCatLink : public QObject {
    Q_OBJECT
public:
    explicit TextCatLink(QObject* parent = nullptr);

    void setCommport(const SerialSettings& settings);
    void closePort();
    bool portOpen() const { return open_; }
    // Commands may be queued: the port is open, or its open is on the way.
    bool canSend() const { return open_ || opening_; }

    void beginSequence();
    void endSequence();
    // One command; the terminator ";" is added. `asks`: the radio answers it.
    // `kind`: what it does, so a newer tune or poll replaces one still waiting.
    void command(const QString& text, bool asks = false, unsigned kind = LineKind::Other);
    void pause(int ms);

    // The window decoded a reply it knows: the radio is speaking.
    void heard();
    // Bytes as they came off the line (the receive path's seam for tests).
    void receive(const QByteArray& bytes);

    static constexpr int kAnswerTimeoutMs = 1500;
    bool silent() const { return silent_; }
    int waitingSequences() const { return line_.waitingSequences(); }
    // Commands and replies as text for "Debug On".
    void setTrafficWanted(bool on) { traffic_ = on; }

Q_SIGNALS:
    void opened(bool ok, const QString& error);
    void lost(const QString& error);
    void reply(const QString& text);
    void noAnswer();
    void answered();
    // Text with no ";" in reach was dropped.
    void garbage();
    void traffic(const QString& text);

private:
    void flush();

    SerialLine line_;
    ReplySplitter splitter_;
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
