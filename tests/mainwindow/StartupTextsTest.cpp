#include "mainwindow/StartupTexts.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(StartupTexts, SplashLines)
{
    EXPECT_EQ(startup::anniversaryText(2031), QStringLiteral("~   31 Years   ~"));
    EXPECT_EQ(startup::nameLabel(QString(), QString()), QStringLiteral("   "));
    EXPECT_EQ(startup::nameLabel(QStringLiteral("G4ABC"), QStringLiteral("Ann")), QStringLiteral("G4ABC   Ann"));
    EXPECT_TRUE(startup::versionLabel().startsWith(QStringLiteral("v ")));
    EXPECT_TRUE(startup::agentText().startsWith(QStringLiteral("Quorvanev")));
    EXPECT_EQ(startup::printPromptText(),
              QStringLiteral("DATA FROM SELECTED ROW TO LAST ROW \rIF THIS IS NOT CORRECT - SELECT START ROW BEFORE PRINTING\r"
                             "ZERO FIELD WIDTH TO EXCLUDE FIELD FROM PRINTING"));
}

