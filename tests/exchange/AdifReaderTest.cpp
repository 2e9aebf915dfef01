/*
 * Checks AdifReader, which pulls items one at a time (Header, Record, Error, End) from bytes given
 * by setData or from a file opened with open. readBytes drives the reader to its last item,
 * collects the records and then reads the header, whether a header was found, and whether the
 * input ended inside a record. Each record carries its values by tag name, a list of problems for
 * odd tags whose values are still sound, a damage text when a value cannot be trusted, and a count
 * of values whose length counted UTF-8 characters. The cases cover declared lengths, encodings,
 * end marks, headers, reading across the file buffer, UTF-16 input and the one-shot readAll.
 */
#include "exchange/AdifReader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// last keeps the item that ended the loop: End for readable input, Error when the reader refuses
// the input.
struct Pass {
    QString header;
    bool headerFound = false;
    std::vector<AdifRecord> records;
    bool truncated = false;
    AdifReader::Item last = AdifReader::Item::End;
};

// Header items are skipped and records copied until the first item that is neither; the header,
// header flag and truncation are read only after the loop, once all input is consumed.
Pass readBytes(const QByteArray& bytes)
{
    AdifReader reader;
    reader.setData(bytes);
    Pass p;
    for (;;) {
        const auto item = reader.next();
        if (item == AdifReader::Item::Header)
            continue;
        if (item != AdifReader::Item::Record) {
            p.last = item;
            break;
        }
        p.records.push_back(reader.record());
    }
    p.header = reader.header();
    p.headerFound = reader.headerFound();
    p.truncated = reader.truncatedTail();
    return p;
}

TEST(AdifReader, ValuesAreTakenByDeclaredLength)
{
    // problems: odd tags whose values are still sound; damage: the record's
    // values cannot be trusted (the import refuses it); chars: values whose
    // length counted UTF-8 characters and that were read whole.
    const struct {
        const char* what;
        QByteArray text;
        const char* field;
        QString value;
        int problems;
        const char* damage;
        int chars;
    } cases[] = {
        {"plain", "<CALL:5>DL1AB<EOR>", "CALL", QStringLiteral("DL1AB"), 0, "", 0},
        {"a < inside a value does not cut it", "<COMMENT:9>5 < 7 dB!<CALL:4>G3XY<eor>", "COMMENT",
         QStringLiteral("5 < 7 dB!"), 0, "", 0},
        {"a tag-like text without a length inside a value", "<COMMENT:11><b>bold</b><CALL:4>G3XY<eor>", "COMMENT",
         QStringLiteral("<b>bold</b>"), 0, "", 0},
        {"type letter", "<QSO_DATE:8:D>20210312<eor>", "QSO_DATE", QStringLiteral("20210312"), 0, "", 0},
        {"tag in lower case", "<call:4>G3XY<eor>", "CALL", QStringLiteral("G3XY"), 0, "", 0},
        {"CR LF and TAB removed", "<NOTES:6>a\r\nb\tc<eor>", "NOTES", QStringLiteral("abc"), 0, "", 0},
        {"zero length", "<NAME:0><CALL:4>G3XY<eor>", "NAME", QString(), 0, "", 0},
        {"blanks and line ends between fields", "<CALL:4>G3XY \r\n\t<NAME:2>Al<eor>", "NAME", QStringLiteral("Al"), 0, "",
         0},
        {"not a number keeps the text to the next tag", "<CALL:x>G3XY <QSO_DATE:8>20210312<eor>", "CALL",
         QStringLiteral("G3XY"), 1, "", 0},
        {"negative length", "<CALL:-4>G3XY<eor>", "CALL", QStringLiteral("G3XY"), 1, "", 0},
        {"huge length", "<CALL:99999999>G3XY<eor>", "CALL", QStringLiteral("G3XY"), 1, "", 0},
        {"length past the record's end stops before <eor>", "<CALL:40>G3XY<eor><CALL:4>DL1A<eor>", "CALL",
         QStringLiteral("G3XY"), 0, "CALL: length 40 runs past the record's end", 0},
        {"length into the next tag stops before it, the next field is read",
         "<CALL:10>DL1AB<QSO_DATE:8>20220101<eor>", "QSO_DATE", QStringLiteral("20220101"), 0,
         "CALL: length 10 runs into the next tag", 0},
        {"the cut value is what came before the tag", "<CALL:10>DL1AB<QSO_DATE:8:D>20220101<eor>", "CALL",
         QStringLiteral("DL1AB"), 0, "CALL: length 10 runs into the next tag", 0},
        {"too short a length leaves text behind", "<NAME:3>Alfred<CALL:4>G3XY<eor>", "NAME", QStringLiteral("Alf"), 1, "",
         0},
        {"UTF-8 value", "<NAME:7>J\xC3\xBCrgen<eor>", "NAME", QStringLiteral("J\u00FCrgen"), 0, "", 0},
        {"UTF-8 value whose length counts characters is read whole", "<NAME:6>J\xC3\xBCrgen <CALL:4>G3XY<eor>", "NAME",
         QStringLiteral("J\u00FCrgen"), 0, "", 1},
        {"three-byte characters counted", "<QTH:5>\xE6\x9D\xB1\xE4\xBA\xAC" "abc<eor>", "QTH",
         QStringLiteral("\u6771\u4EACabc"), 0, "", 1},
        {"Windows-1252 value", "<NAME:5>J\xFCrgn<eor>", "NAME", QStringLiteral("J\u00FCrgn"), 0, "", 0},
        {"euro sign of the code page", "<NAME:2>\x80x<eor>", "NAME", QStringLiteral("\u20ACx"), 0, "", 0},
    };
    for (const auto& c : cases) {
        const Pass p = readBytes(c.text);
        ASSERT_FALSE(p.records.empty()) << c.what;
        EXPECT_EQ(p.records[0].value(QString::fromLatin1(c.field)), c.value) << c.what;
        // The problems are joined into the failure message so a wrong count shows which ones were
        // found.
        EXPECT_EQ(p.records[0].problems.size(), c.problems) << c.what << p.records[0].problems.join('|').toStdString();
        EXPECT_EQ(p.records[0].damage, QString::fromLatin1(c.damage)) << c.what;
        EXPECT_EQ(p.records[0].characterLengths, c.chars) << c.what;
    }
    // After a damaged record the next one is read from its own tags.
    const Pass after = readBytes("<CALL:40>G3XY<eor><CALL:4>DL1A<QSO_DATE:8>20220101<eor>");
    ASSERT_EQ(after.records.size(), 2u);
    EXPECT_EQ(after.records[1].value(QStringLiteral("CALL")), QStringLiteral("DL1A"));
    EXPECT_TRUE(after.records[1].damage.isEmpty());
}

