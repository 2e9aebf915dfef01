// The QSL card design in memory: its records in file order, reading them back,
// a new design and the standard texts, a drop kept on the card, the card's
// data labels filled from a QSO, and the QSL-sent marks of a printed card.
#include "qsl/cards/CardDesign.h"
#include "qsl/cards/CardFill.h"
#include "support/SmallDisk.h"

#include <QFile>

#include <QtEndian>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Reads a little-endian 16-bit value at a byte offset of a record image. The second record of a
// design starts at 1913, so 1913 + 2 reads that record's own offset 2. The caller keeps at + 2
// within b.
qint16 cardI16(const QByteArray& b, int at) { return qFromLittleEndian<qint16>(b.constData() + at); }
qint32 cardI32(const QByteArray& b, int at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// Gives the eight placeholder data labels and the background picture of a new design. 195 is the
// label height that newQslDesign spaces the rows by (see NewDesignAndStandardTexts).
CardDesign dataLabelDesign()
{
    CardDesign d;
    newQslDesign(d, 195);
    return d;
}

} // namespace

TEST(CardDesign, AnEmptyDesignIsTheCardAndTheBackgroundRecord)
{
    CardDesign d;
    d.backColor = 0x00C0FFFF;
    // A design with no labels becomes two 1913-byte records, 3826 bytes: the card first, then the
    // background picture.
    const QByteArray b = cardDesignBytes(cardDesignToRecords(d));
    ASSERT_EQ(b.size(), 3826);
    // The card: its flag, colour and size.
    EXPECT_EQ(cardI16(b, 1911), -1);
    EXPECT_EQ(cardI32(b, 134), 0x00C0FFFF);
    EXPECT_EQ(cardI32(b, 8), 9072);
    EXPECT_EQ(cardI32(b, 16), 5670);
    // Offset 0 is the label flag, and offset 1911 is the card flag, so the card record is not a
    // label.
    EXPECT_EQ(cardI16(b, 0), 0);
    // The background picture, written without a picture.
    EXPECT_EQ(cardI16(b, 1913 + 2), -1);
    EXPECT_EQ(cardI32(b, 1913 + 8), 9072);
    // The design layer writes a picture record with no path as 1000 blanks, not zeros.
    EXPECT_EQ(b.mid(1913 + 395, 1000), QByteArray(1000, ' '));
    EXPECT_EQ(cardI16(b, 1913 + 1911), 0);
}

TEST(CardDesign, RecordsReadBackNumberLabelsInFileOrder)
{
    CardDesign d = dataLabelDesign();
    // Labels deleted while editing leave gaps; the file has none.
    d.labels[12].caption = QStringLiteral("  Please QSL  ");
    // Labels 9 to 11 and 13 to 19 do not exist, so the file holds labels 1 to 8, then 12, then 20.
    d.labels[20].caption = QStringLiteral("73");
    d.labels[20].alignment = 2;
    d.labels[20].fontSize = 36;
    d.pictures[0].path = QStringLiteral("/pics/back.jpg");
    // Picture 3 leaves a gap after picture 0, just as the labels leave gaps.
    d.pictures[3] = CardPicture{QStringLiteral("/pics/logo.gif"), 300, 400, 1500, 900};
    d.width = 8505;
    d.height = 5387;
    const std::vector<CardDesignRecord> records = cardDesignToRecords(d);
    // One card record, ten label records (1 to 8, 12 and 20) and two picture records, 13 in all.
    ASSERT_EQ(records.size(), 1u + 10u + 2u);
    // The full round trip: the records are turned into bytes, split back into records, then
    // rebuilt into a design. Labels 12 and 20 come back as 9 and 10, and pictures 0 and 3 come
    // back as 0 and 1.
    const CardDesign back = cardDesignFromRecords(cardDesignRecords(cardDesignBytes(records)));
    ASSERT_EQ(back.labels.size(), 10u);
    EXPECT_EQ(back.labels.rbegin()->first, 10);
    EXPECT_EQ(back.labels.at(1).caption, QStringLiteral("<CALLSIGN>"));
    // Blanks around a text are lost on reading.
    EXPECT_EQ(back.labels.at(9).caption, QStringLiteral("Please QSL"));
    EXPECT_EQ(back.labels.at(10).alignment, 2);
    EXPECT_EQ(back.labels.at(10).fontSize, 36);
    EXPECT_EQ(back.width, 8505);
    EXPECT_EQ(back.height, 5387);
    ASSERT_EQ(back.pictures.size(), 2u);
    EXPECT_EQ(back.pictures.at(0).path, QStringLiteral("/pics/back.jpg"));
    EXPECT_EQ(back.pictures.at(1).path, QStringLiteral("/pics/logo.gif"));
    EXPECT_EQ(back.pictures.at(1).left, 300);
    EXPECT_EQ(back.pictures.at(1).height, 900);
    // What was read writes the same bytes again (the blanks around a text aside).
    const QByteArray again = cardDesignBytes(cardDesignToRecords(back));
    EXPECT_EQ(again.size(), cardDesignBytes(records).size());
    // The first rewrite differs only where label 9 lost its blanks. The size stays the same,
    // because captions are padded to a fixed width. The second round trip must then give identical
    // bytes.
    EXPECT_EQ(cardDesignBytes(cardDesignToRecords(cardDesignFromRecords(cardDesignRecords(again)))), again);
}

