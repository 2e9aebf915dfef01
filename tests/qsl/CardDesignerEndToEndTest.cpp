// The QSL card designer in the running program, driven by mouse and keys: a
// card designed from the Toolbox, saved and read back byte by byte, printed (to
// a PDF without a printer), a save the disk refuses, and the instant card of a
// logged QSO printed and marked sent.
#include "entry/LogForm.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "support/SmallDisk.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include "CardDriving.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QtEndian>

#include <deque>
#include <functional>

#include <gtest/gtest.h>

using namespace qv;

using namespace qv::test::cards;

TEST(CardDesignerEndToEnd, ACardDesignedByMouseAndKeysIsSavedByteForByteAndPrintedAtItsSize)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    frame->show();
    ModalAnswers modals;
    QWidget* card = nullptr;
    QWidget* toolbox = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDesigner(*frame, modals, &card, &toolbox));

    // A new design, the standard texts, one more label.
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Design Window - New"));
    ASSERT_NE(cardLabel(card, 8), nullptr);
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("<CALLSIGN>"));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 2));
    ASSERT_NE(cardLabel(card, 18), nullptr);
    EXPECT_EQ(cardLabel(card, 18)->text(), QStringLiteral("G4ABC"));
    EXPECT_EQ(cardLabel(card, 16)->text(), QStringLiteral("73 from   G4ABC"));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 3));
    QLabel* free = cardLabel(card, 19);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->text(), QStringLiteral("New Label 19"));

    // A right click edits it in the Toolbox; what is typed shows on the card.
    QTest::mouseClick(free, Qt::RightButton, {}, QPoint(4, 4));
    auto* frameLabel = toolbox->findChild<QGroupBox*>(QStringLiteral("FrameLabel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameLabel->isVisible(); }, 3000));
    EXPECT_EQ(frameLabel->title(), QStringLiteral("Label ( 19 ) Properties"));
    auto* text = toolbox->findChild<QLineEdit*>(QStringLiteral("FrameLabelText"));
    test::typeOver(text, QStringLiteral("Please QSL"));
    EXPECT_EQ(free->text(), QStringLiteral("Please QSL"));

    // Dragged by the mouse: gripped 4 pixels in, dropped at (300, 250) of the card.
    QWidget* area = card->findChild<QWidget*>(QStringLiteral("ImageBox_0"));
    ASSERT_NE(area, nullptr);
    QTest::mousePress(free, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseMove(free, free->mapFrom(area, QPoint(150, 120)));
    QTest::mouseRelease(free, Qt::LeftButton, {}, free->mapFrom(area, QPoint(300, 250)));
    EXPECT_EQ(free->pos(), QPoint(296, 246));

    // The card's size in millimetres.
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 11));
    test::typeOver(toolbox->findChild<QLineEdit*>(QStringLiteral("txtCardX")), QStringLiteral("150"));
    test::typeOver(toolbox->findChild<QLineEdit*>(QStringLiteral("txtCardY")), QStringLiteral("95"));
    QTest::mouseClick(toolbox->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    EXPECT_EQ(area->size(), QSize(Twips::toPixels(8505), Twips::toPixels(5387)));

    // Saved under a name of the operator's.
    const QString path = run.folder.file(QStringLiteral("QSL/MyCard.qsl"));
    modals.typeFile(path);
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 5000));
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Design Window - File: ") + path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The card, nineteen labels, the background.
    ASSERT_EQ(bytes.size(), 1913 * 21);
    EXPECT_EQ(fileI16(bytes, 1911), -1);
    EXPECT_EQ(fileI32(bytes, 8), 8505);
    EXPECT_EQ(fileI32(bytes, 16), 5387);
    const QByteArray label19 = bytes.mid(1913 * 19, 1913);
    EXPECT_EQ(fileI16(label19, 0), -1);
    EXPECT_EQ(fileI32(label19, 4), qRound(Twips::fromPixels(296)));
    EXPECT_EQ(fileI32(label19, 12), qRound(Twips::fromPixels(246)));
    EXPECT_EQ(label19.mid(140, 255), QByteArray("Please QSL").append(QByteArray(245, ' ')));
    EXPECT_EQ(label19.mid(24, 100), QByteArray("Tahoma").append(QByteArray(94, ' ')));
    EXPECT_EQ(fileI16(label19, 124), 8);
    EXPECT_EQ(fileI16(label19, 20), -1);
    const QByteArray label18 = bytes.mid(1913 * 18, 1913);
    EXPECT_EQ(label18.left(2), QByteArray("\xff\xff", 2));
    EXPECT_EQ(fileI16(label18, 124), 36);
    EXPECT_EQ(fileI16(label18, 1395), 2);
    EXPECT_EQ(label18.mid(140, 5), QByteArray("G4ABC"));
    const QByteArray background = bytes.right(1913);
    EXPECT_EQ(fileI16(background, 2), -1);
    EXPECT_EQ(background.mid(395, 1000), QByteArray(1000, ' '));
    EXPECT_EQ(background.mid(1397, 516), QByteArray(516, '\0'));

    // Printed without a printer: a PDF page the card's size, every text on it.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Ok);   // printed to file
    run.prompter->answer(QMessageBox::No);   // no log to update
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 12));
    const QString pdf = run.folder.file(QStringLiteral("Output/QSL_Card.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    const QSizeF page = cardPdfPageMillimetres(pdf);
    EXPECT_NEAR(page.width(), 150, 0.5);
    EXPECT_NEAR(page.height(), 95, 0.5);
    const QList<PdfWord> words = cardPdfWords(pdf);
    QStringList texts;
    for (const PdfWord& w : words)
        texts << w.text;
    for (const char* expected : {"<CALLSIGN>", "Please", "QSL", "G4ABC", "Thanks", "Radio:"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected << " in " << texts.join(' ').toStdString();
    // "Please QSL" stands where it was dropped, at the card's scale.
    bool placed = false;
    for (const PdfWord& w : words)
        if (w.text == QLatin1String("Please") && std::abs(w.xMin - Twips::fromPixels(296) * kPtPerTwip) < 72 / 25.4
            && std::abs(w.yMin - Twips::fromPixels(246) * kPtPerTwip) < 72 / 25.4)
            placed = true;
    EXPECT_TRUE(placed);
    ASSERT_GE(run.prompter->shown().size(), 2u);
    EXPECT_TRUE(run.prompter->shown()[0].text.startsWith(QLatin1String("NO PRINTER - PRINTED TO FILE:")));
    EXPECT_EQ(run.prompter->shown()[1].text, QStringLiteral("Update Log Database?"));

    // Opened again from the file, the design reads as it was saved.
    modals.typeFile(path);
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardLabel(card, 19) != nullptr; }, 5000));
    EXPECT_EQ(cardLabel(card, 19)->text(), QStringLiteral("Please QSL"));
    EXPECT_EQ(cardLabel(card, 19)->pos(), QPoint(296, 246));
    EXPECT_EQ(toolbox->findChild<QLineEdit*>(QStringLiteral("txtCardX"))->text(), QStringLiteral("150"));
    test::closeFrame(*frame);
}

