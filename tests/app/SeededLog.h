#pragma once

// A program whose log already holds some QSOs: a first run makes the log, the
// operator's settings are edited on disk as with an editor, the QSOs are written
// into the log file, and the second run loads it.
#include "ProgramFixture.h"

#include "mainwindow/PageForm.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

#include <array>

namespace qv::test {

struct SeedQso {
    const char* call;
    const char* date;   // yyyy-mm-dd
    const char* time;   // hhmm
    double band;
    const char* mode;
    const char* remarks;
};

class SeededLogTest : public ProgramTest {
protected:
    QString logPath() const { return folder_.file(QStringLiteral("Logs/G4ABC.LOG")); }

    // Sets one key of a section of the settings file (added when missing).
    void setIni(const QString& section, const QString& key, const QString& value)
    {
        QString text = QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")));
        const QString eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        QStringList lines = text.split(eol);
        // The program pads its lines with blanks ("[LOGOPTIONS] ").
        const QString header = QLatin1Char('[') + section + QLatin1Char(']');
        int at = -1;
        for (int i = 0; i < lines.size() && at < 0; ++i)
            if (lines.at(i).trimmed() == header)
                at = i;
        if (at < 0) {
            lines << header;
            at = int(lines.size()) - 1;
        }
        for (int i = at + 1; i < lines.size() && !lines.at(i).trimmed().startsWith(QLatin1Char('[')); ++i)
            if (lines.at(i).trimmed().startsWith(key + QLatin1Char('='))) {
                lines[i] = key + QLatin1Char('=') + value;
                folder_.write(QStringLiteral("Quorvane.ini"), lines.join(eol).toLatin1());
                return;
            }
        lines.insert(at + 1, key + QLatin1Char('=') + value);
        folder_.write(QStringLiteral("Quorvane.ini"), lines.join(eol).toLatin1());
    }

    // Section, key, value of each setting; the QSOs the log holds at the second start.
    template <size_t N>
    void startWith(const QList<std::array<QString, 3>>& settings, const SeedQso (&qsos)[N])
    {
        ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
        quit();
        for (const auto& s : settings)
            setIni(s[0], s[1], s[2]);
        {
            auto db = Database::open(logPath());
            for (const SeedQso& q : qsos)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                        "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                        "VALUES (?, ?, ?, ?, ?, ?, '100', '59', '57', ?, '', '', '', '', 230)"),
                         {QString::fromUtf8(q.call), QString::fromUtf8(q.date), QString::fromUtf8(q.time),
                          QString::fromUtf8(q.time), q.band, QString::fromUtf8(q.mode), QString::fromUtf8(q.remarks)});
        }
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
        QTest::mouseClick(form()->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);   // LOAD
        ASSERT_EQ(frame_->pageForm()->PageGrid()->model()->rowCount(), int(N));
    }

    // What the sqlite3 tool answers (an independent reader of the file).
    QString sqlite(const QString& sql) const
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {logPath(), sql});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

} // namespace qv::test
