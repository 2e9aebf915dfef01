#pragma once

// The entry window's logic over a real log file, as the intakes fill it and
// save it; the saved rows read straight from the file.
#include "../entry/EntryFixture.h"

#include "convert/ModeTable.h"
#include "entry/EntryCore.h"
#include "station/IntakeEntry.h"

#include <QHash>

namespace qv::test {

class IntakeLog : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        LoadModeTable();   // as the program's start-up does
        logPath = makeLog();
        userConfig().options.LogDateFormat = QStringLiteral("dd/mm/yyyy");
        logContext().LocalComputerName = QStringLiteral("SHACK");
        core = std::make_unique<EntryCore>(nullptr, &frame, nullptr, nullptr);
        core->GetTable();
        logContext().LogFormLoaded = true;
        core->LOAD();
        ASSERT_TRUE(core->Data1().isNewRecord());
        entry = std::make_unique<EntryCoreIntake>(*core);
    }
    void TearDown() override
    {
        entry.reset();
        core.reset();
        EntryFixture::TearDown();
    }
    // The last row of the log: field -> text (the date without its time).
    QHash<QString, QString> lastRow()
    {
        static const char* const names[] = {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "Pwr",
                                            "ReportOut", "ReportIn", "Remarks", "User", "Prop", "Code"};
        const auto rows = readRows(logPath, QStringLiteral("SELECT Callsign, Date, STime, ETime, Band, Mode, Pwr, "
                                                           "ReportOut, ReportIn, Remarks, User, Prop, Code FROM LOG "
                                                           "ORDER BY QSONo DESC LIMIT 1"));
        QHash<QString, QString> r;
        if (rows.isEmpty())
            return r;
        for (int i = 0; i < 13; ++i)
            r.insert(QString::fromLatin1(names[i]), rows[0][i]);
        r[QStringLiteral("Date")] = r.value(QStringLiteral("Date")).left(10);
        return r;
    }
    int count() { return readRows(logPath, QStringLiteral("SELECT COUNT(*) FROM LOG"))[0][0].toInt(); }

    EntryFrame frame;
    std::unique_ptr<EntryCore> core;
    std::unique_ptr<EntryCoreIntake> entry;
    QString logPath;
};

} // namespace qv::test
