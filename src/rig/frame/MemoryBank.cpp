/*
 * Keeps one SQLite connection to the rig database with prepared statements on its Memories and
 * Banks tables, and works on one bank of kBankSize consecutive memory numbers at a time. read
 * keeps the bank it read in read_, and store compares the shown bank against it so that only the
 * memories the window changed are written, inside an IMMEDIATE transaction that is rolled back if
 * anything throws. After a store, read_ is read again from the database. Inside, the work throws
 * QvError; the public methods catch it and record the reason through fail. A read-only connection
 * is replaced by a writable one just before the first write that needs it.
 */
#include "rig/frame/MemoryBank.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteStatement.h"
#include "rig/frame/MemoryCaption.h"

#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

namespace qv::rig {

// The statements belong to one connection's handle, so they are rebuilt each time db_ is replaced
// and destroyed before it.
struct MemoryBank::Statements {
    Statements(sqlite3* h)
        : readMemories(h, QStringLiteral("SELECT Mem_Nr, Freq1, Mode FROM Memories WHERE Mem_Nr BETWEEN ? AND ? "
                                         "ORDER BY Mem_Nr")),
          readName(h, QStringLiteral("SELECT Comment FROM Banks WHERE Bank_Nr = ?")),
          writeMemory(h, QStringLiteral("UPDATE Memories SET Freq1 = ?, Mode = ? WHERE Mem_Nr = ?")),
          writeName(h, QStringLiteral("UPDATE Banks SET Comment = ? WHERE Bank_Nr = ?")),
          readRemarks(h, QStringLiteral("SELECT Remarks FROM Memories WHERE Mem_Nr = ?")),
          writeRemarks(h, QStringLiteral("UPDATE Memories SET Remarks = ? WHERE Mem_Nr = ?")),
          begin(h, QStringLiteral("BEGIN IMMEDIATE")),
          commit(h, QStringLiteral("COMMIT")),
          handle(h)
    {
    }
    SqliteStatement readMemories, readName, writeMemory, writeName, readRemarks, writeRemarks, begin, commit;
    sqlite3* handle;
};

namespace {

// Runs a statement that changes rows; the number changed.
int run(SqliteStatement& s, sqlite3* h)
{
    // The reset lets the same prepared statement be bound and run again; sqlite3_changes counts
    // the rows changed by the latest statement on the connection.
    s.step();
    s.reset();
    return sqlite3_changes(h);
}

// Rolls back unless committed.
class Transaction {
public:
    // BEGIN IMMEDIATE takes the write lock at once, so no other connection can write between the
    // re-read in writeRows and its updates.
    Transaction(SqliteStatement& begin, SqliteStatement& commit, sqlite3* h) : commit_(commit), h_(h)
    {
        begin.step();
        begin.reset();
    }
    // This covers leaving the scope without a commit, for example when writeRows throws.
    ~Transaction()
    {
        if (open_)
            sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit()
    {
        commit_.step();
        commit_.reset();
        // open_ is cleared only after the COMMIT step returns, so a commit that throws still leads
        // to a rollback.
        open_ = false;
    }

private:
    SqliteStatement& commit_;
    sqlite3* h_;
    bool open_ = true;
};

bool bankInRange(int bank) { return bank >= 0 && bank < kBankCount; }

} // namespace

MemoryBank::MemoryBank(const QString& path) : path_(path)
{
    open();
}

void MemoryBank::open()
{
    // With a missing file, st_ stays null, so every public call returns early.
    if (!QFileInfo::exists(path_)) {
        error_ = QStringLiteral("%1 is missing").arg(QFileInfo(path_).fileName());
        return;
    }
    try {
        try {
            db_ = Database::open(path_);
        } catch (const QvError&) {
            // A file that cannot be written still shows its banks; writes fail.
            db_ = Database::open(path_, Database::Mode::ReadOnly);
        }
        // A width of 0 or less means no limit for modeFits and fitBankName.
        modeWidth_ = db_->columnWidth(QStringLiteral("Memories"), QStringLiteral("Mode"));
        nameWidth_ = db_->columnWidth(QStringLiteral("Banks"), QStringLiteral("Comment"));
        st_ = std::make_unique<Statements>(db_->handle());
    } catch (const QvError& e) {
        // Any failure after the open leaves neither the connection nor the statements, so isOpen
        // is false.
        st_.reset();
        db_.reset();
        error_ = QStringLiteral("%1: %2").arg(QFileInfo(path_).fileName(), e.description());
    }
}

bool MemoryBank::readOnly() const
{
    // SQLite opens a file it may not write read-only without a word.
    return !db_ || db_->readOnly() || sqlite3_db_readonly(db_->handle(), "main") == 1;
}

bool MemoryBank::reopenForWriting()
{
    if (!readOnly())
        return true;
    // The old connection stays in use if the new one fails to open or is still read-only.
    std::shared_ptr<Database> rw;
    try {
        rw = Database::open(path_);
    } catch (const QvError&) {
        return false;
    }
    if (sqlite3_db_readonly(rw->handle(), "main") == 1)
        return false;
    // The statements are released before db_ is replaced, because they were prepared on the old
    // handle.
    st_.reset();
    db_ = std::move(rw);
    st_ = std::make_unique<Statements>(db_->handle());
    return true;
}

MemoryBank::~MemoryBank()
{
    // The statements go before their connection.
    st_.reset();
    db_.reset();
}

// For example, "Bank 3 not read" with "disk I/O error" gives "Bank 3 not read: disk I/O error".
void MemoryBank::fail(const QString& what, const QString& why)
{
    error_ = why.isEmpty() ? what : what + QStringLiteral(": ") + why;
}

std::optional<BankContents> MemoryBank::readRows(int bank)
{
    BankContents b;
    b.bank = bank;
    SqliteStatement& n = st_->readName;
    n.bind(1, bank);
    if (n.step())
        b.name = n.value(0).toString();
    n.reset();
    SqliteStatement& m = st_->readMemories;
    // Bank 2 covers Mem_Nr 24 to 35; row 27 lands at index 3. Rows that are missing leave 0 and
    // "".
    m.bind(1, bank * kBankSize);
    m.bind(2, bank * kBankSize + kBankSize - 1);
    while (m.step()) {
        const auto i = std::size_t(m.int64(0) - bank * kBankSize);
        b.freq[i] = m.value(1).toDouble();
        b.mode[i] = m.value(2).toString();
    }
    m.reset();
    return b;
}

QList<int> MemoryBank::changedMemories(const BankContents& shown) const
{
    QList<int> out;
    // When read_ is empty or holds another bank, every memory of the shown bank counts as changed,
    // for bank 1 the numbers 12 to 23.
    const bool known = read_ && read_->bank == shown.bank;
    for (int i = 0; i < kBankSize; ++i) {
        const auto k = std::size_t(i);
        if (!known || read_->freq[k] != shown.freq[k] || read_->mode[k] != shown.mode[k])
            out << shown.bank * kBankSize + i;
    }
    return out;
}

bool MemoryBank::changes(const BankContents& shown) const
{
    // Names are compared after fitting, so a name that differs only beyond the column width is not
    // a change.
    return !changedMemories(shown).isEmpty() || !read_ || read_->bank != shown.bank
        || fitBankName(read_->name) != fitBankName(shown.name);
}

void MemoryBank::writeRows(const BankContents& shown)
{
    const int first = shown.bank * kBankSize;
    // What the database holds now: another window may have stored the bank.
    const std::optional<BankContents> now = readRows(shown.bank);
    const bool known = read_ && read_->bank == shown.bank;
    QStringList keptTheirs;
    for (int memNr : changedMemories(shown)) {
        const auto i = std::size_t(memNr - first);
        const QString& mode = shown.mode[i];
        // A mode that is too long throws and rolls back the whole transaction, so no memory of the
        // bank is written.
        if (!modeFits(mode))
            throw QvError(3163, QStringLiteral("mode \"%1\" of memory %2 is longer than %3 characters")
                                    .arg(mode).arg(memNr).arg(modeWidth_));
        // A conflict needs the database to differ from what was read and also from what is shown.
        // Read 7.0, stored meanwhile 7.1, shown 7.2 asks the question; shown 7.1 writes without
        // asking.
        if (known && now && (now->freq[i] != read_->freq[i] || now->mode[i] != read_->mode[i])
            && (now->freq[i] != shown.freq[i] || now->mode[i] != mode)) {
            const Memory stored{now->freq[i], now->mode[i]};
            const Memory mine{shown.freq[i], mode};
            if (!overwriteQuestion || !overwriteQuestion(memNr, stored, mine)) {
                keptTheirs << QString::number(memNr);
                continue;
            }
        }
        SqliteStatement& w = st_->writeMemory;
        w.bind(1, shown.freq[i]);
        w.bind(2, mode);
        w.bind(3, memNr);
        // An update on a missing row changes 0 rows; that counts as an error only when the memory
        // holds a frequency or a mode.
        const bool holds = shown.freq[i] != 0 || !mode.isEmpty();
        // A memory without its row is lost only when it holds something.
        if (run(w, st_->handle) == 0 && holds)
            throw QvError(3021, QStringLiteral("memory %1 has no row in the rig database").arg(memNr));
    }
    // The name is written without checking the number of changed rows, unlike setBankName.
    if (!known || fitBankName(read_->name) != fitBankName(shown.name)) {
        SqliteStatement& n = st_->writeName;
        n.bind(1, fitBankName(shown.name));
        n.bind(2, shown.bank);
        run(n, st_->handle);
    }
    if (!keptTheirs.isEmpty())
        kept_ = QStringLiteral("Memory %1 kept as another window stored it").arg(keptTheirs.join(QStringLiteral(", ")));
}

std::optional<BankContents> MemoryBank::read(int bank)
{
    if (!st_)
        return std::nullopt;
    if (!bankInRange(bank)) {
        fail(QStringLiteral("No memory bank %1").arg(bank), {});
        return std::nullopt;
    }
    try {
        // read_ is replaced only when the read succeeds.
        read_ = readRows(bank);
        return read_;
    } catch (const QvError& e) {
        fail(QStringLiteral("Bank %1 not read").arg(bank), e.description());
        return std::nullopt;
    }
}

bool MemoryBank::store(const BankContents& shown)
{
    // kept_ is cleared first, so the notice describes only this store; with no changes, the
    // connection is not reopened.
    kept_.clear();
    if (!changes(shown))
        return true;
    if (!reopenForWriting())
        throw QvError(3051, QStringLiteral("%1 cannot be written").arg(QFileInfo(path_).fileName()));
    Transaction t(st_->begin, st_->commit, st_->handle);
    // If writeRows throws, the commit is skipped and Transaction's destructor rolls back.
    writeRows(shown);
    t.commit();
    return true;
}

bool MemoryBank::write(const BankContents& shown)
{
    if (!st_ || !bankInRange(shown.bank))
        return false;
    try {
        store(shown);
        // What is stored now is what later changes are measured against.
        read_ = readRows(shown.bank);
        // The other changes are already committed here; false only reports the memories that kept
        // another window's values.
        if (!kept_.isEmpty()) {
            fail(kept_, {});
            return false;
        }
        return true;
    } catch (const QvError& e) {
        fail(QStringLiteral("Bank %1 not stored").arg(shown.bank), e.description());
        return false;
    }
}

std::optional<BankContents> MemoryBank::step(const BankContents& shown, int next)
{
    if (!st_)
        return std::nullopt;
    if (!bankInRange(shown.bank) || !bankInRange(next)) {
        fail(QStringLiteral("No memory bank %1").arg(next), {});
        return std::nullopt;
    }
    try {
        // store commits before the next bank is read; if the store throws, nothing is read and
        // read_ keeps the shown bank.
        store(shown);
        read_ = readRows(next);
        if (!kept_.isEmpty())
            fail(kept_, {});
        return read_;
    } catch (const QvError& e) {
        fail(QStringLiteral("Bank %1 not stored").arg(shown.bank), e.description());
        return std::nullopt;
    }
}

// nullopt means either no row or an error; error_ is set only for an error.
std::optional<QString> MemoryBank::remarks(int memNr)
{
    if (!st_)
        return std::nullopt;
    try {
        SqliteStatement& r = st_->readRemarks;
        r.bind(1, memNr);
        std::optional<QString> out;
        if (r.step())
            out = r.value(0).toString();
        r.reset();
        return out;
    } catch (const QvError& e) {
        fail(QStringLiteral("Memory %1 not read").arg(memNr), e.description());
        return std::nullopt;
    }
}

bool MemoryBank::setRemarks(int memNr, const QString& text)
{
    if (!st_)
        return false;
    try {
        SqliteStatement& w = st_->writeRemarks;
        // The text is cut to kRemarksLength characters, so "Contest QSO" is stored as "Contest
        // QS".
        w.bind(1, text.left(kRemarksLength));
        w.bind(2, memNr);
        if (run(w, st_->handle) == 0) {
            fail(QStringLiteral("Memory %1 has no row").arg(memNr), {});
            return false;
        }
        return true;
    } catch (const QvError& e) {
        fail(QStringLiteral("Comment of memory %1 not stored").arg(memNr), e.description());
        return false;
    }
}

QString MemoryBank::fitBankName(const QString& name) const
{
    // With a width of 8, "Contest bank" becomes "Contest ".
    return nameWidth_ > 0 ? name.left(nameWidth_) : name;
}

bool MemoryBank::setBankName(int bank, const QString& name)
{
    if (!st_)
        return false;
    try {
        SqliteStatement& n = st_->writeName;
        n.bind(1, fitBankName(name));
        n.bind(2, bank);
        if (run(n, st_->handle) == 0) {
            fail(QStringLiteral("Bank %1 has no row").arg(bank), {});
            return false;
        }
        return true;
    } catch (const QvError& e) {
        fail(QStringLiteral("Name of bank %1 not stored").arg(bank), e.description());
        return false;
    }
}

} // namespace qv::rig
