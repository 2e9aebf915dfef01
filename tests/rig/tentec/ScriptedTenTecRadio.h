#pragma once

// A Ten-Tec Orion or OMNI-VII on the far end of a pty: commands end in a
// carriage return; the Orion answers "?AF" with "@AF" and eight digits of Hz
// and "?RMM" with its mode digit, the OMNI-VII answers "?A" with "@A" and
// four bytes of Hz. It takes the set commands and keeps every one it heard.
#include "../ScriptedPtyRadio.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class ScriptedTenTecRadio : public ScriptedPtyRadio {
public:
    enum class Kind { Orion, Omni };

    ScriptedTenTecRadio(const QString& device, Kind kind) : ScriptedPtyRadio(device, 57600), kind_(kind) {}

    void setMode(char digit) { mode_ = digit; }
    // The OMNI-VII's second receiver's mode character.
    void setSubMode(char c) { sub_ = c; }
    char mode() const { return mode_; }

    // heard() keeps each command without its carriage return, binary bytes as "\xNN".
    static QString shown(const QByteArray& cmd)
    {
        QString out;
        for (char c : cmd)
            out += (c >= 0x20 && c < 0x7F) ? QString(QLatin1Char(c))
                                           : QStringLiteral("\\x") + QStringLiteral("%1").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
        return out;
    }

private:
    void onBytes(const QByteArray& bytes) override
    {
        buffer_ += bytes;
        for (;;) {
            // An OMNI-VII frequency set carries four binary bytes, which may hold a CR.
            if (kind_ == Kind::Omni && buffer_.startsWith("*A") && buffer_.size() >= 7 && buffer_.at(6) == '\r') {
                handle(buffer_.left(6));
                buffer_.remove(0, 7);
                continue;
            }
            const int cr = int(buffer_.indexOf('\r'));
            if (cr < 0)
                return;
            const QByteArray cmd = buffer_.left(cr);
            buffer_.remove(0, cr + 1);
            handle(cmd);
        }
    }

    void reply(const QByteArray& r)
    {
        if (!silent_)
            sendRaw(r + '\r');
    }

    void handle(const QByteArray& c)
    {
        heard_ << shown(c);
        if (kind_ == Kind::Orion) {
            if (c == "?V")
                reply("Version 1.372");
            else if (c == "?AF")
                reply("@AF" + QByteArray::number(hz_).rightJustified(8, '0'));
            else if (c == "?BF")
                reply("@BF" + QByteArray::number(hz_).rightJustified(8, '0'));
            else if (c == "?RMM")
                reply(QByteArray("@RMM") + mode_);
            else if (c == "?RMF")
                reply("@RMF2400");
            else if (c == "?KV")
                reply("@KVAAA");
            else if (c.startsWith("*AF"))
                hz_ = c.mid(3).toLongLong();
            else if (c.startsWith("*RMM") && c.size() == 5)
                mode_ = c.at(4);
            return;
        }
        if (c == "?A") {
            QByteArray r("@A");
            for (int shift = 24; shift >= 0; shift -= 8)
                r.append(char((hz_ >> shift) & 0xFF));
            reply(r);
        } else if (c.startsWith("*A") && c.size() == 6) {
            qint64 v = 0;
            for (int i = 2; i < 6; ++i)
                v = (v << 8) | quint8(c.at(i));
            hz_ = v;
        } else if (c == "?M") {
            // Both receivers' modes, in the form hamlib reads.
            reply(QByteArray("M") + mode_ + sub_);
        } else if (c.startsWith("*M") && c.size() >= 3) {
            mode_ = c.at(2);
            if (c.size() >= 4)
                sub_ = c.at(3);
        }
    }

    Kind kind_;
    char mode_ = '0';
    char sub_ = '1';
};
