#pragma once

// A program whose log already holds some QSOs: a first run makes the log, the
// operator's settings are edited on disk as with an editor, the QSOs are written
// into the log file, and the second run loads it.
#include "ProgramFixture.h"

#include "mainwindow/LogEntryLink.h"
#include "mainwindow/PageForm.h"
#include "online/lotw/LoTWSettings.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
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

    // One key of a section of the settings file, empty when missing.
    QString ini(const QString& section, const QString& key) const
    {
        const QString text = QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")));
        bool inside = false;
        for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\\r?\\n")))) {
            const QString line = raw.trimmed();
            if (line.startsWith(QLatin1Char('[')))
                inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            else if (inside && line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        }
        return {};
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

    // The LoTW account of an operator who uploads with the manager's Automate
    // button: user and password, an export start past the log's first QSOs,
    // and every LoTW address on this machine at a port nobody listens on, so
    // an automated cycle run by a test never leaves it. The running
    // program's settings (saved as it quits); the password goes to the secret
    // store installed.
    void fillLoTWAccount()
    {
        LogEntryLink* entry = frame_->logEntry();
        ASSERT_NE(entry, nullptr);
        const QString key = lotwLogKey(QStringLiteral("QSONo"), logContext().StationCallsign,
                                       userConfig().LogDatabaseName, entry->logTableName());
        ASSERT_FALSE(key.isEmpty());
        const QString section = QStringLiteral("LOTWOPTIONS");
        const QString nowhere = QStringLiteral("http://127.0.0.1:9/lotwuser/");
        ASSERT_TRUE(SetINIValue(QStringLiteral("100"), key, section));
        ASSERT_TRUE(SetINIValue(QStringLiteral("G4ABC"), QStringLiteral("LoTWuser"), section));
        ASSERT_TRUE(SetINIValue(nowhere + QStringLiteral("default"), QStringLiteral("LogOnURL"), section));
        ASSERT_TRUE(SetINIValue(nowhere + QStringLiteral("lotwreport.adi"), QStringLiteral("DownloadURL"), section));
        ASSERT_TRUE(SetINIValue(nowhere + QStringLiteral("upload"), QStringLiteral("UploadURL"), section));
        ASSERT_TRUE(SecretStore::instance().set(QStringLiteral("LoTWPW"), QStringLiteral("gate-password")));
        // Its TQSL is a stand-in in the program folder that signs nothing and
        // answers success: the TQSL installed here would reach out to LoTW.
        const QString tqsl = folder_.file(QStringLiteral("bin/tqsl"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(tqsl).absolutePath()));
        QFile standIn(tqsl);
        ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
        standIn.write("#!/bin/sh\necho 'Final Status: Success(0)' >&2\nexit 0\n");
        standIn.close();
        ASSERT_TRUE(standIn.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(SetINIValue(tqsl, QStringLiteral("TQSLFileloc"), section));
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
