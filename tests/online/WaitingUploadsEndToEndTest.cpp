// A QSO saved while its service cannot be reached waits in the outbox; what
// the operator then does to the stored QSO reaches the upload before it goes.
// Deleted with the toolbar, nothing of it goes, after a restart too; edited in
// the entry window, it goes as stored now, or not at all when the edit fails
// the service's rule; the message line says which. Driven with the mouse and
// keys in the running program against the loopback stand-in of the services.
#include "OnlineDriver.h"
#include "ScriptedServer.h"

#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "online/ui/OnlineProgram.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "support/WaitFor.h"
#include "support/program/FirstRun.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

// Every text the message line showed, in order: a line is often followed at
// once by the next service's.
class LineWatch {
public:
    explicit LineWatch(QLabel* line)
        : line_(line)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start(5);
    }
    bool saw(const QString& text)
    {
        look();
        for (const QString& s : seen_)
            if (s.contains(text))
                return true;
        return false;
    }
    QString all() const { return seen_.join(QStringLiteral(" | ")); }

private:
    void look()
    {
        if (line_ && (seen_.isEmpty() || seen_.back() != line_->text()))
            seen_ << line_->text();
    }

    QPointer<QLabel> line_;
    QTimer timer_;
    QStringList seen_;
};

class WaitingUploads : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        SecretStore::install(std::make_shared<FileSecretStore>());
        // The service's port, then nothing listening on it: every try is refused.
        ASSERT_TRUE(server.start());
        port = server.port();
        base = server.base();
        server.stop();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(test::fillAccounts(*frame, base, false, false));
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuQSLDeskRealTimeUpload"));
        ASSERT_TRUE(frame->menuEntry(QStringLiteral("mnuQSLDeskRealTimeUpload"))->isChecked());
    }
    void TearDown() override
    {
        if (frame)
            test::closeFrame(*frame);
        frame.reset();
        SecretStore::install(nullptr);
    }

    void start()
    {
        frame = test::startProgram();
        form = test::entryForm(*frame);
        ASSERT_NE(form, nullptr);
        line = form->findChild<QLabel*>(QStringLiteral("lblinfo"));
        ASSERT_NE(line, nullptr);
        watch = std::make_unique<LineWatch>(line);
    }
    void restart()
    {
        test::closeFrame(*frame);
        frame.reset();
        test::freshRun();
        run.prompter->clear();
        ASSERT_NO_FATAL_FAILURE(start());
    }

    Outbox& outbox() { return OnlineProgram::current()->outbox(); }

    // Typed and saved with END; its upload refused by the closed port.
    void saveRefused(const QString& call)
    {
        const int before = outbox().count();
        const int stored = rows(call);
        test::typeQsoBoxes(form, call);
        test::clickEnd(form);
        ASSERT_EQ(rows(call), stored + 1) << call.toStdString();
        ASSERT_EQ(outbox().count(), before + 1);
        ASSERT_TRUE(test::waitFor([&] {
            return line->text().contains(QStringLiteral("QSL Desk: ") + call + QStringLiteral(" waits to be sent again"));
        }, 30000)) << watch->all().toStdString();
    }

    int rows(const QString& call, const QString& where = QStringLiteral("1 = 1"))
    {
        auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE Callsign = ? AND ") + where, {call}).toInt();
    }

    QString dump()
    {
        QStringList out;
        auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Mode, ReportIn FROM LOG"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() + QLatin1Char('/') + q.value(2).toString();
        for (const auto& s : run.prompter->shown())
            out << QStringLiteral("asked: ") + s.text;
        return out.join(QStringLiteral(" | "));
    }

    // A click on the call's row of the log page; the entry window shows it.
    void chooseStored(const QString& call)
    {
        QTableView* grid = frame->pageForm()->PageGrid();
        QAbstractItemModel* m = grid->model();
        int row = -1;
        ASSERT_TRUE(test::waitFor([&] {
            for (int r = 0; r < m->rowCount() && row < 0; ++r)
                if (m->index(r, 0).data().toString() == call)
                    row = r;
            return row >= 0;
        })) << call.toStdString();
        grid->scrollTo(m->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(row, 0)).center());
        ASSERT_TRUE(test::waitFor([&] { return form->box(QsoField::Callsign)->text() == call; }))
            << form->box(QsoField::Callsign)->text().toStdString();
    }

    // The toolbar's delete on the chosen QSO, its question answered OK.
    void deleteWithToolbar(const QString& call)
    {
        ASSERT_NO_FATAL_FAILURE(chooseStored(call));
        run.prompter->clear();
        run.prompter->answer(QMessageBox::Ok);
        auto* bar = frame->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        ASSERT_NE(bar, nullptr);
        QWidget* button = bar->widgetForAction(frame->toolbarButton(6));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(run.prompter->shown().size(), 1u);
        EXPECT_EQ(run.prompter->shown()[0].text, QStringLiteral("YOU are about to delete QSO --") + call + QStringLiteral("--"));
        ASSERT_EQ(rows(call), 0) << "not deleted";
    }

    // The bodies the service was sent, each as text.
    QStringList bodies() const
    {
        QStringList out;
        for (const QJsonObject& o : server.requestsOf(QStringLiteral("qsldesk")))
            out << QString::fromUtf8(test::ScriptedServer::body(o));
        return out;
    }

    test::FirstRun run;
    test::ScriptedServer server;
    int port = 0;
    QString base;
    std::unique_ptr<LogMdi> frame;
    LogForm* form = nullptr;
    QLabel* line = nullptr;
    std::unique_ptr<LineWatch> watch;
};

} // namespace