TEST(CardDesignerEndToEnd, ADesignTheDiskRefusesIsToldAndStaysUnsaved)
{
    test::SmallDisk disk(QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << "a small disk cannot be mounted here: " << disk.error().toStdString();
    const QString filler = disk.path() + QStringLiteral("/filler");
    {
        // The disk is full before the design comes.
        QFile f(filler);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        while (f.write(QByteArray(512, 'x')) > 0 && f.flush()) {
        }
    }
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The program's QSL folder lies on that disk.
    QDir(run.folder.file(QStringLiteral("QSL"))).removeRecursively();
    ASSERT_TRUE(QFile::link(disk.path(), run.folder.file(QStringLiteral("QSL"))));
    auto frame = test::startProgram();
    frame->show();
    ModalAnswers modals;
    QWidget* card = nullptr;
    QWidget* toolbox = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDesigner(*frame, modals, &card, &toolbox));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 3));

    const QString path = run.folder.file(QStringLiteral("QSL/Card1.qsl"));
    run.prompter->clear();
    modals.typeFile(path);
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    ASSERT_EQ(run.prompter->shown().size(), 1u);
    EXPECT_TRUE(run.prompter->shown()[0].text.startsWith(QLatin1String("THE QSL DESIGN WAS NOT SAVED")))
        << run.prompter->shown()[0].text.toStdString();
    EXPECT_TRUE(run.prompter->shown()[0].text.contains(QLatin1String("Card1.qsl")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Design Window - New"));

    // Closing asks again; a second refused save keeps the window and the design.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);   // save now?
    run.prompter->answer(QMessageBox::Ok);    // not saved
    modals.typeFile(path);
    auto* sub = qobject_cast<QMdiSubWindow*>(card->parentWidget());
    sub->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    ASSERT_EQ(run.prompter->shown().size(), 2u);
    EXPECT_EQ(run.prompter->shown()[0].text, QStringLiteral("Current Design is not saved - save now?"));
    EXPECT_TRUE(run.prompter->shown()[1].text.startsWith(QLatin1String("THE QSL DESIGN WAS NOT SAVED")));
    ASSERT_NE(childWindow(*frame, "frmCardDesign"), nullptr);
    EXPECT_EQ(cardLabel(card, 9)->text(), QStringLiteral("New Label 9"));
    EXPECT_FALSE(QFile::exists(path));

    // With room made on the disk, the same close saves it whole and closes.
    ASSERT_TRUE(QFile::remove(filler));
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    modals.typeFile(path);
    sub->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return childWindow(*frame, "frmCardDesign") == nullptr; }, 5000));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.size(), 1913 * 11);
    test::closeFrame(*frame);
}

