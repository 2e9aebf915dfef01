#pragma once

#include "exchange/ImportMapping.h"
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// What one pass over an ADIF file found or did (the import window shows it).
struct ImportPassResult {
    bool opened = false;      // the file could be read at all
    bool valid = false;       // "Valid ADIF: Yes"
    bool headerFound = false;
    QString header;           // without "<eoh>"
    bool ownFile = false;     // written by this program
    bool qrzDownload = false; // a QRZ Logbook download
    QStringList firstFields;  // field names of the first record, "EOR" last
    int recordsRead = 0;
    int imported = 0;
    int skipped = 0;
    int valuesCut = 0;        // values cut to fit their column
    int badFields = 0;        // tags with a bad length
    int characterLengths = 0; // values whose length counted UTF-8 characters, read whole
    int refused = 0;          // records not made into rows (see refusals)
    QStringList refusals;     // the first of them: record number, callsign, reason
    QString rejectedFile;     // where the import pass copied the refused records
    QString rejectedFileError; // why that copy could not be written
    bool cancelled = false;
    bool truncatedTail = false; // the last record had no end mark and was not imported
    QString truncatedCall;
    bool utf16 = false;       // UTF-16 text, not ADIF's 8-bit text
    bool fileShrank = false;  // the file got shorter while the pass read it
    QString lastKept;         // the last QSO the import pass added: call, date, time
    QString readError;        // the file failed part way
    QString writeError;       // the log refused a row
    double seconds = 0;
    qint64 fileSize = 0;      // when the pass began
    qint64 bytesRead = 0;
};

// The check pass and the import pass of the import window, apart from its
// widgets. The import pass writes rows straight into the log table, in
// batches that are committed as they fill, so a cancelled or failed pass keeps
// every row counted as imported.
class ImportPass {
public:
    struct Hooks {
        // The header was read: the window shows it and adjusts its option boxes.
        std::function<void(const ImportPassResult&)> header;
        // Called often (at least every 50 ms): progress and pending window events.
        std::function<void(qint64 bytesRead, qint64 size, const ImportPassResult&)> progress;
        // True when the pass is to stop after the record being handled.
        std::function<bool()> cancelRequested;
        // The option boxes as they stand (read once the header is known).
        std::function<ImportOptions()> options;
    };

    // The log to import into; checkOnly passes need none.
    void setTarget(DatabasePtr db, const QString& table) { db_ = std::move(db); table_ = table; }
    void setEntityCode(ImportMapping::EntityCodeFn fn) { entity_ = std::move(fn); }
    void setDistance(ImportMapping::DistanceFn fn) { distance_ = std::move(fn); }
    // Rows per committed batch.
    void setBatchSize(int rows) { batch_ = rows; }

    ImportPassResult run(const QString& path, bool checkOnly, const Hooks& hooks);

    // Skip-all of the duplicate prompt carries over the records of one pass only.
    bool skipAllDuplicates() const { return skipAll_; }

private:
    DatabasePtr db_;
    QString table_;
    ImportMapping::EntityCodeFn entity_;
    ImportMapping::DistanceFn distance_;
    int batch_ = 5000;
    bool skipAll_ = false;
};

// The file beside an imported one that keeps the records the import refused.
QString ImportRejectedPath(const QString& importPath);

// The window's texts for a finished pass.
QString ImportSizeText(const ImportPassResult& r);
QString ImportInfoText(const ImportPassResult& r, bool checkOnly);
// Every warning a finished pass leaves for the operator, one line each.
QStringList ImportProblemLines(const ImportPassResult& r, bool checkOnly);
// What an import cut short by closing its window kept in the log.
QString ImportKeptText(const ImportPassResult& r);

} // namespace qv
