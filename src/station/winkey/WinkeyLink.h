#pragma once

#include "station/winkey/WinkeyCommands.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace qv::rig {
class SerialLine;
}

namespace qv::winkey {

// What the activation writes, read from the window's boxes as they stand.
struct WinkeySetup {
    bool wk2 = false;
    int speed = 15;
    int weight = 50;
    int ratio = 50;
    int switchpoint = 50;
    int farnsworth = 0;
    int sidetone = 5;
    int mode = 0;
    int pinOption = 0;   // "Winkey 1" pin option chosen, -1 none
};

// The keyer's serial link: opening and activation as one queued sequence
// (host close, the pauses, host open, the set-up), each command on a change,
// the received chunks classified, and the farewell (clear, host close) before
// the port closes. The keyer is active once the set-up is on the wire and it
// answered host open with its version byte; a line where nothing answers, or
// something else does, is let go and named. Nothing here waits on the
// caller's thread.
class WinkeyLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMs = 300;
    static constexpr int kFarewellMs = 200;
    static constexpr int kErrPort = 8002;
    // How long after the set-up the keyer's version byte may still come.
    static constexpr int kAnswerMs = 3000;

    explicit WinkeyLink(QObject* parent = nullptr);
    ~WinkeyLink() override;

    // Closes, opens COM port at 1200 baud and activates the keyer.
    void setCommport(int port, const WinkeySetup& setup);
    // Writes bytes while the port is open (a command, a character, a message).
    void write(const QByteArray& bytes);
    // Clear, host close, and the port closed once they are on the wire.
    void close();
    // Characters handed ahead: each leaves from the line's thread the moment
    // the keyer reports idle (C0), one for each report, without waiting for
    // the window; a break-in (C2, C6) drops them. The idle status that let one
    // go says so (Status::keyedAhead).
    void keyAhead(const QByteArray& characters);
    // The characters handed ahead that have not left, taken back in order.
    QByteArray takeBack();
    int ahead() const;

    bool portOpen() const { return open_; }
    bool active() const { return active_; }
    // The version byte the keyer answered with (0 before it did).
    int version() const { return version_; }
    int port() const { return port_; }
    QString caption() const { return caption_; }
    QString statusText() const;

Q_SIGNALS:
    void changed();
    // A message the keyer sent, once the activation is on the wire.
    void status(const qv::winkey::Status& status);
    // The port could not be opened, or no keyer answered on it: the window
    // shows its Com Port tab.
    void portFailed();

private:
    void attachLine();
    void opened(bool ok, const QString& error);
    // The answer to host open so far, once the set-up is on the wire.
    void weighAnswer();
    void noKeyer();

    rig::SerialLine* line_ = nullptr;
    WinkeySetup setup_;
    int port_ = 0;
    bool open_ = false;
    bool opening_ = false;
    bool active_ = false;
    bool activating_ = false;
    bool listening_ = false;   // host open is out: what arrives is its answer
    bool setUpOut_ = false;
    QByteArray answer_;
    int version_ = 0;
    bool noAnswer_ = false;
    QTimer answerWait_;
    int keyedAhead_ = 0;   // characters let go on idle reports not yet handed over
    QString caption_ = QStringLiteral("WinKey interface");
};

} // namespace qv::winkey