// SP9BBB and DL1ABC wait; SP9BBB is deleted with the toolbar. The line says its
// upload was withdrawn, and at the next start, with the service back, only
// DL1ABC reaches the wire.
TEST_F(WaitingUploads, ADeletedQsoIsWithdrawnAndNeverSent)
{
    ASSERT_NO_FATAL_FAILURE(saveRefused(QStringLiteral("SP9BBB")));
    ASSERT_NO_FATAL_FAILURE(saveRefused(QStringLiteral("DL1ABC")));
    ASSERT_NO_FATAL_FAILURE(deleteWithToolbar(QStringLiteral("SP9BBB")));
    EXPECT_TRUE(watch->saw(QStringLiteral("QSL Desk: upload of SP9BBB withdrawn, as the QSO was deleted"))) << watch->all().toStdString();
    EXPECT_TRUE(line->isVisible());
    ASSERT_EQ(outbox().count(), 1);
    EXPECT_EQ(outbox().all().front().callsign, QStringLiteral("DL1ABC"));

    ASSERT_TRUE(server.start(port));
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(test::waitFor([&] { return outbox().count() == 0 && bodies().size() == 1; }, 60000))
        << outbox().count() << " waiting, " << bodies().size() << " sent";
    const QStringList sent = bodies();
    EXPECT_TRUE(sent.front().startsWith(QStringLiteral("<CALL:6>DL1ABC"))) << sent.front().toStdString();
    for (const QString& b : sent)
        EXPECT_FALSE(b.contains(QStringLiteral("SP9BBB"))) << b.toStdString();
}

