// The shipped tables (modes, satellites) are read a line at a time and no
// further than the table reaches: an oversized file costs neither the memory
// of the whole file nor the time to read it.
#include "convert/ModeTable.h"
#include "convert/Satellites.h"
#include "convert/TextLines.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;

namespace {

struct TableCase {
    const char* name;
    const char* line;   // one valid line, %d for its number
    std::function<bool(const QString&)> load;
    std::function<int()> filled;
    std::function<void()> clear;
};

std::vector<TableCase> tableCases()
{
    return {
        {"modes", "M%d,X\n", [](const QString& p) { return ModeTable::instance().load(p); },
         [] { return int(ModeTable::instance().logModes().size()); }, [] { ModeTable::instance().clear(); }},
        {"satellites", "SAT-%d\n", [](const QString& p) { return SatelliteList::instance().load(p); },
         [] { return int(SatelliteList::instance().names().size()); }, [] { SatelliteList::instance().clear(); }},
    };
}

class TableFileReading : public ::testing::Test {
protected:
    void SetUp() override
    {
        Prompter::install(std::make_shared<ScriptedPrompter>());
        setErrorLoggingOn(false);
    }
    void TearDown() override
    {
        for (const TableCase& c : tableCases())
            c.clear();
        Prompter::install(nullptr);
    }
    qv::test::TempProgramFolder home;
};

// The sender of a pipe writes more lines than a table holds and then keeps its
// end open until the reader is done (10 s at most). A loader that wants the
// whole file before it starts waits for the end that never comes in time; one
// that reads line by line stops at the 302nd line.
TEST_F(TableFileReading, StopsAtTheTablesLimitWithoutWaitingForTheEndOfTheFile)
{
    for (const TableCase& c : tableCases()) {
        SCOPED_TRACE(c.name);
        const QString fifo = home.file(QStringLiteral("%1.pipe").arg(QLatin1String(c.name)));
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        std::atomic<bool> readerDone{false};
        std::atomic<bool> closedEarly{false};
        std::thread sender([&] {
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
            if (fd < 0)
                return;
            QByteArray lines;
            for (int i = 0; i < 310; ++i) {
                char buf[32];
                std::snprintf(buf, sizeof buf, c.line, i);
                lines += buf;
            }
            [[maybe_unused]] const ssize_t n = ::write(fd, lines.constData(), size_t(lines.size()));
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!readerDone && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            closedEarly = !readerDone;
            ::close(fd);
        });
        const bool loaded = c.load(fifo);
        readerDone = true;
        sender.join();
        EXPECT_FALSE(closedEarly) << "the loader waited for the end of the file";
        EXPECT_FALSE(loaded);   // the 302nd line is one too many
        EXPECT_EQ(c.filled(), 301);
    }
}

TEST_F(TableFileReading, AnOverlongLineIsCutAndTheNextLineStillReads)
{
    QByteArray file = "SAT-" + QByteArray(200 * 1024, 'x') + "\r\nAO-7\r\n";
    home.write(QStringLiteral("Data/satellites.txt"), file);
    ASSERT_TRUE(SatelliteList::instance().load(home.file(QStringLiteral("Data/satellites.txt"))));
    EXPECT_EQ(SatelliteList::instance().name(0).size(), kMaxTextLineBytes);
    EXPECT_EQ(SatelliteList::instance().name(1), QStringLiteral("AO-7"));
    EXPECT_EQ(SatelliteList::instance().names().size(), 2);
}

TEST_F(TableFileReading, AFileThatCannotBeReadLeavesTheTableAsItWas)
{
    ModeTable::instance().setRow(0, QStringLiteral("CW"), QString());
    EXPECT_FALSE(ModeTable::instance().load(home.file(QStringLiteral("Data/none.txt"))));
    EXPECT_EQ(ModeTable::instance().logModes(), QStringList({QStringLiteral("CW")}));
}

} // namespace
