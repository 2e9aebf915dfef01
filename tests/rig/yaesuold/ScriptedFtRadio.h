#pragma once

// An older Yaesu radio of five-byte CAT blocks on the far end of a pty: an
// FT-817 (status 00 00 00 00 03, five bytes back), an FT-1000MP (status
// 00 00 00 02 10: the current VFO's sixteen bytes; 00 00 00 03 10: VFO A's
// and B's, thirty-two; flags 00 00 00 00 FA: five) or an FT-767GX (every
// block echoed, the status of 86 bytes after the closing block 0B). It takes
// the set blocks of its kind and keeps every block it heard.
#include "../ScriptedPtyRadio.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <cstdint>

class ScriptedFtRadio : public ScriptedPtyRadio {
public:
    enum class Kind { Ft817, Ft1000mp, Ft767 };

    ScriptedFtRadio(const QString& device, Kind kind, int baud = 4800) : ScriptedPtyRadio(device, baud), kind_(kind) {}

    // hamlib waits for a one-byte acknowledgement of an FT-817's set commands.
    void setAcknowledgeSets(bool on) { ack_ = on; }
    // The radio's own mode byte (FT-817: 01 USB, 02 CW; FT-1000MP: 01 USB,
    // 02 CW; FT-767: 01 USB, 02 CW).
    void setMode(int m) { mode_ = m; }
    int mode() const { return mode_; }
    bool vfoB() const { return vfoB_; }

    // heard() keeps each block as spaced upper-case hex ("00 00 00 00 03").

    static QByteArray bcdHighFirst(qint64 tensOfHz)
    {
        QByteArray out;
        for (int i = 0; i < 4; ++i) {
            const int pair = int(tensOfHz % 100);
            tensOfHz /= 100;
            out.prepend(char(((pair / 10) << 4) | (pair % 10)));
        }
        return out;
    }
    static qint64 bcdValue(const QByteArray& bytes)
    {
        qint64 v = 0;
        for (char c : bytes) {
            const auto b = std::uint8_t(c);
            v = v * 100 + (b >> 4) * 10 + (b & 0x0F);
        }
        return v;
    }

    // The status reply the radio gives now (FT-1000MP: of the current VFO).
    QByteArray status() const
    {
        switch (kind_) {
        case Kind::Ft817: return bcdHighFirst(hz_ / 10) + char(mode_);
        case Kind::Ft1000mp: {
            QByteArray r(16, '\0');
            const quint32 v = quint32(hz_ * 16 / 10);
            for (int i = 0; i < 4; ++i)
                r[1 + i] = char((v >> (8 * (3 - i))) & 0xFF);
            r[7] = char(mode_);
            return r;
        }
        case Kind::Ft767: {
            QByteArray r(86, '\0');
            QByteArray f = bcdHighFirst(hz_ / 10);
            std::reverse(f.begin(), f.end());
            r.replace(81, 4, f);
            r[79] = char(mode_);
            return r;
        }
        }
        return {};
    }

private:
    void onBytes(const QByteArray& bytes) override
    {
        buffer_ += bytes;
        while (buffer_.size() >= 5) {
            const QByteArray b = buffer_.left(5);
            buffer_.remove(0, 5);
            heard_ << QString::fromLatin1(b.toHex(' ').toUpper());
            handle(b);
        }
    }

    void handle(const QByteArray& b)
    {
        const int op = std::uint8_t(b[4]);
        if (kind_ == Kind::Ft767) {
            if (op != 0x0B) {
                pending_ = b;
                if (!silent_)
                    sendRaw(b);   // the echo
                return;
            }
            const int pendingOp = pending_.size() == 5 ? std::uint8_t(pending_[4]) : -1;
            if (pendingOp == 0x08) {
                QByteArray f = pending_.left(4);
                std::reverse(f.begin(), f.end());
                hz_ = bcdValue(f) * 10;
            } else if (pendingOp == 0x0A) {
                mode_ = std::uint8_t(pending_[3]) & 0x07;
            }
            pending_.clear();
            if (!silent_)
                sendRaw(status());
            return;
        }
        if (kind_ == Kind::Ft817) {
            switch (op) {
            case 0x03: if (!silent_) sendRaw(status()); break;
            case 0x01: hz_ = bcdValue(b.left(4)) * 10; acknowledge(); break;
            case 0x07: mode_ = std::uint8_t(b[0]); acknowledge(); break;
            case 0x81: vfoB_ = !vfoB_; acknowledge(); break;
            case 0xBB: if (!silent_) sendRaw(QByteArray(vfoB_ ? "\x01\x00" : "\x00\x00", 2)); break;
            default: break;
            }
            return;
        }
        switch (op) {
        case 0x10:
            if (!silent_)
                // 03: VFO A's record and B's (this radio keeps one frequency).
                sendRaw(std::uint8_t(b[3]) == 0x03 ? status() + status() : status());
            break;
        case 0xFA: if (!silent_) sendRaw(QByteArray(5, '\0')); break;
        case 0x0A: {
            QByteArray f = b.left(4);
            std::reverse(f.begin(), f.end());
            hz_ = bcdValue(f) * 10;
            break;
        }
        case 0x0C: {
            // The set codes come in pairs of one mode (CW on the upper or the
            // lower sideband, AM and synchronous AM, ...); the status byte
            // names the mode: 00 LSB, 01 USB, 02 CW, 03 AM, 04 FM, 05 RTTY, 06 PKT.
            static const int statusOf[] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
            const int code = std::uint8_t(b[3]);
            if (code < int(std::size(statusOf)))
                mode_ = statusOf[code];
            break;
        }
        case 0x05: vfoB_ = std::uint8_t(b[3]) == 1; break;
        default: break;
        }
    }

    void acknowledge()
    {
        if (ack_ && !silent_)
            sendRaw(QByteArray(1, '\0'));
    }

    Kind kind_;
    bool ack_ = false;
    int mode_ = 0x01;
    bool vfoB_ = false;
    QByteArray pending_;
};