// Waiting QSOs edited, then the service back: one's call and mode changed in
// the entry window (END) goes with the values stored now; one's received
// report emptied there (QSL Desk needs one) is not sent, and the line says
// why; one's call changed by Search & Replace, a bulk edit, goes as replaced.
TEST_F(WaitingUploads, AnEditedQsoGoesAsStoredNow)
{
    struct Case {
        const char* call;
        std::vector<std::pair<int, const char*>> edit;   // entry window: box, text typed over it
        const char* replaced;                            // else Search & Replace: the call it becomes
        const char* storedCall;
        const char* storedWhere;                         // the row as the edit stores it
        const char* sent;                                // what the record sent holds; empty: none sent
        const char* told;
    };
    const Case cases[] = {
        {"SP9BBB", {{QsoField::Callsign, "SP9BBC"}, {QsoField::Mode, "SSB"}}, "", "SP9BBC", "Mode = 'J3E'",
         "<CALL:6>SP9BBC<QSO_DATE:8>20261214<TIME_ON:4>0930<FREQ:6>14.025<Band:3>20m<MODE:3>SSB<RST_SENT:3>599"
         "<RST_RCVD:3>579",
         "QSL Desk: SP9BBC waits to go as edited"},
        {"SP9CCC", {{QsoField::ReportIn, ""}}, "", "SP9CCC", "COALESCE(ReportIn, '') = ''", "",
         "QSL Desk: SP9CCC not uploaded: as edited, Rpt:"},
        {"SP9DDD", {}, "SP9DDE", "SP9DDE", "Mode = 'A1A'", "<CALL:6>SP9DDE<QSO_DATE:8>20261214<TIME_ON:4>0930",
         "QSL Desk: SP9DDE waits to go as edited"},
    };
    for (const Case& c : cases)
        ASSERT_NO_FATAL_FAILURE(saveRefused(QLatin1String(c.call)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        if (*c.replaced) {
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuFileSearchnReplace"));
            QWidget* sr = frame->findChild<QWidget*>(QStringLiteral("frmSearchandReplace"));
            ASSERT_NE(sr, nullptr);
            ASSERT_NO_FATAL_FAILURE(
                test::pickFromDropDown(sr->findChild<QComboBox*>(QStringLiteral("Combo1")), QStringLiteral("Callsign")));
            test::typeOver(sr->findChild<QLineEdit*>(QStringLiteral("txtSearchFor")), QLatin1String(c.call));
            test::typeOver(sr->findChild<QLineEdit*>(QStringLiteral("txtReplaceWith")), QLatin1String(c.replaced));
            // Every question answered with its first button: Yes, replace all.
            run.prompter->clear();
            QTest::mouseClick(sr->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        } else {
            ASSERT_NO_FATAL_FAILURE(chooseStored(QLatin1String(c.call)));
            for (const auto& [box, text] : c.edit)
                test::typeOver(form->box(box), QLatin1String(text));
            test::clickEnd(form);
        }
        ASSERT_TRUE(test::waitFor([&] { return rows(QLatin1String(c.storedCall), QLatin1String(c.storedWhere)) == 1; }))
            << "the edit was not stored: " << dump().toStdString();
    }
    ASSERT_TRUE(server.start(port));
    ASSERT_TRUE(test::waitFor([&] { return outbox().count() == 0; }, 60000)) << outbox().count() << " waiting";
    const QStringList sent = bodies();
    EXPECT_EQ(sent.size(), 2) << sent.join(QLatin1Char('\n')).toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_TRUE(watch->saw(QLatin1String(c.told))) << watch->all().toStdString();
        for (const QString& b : sent)
            EXPECT_FALSE(b.contains(QLatin1String(c.call))) << b.toStdString();
        if (*c.sent) {
            const bool found = std::any_of(sent.begin(), sent.end(),
                                           [&](const QString& b) { return b.startsWith(QLatin1String(c.sent)); });
            EXPECT_TRUE(found) << c.sent << " in " << sent.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// Uploads.db held by another connection while SP9BBB is deleted: the delete is
// done, both entries are kept for the moment and the line says SP9BBB's cannot
// be withdrawn yet. Once the file is free, SP9BBB's entry goes out of the
// outbox, not to the service, and DL1ABC's is sent.
TEST_F(WaitingUploads, AWithdrawalTheOutboxRefusesIsNeverSent)
{
    ASSERT_NO_FATAL_FAILURE(saveRefused(QStringLiteral("SP9BBB")));
    ASSERT_NO_FATAL_FAILURE(saveRefused(QStringLiteral("DL1ABC")));
    const QString lockName = QStringLiteral("waiting_uploads_lock");
    {
        QSqlDatabase lock = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockName);
        lock.setDatabaseName(outbox().path());
        ASSERT_TRUE(lock.open());
        QSqlQuery q(lock);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE"))) << q.lastError().text().toStdString();
        ASSERT_NO_FATAL_FAILURE(deleteWithToolbar(QStringLiteral("SP9BBB")));
        EXPECT_TRUE(watch->saw(QStringLiteral("QSL Desk: upload of SP9BBB could not be withdrawn now (Uploads.db busy); "
                                              "it will not be sent")))
            << watch->all().toStdString();
        EXPECT_EQ(outbox().count(), 2) << "nothing of the outbox is lost";
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        lock.close();
    }
    QSqlDatabase::removeDatabase(lockName);
    ASSERT_TRUE(server.start(port));
    ASSERT_TRUE(test::waitFor([&] { return outbox().count() == 0 && bodies().size() == 1; }, 60000))
        << outbox().count() << " waiting, " << bodies().size() << " sent";
    EXPECT_TRUE(watch->saw(QStringLiteral("QSL Desk: upload of SP9BBB withdrawn, as the QSO was deleted"))) << watch->all().toStdString();
    const QStringList sent = bodies();
    EXPECT_TRUE(sent.front().startsWith(QStringLiteral("<CALL:6>DL1ABC"))) << sent.front().toStdString();
    EXPECT_FALSE(sent.front().contains(QStringLiteral("SP9BBB")));
}

// SP9BBB saved twice, both uploads waiting; Find Duplicates' Remove All keeps
// the first: only the second's upload is withdrawn, and the service gets the
// QSO once.
TEST_F(WaitingUploads, TheDuplicateFinderWithdrawsOnlyTheUploadOfTheQsoItDeletes)
{
    ASSERT_NO_FATAL_FAILURE(saveRefused(QStringLiteral("SP9BBB")));
    ASSERT_NO_FATAL_FAILURE(saveRefused(QStringLiteral("SP9BBB")));
    ASSERT_EQ(rows(QStringLiteral("SP9BBB")), 2);
    const std::vector<OutboxEntry> waiting = outbox().all();
    ASSERT_EQ(waiting.size(), 2u);

    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuFindDuplicates"));
    QWidget* finder = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmFindDuplicates"))
            finder = sub->widget();
    ASSERT_NE(finder, nullptr);
    const auto click = [&](const char* name) {
        auto* b = finder->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    ASSERT_NO_FATAL_FAILURE(click("Command6"));   // the notice read
    ASSERT_NO_FATAL_FAILURE(click("Command5"));   // check
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command1"));   // select
    run.prompter->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command3"));   // remove all
    ASSERT_EQ(rows(QStringLiteral("SP9BBB")), 1);
    EXPECT_TRUE(watch->saw(QStringLiteral("QSL Desk: upload of SP9BBB withdrawn, as the QSO was deleted"))) << watch->all().toStdString();
    const std::vector<OutboxEntry> left = outbox().all();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().id, waiting.front().id) << "the kept QSO's upload stays";

    ASSERT_TRUE(server.start(port));
    ASSERT_TRUE(test::waitFor([&] { return outbox().count() == 0 && bodies().size() == 1; }, 60000))
        << outbox().count() << " waiting, " << bodies().size() << " sent";
    EXPECT_TRUE(bodies().front().startsWith(QStringLiteral("<CALL:6>SP9BBB")));
}

namespace {

// What another process reads in Uploads.db: the sqlite3 shell's count of the
// call's waiting entries, -1 when the shell failed.
int waitingSeenOutside(const QString& path, const QString& call)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {path, QStringLiteral("SELECT COUNT(*) FROM outbox WHERE callsign = '%1'").arg(call)});
    if (!shell.waitForFinished(60000) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        return -1;
    bool ok = false;
    const int n = QString::fromUtf8(shell.readAllStandardOutput()).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// The files this process has open whose link is gone ("... (deleted)").
QStringList unlinkedOpenFiles(const QString& under)
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(under) && target.endsWith(QStringLiteral(" (deleted)")))
            out << target;
    }
    return out;
}

} // namespace

