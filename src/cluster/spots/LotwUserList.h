#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

namespace qv {

// The LoTW user list (Data/LoTW1.txt, lines ":" + call + " " + date + " " +
// time) as the spot classification asks it: one look-up per spot. The file is
// read once into memory and again only when it changes; whether it exists at
// all decides whether "Highlight LoTW User -" can be ticked.
class LotwUserList {
public:
    // The list file of the program folder.
    static QString defaultPath();
    explicit LotwUserList(QString path = defaultPath());

    // Looks at the file again (at most once a second, unless lookNow): true
    // when it exists.
    bool present(bool lookNow = false);
    // True when the list holds the callsign (without regard to case).
    bool contains(const QString& callsign);

private:
    void reload();

    QString path_;
    QSet<QString> calls_;
    QDateTime modified_;
    qint64 size_ = -1;
    qint64 lastLook_ = -1;
    bool present_ = false;
};

} // namespace qv
