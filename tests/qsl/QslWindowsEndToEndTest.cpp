// The card and manager registers, the manager look-up and the QSL-sent pop-up
// menu in the running program, driven by mouse and keys as an operator would.
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Fixture for the tests below: each test begins after a completed first start, with the program
// started again, its entry form found and its frame active. TearDown closes the frame.
class QslWindows : public testing::Test {
protected:
    // The order matters: the first start is run and closed before the program is started again, so
    // each test finds a program that has already been through its first start.
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
        frame = test::startProgram();
        form = test::entryForm(*frame);
        ASSERT_NE(form, nullptr);
        // Shown, the frame becomes the active window as a new window does.
        frame->show();
        // Asserting here stops the test before any typing if the frame does not become active
        // within QTest's default wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        // Messages raised while starting are dropped, so shown() lists only those caused by the
        // test itself.
        run.prompter->clear();
    }
    void TearDown() override
    {
        // frame stays null when an assertion in SetUp returns before startProgram, so there is
        // nothing to close.
        if (frame)
            test::closeFrame(*frame);
    }
    // The QSL register sits in the log folder of the G4ABC call, inside the run's folder.
    QString qslPath() const { return run.folder.file(QStringLiteral("Logs/G4ABC/QSL.MDB")); }
    // Opens the register read-only at each call, so it reads what the program has stored by then.
    // Every column comes back as text, and NULL becomes "<null>" so it can be told apart from an
    // empty string.
    QList<QStringList> rows(const QString& db, const QString& sql) const
    {
        auto d = Database::open(db, Database::Mode::ReadOnly);
        QSqlQuery q = d->exec(sql);
        QList<QStringList> out;
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << r;
        }
        return out;
    }
    // Only visible sub-windows count, so a window that is hidden but still in the MDI area is not
    // found. Returns null when no widget has that object name or the cast fails.
    template <typename T>
    T* window(const char* name) const
    {
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String(name))
                return qobject_cast<T*>(sub->widget());
        return nullptr;
    }
    // A missing child, or a null w, records a non-fatal failure naming the child and returns null,
    // so the test goes on and reports the rest.
    template <typename T>
    static T* in(QWidget* w, const char* name)
    {
        T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // A left click in the middle of the widget, as the operator would make it.
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    // The texts of the prompter's messages since its last clear, in the order they were shown.
    QStringList shown() const
    {
        QStringList out;
        for (const auto& s : run.prompter->shown())
            out << s.text;
        return out;
    }
    // One QSO typed box by box and saved with END.
    void logQso(const QString& call, const QString& date, const QString& band, const QString& mode,
                const QString& remarks = QString())
    {
        test::typeOver(form->box(QsoField::Callsign), call);
        // Return in the callsign box runs the program's Enter handling before the other boxes are
        // typed. The time and the reports are always 0930, 59 and 57.
        QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
        test::typeOver(form->box(QsoField::Date), date);
        test::typeOver(form->box(QsoField::STime), QStringLiteral("0930"));
        test::typeOver(form->box(QsoField::Band), band);
        test::typeOver(form->box(QsoField::Mode), mode);
        test::typeOver(form->box(QsoField::ReportOut), QStringLiteral("59"));
        test::typeOver(form->box(QsoField::ReportIn), QStringLiteral("57"));
        // An empty remarks argument leaves the box as the form filled it. The manager test relies
        // on this to see the auto-added "QSL Via".
        if (!remarks.isEmpty())
            test::typeOver(form->box(QsoField::Remarks), remarks);
        click(form->findChild<QPushButton*>(QStringLiteral("ENDButton")));
    }
    // Chooses an item of the pop-up menu that opens next.
    void chooseFromNextPopUp(const char* item)
    {
        // Must be called before the click that opens the menu. The pop-up runs its own event loop,
        // so the choice is made from a timer polling every 20 ms inside that loop.
        auto* timer = new QTimer(frame.get());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [timer, item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // The timer stops at the first menu it finds, and is deleted later, whether or not the
            // item is there.
            timer->stop();
            timer->deleteLater();
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String(item)) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                    return;
                }
            // With no action of that name the menu is closed unchosen, so the test goes on instead
            // of waiting on an open menu.
            menu->close();
        });
        timer->start();
    }

    // run holds the folder, the prompter and the log path. form points into the frame that frame
    // owns.
    test::FirstRun run;
    std::unique_ptr<LogMdi> frame;
    LogForm* form = nullptr;
};

} // namespace

