#pragma once

#include "callsign/release/ClubLogExceptions.h"

#include <QString>

#include <memory>

namespace qv {

class Database;

// The merge of the prefix database manager: the callsign exceptions of the Club
// Log country file brought into table UserCallsigns of the working copy
// (Data/PrefixData.tpl). A missing callsign is added from its entity's main
// record, one with other dates is updated or added beside the old one, and the
// doubtful cases are asked through the prompter. Passed-over and added
// callsigns go to the report (PrefixUpdateReport.txt) with a reason.
class PrefixMerge {
public:
    struct Counts {
        int processed = 0;
        int added = 0;
        int updated = 0;
        int skipped = 0;
        int excluded = 0;
    };
    // What the window shows of the record found for the element.
    struct Found {
        QString px;
        QString start;  // "DD/MM/YYYY HH:MM:SS"
        QString end;
        QString code;
    };

    // Opens the working copy for writing; raises QvError when it cannot.
    PrefixMerge(const QString& workingCopy, const QString& reportPath);
    ~PrefixMerge();
    PrefixMerge(const PrefixMerge&) = delete;
    PrefixMerge& operator=(const PrefixMerge&) = delete;

    // "Prompt": ask before each addition.
    bool prompt = true;
    // Set by an answer that ends the run (Cancel at an "ADD NEW" question); the
    // window's CANCEL sets it too.
    bool stop = false;

    // Merges one element. Changes are committed in batches; commit() ends one.
    void mergeOne(const ClubLogException& e);
    void commit();

    const Counts& counts() const { return counts_; }
    const Found& found() const { return found_; }
    // "Start Date different" / "End Date different" of the last element.
    QString differences() const { return differences_; }

    // One report line: reference, callsign, start, end and reason in print zones.
    static QString reportLine(const QString& record, const QString& call, const QDateTime& start, const QDateTime& end,
                              const QString& reason);

private:
    struct MainRecord;
    const MainRecord* mainRecord(int code) const;
    void addNew(const ClubLogException& e, const MainRecord& main);
    void report(const ClubLogException& e, const QString& reason);
    void begin();
    bool mergeSeveral(const ClubLogException& e, const QString& px);

    std::shared_ptr<Database> db_;
    QString report_;
    Counts counts_;
    Found found_;
    QString differences_;
    struct Mains;
    std::unique_ptr<Mains> mains_;
    bool inTransaction_ = false;
    int pending_ = 0;
};

// UpdateVersionTable: kind "Update" numbers the release of the file at path
// (version, or the stored number when version is 0 or less, plus one) with
// today's date and gives the new number; "Info" gives the stored number.
// 0 when the file is missing, the table is empty or anything fails (the
// failure is told: "An Error occured Update Not Complete: Error ...").
int UpdateVersionTable(const QString& kind, const QString& path, int version);

} // namespace qv
