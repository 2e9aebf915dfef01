// The real program from frameServices(): accounts typed into the options
// dialog, the six upload switches turned on through the menu, a QSO typed with
// real keys and saved; the scripted server checks what arrives. Then the same
// with the server down.
#include "OnlineDriver.h"
#include "support/program/ChooseMenu.h"
#include "support/program/Hands.h"
#include "OnlineFixture.h"
#include "ScriptedServer.h"

#include "app/StartupServices.h"
#include "callsign/PrefixUpdater.h"
#include "entry/EntryBoxesArea.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "online/ui/OnlineProgram.h"
#include "mainwindow/options/OptionsForm.h"
#include "online/ui/QRZForm.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "support/program/FirstRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;
using test::closeFrame;
using test::entryForm;
using test::FirstRun;
using test::freshRun;
using test::startProgram;

namespace {
const char* const kSecrets[] = {"eq$pw+1", "code+1&x", "ABCD-1234", "ham#qth pw", "desk-key", "cl&pw", "hq-call-pw", "cq-pw",
                                "0123456789abcdef0123456789abcdef01234567"};

void type(QLineEdit* box, const QString& text) { test::typeOver(box, text); }
void typeQso(LogForm* form, const QString& call) { test::typeQsoBoxes(form, call); }
void save(LogForm* form) { test::clickEnd(form); }
void fillAccounts(LogMdi& frame, const QString& base) { test::fillAccounts(frame, base); }

void expectNoSecretIn(const QString& folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(FileSecretStore::DefaultFileName)))
            continue;   // the secret store itself
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const char* s : kSecrets)
            EXPECT_FALSE(bytes.contains(s)) << s << " in " << path.toStdString();
    }
}
} // namespace

TEST(OnlineEndToEnd, SaveUploadsToSixServicesAndWaitsWhenTheyAreDown)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto& folder = run.folder;
    auto& prompter = run.prompter;
    // No desktop keyring in the test session: the program's own file store.
    SecretStore::install(std::make_shared<FileSecretStore>());
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    const int port = server.port();
    const QString base = server.base();
    {
        auto frame = startProgram();
        LogForm* form = entryForm(*frame);
        ASSERT_NE(form, nullptr);
        fillAccounts(*frame, base);
        // The eQSL password is asked for when its switch goes on.
        prompter->clear();
        prompter->answerInput(QStringLiteral("eq$pw+1"));
        for (const char* name : {"mnueQSLRealTimeUpload", "mnuHRDLOGRealTimeUpload", "mnuQRZLOGRealTimeUpload",
                                 "mnuHAMQTHLogRealTimeUpload", "mnuQSLDeskRealTimeUpload", "mnuCLRealTimeUpload"}) {
            ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, name));
            EXPECT_TRUE(frame->menuEntry(QLatin1String(name))->isChecked()) << name;
        }
        ASSERT_EQ(prompter->shown().size(), 1u);
        EXPECT_EQ(prompter->shown()[0].title, QStringLiteral("eQSL Real Time upload QSO Data"));
        EXPECT_EQ(SecretStore::instance().value(QStringLiteral("eQSLPassword")), QStringLiteral("eq$pw+1"));
        auto* line = form->findChild<QLabel*>(QStringLiteral("lblinfo"));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), QStringLiteral("Club Log Auto Upload enabled"));

        typeQso(form, QStringLiteral("DL1ABC/P"));
        save(form);
        ASSERT_TRUE(test::waitFor([&] { return server.requests().size() == 6 && OnlineProgram::current()->outbox().count() == 0; }));
        for (const char* s : {"eqsl", "hrdlog", "qrzlog", "hamqth", "qsldesk", "clublog"}) {
            const auto got = server.requestsOf(QLatin1String(s));
            ASSERT_EQ(got.size(), 1) << s;
            EXPECT_EQ(test::ScriptedServer::body(got[0]), test::readData(QStringLiteral("golden/saved/") + QLatin1String(s) + QStringLiteral(".body")))
                << s;
        }
        // eQSL accepted it: the saved row carries the mark and the date.
        auto db = Database::open(folder.file(QStringLiteral("Logs/G4ABC.LOG")), Database::Mode::ReadOnly);
        const QString qslOut = db->scalar(QStringLiteral("SELECT QSLOut FROM LOG WHERE Callsign = ?"), {QStringLiteral("DL1ABC/P")}).toString();
        EXPECT_TRUE(qslOut.startsWith(QStringLiteral("E "))) << qslOut.toStdString();
        EXPECT_TRUE(qslOut.endsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")))) << qslOut.toStdString();

        // The server goes down: the save still returns at once and six uploads wait.
        server.stop();
        typeQso(form, QStringLiteral("OE1XYZ"));
        QElapsedTimer t;
        t.start();
        save(form);
        EXPECT_LT(t.elapsed(), 1500);
        EXPECT_EQ(OnlineProgram::current()->outbox().count(), 6);
        ASSERT_TRUE(test::waitFor([&] { return line->text().contains(QStringLiteral("waits to be sent again")); }));
        EXPECT_EQ(OnlineProgram::current()->outbox().count(), 6);
        prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "FileExit"));
    }
    // The addresses survive the settings file ("//" opens a remark there).
    QFile ini(folder.file(QStringLiteral("Quorvane.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString iniText = QString::fromLatin1(ini.readAll());
    EXPECT_FALSE(iniText.contains(base)) << "an address kept with \"//\" would be cut at the remark";

    // Next run, the service is back: what waited is sent, from the addresses typed.
    ASSERT_TRUE(server.start(port));
    freshRun();
    prompter->clear();
    {
        auto frame = startProgram();
        // The server's request log runs on from the first run: six more.
        ASSERT_TRUE(test::waitFor([&] { return server.requests().size() == 12 && OnlineProgram::current()->outbox().count() == 0; }))
            << server.requests().size() << " requests, " << OnlineProgram::current()->outbox().count() << " waiting";
        for (const char* s : {"eqsl", "hrdlog", "qrzlog", "hamqth", "qsldesk", "clublog"}) {
            const auto got = server.requestsOf(QLatin1String(s));
            ASSERT_EQ(got.size(), 2) << s;
            EXPECT_TRUE(test::ScriptedServer::body(got[1]).contains("OE1XYZ")) << s;
        }
        bool shown = false;
        // The options open as a modal window once the menu entry is clicked.
        QTimer waiter;
        waiter.setInterval(20);
        QObject::connect(&waiter, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<OptionsForm*>(QApplication::activeModalWidget());
            if (!dlg || !dlg->isVisible())
                return;
            waiter.stop();
            EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("txteQSLURL"))->text(), base);
            EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("txtQSLDeskURL"))->text(), base + QStringLiteral("/api/v1/"));
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
            shown = true;
        });
        waiter.start();
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "OptionsPref"));
        EXPECT_TRUE(shown);
        prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "FileExit"));
    }
    expectNoSecretIn(folder.path());
    SecretStore::install(nullptr);
}

