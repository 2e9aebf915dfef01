#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace qv {
class Database;
class SqliteStatement;
}

namespace qv::rig {

inline constexpr int kBankCount = 19;
inline constexpr int kBankSize = 12;
// The program cuts a memory's comment to this many characters.
inline constexpr int kRemarksLength = 10;

// One bank of twelve memories as its buttons hold it: frequencies (MHz as the
// operator sees them, 0 for empty), modes and the bank's name.
struct BankContents {
    int bank = 0;
    QString name;
    std::array<double, kBankSize> freq{};
    std::array<QString, kBankSize> mode;
};

// The memories and bank names of the rig database, reached through one
// connection kept while the window that owns it is open, with every read and
// write a prepared statement. Only the rows of the bank named are ever read or
// written, and of those only the memories the window changed since it read
// them: another window on the same bank keeps what it stored. A failure
// leaves the database as it was and tells why (error()).
class MemoryBank {
public:
    // Opens the database at path (read-only when it cannot be written); a
    // missing file stays missing and every call then fails. A read-only
    // connection is opened again for writing once the file can be written.
    explicit MemoryBank(const QString& path);

    // A memory this window changed was changed in the database meanwhile (by
    // another window): true stores this window's over it. Unset: the stored
    // one stays, and the failure says so.
    struct Memory {
        double freq = 0;
        QString mode;
    };
    std::function<bool(int memNr, const Memory& stored, const Memory& mine)> overwriteQuestion;

    // True while the connection cannot write.
    bool readOnly() const;
    // The memory numbers of the shown bank that differ from what was read.
    QList<int> changedMemories(const BankContents& shown) const;
    ~MemoryBank();
    MemoryBank(const MemoryBank&) = delete;
    MemoryBank& operator=(const MemoryBank&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // The reason of the last failure, for the operator.
    QString error() const { return error_; }
    // After a store that kept memories another window had changed: which.
    QString notice() const { return kept_; }

    // movememorybank: the rows of bank 0..18. A missing row gives an empty
    // memory; a Null mode an empty one.
    std::optional<BankContents> read(int bank);
    // savesettings: the bank's twelve rows and its name, in one transaction.
    bool write(const BankContents& shown);
    // The bank arrows: writes the shown bank and reads the next one in one
    // transaction; on failure neither is changed.
    std::optional<BankContents> step(const BankContents& shown, int next);

    // A memory's comment; nullopt when the memory has no row.
    std::optional<QString> remarks(int memNr);
    // Writes a memory's comment (cut to 10 characters) at once.
    bool setRemarks(int memNr, const QString& text);
    // Writes a bank's name at once, cut to what the column holds. False when
    // the bank has no row (nothing written).
    bool setBankName(int bank, const QString& name);
    // A bank name as the column can hold it.
    QString fitBankName(const QString& name) const;
    // Whether a mode text fits the column (a longer one is refused).
    bool modeFits(const QString& mode) const { return modeWidth_ <= 0 || mode.size() <= modeWidth_; }
    int modeWidth() const { return modeWidth_; }

private:
    struct Statements;
    void open();
    bool reopenForWriting();
    std::optional<BankContents> readRows(int bank);
    // The changed memories and name of the shown bank; false when nothing needed writing.
    void writeRows(const BankContents& shown);
    bool changes(const BankContents& shown) const;
    // Writes the changes of the shown bank in one transaction; throws on failure.
    bool store(const BankContents& shown);
    void fail(const QString& what, const QString& why);

    QString path_;
    // The bank as read from the database, what changes are measured against.
    std::optional<BankContents> read_;
    std::shared_ptr<Database> db_;
    std::unique_ptr<Statements> st_;
    int modeWidth_ = 0;
    int nameWidth_ = 0;
    QString error_;
    QString kept_;   // the memories left as another window stored them
};

} // namespace qv::rig
