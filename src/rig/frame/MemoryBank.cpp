#include "rig/frame/MemoryBank.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "rig/frame/RigDatabase.h"
#include "settings/ErrorLog.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace qv::rig {

QString memoryCaption(double mhz)
{
    return mhz > 0 ? QString::number(mhz, 'f', 5) : QString();
}

bool loadMemoryBank(int bank, MemoryBank& out)
{
    if (bank < 0 || bank > 18 || !QFileInfo::exists(rigDatabasePath()))
        return false;
    try {
        auto db = Database::open(rigDatabasePath(), Database::Mode::ReadOnly);
        MemoryBank b;
        b.bank = bank;
        b.name = db->scalar(QStringLiteral("SELECT Comment FROM Banks WHERE Bank_Nr = ?"), {bank}).toString();
        QSqlQuery q = db->exec(
            QStringLiteral("SELECT Mem_Nr, Freq1, Mode FROM Memories WHERE Mem_Nr BETWEEN ? AND ? ORDER BY Mem_Nr"),
            {bank * 12, bank * 12 + 11});
        while (q.next()) {
            const int i = q.value(0).toInt() - bank * 12;
            b.freq[std::size_t(i)] = q.value(1).toDouble();
            b.mode[std::size_t(i)] = q.value(2).toString();
        }
        out = b;
        return true;
    } catch (const QvError&) {
        return false;
    }
}

bool saveMemoryBank(const MemoryBank& b, const QString& windowName)
{
    if (b.bank < 0 || b.bank > 18)
        return false;
    try {
        auto db = Database::open(rigDatabasePath());
        for (int i = 0; i < 12; ++i)
            db->exec(QStringLiteral("UPDATE Memories SET Freq1 = ?, Mode = ? WHERE Mem_Nr = ?"),
                     {b.freq[std::size_t(i)], b.mode[std::size_t(i)], b.bank * 12 + i});
        return true;
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(windowName + QStringLiteral("_sub_SaveSettings"), e.number(), e.description());
        return false;
    }
}

} // namespace qv::rig
