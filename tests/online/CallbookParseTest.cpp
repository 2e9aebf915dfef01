// Callbook replies read into the listing the callbook window shows and prints:
// the entities of the XML text come out as the characters they stand for.
#include "online/callbooks/CallbookParse.h"

#include <gtest/gtest.h>

using namespace qv;

// Each written text goes through both readers. In the HamQTH reply it is the nick, which with
// addName set lands in the Name line and in boxes.user. In the QRZ reply it is addr1, which gets
// its own line.
TEST(CallbookParse, EntitiesInAReplyAreReadAsTheCharactersTheyStandFor)
{
    struct Case {
        const char* written;   // the element's text as the reply carries it
        const char* shown;     // as the listing holds it
    };
    // Named entities amp, lt, gt, quot and apos are decoded, and so are decimal and hex numbers,
    // including one beyond 16 bits. "&amp;amp;" decodes only once, to "&amp;".
    const Case cases[] = {
        {"Johann &amp; Eve", "Johann & Eve"},
        {"&lt;none&gt; &quot;Hans&quot; O&apos;Neil", "<none> \"Hans\" O'Neil"},
        {"Jos&#233; M&#xFC;ller &#x1F4FB;", "Jos\u00e9 M\u00fcller \U0001F4FB"},
        {"&amp;amp; stays one step", "&amp; stays one step"},
        // What is no entity stays as it came.
        {"R&D &copy; & more &#xD800; &#;", "R&D &copy; & more &#xD800; &#;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        const QString written = QString::fromUtf8(c.written);
        const QString shown = QString::fromUtf8(c.shown);

        CallbookTagTable hamqth;
        LoadHamQTHTags(hamqth);
        CallbookEntryBoxes boxes;
        boxes.callsign = QStringLiteral("DL1ABC");
        boxes.addName = true;
        const QString h = ParseXMLHamQTH(QStringLiteral("<HamQTH><search><callsign>dl1abc</callsign><nick>%1</nick>"
                                                        "<qth>Berlin</qth></search></HamQTH>").arg(written),
                                         hamqth, boxes);
        EXPECT_TRUE(h.contains(QStringLiteral("Name:\t\t") + shown)) << h.toStdString();
        EXPECT_EQ(boxes.user, shown);

        CallbookTagTable qrz;
        LoadQRZTags(qrz);
        CallbookEntryBoxes qrzBoxes;
        qrzBoxes.callsign = QStringLiteral("W1AW");
        CallbookButtons buttons;
        const QString q = ParseXML(QStringLiteral("<QRZDatabase><Callsign><call>W1AW</call><fname>Hiram</fname>"
                                                  "<addr1>%1</addr1></Callsign></QRZDatabase>").arg(written),
                                   qrz, qrzBoxes, buttons);
        EXPECT_TRUE(q.contains(QStringLiteral("addr1:\t\t") + shown)) << q.toStdString();
    }
}

// The &amp; in the image address is decoded, so the picture button gets the query with a plain
// "&", and the button is enabled.
TEST(CallbookParse, PictureAddressesAreReadWithTheirAmpersands)
{
    CallbookTagTable qrz;
    LoadQRZTags(qrz);
    CallbookEntryBoxes boxes;
    CallbookButtons buttons;
    ParseXML(QStringLiteral("<QRZDatabase><Callsign><call>W1AW</call>"
                            "<image>https://127.0.0.1/p?id=1&amp;size=2</image></Callsign></QRZDatabase>"),
             qrz, boxes, buttons);
    EXPECT_TRUE(buttons.imageEnabled);
    EXPECT_EQ(buttons.imageAddress, QStringLiteral("https://127.0.0.1/p?id=1&size=2"));
}
