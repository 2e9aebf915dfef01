#pragma once

// A radio of ";"-terminated text commands on the far end of a pty: a Kenwood
// TS-2000 or a Yaesu FT-991, answering reads from its own frequency and mode,
// taking sets, keeping every command it heard. Its replies have the lengths
// the radios' manuals give, so hamlib's rigctl drives it too.
#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <chrono>

class ScriptedCatRadio : public QObject {
public:
    enum class Kind { Kenwood, Yaesu };

    ScriptedCatRadio(const QString& device, Kind kind) : kind_(kind)
    {
        port_.setPortName(device);
        port_.setBaudRate(9600);
        opened_ = port_.open(QIODevice::ReadWrite);
        QObject::connect(&port_, &QSerialPort::readyRead, this, [this] { onBytes(port_.readAll()); });
    }

    bool opened() const { return opened_; }
    void setSilent(bool on) { silent_ = on; }
    // Commands it does not know go unanswered instead of "?;" (as a radio
    // behind FLRig's many read-outs is scripted here).
    void setQuietUnknown(bool on) { quietUnknown_ = on; }
    void setFrequency(qint64 hz) { hz_ = hz; }
    // The mode digit ("2" USB, "3" CW).
    void setMode(const QString& digit) { mode_ = digit; }
    qint64 frequency() const { return hz_; }
    QString mode() const { return mode_; }
    QString autoInformation() const { return ai_; }

    // Every command heard, without its ";".
    const QStringList& heard() const { return heard_; }
    QStringList heardSince(int from) const { return heard_.mid(from); }
    int heardCount(const QString& command) const { return int(heard_.count(command)); }

    void sendRaw(const QByteArray& bytes)
    {
        port_.write(bytes);
        port_.flush();
        lastReplyNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    }
    // When the last bytes went out (steady clock, ns): benchmarks count from it.
    qint64 lastReplyNs() const { return lastReplyNs_; }
    // The dial turned with auto-information on: the radio says so itself.
    void turnDial(qint64 hz)
    {
        hz_ = hz;
        sendRaw(freqReply("FA", hz_) + ';');
    }
    void closeLine() { port_.close(); }

private:
    QByteArray digits(qint64 hz, int width) const
    {
        return QByteArray::number(hz).rightJustified(width, '0');
    }
    QByteArray freqReply(const char* name, qint64 hz) const
    {
        return QByteArray(name) + digits(hz, kind_ == Kind::Kenwood ? 11 : 9);
    }
    QByteArray ifReply() const
    {
        if (kind_ == Kind::Kenwood)
            return "IF" + digits(hz_, 11) + "     +0000000000" + mode_.toLatin1() + "0" + "000000";
        return "IF001" + digits(hz_, 9) + "+000000" + mode_.toLatin1() + "00000";
    }

    void onBytes(const QByteArray& bytes)
    {
        for (char c : bytes) {
            if (c != ';') {
                buffer_.append(c);
                continue;
            }
            const QString cmd = QString::fromLatin1(buffer_);
            buffer_.clear();
            heard_ << cmd;
            if (!silent_)
                answer(cmd);
        }
    }

    void reply(const QByteArray& r) { sendRaw(r + ';'); }

    void answer(const QString& c)
    {
        const bool kenwood = kind_ == Kind::Kenwood;
        const QString modeRead = kenwood ? QStringLiteral("MD") : QStringLiteral("MD0");
        if (c == QLatin1String("ID"))
            reply(kenwood ? "ID019" : "ID0570");
        else if (c == QLatin1String("FA"))
            reply(freqReply("FA", hz_));
        else if (c == QLatin1String("FB"))
            reply(freqReply("FB", hzB_));
        else if (c.startsWith(QLatin1String("FA")))
            hz_ = c.mid(2).toLongLong();
        else if (c.startsWith(QLatin1String("FB")))
            hzB_ = c.mid(2).toLongLong();
        else if (c == modeRead)
            reply(modeRead.toLatin1() + mode_.toLatin1());
        else if (c.startsWith(modeRead) && c.size() == modeRead.size() + 1)
            mode_ = c.mid(modeRead.size());
        else if (c == QLatin1String("IF"))
            reply(ifReply());
        else if (c == QLatin1String("AI"))
            reply("AI" + ai_.toLatin1());
        else if (c.startsWith(QLatin1String("AI")))
            ai_ = c.mid(2);
        else if (c == QLatin1String("PS"))
            reply("PS1");
        else if (c == QLatin1String("FR") || c == QLatin1String("FT"))
            reply(c.toLatin1() + "0");
        else if ((c.startsWith(QLatin1String("FR")) || c.startsWith(QLatin1String("FT"))) && c.size() == 3)
            ;   // the receive or transmit VFO chosen
        else if (c == QLatin1String("SV"))
            std::swap(hz_, hzB_);
        else if (c == QLatin1String("VS"))
            reply("VS0");
        else if (c == QLatin1String("SH0"))
            reply("SH016");
        else if (c == QLatin1String("NA0"))
            reply("NA00");
        else if (c.startsWith(QLatin1String("EX")) && c.size() == 5)
            reply(c.toLatin1() + "0");
        else if (c.startsWith(QLatin1String("EX")) || c.startsWith(QLatin1String("SH")) || c.startsWith(QLatin1String("NA"))
                 || c == QLatin1String("SA"))
            ;   // a set the radio takes quietly
        else if (!quietUnknown_)
            reply("?");
    }

    QSerialPort port_;
    Kind kind_;
    bool opened_ = false;
    bool silent_ = false;
    bool quietUnknown_ = false;
    qint64 hz_ = 14074000;
    qint64 hzB_ = 7030000;
    QString mode_ = QStringLiteral("2");
    QString ai_ = QStringLiteral("0");
    QByteArray buffer_;
    QStringList heard_;
    qint64 lastReplyNs_ = 0;
};
