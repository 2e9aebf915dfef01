// File > Maintenance > File Maintenance in the running program: a damaged log
// repaired, a log taken from another installation, settings taken in that
// survive the quit; files chosen in the program's own file dialog by keys.
#include "ProgramFixture.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

using namespace qv;

namespace {

class FileMaintenance : public test::ProgramTest {
protected:
    QWidget* window() const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String("frmRestoreBackup"))
                return sub->widget();
        return nullptr;
    }

    void openWindow()
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuMaintenance"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window() != nullptr; }, 5000));
    }

    // Clicks a button of the window; the file dialog it opens gets the path typed and Enter.
    void clickChoosing(const char* name, const QString& path)
    {
        auto* b = window()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        bool typed = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            // Typed once the dialog has the keyboard, as the operator waits for it.
            if (QApplication::focusWidget() != name)
                return;
            if (!typed || name->text().isEmpty()) {
                typed = true;
                QTest::keyClicks(name, path);
            }
            // The name box offers completions as the path is typed: that list
            // is put away with Escape, as an operator would, before Enter.
            if (QWidget* popup = QApplication::activePopupWidget())
                QTest::keyClick(popup, Qt::Key_Escape);
            QTest::keyClick(name, Qt::Key_Return);
        });
        watch.start();
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        watch.stop();
        EXPECT_TRUE(typed) << "no file dialog opened";
    }

    // A QSO typed into the entry window and saved.
    void logQso(const QString& call)
    {
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        QTest::keyClicks(form()->box(QsoField::Callsign), call);
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        QTest::keyClicks(child<QComboBox>("BandList"), QStringLiteral("14"));
        QTest::keyClicks(child<QComboBox>("ModeList"), QStringLiteral("J"));
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }

    bool shown(const QString& part) const
    {
        for (const QString& t : shownTexts())
            if (t.contains(part))
                return true;
        return false;
    }

    QString logPath() const { return folder_.file(QStringLiteral("Logs/G4ABC.LOG")); }

    // 3,000 QSOs written into the log, then a leaf page of its QSOs from the
    // middle of the table overwritten, as a write cut off by a power failure
    // leaves it; with indexesToo the first page of each index of the log too.
    void damageLogOf3000(bool indexesToo) { damageLogOf3000(indexesToo, {-2}, char(0x5A)); }

    // The same with the given leaf pages of the table (by order; -2 the
    // middle one, -1 the last) overwritten with the byte fill.
    void damageLogOf3000(bool indexesToo, const QList<int>& leafOrders, char fill)
    {
        QList<int> pages;
        int pageSize = 0;
        {
            auto db = Database::open(logPath());
            Database::Transaction t(*db);
            for (int i = 0; i < 3000; ++i)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode) VALUES (?, '2024-05-01', '1200', '1201', 14, 'CW')"),
                         {QStringLiteral("DL%1XY").arg(i)});
            t.commit();
            db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            pageSize = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
            // A leaf page of the QSOs from the middle of the table.
            QList<int> leaves;
            try {
                QSqlQuery q = db->exec(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'LOG' AND pagetype = 'leaf' ORDER BY pageno"));
                while (q.next())
                    leaves << q.value(0).toInt();
            } catch (const QvError&) {
            }
            if (leaves.size() < 3)
                GTEST_SKIP() << "the SQLite library has no dbstat table to find a page of the log";
            for (const int at : leafOrders)
                pages << leaves.at(at == -2 ? leaves.size() / 2 : at == -1 ? leaves.size() - 1 : at);
            if (indexesToo) {
                QSqlQuery q = db->exec(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'LOG'"));
                while (q.next())
                    pages << q.value(0).toInt();
            }
        }
        Database::removeSideFiles(logPath());
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        for (const int page : pages) {
            ASSERT_GT(page, 1);
            ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize));
            f.write(QByteArray(pageSize, fill));
        }
    }

    // The rows of the damaged log that can still be read, each asked for by its number.
    int readableRowsOf3000() const
    {
        int readable = 0;
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        for (int id = 1; id <= 3000; ++id)
            try {
                if (db->scalar(QStringLiteral("SELECT Callsign FROM LOG WHERE rowid = ?"), {id}).isValid())
                    ++readable;
            } catch (const QvError&) {
            }
        return readable;
    }

    // A first start, the log damaged as above, then File Maintenance's REPAIR
    // on it in the started program; *said gets what the repair told.
    void repairLogOf3000(bool indexesToo, QString* said)
    {
        ASSERT_TRUE(firstStart());
        quit();
        ASSERT_NO_FATAL_FAILURE(damageLogOf3000(indexesToo));
        if (IsSkipped())
            return;
        // With its indexes damaged too the table cannot be counted at all.
        if (indexesToo) {
            EXPECT_THROW(Database::open(logPath(), Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT count(*) FROM LOG")),
                         QvError);
        }
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_NO_FATAL_FAILURE(openWindow());
        prompter_->clear();
        ASSERT_NO_FATAL_FAILURE(clickChoosing("cmdRepair", logPath()));
        *said = shownTexts().filter(QStringLiteral("Repair to G4ABC.LOG")).join(QLatin1Char('|'));
    }
};

} // namespace