TEST_F(QslWindows, AManagerAddedInTheManagerWindowGoesIntoTheRemarksOfTheNextQso)
{
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuManagerEdit"));
    auto* w = window<QWidget>("frmManager");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QSL Manager Database"));
    EXPECT_EQ(in<QLabel>(w, "Recordlabel")->text(), QStringLiteral("Records:  0"));
    // Opened from the menu, the window hides the button that updates from the log.
    EXPECT_FALSE(in<QPushButton>(w, "Command1")->isVisible());   // "&Update from LOG": not from the menu
    // The manager is needed: "&ADD NEW" without one stores nothing.
    test::typeOver(in<QLineEdit>(w, "Text1"), QStringLiteral("zs6xyz"));
    // Only the DX call is filled, so the check on the next line expects an empty Manager table.
    click(in<QPushButton>(w, "Command3"));
    EXPECT_TRUE(rows(qslPath(), QStringLiteral("SELECT * FROM Manager")).isEmpty());
    test::typeOver(in<QLineEdit>(w, "Text2"), QStringLiteral("dj9zz"));
    test::typeOver(in<QLineEdit>(w, "Text3"), QStringLiteral("Hans Meier,Hauptstr. 1,Berlin"));
    click(in<QCheckBox>(w, "Check1"));
    test::typeOver(in<QLineEdit>(w, "Text6"), QStringLiteral("01/05/2024"));
    click(in<QPushButton>(w, "Command3"));
    // Every text is stored in capitals. The day-first date 01/05/2024 is stored as 2024-05-01. The
    // ticked Check1 gives G_BUR -1 and G_DIR 0.
    EXPECT_EQ(rows(qslPath(), QStringLiteral("SELECT DX, Manager, Address, G_BUR, G_DIR, Updated FROM Manager")),
              (QList<QStringList>{{"ZS6XYZ", "DJ9ZZ", "HANS MEIER,HAUPTSTR. 1,BERLIN", "-1", "0", "2024-05-01"}}));
    EXPECT_EQ(in<QLabel>(w, "Recordlabel")->text(), QStringLiteral("Records:  1"));
    // A successful add empties the form for the next entry.
    EXPECT_TRUE(in<QLineEdit>(w, "Text1")->text().isEmpty());
    w->parentWidget()->close();

    // Choosing the entry flips its tick, so it is chosen only when unticked. Choosing it on a
    // ticked entry would turn auto-add off.
    if (!frame->menuEntry(QStringLiteral("mnuManagerAutoadd"))->isChecked()) {
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuManagerAutoadd"));
    }
    logQso(QStringLiteral("ZS6XYZ"), QStringLiteral("14/12/2026"), QStringLiteral("14.195"), QStringLiteral("SSB"));
    // The remarks were left empty, so "QSL Via DJ9ZZ" comes from the manager stored above. On
    // failure the prompter's messages are printed.
    EXPECT_EQ(rows(run.logPath(), QStringLiteral("SELECT Callsign, Remarks FROM LOG")),
              (QList<QStringList>{{"ZS6XYZ", "QSL Via DJ9ZZ"}}))
        << shown().join(QLatin1Char('|')).toStdString();
}

