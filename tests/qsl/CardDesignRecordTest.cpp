// The QSL card design file: its 1913-byte records byte by byte, and a design
// written whole and read back.
#include "qsl/cards/CardDesignRecord.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace qv;

namespace {
qint16 i16(const QByteArray& b, int at) { return qFromLittleEndian<qint16>(b.constData() + at); }
qint32 i32(const QByteArray& b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }
} // namespace

TEST(CardDesignFile, EveryFieldStandsAtItsOffset)
{
    CardDesignRecord label;
    label.isLabel = true;
    label.left = 567;
    label.top = 1134;
    label.fontBold = true;
    label.fontName = QStringLiteral("Arial");
    label.fontSize = 10.5;
    label.fontUnderline = true;
    label.foreColor = 0x0000FF;
    label.backColor = qint32(0x80000005);
    label.opaque = true;
    label.caption = QStringLiteral("CALLSIGN \u00d8");
    label.alignment = 2;
    const QByteArray b = label.bytes();
    ASSERT_EQ(b.size(), 1913);
    struct Case {
        int offset;
        qint32 value;
        int width;
    } const cases[] = {{0, -1, 2},   {2, 0, 2},     {4, 567, 4},  {8, 0, 4},        {12, 1134, 4}, {16, 0, 4},
                       {20, -1, 2},  {22, 0, 2},    {124, 10, 2}, {126, 0, 2},      {128, -1, 2},  {130, 0xFF, 4},
                       {134, qint32(0x80000005), 4}, {138, -1, 2}, {1395, 2, 2},     {1897, 0, 2},  {1911, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(c.width == 2 ? i16(b, c.offset) : i32(b, c.offset), c.value) << c.offset;
    EXPECT_EQ(b.mid(24, 6), QByteArray("Arial "));
    EXPECT_EQ(b.mid(24, 100), QByteArray("Arial").append(QByteArray(95, ' ')));
    EXPECT_EQ(b.mid(140, 11), QByteArray("CALLSIGN \xd8 ", 11));   // Windows-1252, then blanks
    EXPECT_EQ(b.mid(395, 1000), QByteArray(1000, '\0'));             // a label sets no picture
    EXPECT_EQ(b.mid(1397, 500), QByteArray(500, '\0'));               // spares never written

    CardDesignRecord size;
    size.isLabel = true;
    for (const auto& [points, stored] : {std::pair{8.25, 8}, {36.0, 36}, {11.5, 12}, {10.5, 10}}) {
        size.fontSize = points;
        EXPECT_EQ(i16(size.bytes(), 124), stored) << points;
    }

    CardDesignRecord card;
    card.isCard = true;
    card.backColor = 0xFFFFFF;
    card.width = 9072;
    card.height = 5670;
    const QByteArray c = card.bytes();
    EXPECT_EQ(i16(c, 1911), -1);
    EXPECT_EQ(i32(c, 8), 9072);
    EXPECT_EQ(i32(c, 16), 5670);
    EXPECT_EQ(i32(c, 134), 0xFFFFFF);
    EXPECT_EQ(c.mid(24, 100), QByteArray(100, '\0'));   // a card record sets no text

    CardDesignRecord picture;
    picture.isPicture = true;
    picture.picturePath = QString(1200, QLatin1Char('p'));
    picture.left = 10;
    picture.width = 300;
    const QByteArray p = picture.bytes();
    EXPECT_EQ(i16(p, 2), -1);
    EXPECT_EQ(p.mid(395, 1000), QByteArray(1000, 'p'));   // cut at its width
    EXPECT_EQ(p.at(1395), '\0');
}

TEST(CardDesignFile, ADesignIsWrittenWholeAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Card1.qsl"));
    CardDesignRecord card;
    card.isCard = true;
    card.width = 9072;
    card.height = 5670;
    card.backColor = 0xFFFFFF;
    CardDesignRecord background;
    background.isPicture = true;
    QString error;
    // The smallest design: the card and the background picture record.
    ASSERT_TRUE(writeCardDesignFile(path, {card, background}, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), 3826);
    CardDesignRecord label;
    label.isLabel = true;
    label.caption = QStringLiteral("  73 de G4ABC  ");
    label.fontName = QStringLiteral("DejaVu Sans");
    label.fontSize = 12;
    std::vector<CardDesignRecord> more{card, label, label, background};
    ASSERT_TRUE(writeCardDesignFile(path, more, &error));
    // A shorter design over a longer one leaves nothing of it behind.
    ASSERT_TRUE(writeCardDesignFile(path, {card, label, background}, &error));
    EXPECT_EQ(QFileInfo(path).size(), 3 * 1913);
    std::vector<CardDesignRecord> back;
    ASSERT_TRUE(readCardDesignFile(path, &back, &error));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_TRUE(back[0].isCard);
    EXPECT_EQ(back[0].width, 9072);
    EXPECT_TRUE(back[1].isLabel);
    EXPECT_EQ(back[1].caption, QStringLiteral("73 de G4ABC"));   // blanks around are lost
    EXPECT_EQ(back[1].fontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(back[1].fontSize, 12);
    EXPECT_TRUE(back[2].isPicture);
    // A cut last record is read with its missing bytes as zero; an empty file is no record.
    EXPECT_EQ(cardDesignRecords(card.bytes() + label.bytes().left(300)).size(), 2u);
    EXPECT_TRUE(cardDesignRecords(card.bytes() + label.bytes().left(300))[1].isLabel);
    EXPECT_TRUE(cardDesignRecords(QByteArray()).empty());
    // A file that cannot be written is told and the old one stays.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir.path()).isWritable())
        GTEST_SKIP() << "running as a user whom permissions do not stop";
    EXPECT_FALSE(writeCardDesignFile(path, {card, background}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), 3 * 1913);
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