// A log whose first page is whole but whose table and indexes are damaged
// opens, and fails only when the start loads it: the operator is told which
// file (its path) and what is wrong with it in words, not a format of ''.
TEST_F(FileMaintenance, ALogDamagedInsideIsNamedByItsPathWhenTheStartLoadsIt)
{
    ASSERT_TRUE(firstStart());
    quit();
    ASSERT_NO_FATAL_FAILURE(damageLogOf3000(true));
    if (IsSkipped())
        return;
    prompter_->clear();
    ASSERT_TRUE(start());
    const QStringList told = shownTexts().filter(QStringLiteral("3343"));
    ASSERT_EQ(told.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    const QString path = QDir::toNativeSeparators(logPath());
    EXPECT_TRUE(told.front().contains(QStringLiteral("The log database ") + path
                                      + QStringLiteral(" is damaged: parts of it cannot be read as a database.")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(QStringLiteral("Unrecognized database format '") + path + QStringLiteral("'.")))
        << told.front().toStdString();
    EXPECT_FALSE(told.front().contains(QStringLiteral("''"))) << told.front().toStdString();
}

TEST_F(FileMaintenance, ADamagedOpenLogIsRepairedAndTheDamagedFileKept)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 shell (Debian sqlite3) is not installed";
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(logQso(QStringLiteral("DL1ABC")));
    ASSERT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")).size(), 1);
    quit();
    // A power failure left a page the file's trees do not know.
    {
        // What the write-ahead log holds is in the file, as after any clean shut-down.
        auto db = Database::open(logPath());
        db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    ASSERT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")).size(), 1);
    {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray header = f.read(100);
        const int pageSize = qFromBigEndian<quint16>(header.constData() + 16);
        const quint32 pages = qFromBigEndian<quint32>(header.constData() + 28);
        ASSERT_TRUE(f.seek(f.size()));
        f.write(QByteArray(pageSize, char(0x33)));
        ASSERT_TRUE(f.seek(28));
        char count[4];
        qToBigEndian<quint32>(pages + 1, count);
        f.write(count, 4);
    }
    ASSERT_NE(Database::open(logPath(), Database::Mode::ReadOnly)->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));

    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(openWindow());
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickChoosing("cmdRepair", logPath()));
    EXPECT_TRUE(shown(QStringLiteral("The Log database is already in use and will be closed")));
    EXPECT_TRUE(shown(QStringLiteral("Repair to G4ABC.LOG rebuilt the damaged file from what could be read:\rLOG: 1 of 1 rows kept\r")))
        << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Database::open(logPath(), Database::Mode::ReadOnly)->scalar(QStringLiteral("PRAGMA integrity_check")).toString(),
              QStringLiteral("ok"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL1ABC")}});
    const QStringList kept = QDir(folder_.file(QStringLiteral("Logs"))).entryList({QStringLiteral("G4ABC.LOG.damaged-*")}, QDir::Files);
    EXPECT_EQ(kept.filter(QRegularExpression(QStringLiteral("^G4ABC\\.LOG\\.damaged-\\d{8}-\\d{6}$"))).size(), 1)
        << kept.join(QLatin1Char(' ')).toStdString();
    // The log was closed: the operator loads it again before logging.
    EXPECT_FALSE(form()->box(QsoField::Callsign)->isEnabled());
    EXPECT_TRUE(child<QComboBox>("tablename")->currentText().isEmpty());
}

// A log of 3,000 QSOs with one page of its QSOs overwritten: the repair keeps
// what can be read, and says how many rows that is against what the damaged
// file held, instead of calling it a success; no empty side files are left.
TEST_F(FileMaintenance, ARepairTellsTheRowsItKeptAgainstTheDamagedLog)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 shell (Debian sqlite3) is not installed";
    QString said;
    ASSERT_NO_FATAL_FAILURE(repairLogOf3000(false, &said));
    if (IsSkipped())
        return;
    // No write-ahead log or index left beside the repaired log or the kept one.
    EXPECT_EQ(QDir(folder_.file(QStringLiteral("Logs"))).entryList({QStringLiteral("G4ABC.LOG*-wal"), QStringLiteral("G4ABC.LOG*-shm")}, QDir::Files),
              QStringList());
    const int kept = Database::open(logPath(), Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT count(*) FROM LOG")).toInt();
    EXPECT_GT(kept, 2000);
    EXPECT_LT(kept, 3000);
    EXPECT_FALSE(said.contains(QStringLiteral("sucessful"))) << said.toStdString();
    // Counted in the damaged file, or its highest row number where its tree would not be walked.
    const QString counted = QStringLiteral("LOG: %1 of 3000 rows kept, %2 lost").arg(kept).arg(3000 - kept);
    const QString estimated = QStringLiteral("LOG: %1 kept, up to %2 lost (the damaged table could not be counted; %2 of "
                                             "its row numbers up to 3000 could not be read)").arg(kept).arg(3000 - kept);
    EXPECT_TRUE(said.contains(counted) || said.contains(estimated)) << said.toStdString();
    // The status bar tells the rows of the repaired log, not those of the file as it was.
    EXPECT_EQ(frame_->statusPanel(2), QStringLiteral("Records: %1").arg(kept));
    EXPECT_TRUE(said.contains(QStringLiteral("The damaged file is kept as G4ABC.LOG.damaged-"))) << said.toStdString();
    const QStringList damaged = QDir(folder_.file(QStringLiteral("Logs"))).entryList({QStringLiteral("G4ABC.LOG.damaged-*")}, QDir::Files);
    EXPECT_EQ(damaged.size(), 1) << damaged.join(QLatin1Char(' ')).toStdString();
}

// The same log with the first page of each of its indexes overwritten as well:
// the damaged table cannot be counted at all. The repair still says how many
// rows it kept and, from the table's highest row number, how many at most were
// lost: the operator is never left to guess whether QSOs went.
TEST_F(FileMaintenance, ARepairOfATableThatCannotBeCountedTellsAtMostHowManyWereLost)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 shell (Debian sqlite3) is not installed";
    QString said;
    ASSERT_NO_FATAL_FAILURE(repairLogOf3000(true, &said));
    if (IsSkipped())
        return;
    const int kept = Database::open(logPath(), Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT count(*) FROM LOG")).toInt();
    EXPECT_GT(kept, 2000);
    EXPECT_LT(kept, 3000);
    EXPECT_TRUE(said.contains(QStringLiteral("\rLOG: %1 kept, up to %2 lost (the damaged table could not be counted; %2 of "
                                             "its row numbers up to 3000 could not be read)\r").arg(kept).arg(3000 - kept)))
        << said.toStdString();
    EXPECT_EQ(frame_->statusPanel(2), QStringLiteral("Records: %1").arg(kept));
    EXPECT_TRUE(said.contains(QStringLiteral("The damaged file is kept as G4ABC.LOG.damaged-"))) << said.toStdString();
    // Every row the repair kept is a QSO of the log, whole.
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG WHERE Date = '2024-05-01' AND STime = '1200' AND Band = 14 "
                                     "AND Mode = 'CW'")).size(),
              kept);
}

