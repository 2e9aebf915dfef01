// The member lists and info links of the callsign road.
#include "entry/MemberLists.h"

#include "entry/EntryCore.h"

#include "callsign/Wpx.h"
#include "convert/LikePattern.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qv {

MemberListFiles memberListFiles(const QStringList& fileNames)
{
    // The program's own .txt lists are never taken as member lists; names are compared without
    // regard to case.
    static const QStringList excluded{"lotw1.txt", "lotw.txt", "satellites.txt", "modes.txt"};
    QStringList lists;
    for (const QString& f : fileNames)
        if (f.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && !excluded.contains(f, Qt::CaseInsensitive))
            lists << f;
    // For example, "Zeta.TXT", "alpha.txt" and "Mid.txt" give M1 "alpha.txt" and M2 "Zeta.TXT". A
    // single list fills M1 only, since M2 needs two.
    std::sort(lists.begin(), lists.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    MemberListFiles out;
    if (!lists.isEmpty())
        out.list1 = lists.first();
    if (lists.size() > 1)
        out.list2 = lists.last();
    return out;
}

QString memberListCaption(const QString& fileName)
{
    QString c = fileName;
    // Every ".txt" in any case is removed, so "Club.TXT" gives "Club" and "a.txt.txt" gives "a".
    c.remove(QStringLiteral(".txt"), Qt::CaseInsensitive);
    return c;
}

QString fromWindows1252(const QByteArray& bytes)
{
    // 0x80 to 0x9F differ from Latin-1; the rest is the same.
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString out;
    // Each byte becomes exactly one character, so the output is as long as the input.
    out.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += b >= 0x80 && b <= 0x9F ? QChar(high[b - 0x80]) : QChar(b);
    }
    return out;
}

QString SearchList(const QString& list, const QString& text)
{
    QString result;
    ErrorTrap trap(QStringLiteral("Sub_SearchList"));
    trap.run([&] {
        QFile f(ProgramFolder::path(QStringLiteral("Data/") + list));
        // An empty list name, a missing file or one that cannot be opened returns an empty result.
        if (list.isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
            return;
        // The caption part is the name up to its first dot, so "FISTS.LST" gives "FISTS".
        const QString name = list.section(QLatin1Char('.'), 0, 0);
        while (!f.atEnd()) {
            // readLine() keeps the line end. The match is made on the untrimmed line, and only the
            // returned line is trimmed.
            QString line = fromWindows1252(f.readLine());
            // The bytes of a UTF-8 byte-order mark, read as single characters.
            line.remove(QChar(239)).remove(QChar(187)).remove(QChar(191));
            // The search stops at the first matching line, so later matches in the same file are
            // never reported.
            if (line.contains(text, Qt::CaseInsensitive)) {
                result = name + kCrLf + line.trimmed();
                return;
            }
        }
    });
    return result;
}

void EntryCore::SetMembersFileName()
{
    // Both names are cleared first, so a failure inside the trap leaves both lists empty and their
    // menus hidden.
    MembersList1File.clear();
    MembersList2File.clear();
    ErrorTrap trap(QStringLiteral("Sub_SetMembersFileName"));
    trap.run([&] {
        const MemberListFiles files =
            memberListFiles(QDir(ProgramFolder::path(QStringLiteral("Data"))).entryList(QDir::Files));
        MembersList1File = files.list1;
        MembersList2File = files.list2;
    });
    frame_->setMenuVisible(QStringLiteral("mnuMembers"), !MembersList1File.isEmpty());
    frame_->setMenuVisible(QStringLiteral("mnuMembers1"), !MembersList1File.isEmpty());
    frame_->setMenuVisible(QStringLiteral("mnuMembers2"), !MembersList2File.isEmpty());
    // An absent list also has its Auto tick cleared, so memberListsLookUp() does not search it.
    if (!MembersList1File.isEmpty())
        frame_->setMenuCaption(QStringLiteral("mnuMembers1"), memberListCaption(MembersList1File));
    else
        frame_->setMenuChecked(QStringLiteral("mnuMembers1Auto"), false);
    if (!MembersList2File.isEmpty())
        frame_->setMenuCaption(QStringLiteral("mnuMembers2"), memberListCaption(MembersList2File));
    else
        frame_->setMenuChecked(QStringLiteral("mnuMembers2Auto"), false);
}

void EntryCore::memberListsLookUp(const QString& callsign)
{
    // Every list is searched for the base call, not the full callsign; SimilarCallsOn is passed to
    // GetBaseCall.
    const QString base = GetBaseCall(callsign, false, userConfig().options.SimilarCallsOn);
    QString text;
    // FISTS and M1 hits are each followed by a blank line (two CR LF), M2 by none. For example, a
    // FISTS hit and an M2 hit give "FISTS\r\n<line>\r\n\r\nM2\r\n<line>". With no hit the
    // notification is set to empty text.
    if (frame_->isMenuChecked(QStringLiteral("mnuFistsAuto")) && !base.isEmpty()) {
        const QString r = SearchList(QStringLiteral("FISTS.LST"), base);
        if (!r.isEmpty())
            text = r + kCrLf + kCrLf;
    }
    if (frame_->isMenuChecked(QStringLiteral("mnuMembers1Auto")) && !MembersList1File.isEmpty()) {
        const QString r = SearchList(MembersList1File, base);
        if (!r.isEmpty())
            text += r + kCrLf + kCrLf;
    }
    if (frame_->isMenuChecked(QStringLiteral("mnuMembers2Auto")) && !MembersList2File.isEmpty())
        text += SearchList(MembersList2File, base);
    setNotification(text);
}

bool EntryCore::checkinfolink(const QString& callsign)
{
    bool found = false;
    ErrorTrap trap(QStringLiteral("LOGFORM_Func_CheckInfolink"));
    trap.run([&] {
        const QString path = ProgramFolder::path(QStringLiteral("Logs/Notepad.mdb"));
        // An empty callsign or no Notepad.mdb file gives false; the database is opened read-only.
        if (callsign.isEmpty() || !QFileInfo(path).isFile())
            return;
        const DatabasePtr db = Database::open(path, Database::Mode::ReadOnly);
        // A database without a LINKS table gives false. Otherwise a valid scalar means at least
        // one LINKS row matched.
        if (!db->tableExists(QStringLiteral("LINKS")))
            return;
        // The callsign is the pattern's value, bound as it is.
        found = db->scalar(QStringLiteral("SELECT 1 FROM LINKS WHERE jet_like(Callsign, ?) LIMIT 1"), {callsign}).isValid();
    });
    return found;
}

} // namespace qv
