/*
 * Checks the fixed splash and print-prompt texts, and the callbook and manager page addresses
 * built from a callsign.
 */
#include "mainwindow/StartupTexts.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(StartupTexts, SplashLines)
{
    EXPECT_EQ(startup::anniversaryText(2031), QStringLiteral("~   31 Years   ~"));
    // Two empty names still leave the three-space separator between callsign and name.
    EXPECT_EQ(startup::nameLabel(QString(), QString()), QStringLiteral("   "));
    EXPECT_EQ(startup::nameLabel(QStringLiteral("G4ABC"), QStringLiteral("Ann")), QStringLiteral("G4ABC   Ann"));
    EXPECT_TRUE(startup::versionLabel().startsWith(QStringLiteral("v ")));
    EXPECT_TRUE(startup::agentText().startsWith(QStringLiteral("Quorvanev")));
    EXPECT_EQ(startup::printPromptText(),
              QStringLiteral("DATA FROM SELECTED ROW TO LAST ROW \rIF THIS IS NOT CORRECT - SELECT START ROW BEFORE PRINTING\r"
                             "ZERO FIELD WIDTH TO EXCLUDE FIELD FROM PRINTING"));
}


#include "mainwindow/WebLookups.h"

// The callsign is percent-encoded into the path, so "/", "?", "=" and "#" stay part of it. An
// unknown service name gives the same page as "QRZ", and an empty callsign leaves the path ending
// in "/".
TEST(WebLookups, CallsignsAreEncodedIntoThePages)
{
    struct Case {
        const char* service;
        const char* call;
        const char* url;
    } cases[] = {
        {"QRZ", "G4ABC", "https://www.qrz.com/db/G4ABC"},
        {"QRZCQ", "G4ABC/P", "https://www.qrzcq.com/call/G4ABC%2FP"},
        {"HamCall", "DL1AA", "https://hamcall.net/call/DL1AA"},
        {"Other", "K1A?x=1#y", "https://www.qrz.com/db/K1A%3Fx%3D1%23y"},
        {"QRZ", "", "https://www.qrz.com/db/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callbookPageUrl(QString::fromLatin1(c.service), QString::fromLatin1(c.call)).toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.url)) << c.call;
    // The manager lookup puts the callsign in the call query parameter with "&" and "=" encoded;
    // an empty callsign gives the manager start page with no query.
    EXPECT_EQ(managerPageUrl(QStringLiteral("VP2E&s=x")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.hamcall.net/manager/man_result.php?call=VP2E%26s%3Dx&s=n&src=Quorvane"));
    EXPECT_EQ(managerPageUrl(QString()).toString(), QStringLiteral("https://www.hamcall.net/manager/"));
}