// Two leaf pages of the open log zeroed: the repair keeps every row that can
// still be read by its number, tells the numbers it found, and the status bar
// tells the rows the repaired log holds.
TEST_F(FileMaintenance, ARepairOfTheOpenLogKeepsEveryReadableRowAndTheStatusBarFollows)
{
    ASSERT_TRUE(firstStart());
    quit();
    ASSERT_NO_FATAL_FAILURE(damageLogOf3000(false, {8, 16}, '\0'));
    if (IsSkipped())
        return;
    const int readable = readableRowsOf3000();
    ASSERT_LT(readable, 3000);
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    const QString before = frame_->statusPanel(2);
    ASSERT_NO_FATAL_FAILURE(openWindow());
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickChoosing("cmdRepair", logPath()));
    const QString said = shownTexts().filter(QStringLiteral("Repair to G4ABC.LOG")).join(QLatin1Char('|'));
    const int kept = Database::open(logPath(), Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT count(*) FROM LOG")).toInt();
    EXPECT_EQ(kept, readable);
    const QString counted = QStringLiteral("\rLOG: %1 of 3000 rows kept, %2 lost\r").arg(kept).arg(3000 - kept);
    const QString estimated = QStringLiteral("\rLOG: %1 kept, up to %2 lost (the damaged table could not be counted; %2 of "
                                             "its row numbers up to 3000 could not be read)\r").arg(kept).arg(3000 - kept);
    EXPECT_TRUE(said.contains(counted) || said.contains(estimated)) << said.toStdString();
    EXPECT_EQ(frame_->statusPanel(2), QStringLiteral("Records: %1").arg(kept)) << "before the repair: " << before.toStdString();
}

