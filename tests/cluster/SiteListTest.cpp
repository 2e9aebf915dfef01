/*
 * Tests the site-list line parser and the file update against a seeded program folder. The first
 * test runs a table of lines through parseSiteLine, checking the bad flag and, when a site comes
 * back, each of its fields. The second test checks that UpdateFile leaves the Sites rows alone for
 * a missing or malformed file. It also checks that UpdateFile otherwise replaces the rows,
 * reporting the lines it skipped.
 */
#include "cluster/link/SiteList.h"

#include "support/TempProgramFolder.h"

#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(SiteList, LinesOfTheSiteFile)
{
    const struct {
        const char* line;
        bool site;
        bool bad;
        const char* name;
        const char* address;
        int port;
        const char* comments;
    } cases[] = {
        {"\"GB7TST\",\"gb7tst.example\",\"7300\",\"DXSpider\"", true, false, "GB7TST", "gb7tst.example", 7300, "DXSpider"},
        {"W3TST,w3tst.example,7373", true, false, "W3TST", "w3tst.example", 7373, ""},
        {"W3TST,w3tst.example,7373,AR-Cluster, v6", true, false, "W3TST", "w3tst.example", 7373, "AR-Cluster, v6"},
        {"VERSION,2026-12,1", false, false, nullptr, nullptr, 0, nullptr},
        {"X,x.example,0", false, false, nullptr, nullptr, 0, nullptr},
        {"X,x.example,abc", false, false, nullptr, nullptr, 0, nullptr},
        {"X,x.example,70000", false, false, nullptr, nullptr, 0, nullptr},
        {",x.example,23", false, false, nullptr, nullptr, 0, nullptr},
        {"", false, false, nullptr, nullptr, 0, nullptr},
        {"no comma at all", false, true, nullptr, nullptr, 0, nullptr},
        {"one,comma", false, true, nullptr, nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        bool bad = false;
        // In this table bad is set only for the two lines with fewer than two commas. A VERSION
        // line, an empty name, an empty line, or a port that is zero, not a number or above 65535
        // gives no site but is not bad.
        const auto s = parseSiteLine(QString::fromLatin1(c.line), &bad);
        EXPECT_EQ(bad, c.bad) << c.line;
        // ASSERT rather than EXPECT, so a missing site stops before s is dereferenced below.
        ASSERT_EQ(bool(s), c.site) << c.line;
        if (!s)
            continue;
        EXPECT_EQ(s->site, c.name);
        EXPECT_EQ(s->address, c.address);
        EXPECT_EQ(s->port, c.port);
        EXPECT_EQ(s->comments, c.comments);
    }
}

TEST(SiteList, UpdateReplacesSitesOnlyWhenTheFileIsGood)
{
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    auto db = Database::open(ProgramFolder::path("Data/net.mdb"));
    // Row count of the shipped net.mdb; every failed update below must leave exactly this many.
    const qint64 shipped = loadSites(*db).size();
    ASSERT_GT(shipped, 0);

    // A file that is not a site list keeps the old rows.
    folder.write("bad.dat", "no comma here\r\nA,a.example,23\r\n");
    // The first line has no comma, so the whole file is refused even though its second line is a
    // good site.
    SiteUpdateResult r = UpdateFile(*db, folder.file("bad.dat"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, "An Error Occured During Update");
    EXPECT_EQ(r.count, shipped);
    // A file that does not exist fails with the same status and also keeps the old rows.
    r = UpdateFile(*db, folder.file("missing.dat"));
    EXPECT_EQ(r.status, "An Error Occured During Update");
    EXPECT_EQ(r.count, shipped);

    // A bad line after a good one is reported and skipped.
    folder.write("good.dat", "VERSION,1,1\r\nZZ9TST,zz.example,7300,DXSpider\r\nbroken\r\n\r\n"
                             "AA1TST,aa.example,23\r\nX,x.example,0\r\n");
    // Of the six lines only ZZ9TST and AA1TST become sites; the VERSION, empty and zero-port lines
    // are dropped, and "broken" is named in the report.
    r = UpdateFile(*db, folder.file("good.dat"));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.status, "Update Complete ");
    EXPECT_EQ(r.report, "Error(s) found in file and removed - \r\nbroken\r\n\r\n");
    EXPECT_EQ(r.count, 2);
    const auto sites = loadSites(*db);
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].site, "AA1TST") << "sorted by site";
    // Looked up in lower case, so findSite matches the call regardless of case.
    EXPECT_EQ(findSite(*db, "zz9tst")->comments, "DXSpider");
    EXPECT_EQ(loadSites(*db, "Port")[0].site, "AA1TST");
    // A sort name that loadSites does not know, even one carrying SQL, falls back to sorting by
    // site.
    EXPECT_EQ(loadSites(*db, "Port; DROP TABLE Sites")[0].site, "AA1TST") << "unknown sort column: by site";
}
