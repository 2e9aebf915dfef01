#pragma once

// A radio of ";"-terminated text commands on the far end of a pty: a Kenwood
// TS-2000 or a Yaesu FT-991, answering reads from its own frequency and mode,
// taking sets, keeping every command it heard. Its replies have the lengths
// the radios' manuals give, so hamlib's rigctl drives it too.
#include "../ScriptedPtyRadio.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class ScriptedCatRadio : public ScriptedPtyRadio {
public:
    enum class Kind { Kenwood, Yaesu };

    ScriptedCatRadio(const QString& device, Kind kind) : ScriptedPtyRadio(device, 9600), kind_(kind) {}

    // Commands it does not know go unanswered instead of "?;" (as a radio
    // behind FLRig's many read-outs is scripted here).
    void setQuietUnknown(bool on) { quietUnknown_ = on; }
    // The mode digit ("2" USB, "3" CW).
    void setMode(const QString& digit) { mode_ = digit; }
    QString mode() const { return mode_; }
    QString autoInformation() const { return ai_; }

    // heard() keeps each command without its ";"; how often one was heard:
    int heardCount(const QString& command) const { return int(heard_.count(command)); }

    // The dial turned with auto-information on: the radio says so itself.
    void turnDial(qint64 hz)
    {
        hz_ = hz;
        sendRaw(freqReply("FA", hz_) + ';');
    }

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

    void onBytes(const QByteArray& bytes) override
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

    Kind kind_;
    bool quietUnknown_ = false;
    qint64 hzB_ = 7030000;
    QString mode_ = QStringLiteral("2");
    QString ai_ = QStringLiteral("0");
};
