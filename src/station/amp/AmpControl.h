#pragma once

#include "station/amp/AmpFrames.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>

namespace qv::rig {
class SerialLine;
}

namespace qv::amp {

// The pink of a warning: the link's lamp and the window's boxes.
inline const QColor kAmpRed{255, 128, 128};

// How the port's settings boxes read when the port is opened.
struct AmpPortOptions {
    QString baud = QStringLiteral("9600");
    QString stopBits = QStringLiteral("1");
    bool rts = false;
    bool dtr = false;
};

// The amplifier link behind the window: the port, the running and band-allowed
// flags, the poll tick that repeats the frequency every 1.5 s, the replies and
// the two commands. The window shows what this holds and feeds it the boxes'
// values; nothing here touches a widget.
class AmpControl : public QObject {
    Q_OBJECT
public:
    enum class Look { Plain, Red, Green };
    static constexpr int kPollMs = 1500;
    static constexpr int kDebugLimit = 2500;

    explicit AmpControl(QObject* parent = nullptr);
    ~AmpControl() override;

    // The boxes the link reads.
    void setModel(const QString& model) { model_ = model; }
    QString model() const { return model_; }
    void setAddress(const QString& hex) { address_ = hex; }
    void setDebugOn(bool on) { debugOn_ = on; }
    bool debugOn() const { return debugOn_; }

    // Closes the port, then opens COM port (through [COMPORTS]) with the options.
    void setCommport(int port, const AmpPortOptions& options);
    int port() const { return port_; }
    bool portOpen() const { return portOpen_; }

    // The VFO box changed (MHz text): band, band rule, and the frame at once
    // while running.
    void VFOChange(const QString& frequency);
    // Sends the frame for ten digits of Hz when the band is allowed.
    void Getfreq(const QString& tenDigits);
    // The poll timer's tick.
    void tick();
    // "START" / "STOP".
    void startStop();
    void standby();
    void enable();
    // One received byte.
    void GetPacket(quint8 byte);

    // What the window shows.
    QString caption() const { return caption_; }
    QString bandText() const { return band_; }
    QString buttonText() const { return button_; }
    Look look() const { return look_; }
    QColor lampColour() const { return lamp_; }
    bool running() const { return running_; }
    bool bandAllowed() const { return bandAllowed_; }
    QString linkWord() const { return linkWord_; }
    bool polling() const { return timer_.isActive(); }
    // The frequency last taken from the VFO box, as ten digits of Hz.
    QString frequencyDigits() const { return digits_; }
    // The address box could not be read when a frame was due.
    bool addressProblem() const { return addressProblem_; }
    const QString& debugText() const { return debug_; }
    void clearDebug();

Q_SIGNALS:
    void changed();
    // "START" asks for the port to be opened again with the boxes as they read now.
    void reopenRequested();

private:
    void opened(bool ok, const QString& error);
    void portError(const QString& error);
    void setLook(Look look, const QColor& lamp);
    void appendDebug(const QString& text);
    void write(const QByteArray& bytes);
    QString portText() const { return QString::number(port_); }

    rig::SerialLine* line_;
    QTimer timer_;
    AmpReplyReader reader_;
    QString model_ = defaultAmpModel();
    QString address_ = QStringLiteral("00");
    bool debugOn_ = false;
    int port_ = 0;
    bool portOpen_ = false;
    bool opening_ = false;
    bool running_ = false;
    bool bandAllowed_ = false;
    bool addressProblem_ = false;
    bool lampOn_ = false;
    QString linkWord_;
    QString digits_;
    QString band_;
    QString caption_ = QStringLiteral("AMP INTERFACE");
    QString button_ = QStringLiteral("START");
    Look look_ = Look::Plain;
    QColor lamp_;
    QString debug_;
};

} // namespace qv::amp
