#pragma once

#include <QString>

#include <array>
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
// written. A failure leaves the database as it was and tells why (error()).
class MemoryBank {
public:
    // Opens the database at path (read-only when it cannot be written); a
    // missing file stays missing and every call then fails.
    explicit MemoryBank(const QString& path);
    ~MemoryBank();
    MemoryBank(const MemoryBank&) = delete;
    MemoryBank& operator=(const MemoryBank&) = delete;

    bool isOpen() const { return db_ != nullptr; }
    // The reason of the last failure, for the operator.
    QString error() const { return error_; }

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
    std::optional<BankContents> readRows(int bank);
    void writeRows(const BankContents& shown);
    void fail(const QString& what, const QString& why);

    std::shared_ptr<Database> db_;
    std::unique_ptr<Statements> st_;
    int modeWidth_ = 0;
    int nameWidth_ = 0;
    QString error_;
};

} // namespace qv::rig
