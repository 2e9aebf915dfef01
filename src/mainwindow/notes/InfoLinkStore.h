#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace qv {

class Database;

// The InfoLinks: a note and a linked file or address kept for a callsign,
// table LINKS of Logs/Notepad.mdb. Rows in table order; several may hold the
// same callsign (the first is the one shown). An empty box is stored as no
// value.
class InfoLinkStore {
public:
    struct Link {
        QString callsign, notes, file;
    };

    static std::unique_ptr<InfoLinkStore> open();   // QvError when the file is missing
    explicit InfoLinkStore(std::shared_ptr<Database> db);
    ~InfoLinkStore();

    int count() const;
    // Position (0-based) of the first link whose callsign is like the pattern
    // (* and ? wildcards, any case); -1 when none.
    int find(const QString& pattern) const;
    Link at(int position) const;
    void add(const Link& link);
    void update(int position, const Link& link);
    void remove(int position);

private:
    qint64 rowidAt(int position) const;
    std::shared_ptr<Database> db_;
};

} // namespace qv
