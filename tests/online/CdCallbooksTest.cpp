// The CD-ROM callbooks: what this computer answers without their libraries,
// and the reading of what the libraries hand back, through a stand-in library
// that answers as the discs do.
#include "online/callbooks/CdCallbooks.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace qv;

namespace cdcallbooktest {

// A stand-in for the three libraries, holding one station per disc.
class FakeDiscs : public CdCallbookLibraries {
public:
    bool installed(const QString&) const override { return true; }
    // Answers 1 only for the exact text "/media/cdrom/", trailing slash included, and 0 for any
    // other drive.
    int QRZInit(const QString& drive) override { return drive == QLatin1String("/media/cdrom/") ? 1 : 0; }
    // Loads the station's field map into current, so later QRZField calls read that station; an
    // unknown call leaves current empty and answers 0.
    int QRZSearch(const QString& call) override
    {
        current = qrz.value(call);
        return current.isEmpty() ? 0 : 1;
    }
    // Gives field n of the last search, or an empty string for a number not held: for K1AB, field
    // 8 comes back "".
    QString QRZField(int n) override { return current.value(n); }
    QString QRZGetEmail(const QString&) override { return email; }
    void QRZExit() override { ++exits; }
    // Counted in racCalls like sGetCallInfo, so a test can prove that no library call was made; a
    // non-zero discError comes back as the disc's error number.
    int sCheckDatabaseFormat(const QString&) override
    {
        ++racCalls;
        return discError;
    }
    // Keeps the call as the library was asked for it; RACFind passes it in lower case, "w1aw" for
    // "W1AW".
    int sGetCallInfo(const QString&, const QString& call, QByteArray& record) override
    {
        ++racCalls;
        asked = call;
        if (!rac.contains(call))
            return 1;
        // Pads the record to 256 bytes with spaces; the listings checked below end at their last
        // field, with none of the padding.
        record = rac.value(call).leftJustified(256, ' ');
        return 0;
    }
    // Keeps the path and call so the test can check what HamCallFind built: the drive with
    // "HAM0\\" added, and the call in capitals.
    QByteArray LookupCallSign(const QString& path, const QString& call) override
    {
        hamPath = path;
        asked = call;
        // A fixed 2000-byte zeroed buffer with the held record copied to its start; an unknown
        // call gives 2000 zero bytes.
        QByteArray buffer(2000, '\0');
        const QByteArray held = ham.value(call);
        buffer.replace(0, held.size(), held);
        return buffer;
    }

    // Field texts by callsign, then by the field number that QRZField is asked for.
    QMap<QString, QMap<int, QString>> qrz;
    QMap<int, QString> current;
    QString email;
    // Raw records by the call as each library is asked: lower case for the RAC disc, capitals for
    // Ham Call.
    QMap<QString, QByteArray> rac;
    QMap<QString, QByteArray> ham;
    int discError = 0, exits = 0, racCalls = 0;
    QString asked, hamPath;
};

// Builds bytes from their codes, so marker values above 127, such as 184, go in as one byte each.
QByteArray bytes(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes)
        b += char(c);
    return b;
}

} // namespace cdcallbooktest

TEST(CdCallbooks, WithoutTheirLibrariesEachSourceSaysItIsNotInstalled)
{
    NotInstalledCdCallbooks none;
    // Each source is asked with always=false, yet its not-installed text is still shown.
    const std::pair<CdLookup, const char*> cases[] = {
        {QRZFind(QStringLiteral("W1AW"), false, none), "QRZ Callbook is not installed on this computer (qrz32.dll is missing)"},
        {RACFind(QStringLiteral("W1AW"), QStringLiteral("D:\\"), false, none),
         "Radio Amateurs Callbook is not installed on this computer (RACCD32a.dll is missing)"},
        {HamCallFind(QStringLiteral("W1AW"), QStringLiteral("D:\\"), false, none),
         "Ham Call is not installed on this computer (HAMCAL32.DLL is missing)"},
    };
    for (const auto& [found, text] : cases) {
        EXPECT_EQ(found.text, QLatin1String(text));
        EXPECT_TRUE(found.show);
    }
    // The field helpers give empty results rather than an error text when the library is absent.
    EXPECT_TRUE(RAC_GetRACName(QStringLiteral("W1AW"), QString(), none).isEmpty());
    EXPECT_TRUE(RAC_GetRACState(QStringLiteral("W1AW"), QString(), none).isEmpty());
    EXPECT_TRUE(HamcallGetData(QStringLiteral("W1AW"), QString(), none)[0].isEmpty());
}

