// The callbook web pages: which callsign a page is for, and its address and
// caption on each service, the callsign always encoded.
#include "online/callbooks/WebCallbook.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(WebCallbook, TheCallsignIsCleanedAsThePagesWantIt)
{
    const struct {
        const char* service;
        const char* given;
        const char* entry;
        const char* search;
        const char* expected;
    } cases[] = {
        {"QRZ", "DL1ABC", "", "", "DL1ABC"},
        {"QRZ", "DL1ABC/P", "", "", "DL1ABC"},
        {"QRZ", "DL1ABC/m", "", "", "DL1ABC"},
        {"QRZ", "DL1ABC/MM", "", "", "DL1ABC/MM"},
        {"QRZ", "EA8/DL1ABC/P", "", "", "EA8/DL1ABC"},
        {"CalLook", "W1AW/4", "", "", "W1AW"},
        {"callook", "KH6/W1AW/P", "", "", "KH6"},
        // Fewer than 3 characters count as none: the entry window's callsign box, then its search box.
        {"QRZ", "AB", "G4XYZ", "", "G4XYZ"},
        {"QRZ", "", "", "OE3ANN", "OE3ANN"},
        {"QRZ", "", "", "OE", ""},
        {"QRZ", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.given);
        EXPECT_EQ(webCallbookSubject(QLatin1String(c.service), QLatin1String(c.given), QLatin1String(c.entry),
                                     QLatin1String(c.search)),
                  QLatin1String(c.expected));
    }
}

TEST(WebCallbook, EachServiceHasItsPageAndCaption)
{
    const QUrl host(QStringLiteral("http://127.0.0.1:8080"));
    const struct {
        const char* service;
        const char* call;
        const char* address;
        const char* caption;
        bool silent;
    } cases[] = {
        {"QRZ", "DL1ABC", "http://127.0.0.1:8080/db/DL1ABC", "QRZ lookup for: DL1ABC", true},
        {"hamcall", "EA8/DL1ABC", "http://127.0.0.1:8080/call/EA8%2FDL1ABC", "HamCall lookup for: EA8/DL1ABC", true},
        {"QRZCQ", "OE3ANN", "http://127.0.0.1:8080/call/OE3ANN", "QRZCQ lookup for: OE3ANN", true},
        {"Dovelin", "3Y0J", "http://127.0.0.1:8080/manager/man_result.php?call=3Y0J&s=n&src=Quorvane",
         "Dovelin Manager lookup for: 3Y0J", true},
        {"Manager", "3Y0J", "http://127.0.0.1:8080/manager/man_result.php?call=3Y0J&s=n&src=Quorvane",
         "Dovelin Manager lookup for: 3Y0J", true},
        {"CalLook", "W1AW", "http://127.0.0.1:8080/W1AW/text", "CalLook FCC (127.0.0.1) lookup for: W1AW", false},
        // A text that would change the address stays inside its own part of it.
        {"QRZ", "A&B?C#D/../x", "http://127.0.0.1:8080/db/A%26B%3FC%23D%2F..%2Fx", "QRZ lookup for: A&B?C#D/../x", true},
        {"Dovelin", "K1&x=1", "http://127.0.0.1:8080/manager/man_result.php?call=K1%26x%3D1&s=n&src=Quorvane",
         "Dovelin Manager lookup for: K1&x=1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const WebCallbookPage p = webCallbookPage(QLatin1String(c.service), QLatin1String(c.call), host);
        EXPECT_EQ(QString::fromLatin1(p.address.toEncoded()), QLatin1String(c.address));
        EXPECT_EQ(p.caption, QLatin1String(c.caption));
        EXPECT_EQ(p.silent, c.silent);
    }
    // A service the program has no page of gives no caption and no address.
    const WebCallbookPage none = webCallbookPage(QStringLiteral("Kansas"), QStringLiteral("W1AW"), host);
    EXPECT_TRUE(none.caption.isEmpty());
    EXPECT_TRUE(none.address.isEmpty());
}