TEST(CardDesign, CardSizesFromTheFile)
{
    const struct {
        bool cardRecord;
        qint32 width, height;
        qint32 expectedWidth, expectedHeight;
    } cases[] = {
        {true, 11340, 5670, 11340, 5670},
        {true, 99, 3000, 9072, 5670},    // too small: 160 by 100 mm
        {true, 0, 0, 9072, 5670},
        {false, 0, 0, 7000, 4000},       // no card record: the card keeps its size
    };
    for (const auto& c : cases) {
        std::vector<CardDesignRecord> records;
        if (c.cardRecord) {
            CardDesignRecord card;
            card.isCard = true;
            card.width = c.width;
            card.height = c.height;
            records.push_back(card);
        }
        // The last two arguments are the width and height the card keeps when no card record is
        // read. A card record whose size is too small, or zero, falls back to 160 by 100 mm
        // instead. In every case the background picture is still there.
        const CardDesign d = cardDesignFromRecords(records, 7000, 4000);
        EXPECT_EQ(d.width, c.expectedWidth) << c.width;
        EXPECT_EQ(d.height, c.expectedHeight) << c.width;
        EXPECT_TRUE(d.labels.empty());
        EXPECT_EQ(d.pictures.size(), 1u);
    }
    // A cut last record is read with its missing bytes as zero.
    CardDesignRecord label;
    label.isLabel = true;
    label.caption = QStringLiteral("CUT");
    // The first 200 bytes still hold the label flag, the font and the caption at 140. The
    // alignment at 1395 is cut off, so it reads as zero.
    const QByteArray cut = label.bytes().left(200);
    const CardDesign d = cardDesignFromRecords(cardDesignRecords(cut));
    ASSERT_EQ(d.labels.size(), 1u);
    EXPECT_EQ(d.labels.at(1).caption, QStringLiteral("CUT"));
    EXPECT_EQ(d.labels.at(1).alignment, 0);
    // An empty byte array gives no records, and so a design with no labels.
    EXPECT_TRUE(cardDesignFromRecords(cardDesignRecords(QByteArray())).labels.empty());
}

TEST(CardDesign, MillimetresAndTwips)
{
    // The conversion uses 56.7 twips per millimetre: 160 × 56.7 = 9072 and 140 × 56.7 = 7938.
    // Using 1440 / 25.4 would give 7937 for 140 mm. The reverse is 8505 / 56.7 = 150.
    EXPECT_EQ(cardTwipsFromMillimetres(160), 9072);
    EXPECT_EQ(cardTwipsFromMillimetres(100), 5670);
    EXPECT_EQ(cardTwipsFromMillimetres(140), 7938);
    EXPECT_EQ(cardMillimetresFromTwips(9072), 160);
    EXPECT_EQ(cardMillimetresFromTwips(5670), 100);
    EXPECT_EQ(cardMillimetresFromTwips(8505), 150);
}

