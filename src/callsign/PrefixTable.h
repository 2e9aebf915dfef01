#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qv {

// One record of table Prefix or UserCallsigns of the prefix database.
struct PrefixRecord {
    QString PX;            // prefix or whole callsign (stored upper case)
    QDate Date;            // first day valid
    QDate DelDate;         // last day valid
    QString Continent;
    QString Country;
    QString CQZ;           // zones are read and shown as text
    QString ITUZ;
    QString Status;
    int PLen = 0;          // 0 any length, n only calls of n characters, 99 main record
    QString Position;
    int Code = 0;
    QString Capital;
    QString Map;
    QString Remarks;
    std::optional<double> TimeOffset; // hours; empty when the entity has none

    bool validOn(const QDate& day) const { return Date <= day && day <= DelDate; }
};

// The union of both tables, kept in memory in the order every search relies on
// (PX descending, newest start date first, then the earliest end date), with an
// index so that finding the first record of one PX costs a hash look-up. Like
// the shared recordset it replaces it has a current record: every search leaves
// it on the record found, and the country panel reads it from there.
class PrefixTable {
public:
    enum class Order { Full, PxAndDate }; // older layouts sort by PX and Date only

    PrefixTable() = default;
    explicit PrefixTable(std::vector<PrefixRecord> records, Order order = Order::Full);

    int recordCount() const { return int(records_.size()); }
    const PrefixRecord& at(int i) const { return records_[size_t(i)]; }

    // The current record, or nullptr when the last search found nothing yet.
    const PrefixRecord* current() const;
    int currentIndex() const { return current_; }
    void setCurrentIndex(int i) { current_ = (i >= 0 && i < recordCount()) ? i : -1; }

    // First record, in the recordset's order, whose PX equals px (without regard
    // to case) and that meets test. Moves the current record when found.
    const PrefixRecord* findPx(const QString& px, const std::function<bool(const PrefixRecord&)>& test);
    // Without moving the current record (for look-ups that must not show).
    const PrefixRecord* peekPx(const QString& px, const std::function<bool(const PrefixRecord&)>& test) const;
    // First main record (PLen 99) of an entity valid on day; moves the current record.
    const PrefixRecord* findMainRecord(int code, const QDate& day);
    // First record of an entity whatever its dates and PLen; moves the current record.
    const PrefixRecord* findCode(int code);
    // First record that meets test, scanning in order (name searches); moves the current record.
    const PrefixRecord* findFirst(const std::function<bool(const PrefixRecord&)>& test);

    // Length of the longest PX that only the cut-down candidates of a call can
    // reach (records for calls of any length, or for calls longer than the PX);
    // the candidate search must try prefixes up to this length.
    int longestCandidatePx() const { return longestCandidatePx_; }

private:
    int lookup(const QString& px, const std::function<bool(const PrefixRecord&)>& test) const;

    std::vector<PrefixRecord> records_;
    QHash<QString, std::pair<int, int>> byPx_; // upper-case PX -> [first, end)
    QHash<int, std::vector<int>> mainByCode_;  // PLen 99 records of each code, in order
    QHash<int, int> firstByCode_;
    int longestCandidatePx_ = 0;
    int current_ = -1;
};

} // namespace qv