TEST_F(FileMaintenance, ALogFromAnotherInstallationIsTakenInAndItsTextTwinRefused)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(logQso(QStringLiteral("JA1ABC")));
    QTemporaryDir stick;
    ASSERT_TRUE(Database::open(logPath())->copyTo(stick.filePath(QStringLiteral("K1ABC.LOG"))));
    QFile text(stick.filePath(QStringLiteral("NOTES.LOG")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Just some notes\r\n");
    text.close();
    ASSERT_NO_FATAL_FAILURE(openWindow());

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickChoosing("Command12", stick.filePath(QStringLiteral("NOTES.LOG"))));
    EXPECT_TRUE(shown(QStringLiteral("File Copy Error: 3343"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("Logs/NOTES.LOG"))));

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickChoosing("Command12", stick.filePath(QStringLiteral("K1ABC.LOG"))));
    EXPECT_TRUE(shown(QStringLiteral("K1ABC.LOG Log Database file successfully transferred to this installation")));
    auto db = Database::open(folder_.file(QStringLiteral("Logs/K1ABC.LOG")), Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Callsign FROM LOG")).toString(), QStringLiteral("JA1ABC"));
    // The open log was not touched.
    EXPECT_TRUE(form()->box(QsoField::Callsign)->isEnabled());
}

TEST_F(FileMaintenance, SettingsTakenInSurviveTheQuit)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    // The other installation's settings: this one's with another operator name.
    QTemporaryDir stick;
    QByteArray other = folder_.read(QStringLiteral("Quorvane.ini"));
    ASSERT_FALSE(other.isEmpty());
    other.append("\r\n[IMPORTED]\r\nFrom=K1ABC\r\n");
    QFile f(stick.filePath(QStringLiteral("quorvane.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(other);
    f.close();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    prompter_->clear();
    // The quit question at the end is answered Yes by default: the program ends.
    ASSERT_NO_FATAL_FAILURE(clickChoosing("Command13", stick.filePath(QStringLiteral("quorvane.ini"))));
    EXPECT_TRUE(shown(QStringLiteral("Completed, IMPORTANT - Close Quorvane and RESTART Quorvane")))
        << shownTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame_ || !frame_->isVisible(); }, 5000));
    end();
    EXPECT_EQ(folder_.read(QStringLiteral("Quorvane.ini")), other);
    EXPECT_TRUE(QDir(folder_.path()).entryList({QStringLiteral("*.import")}, QDir::Files).isEmpty());
    // And the next start reads it.
    ASSERT_TRUE(start());
    EXPECT_EQ(GetINIValue(QStringLiteral("From"), QStringLiteral("IMPORTED")), QStringLiteral("K1ABC"));
}