TEST(CardDesignerEndToEnd, TheInstantCardOfALoggedQsoPrintsAndMarksItSent)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
    {
        auto db = Database::open(run.logPath());
        db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, Band, Mode, ReportOut, Remarks, QSLOut) "
                                "VALUES ('G0XYZ', '2026-12-28', '1305', 14.195, 'SSB', '59', 'QSL via K1ABC', 'B')"));
    }
    auto frame = test::startProgram();
    frame->show();
    ModalAnswers modals;
    const QString path = run.folder.file(QStringLiteral("QSL/Card1.qsl"));
    ASSERT_NO_FATAL_FAILURE(rememberDesign(*frame, modals, path));

    // The log's QSO chosen on the log page; the frame's QSL card button.
    LogForm* entry = test::entryForm(*frame);
    ASSERT_NE(entry, nullptr);
    QTableView* page = frame->pageForm()->PageGrid();
    ASSERT_GE(page->model()->rowCount(), 1);
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->visualRect(page->model()->index(0, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->box(QsoField::Callsign)->text() == QLatin1String("G0XYZ"); }, 5000));
    QWidget* card = showInstantCard(*frame);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(childWindow(*frame, "frmToolbox"), nullptr);
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Design Window - File: ") + path);
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("G0XYZ"));
    EXPECT_EQ(cardLabel(card, 3)->text(), QStringLiteral("1305"));
    EXPECT_EQ(cardLabel(card, 7)->text(), QStringLiteral("QSL Via K1ABC"));
    EXPECT_FALSE(cardLabel(card, 8)->isVisible());

    // A right click: print it? Yes; printed to file; update the log? Yes.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);
    run.prompter->answer(QMessageBox::Ok);
    run.prompter->answer(QMessageBox::Yes);
    QTest::mouseClick(cardLabel(card, 1), Qt::RightButton, {}, QPoint(3, 3));
    ASSERT_EQ(run.prompter->shown().size(), 3u);
    EXPECT_EQ(run.prompter->shown()[0].text, QStringLiteral("Do you want to Print this QSL?"));
    const QString pdf = run.folder.file(QStringLiteral("Output/QSL_Card.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QStringList texts;
    const QList<PdfWord> words = cardPdfWords(pdf);
    for (const PdfWord& w : words)
        texts << w.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("G0XYZ"))) << texts.join(' ').toStdString();
    // Each caption ends before its value begins: no two printed words on a
    // line meet ("UTC:" and "1305", "Radio:" and "G0XYZ").
    for (int i = 0; i < words.size(); ++i)
        for (int j = 0; j < words.size(); ++j) {
            const PdfWord& a = words[i];
            const PdfWord& b = words[j];
            if (i == j || a.yMax <= b.yMin + 0.5 || b.yMax <= a.yMin + 0.5 || a.xMin > b.xMin)
                continue;
            EXPECT_GE(b.xMin - a.xMax, 2.0) << "\"" << a.text.toStdString() << "\" (" << a.xMin << "-" << a.xMax
                                             << ") and \"" << b.text.toStdString() << "\" (" << b.xMin << "-" << b.xMax
                                             << ") meet on the printed card";
        }
    for (const char* caption : {"Radio:", "Date:", "UTC:", "Mhz:", "Mode:", "RST:"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(caption))) << caption << " is not printed";
    EXPECT_TRUE(texts.contains(QStringLiteral("K1ABC")));
    EXPECT_FALSE(texts.contains(QStringLiteral("<User")));   // an empty data label is not printed

    auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
    QSqlQuery q = db->exec(QStringLiteral("SELECT QSLOut FROM LOG WHERE Callsign = 'G0XYZ'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("B ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    test::closeFrame(*frame);
}

// Closing the designer with unsaved changes by its title bar, the question
// answered on the program's own message box by mouse: Cancel keeps the window
// and the design, No closes without a file, Yes saves through the save dialog
// and closes. With no design yet the frame's QSL card button says to open one
// (no empty designer); once a design is saved it shows the instant card of it.
TEST(CardDesignerEndToEnd, ClosingWithUnsavedChangesAnswersEachChoiceAndFreesTheCardButton)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    frame->show();
    ModalAnswers modals;
    QWidget* card = nullptr;
    QWidget* toolbox = nullptr;
    const QString path = run.folder.file(QStringLiteral("QSL/Card1.qsl"));
    auto* bar = frame->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QAction* button8 = frame->entryAction(QStringLiteral("Toolbar1_Button8"));
    ASSERT_NE(button8, nullptr);
    // The frame's QSL card button shows the instant card, whose close asks nothing.
    const auto cardButtonWorks = [&] {
        ASSERT_TRUE(button8->isEnabled());
        EXPECT_FALSE(button8->isChecked());
        QWidget* b = bar->widgetForAction(button8);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        QWidget* instant = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (instant = childWindow(*frame, "frmCardDesign")) != nullptr; }, 5000));
        EXPECT_EQ(childWindow(*frame, "frmToolbox"), nullptr);
        // The saved design, not an empty card: its added label is there.
        EXPECT_NE(cardLabel(instant, 9), nullptr);
        const qsizetype before = modals.seen().size();
        ASSERT_NO_FATAL_FAILURE(clickTitleClose(instant));
        ASSERT_TRUE(QTest::qWaitFor([&] { return childWindow(*frame, "frmCardDesign") == nullptr; }, 5000));
        EXPECT_EQ(modals.seen().size(), before);
    };
    const auto cardButtonSaysOpenADesign = [&] {
        QString told;
        modals.then([&](QWidget* box) {
            told = qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : QString();
            clickMessageButton(box, QMessageBox::Ok);
        });
        QWidget* b = bar->widgetForAction(button8);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
        EXPECT_TRUE(told.startsWith(QStringLiteral("No QSL card design has been opened yet."))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("Open or save a design in Tools, QSLCard Designer first."))) << told.toStdString();
        EXPECT_EQ(childWindow(*frame, "frmCardDesign"), nullptr);
    };
    // The program's own message boxes from here on, answered by mouse.
    Prompter::install(nullptr);

    ASSERT_NO_FATAL_FAILURE(openDesigner(*frame, modals, &card, &toolbox));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 3));
    ASSERT_EQ(cardLabel(card, 9)->text(), QStringLiteral("New Label 9"));

    // Cancel: the window, its Toolbox and the design stay.
    QString asked;
    modals.then([&](QWidget* box) {
        asked = qobject_cast<QMessageBox*>(box) ? qobject_cast<QMessageBox*>(box)->text() : QString();
        clickMessageButton(box, QMessageBox::Cancel);
    });
    ASSERT_NO_FATAL_FAILURE(clickTitleClose(card));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    EXPECT_EQ(asked, QStringLiteral("Current Design is not saved - save now?"));
    EXPECT_EQ(modals.seen().constLast(), QStringLiteral("SAVE FILE"));
    QTest::qWait(50);
    ASSERT_EQ(childWindow(*frame, "frmCardDesign"), card);
    EXPECT_EQ(childWindow(*frame, "frmToolbox"), toolbox);
    EXPECT_EQ(cardLabel(card, 9)->text(), QStringLiteral("New Label 9"));

    // Yes, then the save dialog cancelled: nothing written, the design stays open.
    modals.then([](QWidget* box) { clickMessageButton(box, QMessageBox::Yes); });
    modals.escape();
    ASSERT_NO_FATAL_FAILURE(clickTitleClose(card));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    QTest::qWait(50);
    ASSERT_EQ(childWindow(*frame, "frmCardDesign"), card);
    EXPECT_EQ(cardLabel(card, 9)->text(), QStringLiteral("New Label 9"));
    EXPECT_FALSE(QFile::exists(path));

    // No: closed with its Toolbox, no file written.
    modals.then([](QWidget* box) { clickMessageButton(box, QMessageBox::No); });
    ASSERT_NO_FATAL_FAILURE(clickTitleClose(card));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childWindow(*frame, "frmCardDesign") == nullptr; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childWindow(*frame, "frmToolbox") == nullptr; }, 5000));
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(run.folder.file(QStringLiteral("QSL"))).entryList({QStringLiteral("*.qsl")}, QDir::Files).isEmpty());
    ASSERT_NO_FATAL_FAILURE(cardButtonSaysOpenADesign());

    // Yes: the save dialog takes the name, the design is written whole and the window closes.
    ASSERT_NO_FATAL_FAILURE(openDesigner(*frame, modals, &card, &toolbox));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 3));
    modals.then([](QWidget* box) { clickMessageButton(box, QMessageBox::Yes); });
    modals.typeFile(path);
    ASSERT_NO_FATAL_FAILURE(clickTitleClose(card));
    ASSERT_TRUE(QTest::qWaitFor([&] { return childWindow(*frame, "frmCardDesign") == nullptr; }, 5000));
    EXPECT_TRUE(modals.done());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), 1913 * 11);
    // The saved design is remembered: the instant card shows it.
    EXPECT_EQ(GetINIValue(QStringLiteral("QSLLastFile"), QStringLiteral("QSLLABELS")), QStringLiteral("Card1.qsl"));
    ASSERT_NO_FATAL_FAILURE(cardButtonWorks());

    Prompter::install(run.prompter);
    test::closeFrame(*frame);
}