TEST(CardDesign, NewDesignAndStandardTexts)
{
    CardDesign d;
    d.labels[3].caption = QStringLiteral("old");
    d.pictures[1] = CardPicture{};
    // newQslDesign throws away the old label 3 and every picture but the background. It leaves
    // exactly labels 1 to 8 and one picture.
    newQslDesign(d, 195);
    ASSERT_EQ(d.labels.size(), 8u);
    EXPECT_EQ(d.pictures.size(), 1u);
    const char* const placeholders[] = {"<CALLSIGN>", "< D A T E >", "<TIME>", "< MHZ >",
                                        "<MODE>", "<RST>", "<QSL Via/Rover>", "<User Remarks>"};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(d.labels.at(n).caption, QString::fromLatin1(placeholders[n - 1]));
        EXPECT_EQ(d.labels.at(n).left, 2100);
        // Each row takes the label height plus a 120-twip gap. With 195, label 1 sits at 315 + 120
        // = 435 and label 8 at 2640.
        EXPECT_EQ(d.labels.at(n).top, (195 + 120) * n + 120) << n;
    }
    EXPECT_EQ(d.labels.at(1).top, 195 + 240);

    // The ten standard texts are numbered on from the last data label, 9 to 18. Label 18 is the
    // large callsign, with its zero shown as Ø.
    addStandardTexts(d, {QStringLiteral("Ann"), QStringLiteral("G0ABC"), QStringLiteral("IO91"), true});
    ASSERT_EQ(d.labels.size(), 18u);
    EXPECT_EQ(d.labels.at(9).caption, QStringLiteral("To Radio:"));
    EXPECT_EQ(d.labels.at(9).top, 470);
    EXPECT_EQ(d.labels.at(9).alignment, 1);
    // The captions beside the data start early enough to end before it.
    for (int n = 9; n <= 14; ++n)
        EXPECT_LE(d.labels.at(n).left + d.labels.at(n).caption.size() * 125, 2100 - 120) << d.labels.at(n).caption.toStdString();
    EXPECT_EQ(d.labels.at(15).caption, QStringLiteral("Thanks for QSO"));
    EXPECT_EQ(d.labels.at(15).top, 3270);
    EXPECT_EQ(d.labels.at(16).caption, QStringLiteral("73 from Ann  G0ABC"));
    EXPECT_EQ(d.labels.at(17).caption, QStringLiteral("Grid Locator IO91"));
    EXPECT_EQ(d.labels.at(18).caption, QStringLiteral("G\u00d8ABC"));
    EXPECT_EQ(d.labels.at(18).fontSize, 36);
    EXPECT_EQ(d.labels.at(18).alignment, 2);
    EXPECT_EQ(d.labels.at(18).left, 3300);
    EXPECT_EQ(d.labels.at(18).top, 200);

    CardDesign none;
    // On an empty design the standard texts start at 1, so the callsign lands in label 10 and the
    // next free number is 11.
    addStandardTexts(none, {});
    EXPECT_EQ(none.labels.at(10).caption, QStringLiteral("MY CALLSIGN"));
    EXPECT_EQ(none.nextLabelIndex(), 11);
}

