#include "qsl/cards/CardDesignRecord.h"

#include "settings/Cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>

#include <cmath>

namespace qv {

namespace {

void put16(QByteArray& b, int at, qint16 v)
{
    qToLittleEndian<qint16>(v, b.data() + at);
}

void put32(QByteArray& b, int at, qint32 v)
{
    qToLittleEndian<qint32>(v, b.data() + at);
}

void putFlag(QByteArray& b, int at, bool on)
{
    put16(b, at, on ? -1 : 0);
}

// A text field: cut at its width, filled up with blanks.
void putText(QByteArray& b, int at, int width, const QString& text)
{
    QByteArray t = toCp1252(text).left(width);
    t.append(QByteArray(width - t.size(), ' '));
    std::copy(t.cbegin(), t.cend(), b.begin() + at);
}

qint16 get16(const QByteArray& b, int at)
{
    return qFromLittleEndian<qint16>(b.constData() + at);
}

qint32 get32(const QByteArray& b, int at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

QString getText(const QByteArray& b, int at, int width)
{
    QByteArray t = b.mid(at, width);
    const int zero = int(t.indexOf('\0'));
    if (zero >= 0)
        t.truncate(zero);
    return fromCp1252(t).trimmed();
}

} // namespace

QByteArray CardDesignRecord::bytes() const
{
    QByteArray b(Size, '\0');
    if (isCard) {
        put16(b, 1911, -1);
        put32(b, 134, backColor);
        put32(b, 8, width);
        put32(b, 16, height);
    }
    if (isLabel) {
        putFlag(b, 0, true);
        put32(b, 4, left);
        put32(b, 12, top);
        putFlag(b, 20, fontBold);
        putFlag(b, 22, fontItalic);
        putText(b, 24, 100, fontName);
        // A half goes to the even neighbour (10.5 -> 10, 11.5 -> 12).
        put16(b, 124, qint16(std::nearbyint(fontSize)));
        putFlag(b, 126, fontStrikethru);
        putFlag(b, 128, fontUnderline);
        put32(b, 130, foreColor);
        put32(b, 134, backColor);
        putFlag(b, 138, opaque);
        putText(b, 140, 255, caption);
        put16(b, 1395, alignment);
    }
    if (isPicture) {
        putFlag(b, 2, true);
        putText(b, 395, 1000, picturePath);
        put32(b, 4, left);
        put32(b, 12, top);
        put32(b, 8, width);
        put32(b, 16, height);
    }
    return b;
}

CardDesignRecord CardDesignRecord::fromBytes(const QByteArray& raw)
{
    QByteArray b = raw.left(Size);
    if (b.size() < Size)
        b.append(QByteArray(Size - b.size(), '\0'));
    CardDesignRecord r;
    r.isLabel = get16(b, 0) != 0;
    r.isPicture = get16(b, 2) != 0;
    r.isCard = get16(b, 1911) != 0;
    r.left = get32(b, 4);
    r.width = get32(b, 8);
    r.top = get32(b, 12);
    r.height = get32(b, 16);
    r.fontBold = get16(b, 20) != 0;
    r.fontItalic = get16(b, 22) != 0;
    r.fontName = getText(b, 24, 100);
    r.fontSize = get16(b, 124);
    r.fontStrikethru = get16(b, 126) != 0;
    r.fontUnderline = get16(b, 128) != 0;
    r.foreColor = get32(b, 130);
    r.backColor = get32(b, 134);
    r.opaque = get16(b, 138) != 0;
    r.caption = getText(b, 140, 255);
    r.picturePath = getText(b, 395, 1000);
    r.alignment = get16(b, 1395);
    return r;
}

QByteArray cardDesignBytes(const std::vector<CardDesignRecord>& records)
{
    QByteArray out;
    out.reserve(int(records.size()) * CardDesignRecord::Size);
    for (const CardDesignRecord& r : records)
        out += r.bytes();
    return out;
}

std::vector<CardDesignRecord> cardDesignRecords(const QByteArray& file)
{
    std::vector<CardDesignRecord> out;
    for (qsizetype at = 0; at < file.size(); at += CardDesignRecord::Size)
        out.push_back(CardDesignRecord::fromBytes(file.mid(at, CardDesignRecord::Size)));
    return out;
}

bool writeCardDesignFile(const QString& path, const std::vector<CardDesignRecord>& records, QString* error)
{
    QSaveFile f(path);
    const QByteArray bytes = cardDesignBytes(records);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A short write (a full disk) is a failure too: the old file stays.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        if (error)
            *error = f.errorString().isEmpty() ? QStringLiteral("the disk took only part of the design") : f.errorString();
        f.cancelWriting();
        f.commit();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool readCardDesignFile(const QString& path, std::vector<CardDesignRecord>* records, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    *records = cardDesignRecords(f.readAll());
    return true;
}

} // namespace qv