TEST_F(QslWindows, ACardMarkedBInQslInIsStoredInTheCardRegister)
{
    logQso(QStringLiteral("DL1ABC"), QStringLiteral("14/12/2026"), QStringLiteral("14.195"), QStringLiteral("SSB"),
           QStringLiteral("JO31 IOTA EU-005"));
    ASSERT_EQ(rows(run.logPath(), QStringLiteral("SELECT COUNT(*) FROM LOG")).value(0).value(0), QStringLiteral("1"));
    // Back to the stored QSO, "&Manual Check" ticked.
    if (!frame->menuEntry(QStringLiteral("mnuQSLAuto"))->isChecked()) {
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuQSLAuto"));
    }
    QTableView* page = frame->pageForm()->PageGrid();
    // The page grid fills asynchronously, so the test waits for its single row before clicking it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->model() && page->model()->rowCount() == 1; }, 5000));
    const QRect cell = page->visualRect(page->model()->index(0, 0));
    // Clicking the row loads the stored QSO back into the form, which the next wait confirms by
    // its callsign.
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->box(QsoField::Callsign)->text() == QLatin1String("DL1ABC"); }, 5000));
    run.prompter->clear();
    // The queued Yes answers "Update QSL Database?", which opens the card window for this QSO.
    run.prompter->answer(QMessageBox::Yes);
    QLineEdit* qslIn = form->box(QsoField::QSLIn);
    click(qslIn);
    QTest::keyClick(qslIn, Qt::Key_B);
    EXPECT_TRUE(shown().contains(QStringLiteral("Update QSL Database?"))) << shown().join(QLatin1Char('|')).toStdString();
    auto* w = window<QWidget>("frmQSL");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(in<QLineEdit>(w, "Text2")->text(), QStringLiteral("DL1ABC"));
    // The card window is filled from the QSO: band 14.195 gives "14", the remarks give locator
    // JO31, and "EU-005" becomes "EU005".
    EXPECT_EQ(in<QLineEdit>(w, "Text4")->text(), QStringLiteral("14"));
    EXPECT_EQ(in<QLineEdit>(w, "Text6")->text(), QStringLiteral("JO31"));
    EXPECT_EQ(in<QLineEdit>(w, "Text9")->text(), QStringLiteral("EU005"));
    QPushButton* add = in<QPushButton>(w, "Command3");
    EXPECT_TRUE(add->isVisible());
    // Command3 is shown and Command2 hidden, which marks the card as new rather than an edit.
    EXPECT_FALSE(in<QPushButton>(w, "Command2")->isVisible());
    click(add);
    const auto cards = rows(qslPath(), QStringLiteral("SELECT Country, Callsign, \"Date\", Band, Mode, Locator, State, County, "
                                                      "IOTA, Member FROM QSLCards"));
    ASSERT_EQ(cards.size(), 1);
    // SSB as the G call's mode list spells it (J3E), as the log stores it.
    EXPECT_EQ(cards[0].mid(1), (QStringList{"DL1ABC", "2026-12-14", "14", "J3E", "JO31", "<null>", "<null>", "EU005", "<null>"}));
    EXPECT_EQ(in<QLabel>(w, "NumberLabel")->text(), QStringLiteral("List:  1  QSL Sorted by No"));
}

TEST_F(QslWindows, BothManagerLookUpSourcesAnswer)
{
    {
        // Scoped, so the register is closed again before the program reads it.
        auto db = Database::open(qslPath());
        db->exec(QStringLiteral("INSERT INTO Manager (DX, Manager, Address, Updated) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("VK9XX"), QStringLiteral("VK2ABC"), QStringLiteral("PO Box 1,Sydney,Australia"),
                  QStringLiteral("2024-05-01")});
    }
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuManagerLookup"));
    auto* w = window<QWidget>("frmManagerlookup");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QSL Manager lookup - User"));
    test::typeOver(in<QLineEdit>(w, "Text1"), QStringLiteral("vk9xx"));
    click(in<QPushButton>(w, "Command1"));
    // The address is split at its commas onto separate lines, and the stored date is shown day
    // first.
    EXPECT_EQ(in<QPlainTextEdit>(w, "Text2")->toPlainText(),
              QStringLiteral("QSL Manager for VK9XX\nVK2ABC\nUpdated:01/05/2024\n\nPO Box 1\nSydney\nAustralia"));

    // The second source needs a manager list in the data folder. Without it the menu entry is
    // disabled and the rest is skipped.
    if (!frame->menuEntry(QStringLiteral("mnuQSLManagerGowinlookup"))->isEnabled())
        GTEST_SKIP() << "no manager list in Data (cqrlog-data)";
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuQSLManagerGowinlookup"));
    // The same window is reused and retitled for the other source.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QSL Manager lookup - GOWIN"));
    test::typeOver(in<QLineEdit>(w, "Text1"), QStringLiteral("3b7a"));
    click(in<QPushButton>(w, "Command1"));
    EXPECT_TRUE(in<QPlainTextEdit>(w, "Text2")->toPlainText().startsWith(QStringLiteral("QSL Manager for: 3B7A\nF5CWU")))
        << in<QPlainTextEdit>(w, "Text2")->toPlainText().toStdString();
    EXPECT_TRUE(in<QPushButton>(w, "Command2")->isEnabled());
    test::typeOver(in<QLineEdit>(w, "Text1"), QStringLiteral("G4NOPE"));
    click(in<QPushButton>(w, "Command1"));
    EXPECT_EQ(in<QPlainTextEdit>(w, "Text2")->toPlainText(), QStringLiteral("Manager for: G4NOPE Not Found"));
}