TEST(AdifReader, NamesUtf16Text)
{
    // Builds UTF-16 bytes with or without a byte-order mark, writing each QChar as two bytes in
    // the chosen order.
    const auto utf16 = [](const QString& text, bool bom, bool bigEndian) {
        QByteArray out = bom ? (bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE")) : QByteArray();
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
            out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
        }
        return out;
    };
    const QString text = QStringLiteral("Log<EOH><CALL:4>G3XY<QSO_DATE:8>20220101<EOR>");
    // All four combinations are recognised as UTF-16, and the reader returns Error at once instead
    // of reading records from them.
    for (const auto& [bom, big] : {std::pair{true, false}, {true, true}, {false, false}, {false, true}}) {
        AdifReader reader;
        reader.setData(utf16(text, bom, big));
        EXPECT_TRUE(reader.utf16()) << bom << big;
        EXPECT_EQ(reader.next(), AdifReader::Item::Error);
    }
    AdifReader plain;
    plain.setData(text.toLatin1());
    EXPECT_FALSE(plain.utf16());
}

TEST(AdifReader, RecordsAndEndMarks)
{
    const struct {
        const char* what;
        QByteArray text;
        int records;
        bool truncated;
    } cases[] = {
        {"upper-case marks", "<CALL:4>G3XY<EOR>\n<CALL:4>DL1A<EOR>\n", 2, false},
        {"mixed case", "<CALL:4>G3XY<EoR><CALL:4>DL1A<eOr>", 2, false},
        {"an end mark with a length is a field", "<CALL:4>G3XY<eor:0><CALL:4>DL1A<eor>", 1, false},
        {"an empty record adds nothing", "<eor><eor><CALL:4>G3XY<eor>", 1, false},
        {"a record without end mark", "<CALL:4>G3XY<eor><CALL:4>DL1A", 1, true},
        {"empty input", "", 0, false},
        {"binary junk", QByteArray("\x00\x01<\xff\xfe<<>>\x00 <", 16), 0, false},
        {"a lone < in text", "note < here <CALL:4>G3XY<eor>", 1, false},
    };
    for (const auto& c : cases) {
        const Pass p = readBytes(c.text);
        EXPECT_EQ(int(p.records.size()), c.records) << c.what;
        EXPECT_EQ(p.truncated, c.truncated) << c.what;
        // Every input, junk included, ends with End, not Error.
        EXPECT_EQ(p.last, AdifReader::Item::End) << c.what;
    }
    // The later of two equal tags wins.
    const Pass twice = readBytes("<SRX:3>123<SRX:2>45<eor>");
    // The value lookup ignores case, and names() keeps both SRX tags and the end mark in their
    // order.
    EXPECT_EQ(twice.records[0].value(QStringLiteral("srx")), QStringLiteral("45"));
    EXPECT_EQ(twice.records[0].names(), (QStringList{"SRX", "SRX", "EOR"}));
}