TEST(CdCallbooks, QrzDiscListsTheAddressMailAndPicture)
{
    cdcallbooktest::FakeDiscs disc;
    disc.qrz[QStringLiteral("W1AW")] = {{0, QStringLiteral("W1AW")}, {100, QStringLiteral("ARRL HQ")},
                                        {8, QStringLiteral("225 Main St")}, {10, QStringLiteral("Newington CT")},
                                        {11, QStringLiteral("USA")}, {2, QStringLiteral(".")}, {4, QStringLiteral(".x")}};
    disc.qrz[QStringLiteral("K1AB")] = {{0, QStringLiteral("K1AB")}, {11, QStringLiteral("USA")}};
    disc.email = QStringLiteral("w1aw@arrl.org");
    CdLookup w = QRZFind(QStringLiteral("W1AW"), false, disc);
    EXPECT_EQ(w.text, QStringLiteral("W1AW\r\nARRL HQ\r\n225 Main St\r\nNewington CT\r\nUSA\r\nemail: w1aw@arrl.org"));
    EXPECT_TRUE(w.show);
    EXPECT_TRUE(w.imageVisible);
    // The picture path puts the callsign under a folder named by its first letter: W1AW gives
    // QRZ\W\W1AW.jpg.
    EXPECT_EQ(w.imageTag, QStringLiteral("QRZ\\W\\W1AW.jpg"));
    // No e-mail and no picture flags: no e-mail line, no Img.
    CdLookup k = QRZFind(QStringLiteral("K1AB"), false, disc);
    EXPECT_EQ(k.text, QStringLiteral("K1AB\r\nUSA"));
    EXPECT_FALSE(k.imageVisible);
    EXPECT_TRUE(k.imageTag.isEmpty());
    // Not found: shown only with "Show Callbook When Nothing Found".
    for (bool always : {false, true}) {
        CdLookup n = QRZFind(QStringLiteral("N0NE"), always, disc);
        EXPECT_EQ(n.text, QStringLiteral("N0NE NOT FOUND IN QRZ CALLBOOK"));
        // A not-found text is always built, but it is shown only when always is true.
        EXPECT_EQ(n.show, always);
    }
}

TEST(CdCallbooks, RacRecordsOfBothKindsGiveAddressAndFields)
{
    using cdcallbooktest::bytes;
    cdcallbooktest::FakeDiscs disc;
    // Full kind: 1 callsign 2 address 3 .. 4 town 5 state-line 6 state 7 .. 13 county 14 .. 17 last 18; 25 the name.
    disc.rac[QStringLiteral("w1aw")] = bytes({1}) + "W1AW" + bytes({2}) + "12 Main St, Springfield" + bytes({3}) + "x"
        + bytes({4}) + "Springfield" + bytes({5}) + "Hampden" + bytes({6}) + "MA" + bytes({7}) + "y" + bytes({13})
        + "Hampden County" + bytes({14}) + bytes({17}) + "Licence A" + bytes({18}) + bytes({25}) + "\"Hiram\" Percy";
    // Short kind: no code 6; the address runs to code 7.
    disc.rac[QStringLiteral("aa1xx")] = bytes({1}) + "AA1XX" + bytes({2}) + "Jones Bob, 1 Elm Rd, Town" + bytes({7})
        + bytes({17}) + "end" + bytes({18});
    const QString d = QStringLiteral("D:\\");
    CdLookup full = RACFind(QStringLiteral("W1AW"), d, false, disc);
    // Asked with "W1AW", the disc receives "w1aw".
    EXPECT_EQ(disc.asked, QStringLiteral("w1aw"));
    // The address "12 Main St, Springfield" is cut at its comma, and the town comes from code 4;
    // the texts after codes 3 and 7 and the county after code 13 do not appear in the listing.
    EXPECT_EQ(full.text, QStringLiteral("W1AW\r\n12 Main St\r\nSpringfield\r\nHampden\r\nMA\r\nLicence A"));
    // The name is the quoted word after code 25: "\"Hiram\" Percy" gives Hiram.
    EXPECT_EQ(RAC_GetRACName(QStringLiteral("W1AW"), d, disc), QStringLiteral("Hiram"));
    EXPECT_EQ(RAC_GetRACQTH(QStringLiteral("W1AW"), d, disc), QStringLiteral("Springfield"));
    EXPECT_EQ(RAC_GetRACCounty(QStringLiteral("W1AW"), d, disc), QStringLiteral("Hampden County"));
    EXPECT_EQ(RAC_GetRACState(QStringLiteral("W1AW"), d, disc), QStringLiteral("MA"));

    CdLookup brief = RACFind(QStringLiteral("AA1XX"), d, false, disc);
    // With no code 6, each comma-separated piece of the address becomes its own line, and the text
    // after code 17 ends the listing.
    EXPECT_EQ(brief.text, QStringLiteral("AA1XX\r\nJones Bob\r\n1 Elm Rd\r\nTown\r\nend"));
    // The short kind has no code 25, yet its name is "Jones", the first word of the address.
    EXPECT_EQ(RAC_GetRACName(QStringLiteral("AA1XX"), d, disc), QStringLiteral("Jones"));
    EXPECT_TRUE(RAC_GetRACQTH(QStringLiteral("AA1XX"), d, disc).isEmpty());
    EXPECT_TRUE(RAC_GetRACCounty(QStringLiteral("AA1XX"), d, disc).isEmpty());
    EXPECT_TRUE(RAC_GetRACState(QStringLiteral("AA1XX"), d, disc).isEmpty());

    // AM to AZ: no US state and no look-up; other first letters none either.
    const int before = disc.racCalls;
    EXPECT_TRUE(RAC_GetRACState(QStringLiteral("AM1AA"), d, disc).isEmpty());
    EXPECT_TRUE(RAC_GetRACState(QStringLiteral("G4ABC"), d, disc).isEmpty());
    // An unchanged racCalls proves that neither callsign reached the library.
    EXPECT_EQ(disc.racCalls, before);

    for (bool always : {false, true}) {
        CdLookup n = RACFind(QStringLiteral("N0NE"), d, always, disc);
        EXPECT_EQ(n.text, QStringLiteral("N0NE NOT FOUND IN RAC CALLBOOK"));
        EXPECT_EQ(n.show, always);
    }
    disc.discError = 7;
    // A format error of 7 stops the search before any look-up, and it is shown even with
    // always=false.
    CdLookup bad = RACFind(QStringLiteral("W1AW"), d, false, disc);
    EXPECT_EQ(bad.text, QStringLiteral("Unexpected error: 7"));
    EXPECT_TRUE(bad.show);
    EXPECT_TRUE(RAC_GetRACName(QStringLiteral("W1AW"), d, disc).isEmpty());
}