TEST_F(QslWindows, TheQslSentMenuQueuesAndMarksEveryQsoOfTheCallsign)
{
    for (const char* date : {"01/12/2026", "02/12/2026", "03/12/2026"})
        logQso(QStringLiteral("G0ABC"), QString::fromLatin1(date), QStringLiteral("7.050"), QStringLiteral("CW"));
    {
        auto db = Database::open(run.logPath());
        // Marks only the middle QSO (2 December) as already sent direct. LIKE allows for a stored
        // date that carries a time part.
        db->exec(QStringLiteral("UPDATE LOG SET QSLOut = 'D 02/01/25' WHERE STime = '0930' AND \"Date\" LIKE '2026-12-02%'"));
    }
    // A new QSO with the same station, being typed.
    test::typeOver(form->box(QsoField::Callsign), QStringLiteral("G0ABC"));
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    chooseFromNextPopUp("mnupopNewQSLB");
    QLineEdit* out = form->box(QsoField::QSLOut);
    QTest::mouseClick(out, Qt::RightButton, {}, QPoint(out->width() / 2, out->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown().isEmpty(); }, 5000));
    EXPECT_EQ(shown().value(0), QStringLiteral("Do you wish to QSL All Previous QSO with G0ABC\rWhere QSL's Have not Been Sent?"));
    // "New QSL B" queues "B" only on QSOs with nothing in QSLOut: the first and third. The D row
    // is kept, and COALESCE shows NULL as "".
    EXPECT_EQ(rows(run.logPath(), QStringLiteral("SELECT COALESCE(QSLOut, '') FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"B"}, {"D 02/01/25"}, {"B"}}));
    // The box is disabled while the menu's work runs, so the next right-click waits until it is
    // enabled again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return out->isEnabled(); }, 5000));

    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    chooseFromNextPopUp("mnupopUpdateALLQSLB");
    QTest::mouseClick(out, Qt::RightButton, {}, QPoint(out->width() / 2, out->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown().isEmpty(); }, 5000));
    EXPECT_EQ(shown().value(0), QStringLiteral("Do you wish Update QSL as 'SENT' for All Previous QSO with G0ABC via B ?"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    // Each QSO gets today's date after its letters, and B is added where it is missing. So "B"
    // becomes "B dd/MM/yy" and "D 02/01/25" becomes "DB dd/MM/yy".
    EXPECT_EQ(rows(run.logPath(), QStringLiteral("SELECT QSLOut FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"B " + today}, {"DB " + today}, {"B " + today}}));
    // The QSO being typed was left alone.
    EXPECT_EQ(form->box(QsoField::Callsign)->text(), QStringLiteral("G0ABC"));
    EXPECT_TRUE(out->text().isEmpty());
}

TEST_F(QslWindows, TheQslSentItemsOfTheQsoOnShowKeepAQueuedMark)
{
    test::typeOver(form->box(QsoField::Callsign), QStringLiteral("G0ABC"));
    QLineEdit* out = form->box(QsoField::QSLOut);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    // On the QSO being typed, "Sent D" fills the box with "D " and today's date rather than
    // touching the log.
    chooseFromNextPopUp("mnupopQSLSentD");
    QTest::mouseClick(out, Qt::RightButton, {}, QPoint(out->width() / 2, out->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !out->text().isEmpty() && out->isEnabled(); }, 5000));
    EXPECT_EQ(out->text(), QStringLiteral("D ") + today);
    // Already sent that way: the box keeps its mark instead of being emptied.
    chooseFromNextPopUp("mnupopQSLSentD");
    QTest::mouseClick(out, Qt::RightButton, {}, QPoint(out->width() / 2, out->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr && out->isEnabled(); }, 5000));
    // Lets pending events after the menu's close reach the box before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(out->text(), QStringLiteral("D ") + today);
    // Without a callsign the menu does not open.
    test::typeOver(form->box(QsoField::Callsign), QString());
    bool opened = false;
    QTimer watch;
    // An interval of 0 fires on every pass of the event loop, so any pop-up is seen, recorded and
    // closed.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            opened = true;
            p->close();
        }
    });
    watch.start();
    QTest::mouseClick(out, Qt::RightButton, {}, QPoint(out->width() / 2, out->height() / 2));
    // Several passes give a pop-up opened by the click the chance to reach the watch timer.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}