// SP9BBB waits while another process reads Uploads.db again and again, and the
// program itself goes over its files: the outbox's write-ahead log stays at its
// name, so every reader outside sees the entry, and DL1ABC saved after it too.
TEST_F(WaitingUploads, AWaitingUploadStaysVisibleToReadersOutside)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "no sqlite3 shell";
    const struct {
        const char *service, *first, *second;
    } cases[] = {{"QSL Desk", "SP9BBB", "DL1ABC"}, {"Club Log", "SP9CCC", "DL1ABD"}};
    for (const auto& c : cases) {
        const char* service = c.service;
        SCOPED_TRACE(service);
        const QString first = QLatin1String(c.first), second = QLatin1String(c.second);
        if (QLatin1String(service) == QLatin1String("Club Log")) {
            ASSERT_NO_FATAL_FAILURE(restart());
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuQSLDeskRealTimeUpload"));
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuCLRealTimeUpload"));
            ASSERT_TRUE(frame->menuEntry(QStringLiteral("mnuCLRealTimeUpload"))->isChecked());
        }
        const QString who = QLatin1String(service) + QStringLiteral(": ");
        auto save = [&](const QString& call) {
            const int before = outbox().count();
            test::typeQsoBoxes(form, call);
            test::clickEnd(form);
            ASSERT_EQ(outbox().count(), before + 1);
            ASSERT_TRUE(test::waitFor([&] { return line->text().contains(who + call + QStringLiteral(" waits to be sent again")); },
                                      30000)) << watch->all().toStdString();
        };
        ASSERT_NO_FATAL_FAILURE(save(first));
        const QString path = outbox().path();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(waitingSeenOutside(path, first), 1) << "read " << i;
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
        EXPECT_EQ(unlinkedOpenFiles(QFileInfo(path).absolutePath()), QStringList());
        ASSERT_NO_FATAL_FAILURE(save(second));
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(waitingSeenOutside(path, first), 1) << "read " << i;
            ASSERT_EQ(waitingSeenOutside(path, second), 1) << "read " << i;
        }
        ASSERT_NO_FATAL_FAILURE(deleteWithToolbar(first));
        EXPECT_TRUE(watch->saw(who + QStringLiteral("upload of ") + first + QStringLiteral(" withdrawn, as the QSO was deleted"))) << watch->all().toStdString();
        EXPECT_EQ(waitingSeenOutside(path, first), 0);
        EXPECT_EQ(waitingSeenOutside(path, second), 1);
        EXPECT_EQ(unlinkedOpenFiles(QFileInfo(path).absolutePath()), QStringList());
    }
}