TEST_F(FileMaintenance, AWrongDxccCodeIsCorrectedOneRowAtATime)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    // Two QSOs an older program left with a code that is no entity.
    const QString dxcc = folder_.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"));
    {
        auto db = Database::open(dxcc);
        for (const char* call : {"VE1AA", "VE2BB"})
            db->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, Code) VALUES ('CANADA?', ?, 9999)"),
                     {QString::fromLatin1(call)});
    }
    ASSERT_NO_FATAL_FAILURE(openWindow());
    auto* check = window()->findChild<QPushButton*>(QStringLiteral("Command10"));
    auto* problems = window()->findChild<QListWidget*>(QStringLiteral("List1"));
    auto* entities = window()->findChild<QListWidget*>(QStringLiteral("List2"));
    ASSERT_TRUE(check && problems && entities);
    prompter_->clear();
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    EXPECT_TRUE(shown(QStringLiteral("Found 2 Problem(s)"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(problems->count(), 2);
    EXPECT_EQ(problems->item(0)->text(), QStringLiteral("CANADA?  [ VE1AA ] Code [9999]"));

    auto clickRow = [](QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    clickRow(problems, 0);
    ASSERT_TRUE(entities->isVisible());
    const auto canada = entities->findItems(QStringLiteral("CANADA"), Qt::MatchExactly);
    ASSERT_EQ(canada.size(), 1);
    clickRow(entities, entities->row(canada.first()));
    EXPECT_FALSE(entities->isVisible());

    auto db = Database::open(dxcc, Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Country || '/' || Code FROM Worked WHERE Callsign = 'VE1AA'")).toString(),
              QStringLiteral("CANADA/1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Code FROM Worked WHERE Callsign = 'VE2BB'")).toInt(), 9999);
    ASSERT_EQ(problems->count(), 1);
    EXPECT_EQ(problems->item(0)->text(), QStringLiteral("CANADA?  [ VE2BB ] Code [9999]"));
}

TEST_F(FileMaintenance, ADxccListUpdateKeepsTheWorkedEntities)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    const QString dxcc = folder_.file(QStringLiteral("Logs/G4ABC/DXCC.MDB"));
    Database::open(dxcc)->exec(QStringLiteral("INSERT INTO Worked (Country, Callsign, Code, Band, Mode) "
                                              "VALUES ('FED. REP. OF GERMANY', 'DL1ABC', 230, 14.025, 'CW')"));
    auto worked = [&] {
        QStringList rows;
        auto db = Database::open(dxcc, Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM Worked ORDER BY rowid"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            rows << r.join(QLatin1Char('|'));
        }
        return rows;
    };
    const QStringList before = worked();
    ASSERT_FALSE(before.isEmpty());
    // The shipped list gains an entity.
    Database::open(folder_.file(QStringLiteral("TPL/DXCC.TPL")))
        ->exec(QStringLiteral("INSERT INTO DXCC (Country, Prefix, Code) VALUES ('TESTLAND', 'T9Z', 999)"));
    ASSERT_NO_FATAL_FAILURE(openWindow());
    prompter_->clear();
    // Cancel first: nothing happens.
    prompter_->answer(QMessageBox::Cancel);
    auto* update = window()->findChild<QPushButton*>(QStringLiteral("Command7"));
    ASSERT_NE(update, nullptr);
    QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
    EXPECT_EQ(shownTexts().last(), QStringLiteral("DXCC Update Aborted 0"));
    EXPECT_FALSE(Database::open(dxcc, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT 1 FROM DXCC WHERE Country = 'TESTLAND'")).isValid());
    prompter_->answer(QMessageBox::Ok);
    QTest::mouseClick(update, Qt::LeftButton, {}, update->rect().center());
    EXPECT_EQ(shownTexts().last(), QStringLiteral("DXCC Update Complete")) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(Database::open(dxcc, Database::Mode::ReadOnly)->scalar(QStringLiteral("SELECT Code FROM DXCC WHERE Country = 'TESTLAND'")).toInt(), 999);
    EXPECT_EQ(worked(), before);
}
