#include "exchange/ImportPass.h"

#include "exchange/AdifReader.h"
#include "exchange/DuplicateSearch.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <cstdio>
#include <optional>

namespace qv {

namespace {

constexpr qint64 kValidityBytes = 20000;
constexpr int kValidityRecords = 3;
constexpr qint64 kProgressMs = 50;

bool containsCi(const QString& text, const char* word)
{
    return text.contains(QLatin1String(word), Qt::CaseInsensitive);
}

// A date in the form the log stores ("yyyy-MM-dd"), formatted by hand: the
// locale-aware formatter costs more than the rest of the row.
QVariant storedDateText(const QDate& d)
{
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return QVariant(d);
    char text[11];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(text, 10);
}

// The log's rows, written by column position 0 to 14 in committed batches.
class LogWriter {
public:
    LogWriter(DatabasePtr db, const QString& table, int batch) : db_(std::move(db)), batch_(batch)
    {
        const QString stored = db_->tableName(table);
        const QList<Database::Column> all = db_->columns(stored);
        if (all.size() < 15)
            throw QvError(3265, QStringLiteral("The log table has fewer than 15 fields"));
        QStringList names, marks;
        for (int i = 0; i < 15; ++i) {
            cols_.append(all.at(i));
            names << Database::quoteIdentifier(all.at(i).name);
            marks << QStringLiteral("?");
        }
        query_.emplace(db_->connection());
        query_->prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Database::quoteIdentifier(stored), names.join(QLatin1Char(',')),
                                 marks.join(QLatin1Char(','))));
        begin();
    }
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
        for (int i = 0; i < 15; ++i) {
            QVariant v = columns[size_t(i)];
            const Database::Column& c = cols_.at(i);
            if (v.isNull())
                v = c.defaultValue; // a column the record leaves out takes the table's default (Code 0)
            else if (v.typeId() == QMetaType::QDate)
                v = storedDateText(v.toDate());
            if (v.typeId() == QMetaType::QString && c.width > 0 && v.toString().size() > c.width) {
                v = v.toString().left(c.width);
                ++cut;
            }
            try {
                v = Database::storageValue(c, v);
            } catch (const QvError&) {
                v = QVariant(); // a value the column cannot hold is left out, the row still goes in
            }
            query_->bindValue(i, v);
        }
        if (!query_->exec())
            return query_->lastError().text();
        if (++pending_ >= batch_) {
            commit();
            begin();
        }
        return {};
    }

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
        db_->exec(QStringLiteral("BEGIN IMMEDIATE"));
        open_ = true;
    }

    DatabasePtr db_;
    int batch_;
    QList<Database::Column> cols_;
    std::optional<QSqlQuery> query_;
    bool open_ = false;
    int pending_ = 0;
};

} // namespace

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

    std::optional<ImportMapping> mapping;
    ImportOptions opts;
    std::unique_ptr<LogWriter> writer;
    std::unique_ptr<DuplicateSearch> duplicates;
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

    bool sizeRuleChecked = false;
    QElapsedTimer tick;
    tick.start();
    try {
        for (;;) {
            const AdifReader::Item item = reader.next();
            if (!sizeRuleChecked && reader.bytesRead() > kValidityBytes) {
                sizeRuleChecked = true;
                if (r.recordsRead < kValidityRecords) {
                    r.valid = false;
                    // Not an ADIF file as far as can be told: stop here.
                    if (writer)
                        writer->commit();
                    r.seconds = clock.elapsed() / 1000.0;
                    return r;
                }
            }
            if (item == AdifReader::Item::Header) {
                r.headerFound = true;
                r.header = reader.header();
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
                if (reader.truncatedTail()) {
                    r.truncatedTail = true;
                    r.truncatedCall = reader.record().value(QStringLiteral("CALL"));
                }
                break;
            }
            if (!mapping)
                prepare();
            const AdifRecord& rec = reader.record();
            if (r.recordsRead == 0 && r.firstFields.isEmpty())
                r.firstFields = rec.names();
            if (rec.has(QStringLiteral("CALL")) && rec.has(QStringLiteral("QSO_DATE")))
                r.valid = true;
            r.badFields += int(rec.problems.size());

            if (!checkOnly) {
                const MappedQso q = mapping->map(rec);
                bool add = true;
                if (duplicates &&
                    duplicates->search(q.callsign, q.date, q.startTime, q.frequencyText, q.bandText, q.modeText)) {
                    if (skipAll_) {
                        ++r.skipped;
                        add = false;
                    } else {
                        const auto answer = Prompter::instance().message(
                            DuplicatePromptText(q.callsign, duplicates->detail()), QStringLiteral("IMPORT ADIF FILE"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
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
                            r.cancelled = true;
                            add = false;
                        }
                    }
                }
                if (add) {
                    const QString refused = writer->add(q.columns, r.valuesCut);
                    if (refused.isEmpty()) {
                        ++r.imported;
                    } else {
                        r.writeError = refused;
                        r.cancelled = true;
                    }
                }
            }

            if (tick.elapsed() >= kProgressMs) {
                tick.restart();
                if (hooks.progress)
                    hooks.progress(reader.bytesRead(), r.fileSize, r);
            }
            if (r.cancelled || (hooks.cancelRequested && hooks.cancelRequested())) {
                r.cancelled = true;
                break;
            }
            ++r.recordsRead;
        }
        if (writer)
            writer->commit();
    } catch (const QvError& e) {
        r.writeError = e.description();
        r.cancelled = true;
    }
    if (hooks.progress)
        hooks.progress(reader.bytesRead(), r.fileSize, r);
    r.seconds = clock.elapsed() / 1000.0;
    return r;
}

QString ImportSizeText(const ImportPassResult& r)
{
    return QStringLiteral("File size: ") + QString::number(std::llround(r.fileSize / 1000.0)) +
           QStringLiteral(" KB    Valid ADIF: ") + (r.valid ? QStringLiteral("Yes") : QStringLiteral("No")) +
           QLatin1Char(' ');
}

QString ImportInfoText(const ImportPassResult& r, bool checkOnly)
{
    const QString time = QString::number(r.seconds, 'f', 2);
    if (!r.valid)
        return QStringLiteral("NOT VALID ADIF FILE OR ") + QString::number(r.recordsRead) +
               QStringLiteral(" QSO records - completed in: ") + time + QStringLiteral(" seconds");
    if (checkOnly)
        return QStringLiteral("Checked ") + QString::number(r.recordsRead) + QStringLiteral(" QSO records - completed in: ") +
               time + QStringLiteral(" seconds - OK IMPORT NOW?");
    if (r.skipped > 0)
        return QStringLiteral("Imported ") + QString::number(r.imported) + QStringLiteral(" QSO records skipped ") +
               QString::number(r.skipped) + QStringLiteral(" QSO - completed in: ") + time + QStringLiteral(" seconds");
    return QStringLiteral("Imported ") + QString::number(r.imported) + QStringLiteral(" QSO records - completed in: ") +
           time + QStringLiteral(" seconds");
}

} // namespace qv
