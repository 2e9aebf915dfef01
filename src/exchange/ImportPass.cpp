/*
 * Reads an ADIF file one record at a time through AdifReader, maps each record with ImportMapping,
 * and sorts it three ways: refused (garbage or a partial QSO), skipped as a duplicate, or written
 * to the log through LogWriter in committed batches. The mapping, the writer and the duplicate
 * search are only built at the first record. By then the header has set qrzDownload and ownFile,
 * which shape the options. A check-only pass maps and counts but writes nothing and copies nothing
 * out. An import pass copies every refused record into a "_rejected.adi" file beside the source.
 * The result then feeds the free functions at the end, which turn it into the window's text.
 */
#include "exchange/ImportPass.h"

#include "exchange/AdifReader.h"
#include "exchange/DuplicateSearch.h"
#include "exchange/ImportRecordCheck.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/SqliteStatement.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

namespace qv {

namespace {

// The progress hook is called at most once per 50 ms, checked after each record, plus once at the
// very end of the pass.
constexpr qint64 kProgressMs = 50;
// Only the first 20 refusal lines are kept for display; the count in refused covers them all, and
// the rejected file holds every one.
constexpr int kListedRefusals = 20;

// A record the import did not store: where its bytes are and why.
struct RejectedRecord {
    // Byte offsets of the record in the source file. The refused record is read back from the file
    // by these offsets, not held in memory.
    qint64 start = 0;
    qint64 end = 0;
    QString line; // record number, callsign, reason
};

// No "<" in a note line of the rejected file: a reader would take it for a tag.
QByteArray importNoteLine(const QString& text)
{
    // A "<" becomes "(" and CR or LF becomes a space, so each note stays on one line and is never
    // parsed as a field.
    QString t = text;
    t.replace(QLatin1Char('<'), QLatin1Char('(')).replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.toUtf8();
}

// Copies the refused records, as the file holds them, into an ADIF file beside
// it, each after a line that says why it was refused. The original header goes
// with them, so the copy reads as the same kind of file when it is imported
// again after the records are put right. Returns the error, empty when written.
QString writeRejectedRecords(const QString& path, const QString& header, bool headerFound,
                             const std::vector<RejectedRecord>& records, const QString& target)
{
    // The source is reopened by path, so this only works while the file still holds the bytes at
    // the recorded offsets.
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QByteArray text = importNoteLine(QStringLiteral("Records the import of %1 did not store in the log, %2 UTC; "
                                                    "each follows a line that says why.")
                                         .arg(QFileInfo(path).fileName(),
                                              QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm")))) +
                      "\r\n";
    // "<EOH>" is written even when the source had no header, so the copy always opens with a
    // header end before its first record.
    if (headerFound)
        text += header.trimmed().toUtf8() + "\r\n";
    text += "<EOH>\r\n\r\n";
    for (const RejectedRecord& rec : records) {
        text += importNoteLine(rec.line) + "\r\n";
        // One failed seek abandons the whole copy: the error is returned before anything is
        // written to the target.
        if (!in.seek(rec.start))
            return in.errorString();
        // Each record's bytes are trimmed of surrounding whitespace and followed by a blank line.
        text += in.read(rec.end - rec.start).trimmed() + "\r\n\r\n";
    }
    // Unbuffered, so a full disk refuses the write itself rather than a
    // flush at the close that the commit would not hear of; the file takes
    // its name only once every byte is on the disk, and a copy that came out
    // short is taken away again: no empty or part file is left to be trusted.
    QSaveFile out(target);
    // QSaveFile writes to a temporary file and only renames it to the target on commit.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    // errno is cleared first, so a value left over from an earlier call is not taken for this
    // write's cause.
    errno = 0;
    const qint64 written = out.write(text);
    const int writeErrno = errno;
    if (written != text.size()) {
        // The reason is chosen in order: the device's own error, then errno's text, then a plain
        // byte count. A write that returned -1 is reported as 0 bytes taken.
        const QString why = out.error() != QFileDevice::NoError ? out.errorString()
                            : writeErrno                       ? qt_error_string(writeErrno)
                                                               : QStringLiteral("the disk took %1 of %2 bytes")
                                                                     .arg(std::max<qint64>(written, 0))
                                                                     .arg(text.size());
        // Cancelling discards the temporary file and leaves any existing target untouched.
        out.cancelWriting();
        return why;
    }
    if (!out.commit())
        return out.errorString().isEmpty() ? QStringLiteral("the file could not be closed") : out.errorString();
    // After commit the size on disk is checked again. For example, 4000 bytes written but 3500
    // kept means the file is removed and both numbers are reported.
    if (const qint64 kept = QFileInfo(target).size(); kept != text.size()) {
        QFile::remove(target);
        return QStringLiteral("the disk kept %1 of %2 bytes").arg(kept).arg(text.size());
    }
    return {};
}

// A case-insensitive substring test, used on the whole header text, not on a parsed field.
bool containsCi(const QString& text, const char* word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// A date in the form the log stores ("yyyy-MM-dd"), formatted by hand: the
// locale-aware formatter costs more than the rest of the row.
QVariant storedDateText(const QDate& d)
{
    // Dates the fixed format cannot express (invalid, or a year outside 1 to 9999) are passed on
    // as QDate, and storageValue decides what happens to them.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return QVariant(d);
    // Ten characters: a four-digit year, two-digit month and day, two dashes, plus the terminating
    // zero.
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(text, 10);
}

// The log's rows, written by column position 0 to 14 in committed batches.
class LogWriter {
public:
    // The insert names the first 15 columns of the stored table in their table order. Column i of
    // MappedQso goes to the table's i-th column, whatever that column is called.
    LogWriter(DatabasePtr db, const QString& table, int batch) : db_(std::move(db)), batch_(batch)
    {
        const QString stored = db_->tableName(table);
        const QList<Database::Column> all = db_->columns(stored);
        // Error 3265 is thrown before any statement or transaction exists, so nothing is left
        // open.
        if (all.size() < 15)
            throw QvError(3265, QStringLiteral("The log table has fewer than 15 fields"));
        QStringList names, marks;
        for (int i = 0; i < 15; ++i) {
            cols_.append(all.at(i));
            names << Database::quoteIdentifier(all.at(i).name);
            marks << QStringLiteral("?");
        }
        // Straight on SQLite's statement: the SQL module's binding by position
        // names each place anew for every value, a fifth of the pass.
        insert_ = std::make_unique<SqliteStatement>(db_->handle(),
                                                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                        .arg(Database::quoteIdentifier(stored),
                                                             names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        // A transaction is opened at construction, so the first add already runs inside a batch.
        begin();
    }
    // Commits whatever batch is still open when the writer goes away, including after the pass
    // loop threw. A failure is swallowed, because a destructor must not throw.
    ~LogWriter()
    {
        try {
            commit();
        } catch (...) {
        }
    }

    // Adds one row; a text longer than its column is cut (counted in cut).
    // Returns the database's complaint, empty when the row went in.
    QString add(const std::array<QVariant, 15>& columns, int& cut)
    {
        // For each column: a null value takes the column default, a date becomes text, and an
        // over-long text is cut. The value is then converted by storageValue and bound at 1-based
        // position i+1. For example, width 6 and "ABCDEFGH" bind "ABCDEF" and add one to cut.
        for (int i = 0; i < 15; ++i) {
            QVariant v = columns[size_t(i)];
            const Database::Column& c = cols_.at(i);
            if (v.isNull())
                v = c.defaultValue; // a column the record leaves out takes the table's default (Code 0)
            else if (v.typeId() == QMetaType::QDate)
                v = storedDateText(v.toDate());
            // A width of 0 or less means no limit, and only string values are measured.
            if (v.typeId() == QMetaType::QString && c.width > 0 && v.toString().size() > c.width) {
                v = v.toString().left(c.width);
                ++cut;
            }
            try {
                // A value the column rejects becomes a null QVariant here. That is then bound as
                // whatever bind makes of a null, and the row still goes in.
                v = Database::storageValue(c, v);
            } catch (const QvError&) {
                v = QVariant(); // a value the column cannot hold is left out, the row still goes in
            }
            // A text the record leaves empty goes in as no value, as it always has.
            if (v.typeId() == QMetaType::QString && v.toString().isNull())
                insert_->bindNull(i + 1);
            else
                insert_->bind(i + 1, v);
        }
        // A failed step comes back as text, not an exception. The row is then not counted toward
        // the batch, and the caller decides whether to stop.
        try {
            insert_->step();
            insert_->reset();
        } catch (const QvError& e) {
            return e.description();
        }
        // With batch_ at 500, the 500th and 1000th rows each commit and open a new transaction. A
        // batch_ of 0 or 1 commits after every row.
        if (++pending_ >= batch_) {
            commit();
            begin();
        }
        return {};
    }

    // Does nothing when no transaction is open, so a commit by the caller followed by the
    // destructor commits only once.
    void commit()
    {
        if (open_) {
            db_->exec(QStringLiteral("COMMIT"));
            open_ = false;
            pending_ = 0;
        }
    }

private:
    void begin()
    {
        // IMMEDIATE takes the database's write lock at BEGIN, so a lock conflict shows at the
        // start of a batch rather than at the first insert.
        db_->exec(QStringLiteral("BEGIN IMMEDIATE"));
        open_ = true;
    }

    DatabasePtr db_;
    int batch_;
    QList<Database::Column> cols_;
    std::unique_ptr<SqliteStatement> insert_;
    bool open_ = false;
    int pending_ = 0;
};

} // namespace

// skipAll_ is reset, so a "skip all duplicates" answer from an earlier pass never carries into
// this one. A file that fails to open returns with opened false. A UTF-16 file returns at once
// with utf16 set and no records read.
ImportPassResult ImportPass::run(const QString& path, bool checkOnly, const Hooks& hooks)
{
    ImportPassResult r;
    skipAll_ = false;
    QElapsedTimer clock;
    clock.start();
    AdifReader reader;
    if (!reader.open(path)) {
        r.readError = reader.errorString();
        return r;
    }
    r.opened = true;
    r.fileSize = reader.size();
    if (reader.utf16()) {
        r.utf16 = true;
        r.seconds = clock.elapsed() / 1000.0;
        return r;
    }

    // These stay empty until the first record, so a file with only a header or no records never
    // opens a transaction.
    std::optional<ImportMapping> mapping;
    ImportOptions opts;
    std::unique_ptr<LogWriter> writer;
    std::unique_ptr<DuplicateSearch> duplicates;
    // The options are read from the hook at the first record, after any header. iaruToNormal is
    // forced off unless the header marked the file as the program's own. The name/QTH option is
    // disabled for a QRZ download.
    auto prepare = [&]() {
        opts = hooks.options ? hooks.options() : ImportOptions{};
        opts.qrzDownload = r.qrzDownload;
        opts.addNameQthEnabled = !r.qrzDownload;
        if (!r.ownFile)
            opts.iaruToNormal = false;
        mapping.emplace(opts, r.ownFile, entity_, distance_);
        if (!checkOnly) {
            writer = std::make_unique<LogWriter>(db_, table_, batch_);
            if (opts.checkDuplicates) {
                duplicates = std::make_unique<DuplicateSearch>(db_, table_);
                duplicates->ensureIndex();
            }
        }
    };
    auto cancelRequested = [&hooks] { return hooks.cancelRequested && hooks.cancelRequested(); };

    // The last QSO added, put into words only when the window may show it.
    struct {
        QString callsign;
        QDate date;
        QString startTime;
    } lastKept;
    // The last kept QSO is only turned into text before a progress call and at the end, not once
    // for each row.
    auto noteLastKept = [&] {
        if (!lastKept.callsign.isEmpty() || lastKept.date.isValid())
            r.lastKept = lastKept.callsign + QLatin1Char(' ') + lastKept.date.toString(QStringLiteral("yyyy-MM-dd")) +
                         QLatin1Char(' ') + lastKept.startTime;
    };

    std::vector<RejectedRecord> rejected;
    QElapsedTimer tick;
    tick.start();
    try {
        // Each turn: check cancel, read an item, handle a header, error or end, then refuse or map
        // the record, test for a duplicate, write it, report progress, check cancel again, and
        // count the record.
        for (;;) {
            if (cancelRequested()) {
                r.cancelled = true;
                break;
            }
            const AdifReader::Item item = reader.next();
            if (item == AdifReader::Item::Header) {
                r.headerFound = true;
                r.header = reader.header();
                // Both flags come from substring tests on the raw header text, so any header that
                // mentions these words anywhere sets them.
                r.qrzDownload = containsCi(r.header, "QRZLogbook download") ||
                                containsCi(r.header, "<PROGRAMID:10>QRZLogbook");
                r.ownFile = containsCi(r.header, "ID_QUORVANE") || containsCi(r.header, "<PROGRAMID:8>QUORVANE");
                if (hooks.header)
                    hooks.header(r);
                continue;
            }
            if (item == AdifReader::Item::Error) {
                r.readError = reader.errorString();
                break;
            }
            if (item == AdifReader::Item::End) {
                // A final record with no end mark is reported separately from refusals (it is not
                // added to refused). In an import pass it is still copied to the rejected file,
                // numbered as the record after the last one counted.
                if (reader.truncatedTail()) {
                    r.truncatedTail = true;
                    r.truncatedCall = reader.record().value(QStringLiteral("CALL"));
                    if (!checkOnly)
                        rejected.push_back({reader.record().startOffset, reader.record().endOffset,
                                            QStringLiteral("record %1 %2: no end mark, the file ends inside it")
                                                .arg(r.recordsRead + 1)
                                                .arg(r.truncatedCall.left(15).toUpper())});
                }
                break;
            }
            if (!mapping)
                prepare();
            const AdifRecord& rec = reader.record();
            // The field names of the first record are kept for the window.
            if (r.recordsRead == 0 && r.firstFields.isEmpty())
                r.firstFields = rec.names();
            r.badFields += int(rec.problems.size());
            r.characterLengths += rec.characterLengths;

            // What the file holds first, then the log's rule of a whole QSO,
            // asked of the row the record would make.
            QString refusal = ImportRefusalReason(rec);
            // The entity look-up runs only in an import pass, and only for a record that names a
            // QSO; a check pass only needs to know whether the row would be whole.
            std::optional<MappedQso> mapped;
            if (refusal.isEmpty()) {
                const bool namesAQso = ImportNamesAQso(rec);
                // The file counts as valid ADIF once any single record names a QSO.
                r.valid = r.valid || namesAQso;
                mapped = mapping->map(rec, !checkOnly && namesAQso);
                refusal = ImportIncompleteReason(rec, *mapped);
            }
            if (!refusal.isEmpty()) {
                // Garbage and part QSOs never become rows: counted, the first
                // ones named, and every one copied out (see below).
                ++r.refused;
                const QString line = QStringLiteral("record %1 %2: %3")
                                         .arg(r.recordsRead + 1)
                                         .arg(rec.value(QStringLiteral("CALL")).left(15).toUpper(), refusal);
                if (r.refusals.size() < kListedRefusals)
                    r.refusals << line;
                if (!checkOnly)
                    rejected.push_back({rec.startOffset, rec.endOffset, line});
            } else {
                if (!checkOnly) {
                    const MappedQso& q = *mapped;
                    bool add = true;
                    // duplicates exists only in an import pass with checkDuplicates set, so a
                    // check pass never prompts.
                    if (duplicates &&
                        duplicates->search(q.callsign, q.date, q.startTime, q.frequencyText, q.bandText, q.modeText)) {
                        if (skipAll_) {
                            ++r.skipped;
                            add = false;
                        } else {
                            const auto answer = Prompter::instance().message(
                                DuplicatePromptText(q.callsign, duplicates->detail()), QStringLiteral("IMPORT ADIF FILE"),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
                            // Yes skips the record. When it is the second skip (skipped already
                            // 1), a second question offers to skip all further duplicates without
                            // asking.
                            if (answer == QMessageBox::Yes) {
                                if (r.skipped == 1)
                                    skipAll_ = Prompter::instance().message(SkipAllPromptText(),
                                                                            QStringLiteral("IMPORT ADIF FILE"),
                                                                            QMessageBox::Yes | QMessageBox::No,
                                                                            QMessageBox::Question) == QMessageBox::Yes;
                                ++r.skipped;
                                add = false;
                            } else if (answer == QMessageBox::No) {
                                skipAll_ = false;
                            } else {
                                // Cancel skips this record and stops the pass at the cancel check
                                // below; rows already added are still committed.
                                r.cancelled = true;
                                add = false;
                            }
                        }
                    }
                    if (add) {
                        // A row the database refuses ends the pass. The rows added before it are
                        // committed after the loop.
                        const QString refused = writer->add(q.columns, r.valuesCut);
                        if (refused.isEmpty()) {
                            ++r.imported;
                            lastKept = {q.callsign, q.date, q.startTime};
                        } else {
                            r.writeError = refused;
                            r.cancelled = true;
                        }
                    }
                }
            }

            // The progress hook receives the bytes read so far against the starting file size.
            if (tick.elapsed() >= kProgressMs) {
                tick.restart();
                if (hooks.progress) {
                    noteLastKept();
                    hooks.progress(reader.bytesRead(), r.fileSize, r);
                }
            }
            // A break here leaves recordsRead one short, because the record being handled is not
            // counted.
            if (r.cancelled || cancelRequested()) {
                r.cancelled = true;
                break;
            }
            ++r.recordsRead;
        }
        // This commits the last partial batch on a normal exit. If the loop threw, this is skipped
        // and the writer's destructor commits instead.
        if (writer)
            writer->commit();
    } catch (const QvError& e) {
        // A QvError from the writer or the duplicate search (opening, inserting or committing)
        // becomes a write error, and the pass counts as cancelled.
        r.writeError = e.description();
        r.cancelled = true;
    }
    noteLastKept();
    r.bytesRead = reader.bytesRead();
    // Nothing received is lost: what the log did not take is kept beside the file.
    if (!rejected.empty()) {
        r.rejectedFile = ImportRejectedPath(path);
        r.rejectedFileError = writeRejectedRecords(path, r.header, r.headerFound, rejected, r.rejectedFile);
    }
    // A file cut shorter while it was read ends early: the pass did not see it all.
    if (!r.cancelled && r.readError.isEmpty() && (r.bytesRead < r.fileSize || QFileInfo(path).size() < r.fileSize))
        r.fileShrank = true;
    // A final progress call with the finished result, so the window ends on the true totals.
    if (hooks.progress)
        hooks.progress(reader.bytesRead(), r.fileSize, r);
    r.seconds = clock.elapsed() / 1000.0;
    return r;
}

QString ImportRejectedPath(const QString& importPath)
{
    const QFileInfo info(importPath);
    // completeBaseName drops only the last suffix: "log.adi" gives "log_rejected.adi", and
    // "a.b.adi" gives "a.b_rejected.adi".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_rejected.adi"));
}

QString ImportSizeText(const ImportPassResult& r)
{
    // KB here is 1000 bytes, rounded half away from zero: 1499 bytes shows 1 KB, 1500 shows 2.
    return QStringLiteral("File size: ") + QString::number(std::llround(r.fileSize / 1000.0)) +
           QStringLiteral(" KB    Valid ADIF: ") + (r.valid ? QStringLiteral("Yes") : QStringLiteral("No")) +
           QLatin1Char(' ');
}

// Only one message is returned, chosen in order: UTF-16, then cancel (import only), read error,
// shrink, invalid, check-only, then the import totals. The count is records read in a check pass
// and rows imported in an import pass.
QString ImportInfoText(const ImportPassResult& r, bool checkOnly)
{
    const QString time = QString::number(r.seconds, 'f', 2);
    const QString records = checkOnly ? QString::number(r.recordsRead) : QString::number(r.imported);
    if (r.utf16)
        return QStringLiteral("NOT VALID ADIF FILE - THE FILE IS UTF-16 TEXT: SAVE IT AS UTF-8 OR WINDOWS-1252");
    if (!checkOnly && r.cancelled)
        return QStringLiteral("PROCESS CANCELLED - ") + QString::number(r.imported) +
               QStringLiteral(" QSO records kept in the log");
    if (!r.readError.isEmpty())
        return QStringLiteral("NOT COMPLETED - ERROR READING FILE after ") + records + QStringLiteral(" QSO records");
    if (r.fileShrank)
        return QStringLiteral("NOT COMPLETED - THE FILE SHRANK DURING THE PASS: ") + records +
               QStringLiteral(" QSO records from ") + QString::number(r.bytesRead) + QStringLiteral(" of ") +
               QString::number(r.fileSize) + QStringLiteral(" bytes");
    if (!r.valid)
        return QStringLiteral("NOT VALID ADIF FILE OR ") + QString::number(r.recordsRead) +
               QStringLiteral(" QSO records - completed in: ") + time + QStringLiteral(" seconds");
    if (checkOnly)
        return QStringLiteral("Checked ") + QString::number(r.recordsRead) + QStringLiteral(" QSO records - completed in: ") +
               time + QStringLiteral(" seconds - OK IMPORT NOW?");
    // Records the log did not take are counted where the operator reads the result.
    const QString refused =
        r.refused > 0 ? QStringLiteral(" refused ") + QString::number(r.refused) + QStringLiteral(" QSO") : QString();
    if (r.skipped > 0)
        return QStringLiteral("Imported ") + QString::number(r.imported) + QStringLiteral(" QSO records skipped ") +
               QString::number(r.skipped) + QStringLiteral(" QSO") + refused + QStringLiteral(" - completed in: ") + time +
               QStringLiteral(" seconds");
    return QStringLiteral("Imported ") + QString::number(r.imported) + QStringLiteral(" QSO records") + refused +
           QStringLiteral(" - completed in: ") + time + QStringLiteral(" seconds");
}

// Unlike the single info text, every problem that applies is listed. Only the open, UTF-16 and
// read-error lines exclude one another.
QStringList ImportProblemLines(const ImportPassResult& r, bool checkOnly)
{
    QStringList lines;
    if (!r.opened)
        lines << QStringLiteral("ERROR OPENING FILE: ") + r.readError;
    else if (r.utf16)
        lines << QStringLiteral("THE FILE IS UTF-16 TEXT - NO QSO READ");
    else if (!r.readError.isEmpty())
        lines << QStringLiteral("ERROR READING FILE: ") + r.readError;
    if (r.fileShrank)
        lines << QStringLiteral("THE FILE SHRANK DURING THE PASS: ") + QString::number(r.fileSize) +
                     QStringLiteral(" bytes at the start, ") + QString::number(r.bytesRead) + QStringLiteral(" read");
    if (!r.writeError.isEmpty())
        lines << QStringLiteral("ERROR WRITING TO LOG: ") + r.writeError;
    if (r.refused > 0) {
        lines << QString::number(r.refused) +
                     (checkOnly ? QStringLiteral(" record(s) will be refused:") : QStringLiteral(" record(s) refused:"));
        for (const QString& line : r.refusals)
            lines << QStringLiteral("  ") + line;
        // "..." marks refusals beyond the 20 listed.
        if (r.refused > r.refusals.size())
            lines << QStringLiteral("  ...");
    }
    if (!r.rejectedFile.isEmpty()) {
        if (r.rejectedFileError.isEmpty())
            lines << QStringLiteral("The records not imported are kept in: ") + QDir::toNativeSeparators(r.rejectedFile);
        else
            lines << QStringLiteral("The refused records were NOT saved: ") +
                         QDir::toNativeSeparators(r.rejectedFile) + QStringLiteral(" could not be written: ") +
                         r.rejectedFileError;
    }
    if (r.badFields > 0)
        lines << QString::number(r.badFields) + QStringLiteral(" field(s) with a bad length read up to the next tag");
    if (r.characterLengths > 0)
        lines << QString::number(r.characterLengths) +
                     QStringLiteral(" value(s) whose length counted characters, not bytes, read whole");
    if (r.valuesCut > 0)
        lines << QString::number(r.valuesCut) + QStringLiteral(" value(s) cut to fit the log");
    if (r.truncatedTail)
        lines << QStringLiteral("LAST RECORD INCOMPLETE - NOT IMPORTED: ") + r.truncatedCall;
    if (!checkOnly && r.cancelled)
        lines << ImportKeptText(r);
    return lines;
}

QString ImportKeptText(const ImportPassResult& r)
{
    QString text = QStringLiteral("PROCESS CANCELLED - ") + QString::number(r.imported) +
                   QStringLiteral(" QSO records kept in the log");
    // The last kept QSO is added only when one was recorded, as callsign, date and start time.
    if (!r.lastKept.isEmpty())
        text += QStringLiteral(", the last: ") + r.lastKept;
    return text;
}

} // namespace qv