TEST(CardDesign, ADroppedBoxStaysOnTheCard)
{
    const QSize card(9072, 5670);
    const QSize box(1200, 300);
    const struct {
        QPoint drop, grip;
        QPoint expected;
    } cases[] = {
        {{3000, 2000}, {100, 50}, {2900, 1950}},
        {{50, 20}, {100, 50}, {0, 0}},                 // beyond the top-left corner
        {{9000, 5600}, {10, 10}, {9072 - 1200, 5670 - 300}},   // sticking out right and below
        {{9000, 1000}, {600, 100}, {9072 - 1200, 900}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cardDropPosition(c.drop, c.grip, box, card), c.expected) << c.drop.x() << "," << c.drop.y();
}

TEST(CardFill, DataLabelsFromAStoredQso)
{
    CardQso q;
    q.callsign = QStringLiteral("G0ABC");
    q.date = QStringLiteral("2026-12-28");
    q.stime = QStringLiteral("1305");
    q.band = 14.195;
    q.mode = QStringLiteral("J3E");
    q.reportOut = QStringLiteral("59 001");
    q.remarks = QStringLiteral("QSL via K1ABC thanks [tnx fer QSO]");
    q.user = QStringLiteral("[see you]");
    CardFillSettings s;
    s.formats.LabelLatinZero = true;
    s.formats.AddRSTFormatSetting = true;
    s.formats.RSTFormatSetting = QStringLiteral("#-#-#");
    // A stored QSO is reformatted for the card. The ISO date becomes day/month/year, and the band
    // loses its kHz. The manager is taken from the remarks and spelt "Via". The bracketed parts of
    // the remarks and of the user field are joined with a blank into text 7.
    CardDataTexts t = cardTextsFromRecord(q, s);
    EXPECT_EQ(t.text[0], QStringLiteral("G\u00d8ABC"));
    EXPECT_EQ(t.text[1], QStringLiteral("28/12/2026"));
    EXPECT_EQ(t.text[2], QStringLiteral("1305"));
    EXPECT_EQ(t.text[3], QStringLiteral("14"));   // the band without kHz
    EXPECT_EQ(t.text[4], QStringLiteral("J3E"));
    EXPECT_EQ(t.text[5], QStringLiteral("5-9-"));  // two characters: the format less its last
    EXPECT_EQ(t.text[6], QStringLiteral("QSL Via K1ABC"));
    EXPECT_TRUE(t.show7);
    EXPECT_EQ(t.text[7], QStringLiteral("tnx fer QSO see you"));
    EXPECT_TRUE(t.show8);

    // Mode names, kHz, the card's date format, rover text over the manager.
    s.useIaruModes = true;
    s.formats.LabelIncludeKHz = true;
    s.printLogDateFormat = true;
    s.formats.AddQSLDateFormatSetting = true;
    s.formats.QSLDateFormatSetting = QStringLiteral("dd-mmm-yy");
    s.roverMode = true;
    q.user = QStringLiteral("Rover IO91");
    // With rover mode on, the user field "Rover IO91" replaces the manager in text 6. useIaruModes
    // maps J3E to SSB.
    t = cardTextsFromRecord(q, s);
    EXPECT_EQ(t.text[1], QStringLiteral("28-Dec-26"));
    EXPECT_EQ(t.text[3], QStringLiteral("14.195"));
    EXPECT_EQ(t.text[4], QStringLiteral("SSB"));
    EXPECT_EQ(t.text[6], QStringLiteral("Rover IO91"));

    // Nothing to show in 7 and 8: empty and hidden.
    q.remarks.clear();
    q.user.clear();
    // With no remarks and no user text there is nothing for labels 7 and 8. Their texts are empty
    // and both show flags are off.
    t = cardTextsFromRecord(q, s);
    EXPECT_FALSE(t.show7);
    EXPECT_TRUE(t.text[6].isEmpty());
    EXPECT_FALSE(t.show8);
    EXPECT_TRUE(t.text[7].isEmpty());
}

TEST(CardFill, TheEntryWindowsBoxesAsTyped)
{
    CardQso q;
    q.callsign = QStringLiteral("DL1ABC");
    q.date = QStringLiteral("28/12/2026");
    q.band = QStringLiteral("14.195");
    q.mode = QStringLiteral("USB");
    q.user = QStringLiteral("Rover");
    q.remarks = QStringLiteral("QSL via W1AW");
    CardFillSettings s;
    s.roverMode = true;
    s.useIaruModes = true;
    // The entry window's boxes pass through unchanged: the date keeps its typed form, the band
    // string stays as it is, and USB is not mapped even with useIaruModes on.
    const CardDataTexts t = cardTextsFromEntry(q, s);
    EXPECT_EQ(t.text[1], QStringLiteral("28/12/2026"));
    EXPECT_EQ(t.text[3], QStringLiteral("14.195"));
    EXPECT_EQ(t.text[4], QStringLiteral("USB"));
    // The entry window's card shows the manager, never the rover text.
    EXPECT_EQ(t.text[6], QStringLiteral("QSL Via W1AW"));
}

TEST(CardFill, ReportsInTheCardsFormat)
{
    QslFormats f;
    f.AddRSTFormatSetting = true;
    f.RSTFormatSetting = QStringLiteral("#-#-#");
    const struct {
        const char* report;
        const char* shown;
    } cases[] = {
        {"59", "5-9-"}, {"59 001", "5-9-"}, {"599", "5-9-9"}, {"5NN", "5NN"}, {"5", "5"}, {"5999", "5999"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cardReport(QString::fromLatin1(c.report), f), QString::fromLatin1(c.shown)) << c.report;
    f.AddRSTFormatSetting = false;
    EXPECT_EQ(cardReport(QStringLiteral("59 001"), f), QStringLiteral("59 001"));
}

TEST(CardFill, PleaseAndThanksFollowTheReceivedMark)
{
    CardDesign d = dataLabelDesign();
    d.labels[9].caption = QStringLiteral("Please QSL");
    d.labels[10].caption = QStringLiteral("Please send");   // no "QSL": left as it is
    CardQso q;
    q.callsign = QStringLiteral("K1ABC");
    q.qslIn = QStringLiteral("B");
    // A received mark "B" turns a caption containing "QSL" from "Please" into "Thanks". Clearing
    // the mark turns it back.
    ASSERT_TRUE(fillCardDesign(d, cardTextsFromRecord(q, {}), q));
    EXPECT_EQ(d.labels[9].caption, QStringLiteral("Thanks QSL"));
    EXPECT_EQ(d.labels[10].caption, QStringLiteral("Please send"));
    q.qslIn.clear();
    ASSERT_TRUE(fillCardDesign(d, cardTextsFromRecord(q, {}), q));
    EXPECT_EQ(d.labels[9].caption, QStringLiteral("Please QSL"));
    // A listener's card shows the listener in label 8.
    q.qslOut = QStringLiteral("L G4XYZ/P");
    ASSERT_TRUE(fillCardDesign(d, cardTextsFromRecord(q, {}), q));
    // A listener's sent mark "L G4XYZ/P" puts the listener's call in label 8, with the slash
    // turned into a dash, and shows that label.
    EXPECT_EQ(d.labels[8].caption, QStringLiteral("G4XYZ-P"));
    EXPECT_TRUE(d.labels[8].visible);
    // A design without its eight data labels cannot be filled.
    CardDesign none;
    none.labels[1].caption = QStringLiteral("x");
    // The design named none has only label 1 of the eight data labels, so filling it fails.
    EXPECT_FALSE(fillCardDesign(none, cardTextsFromRecord(q, {}), q));
}

TEST(CardFill, SentMarksOfAPrintedCard)
{
    const QDate today(2026, 12, 15);
    const struct {
        QVariant present;
        std::optional<QString> queue;
        QString instant;
    } cases[] = {
        {QVariant(), std::nullopt, "B 15/12/26"},
        {QString(), std::nullopt, "B 15/12/26"},
        {QStringLiteral("B"), QStringLiteral("B 15/12/26"), "B 15/12/26"},
        {QStringLiteral("D"), QStringLiteral("D 15/12/26"), "D 15/12/26"},
        {QStringLiteral("d"), QStringLiteral("D 15/12/26"), "B 15/12/26"},
        {QStringLiteral("Y"), QStringLiteral("B 15/12/26"), "Y 15/12/26"},
        {QStringLiteral("E"), QStringLiteral("B 15/12/26"), "E 15/12/26"},
        {QStringLiteral("V"), QStringLiteral("BV 15/12/26"), "B 15/12/26"},
        {QStringLiteral("L G4XYZ/P"), QStringLiteral("LS-G4XYZ-P"), "LS-G4XYZ-P"},
        {QStringLiteral("B 01/01/20"), QStringLiteral("B 15/12/26"), "B 15/12/26"},
    };
    for (const auto& c : cases) {
        // queueCardSentMark gives no mark when nothing is present. It upper-cases "d" to "D",
        // keeps "D", adds "V" after "B", and turns every other letter into "B".
        // instantCardSentMark keeps "Y", "E" and "D" but turns "d" and "V" into "B". Both
        // functions write a listener as "LS-" plus the call with dashes, and both replace an old
        // date with today's, in dd/MM/yy form.
        EXPECT_EQ(queueCardSentMark(c.present, today), c.queue) << c.present.toString().toStdString();
        EXPECT_EQ(instantCardSentMark(c.present, today), c.instant) << c.present.toString().toStdString();
    }
}

TEST(CardDesign, ADesignTheDiskCannotHoldWholeIsNotWrittenAndTheOldFileStays)
{
    test::SmallDisk disk(QStringLiteral("16k"));
    if (!disk.mounted())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << disk.error().toStdString();
    const QString path = disk.path() + QStringLiteral("/Card1.qsl");
    CardDesign small;
    QString error;
    // The two-record design is 3826 bytes, which fits on the 16k disk.
    ASSERT_TRUE(writeCardDesignFile(path, cardDesignToRecords(small), &error)) << error.toStdString();
    // Ten labels more than the disk has room for.
    CardDesign big = dataLabelDesign();
    addStandardTexts(big, {});
    // The big design has 18 labels, the card and the background: 20 × 1913 = 38260 bytes, more
    // than the disk holds.
    EXPECT_FALSE(writeCardDesignFile(path, cardDesignToRecords(big), &error));
    EXPECT_FALSE(error.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refused write leaves the earlier file byte for byte, so a failed save never leaves a
    // partly written design in its place.
    EXPECT_EQ(f.readAll(), cardDesignBytes(cardDesignToRecords(small)));
}