// The callbooks and the per-QSO upload menu in the running program: Enter in
// the callsign box looks the call up in HamQTH (an expired session logs on
// once more), "&OPEN" searches QRZCQ, and the right-click menu of a saved QSO
// sends it to one service.
TEST(OnlineEndToEnd, CallbookLookUpsAndTheUploadMenuOfASavedQso)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto& folder = run.folder;
    SecretStore::install(std::make_shared<FileSecretStore>());
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    auto frame = startProgram();
    LogForm* form = entryForm(*frame);
    ASSERT_NE(form, nullptr);
    fillAccounts(*frame, server.base());
    QAction* autocheck = frame->menuEntry(QStringLiteral("mnuCallbookON"));
    ASSERT_TRUE(autocheck && autocheck->isEnabled());
    if (!autocheck->isChecked()) {
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuCallbookON"));
    }
    ASSERT_TRUE(autocheck->isChecked());

    // Enter in the callsign box: the HamQTH listing, the name into User.
    QLineEdit* call = form->box(QsoField::Callsign);
    type(call, QStringLiteral("DL1ABC"));
    QTest::keyClick(call, Qt::Key_Return);
    auto* book = frame->findChild<QRZForm*>(QStringLiteral("QRZForm"));
    ASSERT_TRUE(test::waitFor([&] { return book && book->listing().contains(QStringLiteral("Berlin")); }))
        << (book ? book->listing().toStdString() : std::string("no callbook window"));
    EXPECT_TRUE(book->isVisible());
    if (book->screen()->availableGeometry().width() >= 1280) {
        EXPECT_FALSE(book->frameGeometry().intersects(entryBoxesArea(form))) << "callbook window over the entry boxes";
    }
    EXPECT_TRUE(test::waitFor([&] { return form->box(QsoField::User)->text() == QStringLiteral("Hans"); }))
        << form->box(QsoField::User)->text().toStdString();
    const auto logons = [&] {
        int n = 0;
        for (const QJsonObject& o : server.requestsOf(QStringLiteral("hamqthxml")))
            n += o.value(QStringLiteral("query")).toString().contains(QStringLiteral("u=G4ABC")) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(logons(), 1);

    // The session runs out: one more log-on, then the listing.
    ASSERT_TRUE(server.setMode(QStringLiteral("hamqthxml"), QStringLiteral("expired")));
    type(call, QStringLiteral("OE1XYZ"));
    QTest::keyClick(call, Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return book->listing().contains(QStringLiteral("oe1xyz"), Qt::CaseInsensitive); }))
        << book->listing().toStdString();
    EXPECT_EQ(logons(), 2);

    // "&OPEN", QRZCQ chosen, a call typed and SEARCH clicked.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuCallbookOpen"));
    ASSERT_TRUE(book->isVisible());
    ASSERT_NO_FATAL_FAILURE(test::chooseCallbookSource(book, QStringLiteral("QRZCQ Callbook Online")));
    auto* wanted = book->findChild<QLineEdit*>(QStringLiteral("Text1"));
    type(wanted, QStringLiteral("OE3ANN"));
    QTest::mouseClick(book->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return book->listing().contains(QStringLiteral("Wien")); })) << book->listing().toStdString();
    const auto cq = server.requestsOf(QStringLiteral("qrzcq"));
    ASSERT_EQ(cq.size(), 2);
    EXPECT_TRUE(cq[0].value(QStringLiteral("query")).toString().contains(QStringLiteral("username=G4ABC")));
    EXPECT_TRUE(cq[1].value(QStringLiteral("query")).toString().contains(QStringLiteral("callsign=OE3ANN")));

    // QRZ: its session key times out; the program logs on once more and the
    // listing follows.
    ASSERT_NO_FATAL_FAILURE(test::chooseCallbookSource(book, QStringLiteral("QRZ Callbook Online")));
    type(wanted, QStringLiteral("W1ABC"));
    QTest::mouseClick(book->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return book->listing().contains(QStringLiteral("John")); })) << book->listing().toStdString();
    ASSERT_TRUE(server.setMode(QStringLiteral("qrzxml"), QStringLiteral("expired")));
    type(wanted, QStringLiteral("K1XYZ"));
    QTest::mouseClick(book->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_TRUE(test::waitFor([&] { return server.requestsOf(QStringLiteral("qrzxml")).size() == 5; }))
        << server.requestsOf(QStringLiteral("qrzxml")).size();
    ASSERT_TRUE(test::waitFor([&] { return book->listing().contains(QStringLiteral("K1XYZ")); })) << book->listing().toStdString();
    int qrzLogons = 0;
    for (const QJsonObject& o : server.requestsOf(QStringLiteral("qrzxml")))
        qrzLogons += o.value(QStringLiteral("query")).toString().contains(QStringLiteral("username=")) ? 1 : 0;
    EXPECT_EQ(qrzLogons, 2);
    book->close();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuCallbookON"));

    // A QSO saved with every upload switch off goes nowhere by itself ...
    typeQso(form, QStringLiteral("DL1ABC/P"));
    save(form);
    QTest::qWait(200);
    EXPECT_TRUE(server.requestsOf(QStringLiteral("hamqth")).isEmpty());
    // ... until the operator shows it again and picks the service from its
    // right-click menu.
    QTableView* grid = frame->pageForm()->PageGrid();
    ASSERT_TRUE(test::waitFor([&] { return grid->model()->rowCount() == 1; }));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    ASSERT_EQ(call->text(), QStringLiteral("DL1ABC/P"));
    QTest::mouseClick(call, Qt::RightButton);
    auto* menu = form->findChild<QMenu*>(QStringLiteral("mnuPopUpload"));
    ASSERT_TRUE(menu && menu->isVisible());
    // The menu stands beside the boxes, so the QSO it acts on stays in view
    // (where the screen has room: ctest runs this on 1600x1000 and 1280x800).
    if (menu->screen()->availableGeometry().width() >= 1280) {
        EXPECT_FALSE(menu->geometry().intersects(entryBoxesArea(form))) << "upload menu over the entry boxes";
    }
    QAction* hamqth = menu->findChild<QAction*>(QStringLiteral("mnuPopUploadHamQTH"));
    ASSERT_NE(hamqth, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(hamqth).center());
    ASSERT_TRUE(test::waitFor([&] { return server.requestsOf(QStringLiteral("hamqth")).size() == 1; }));
    const QJsonObject sent = server.requestsOf(QStringLiteral("hamqth"))[0];
    EXPECT_TRUE(test::ScriptedServer::body(sent).contains("DL1ABC%2FP")) << test::ScriptedServer::body(sent).constData();
    EXPECT_TRUE(server.requestsOf(QStringLiteral("eqsl")).isEmpty());
    auto* line = form->findChild<QLabel*>(QStringLiteral("lblinfo"));
    ASSERT_TRUE(test::waitFor([&] { return line && line->text().contains(QStringLiteral("HamQTH")); }))
        << (line ? line->text().toStdString() : std::string());

    closeFrame(*frame);
    expectNoSecretIn(folder.path());
    SecretStore::install(nullptr);
}