TEST(AdifReader, Headers)
{
    {
        const Pass p = readBytes("Made by QUORVANE\nID_QUORVANE <PROGRAMID:8>QUORVANE\n<EOH>\n<CALL:4>G3XY<eor>");
        EXPECT_TRUE(p.headerFound);
        // The newlines of the header are given back as CR LF.
        EXPECT_EQ(p.header, QStringLiteral("Made by QUORVANE\r\nID_QUORVANE <PROGRAMID:8>QUORVANE\r\n"));
        ASSERT_EQ(p.records.size(), 1u);
        // The PROGRAMID before <eoh> does not appear among the record's fields.
        EXPECT_EQ(p.records[0].fields.size(), 1u); // header fields are not record fields
    }
    {
        const Pass p = readBytes("<CALL:4>G3XY<eor>");
        EXPECT_FALSE(p.headerFound);
        EXPECT_TRUE(p.header.isEmpty());
    }
    {
        // A header whose first tag comes first is still a header when <eoh> follows.
        const Pass p = readBytes("<ADIF_VER:5>3.1.4<eoh><CALL:4>G3XY<eor>");
        EXPECT_TRUE(p.headerFound);
        EXPECT_EQ(p.records.size(), 1u);
    }
    {
        // A byte-order mark is not header text.
        const Pass p = readBytes("\xEF\xBB\xBFLog<eoh><CALL:4>G3XY<eor>");
        EXPECT_EQ(p.header, QStringLiteral("Log"));
    }
    {
        // "<eoh>" after the first record is nothing.
        const Pass p = readBytes("<CALL:4>G3XY<eor><eoh><CALL:4>DL1A<eor>");
        EXPECT_FALSE(p.headerFound);
        EXPECT_EQ(p.records.size(), 2u);
    }
}

TEST(AdifReader, ReadsAFileAcrossItsBufferBoundariesAndCountsBytes)
{
    // About 3000 records of some 730 bytes each, so reading takes many refills of the reader's
    // buffer.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.adi"));
    QByteArray text = "header\n<eoh>\n";
    const QByteArray comment(700, 'x');
    for (int i = 0; i < 3000; ++i) {
        text += "<CALL:6>G3" + QByteArray::number(1000 + i) + " <COMMENT:" + QByteArray::number(comment.size()) + ">" +
                comment + "<EOR>\n";
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    AdifReader reader;
    ASSERT_TRUE(reader.open(path));
    // size() is the file size in bytes, known right after opening.
    EXPECT_EQ(reader.size(), text.size());
    int n = 0;
    AdifReader::Item item;
    while ((item = reader.next()) != AdifReader::Item::End) {
        if (item == AdifReader::Item::Record) {
            EXPECT_EQ(reader.record().value(QStringLiteral("CALL")), QStringLiteral("G3%1").arg(1000 + n));
            EXPECT_EQ(reader.record().value(QStringLiteral("COMMENT")).size(), comment.size());
            ++n;
        }
    }
    EXPECT_EQ(n, 3000);
    // Once End is returned, every byte of the file has been counted.
    EXPECT_EQ(reader.bytesRead(), text.size());
    // A missing file makes open fail and leaves an error text.
    EXPECT_FALSE(reader.open(dir.filePath(QStringLiteral("missing.adi"))));
    EXPECT_FALSE(reader.errorString().isEmpty());
}

TEST(AdifReader, ReadAllServesOneDatagram)
{
    // The tags are in lower case with blanks between fields, yet the value is found under the
    // upper-case name.
    const auto records = AdifReader::readAll("<call:5>K1ABC <qso_date:8>20240101 <time_on:4>1200 <eor>");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value(QStringLiteral("TIME_ON")), QStringLiteral("1200"));
}

} // namespace
