#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace qv {

// One 1913-byte record of a QSL card design file (".qsl"): the card, a label or
// a picture. Integers little-endian, flags -1/0, colours as Windows colour
// numbers, texts fixed-width Windows-1252 filled with blanks.
struct CardDesignRecord {
    static constexpr int Size = 1913;

    bool isLabel = false;
    bool isPicture = false;
    bool isCard = false;
    qint32 left = 0, width = 0, top = 0, height = 0;   // twips
    bool fontBold = false, fontItalic = false, fontStrikethru = false, fontUnderline = false;
    QString fontName;          // 100 bytes
    double fontSize = 0;       // points; written as a whole number
    qint32 foreColor = 0;
    qint32 backColor = 0;
    bool opaque = false;
    QString caption;           // 255 bytes
    QString picturePath;       // 1000 bytes
    qint16 alignment = 0;      // 0 left, 1 right, 2 centre

    // The record's bytes: only the fields of its kind are set, the others zero.
    QByteArray bytes() const;
    // A record read back; a short one is taken with its missing bytes as zero.
    static CardDesignRecord fromBytes(const QByteArray& bytes);
};

// The records of a design file in their order: the card, the labels, the
// pictures (the background first).
QByteArray cardDesignBytes(const std::vector<CardDesignRecord>& records);
std::vector<CardDesignRecord> cardDesignRecords(const QByteArray& file);

// Writes a design file whole (never half: a failure leaves the old file as it
// was) and tells why when it cannot.
bool writeCardDesignFile(const QString& path, const std::vector<CardDesignRecord>& records, QString* error);
// Reads a design file; false (with the reason) when it cannot be read.
bool readCardDesignFile(const QString& path, std::vector<CardDesignRecord>* records, QString* error);

} // namespace qv