TEST(CdCallbooks, HamCallMarkersCutTheRecordAndTheListingShowsIt)
{
    using cdcallbooktest::bytes;
    // Each marker byte opens the field after it: 184 fills field 3, 188 field 7 and 215 field 32,
    // and the text before any marker is field 0; the text after 189 and after 190 is dropped.
    const QByteArray marked = QByteArray("W1AW") + bytes({184}) + "Hiram" + bytes({186}) + "Maxim" + bytes({188})
        + "225 Main St" + bytes({189}) + "SECRET" + bytes({191}) + "Newington" + bytes({192}) + "CT" + bytes({193})
        + "06111" + bytes({198}) + "Hartford" + bytes({202}) + "FN31pr" + bytes({208}) + "W1AW" + bytes({209})
        + "USA" + bytes({190}) + "hidden too" + bytes({215}) + "last";
    const CDCallbookRecord r = hamCallRecord(marked);
    EXPECT_EQ(r[0], QStringLiteral("W1AW"));
    EXPECT_EQ(r[3], QStringLiteral("Hiram"));
    EXPECT_EQ(r[5], QStringLiteral("Maxim"));
    EXPECT_EQ(r[7], QStringLiteral("225 Main St"));
    EXPECT_EQ(r[8], QStringLiteral("Newington"));
    EXPECT_EQ(r[9], QStringLiteral("CT"));
    EXPECT_EQ(r[10], QStringLiteral("06111"));
    EXPECT_EQ(r[15], QStringLiteral("Hartford"));
    EXPECT_EQ(r[19], QStringLiteral("FN31pr"));
    EXPECT_EQ(r[25], QStringLiteral("W1AW"));
    EXPECT_EQ(r[26], QStringLiteral("USA"));
    EXPECT_EQ(r[32], QStringLiteral("last"));
    for (const QString& f : r) {
        EXPECT_FALSE(f.contains(QLatin1String("SECRET")));
        EXPECT_FALSE(f.contains(QLatin1String("hidden")));
    }

    cdcallbooktest::FakeDiscs disc;
    disc.ham[QStringLiteral("W1AW")] = marked;
    const CdLookup shown = HamCallFind(QStringLiteral("w1aw"), QStringLiteral("/media/cdrom/"), false, disc);
    // "HAM0\\" is joined with a backslash even to a drive written with forward slashes.
    EXPECT_EQ(disc.hamPath, QStringLiteral("/media/cdrom/HAM0\\"));
    EXPECT_EQ(disc.asked, QStringLiteral("W1AW"));
    // Fields 3 and 5 share one line, as do state and post code; a blank line then leads to the QSL
    // manager, grid and county lines.
    EXPECT_EQ(shown.text, QStringLiteral("W1AW\r\nHiram Maxim\r\n225 Main St\r\nNewington\r\nCT 06111\r\nUSA\r\n\r\n"
                                         "QSL Manager: W1AW\r\nGrid Locator: FN31pr\r\nCounty: Hartford\r\n"));
    EXPECT_TRUE(shown.show);
    for (bool always : {false, true}) {
        // An empty drive still reaches the library, and the call is reported not found.
        const CdLookup none = HamCallFind(QStringLiteral("N0NE"), QString(), always, disc);
        EXPECT_EQ(none.text, QStringLiteral("N0NE NOT FOUND IN HAMCALL CALLBOOK"));
        EXPECT_EQ(none.show, always);
    }
}
