// The card designer with the rest of the running program: a standard design
// made with the Toolbox's buttons against a file kept with the tests, cards
// printed from the QSL label window's queue with its "QSL Card" button, the
// queue's export read by an outside ADIF reader, the Toolbox giving up its
// frames when another window takes the focus, and design names that would lead
// out of the QSL folder.
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "settings/SettingsStore.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include "CardDriving.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::test::cards;

namespace {

const char* const kGolden = QV_TESTS_DIR "/qsl/data/card-standard.qsl";

QMdiSubWindow* subOf(QWidget* w)
{
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
}

QWidget* labelWindow(LogMdi& frame)
{
    return childWindow(frame, "frmPrintQSL");
}

void clickLabelTool(QWidget* w, int n)
{
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QAction* a = w->findChild<QAction*>(QStringLiteral("Toolbar1_Button") + QString::number(n));
    ASSERT_NE(a, nullptr) << n;
    ASSERT_TRUE(a->isEnabled()) << "label window button " << n;
    QWidget* b = bar->widgetForAction(a);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

void clickQueueRow(QWidget* w, int row)
{
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grid, nullptr);
    ASSERT_LT(row, grid->model()->rowCount());
    grid->scrollTo(grid->model()->index(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
}

QStringList marksByCall(const QString& logPath)
{
    auto db = Database::open(logPath, Database::Mode::ReadOnly);
    QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, QSLOut FROM LOG ORDER BY \"Date\""));
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
    return out;
}

} // namespace

TEST(CardDesignerFiles, TheStandardDesignMadeWithTheToolboxIsTheKeptFileAndOpensAgain)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    frame->show();
    ModalAnswers modals;
    QWidget* card = nullptr;
    QWidget* toolbox = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDesigner(*frame, modals, &card, &toolbox));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));   // new design
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 2));   // the standard texts
    const QString path = run.folder.file(QStringLiteral("QSL/Standard.qsl"));
    modals.typeFile(path);
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 5000));
    QFile written(path), golden(QString::fromLatin1(kGolden));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << kGolden;
    const QByteArray got = written.readAll(), want = golden.readAll();
    ASSERT_EQ(got.size(), want.size());
    for (int record = 0; record < got.size() / 1913; ++record)
        EXPECT_EQ(got.mid(record * 1913, 1913), want.mid(record * 1913, 1913)) << "record " << record;

    // A new design, then the kept file opened: its labels come back.
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    EXPECT_EQ(cardLabel(card, 18), nullptr);
    const QString kept = run.folder.file(QStringLiteral("QSL/Kept.qsl"));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kGolden), kept));
    modals.typeFile(kept);
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 6));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done() && cardLabel(card, 18) != nullptr; }, 5000));
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("<CALLSIGN>"));
    EXPECT_EQ(cardLabel(card, 9)->text(), QStringLiteral("To Radio:"));
    EXPECT_EQ(cardLabel(card, 18)->text(), QStringLiteral("G4ABC"));
    EXPECT_EQ(cardLabel(card, 18)->font().pointSize(), 36);
    test::closeFrame(*frame);
}

TEST(CardDesignerFiles, TheToolboxDropsItsFramesWhenTheCardTakesTheFocus)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    frame->show();
    ModalAnswers modals;
    QWidget* card = nullptr;
    QWidget* toolbox = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDesigner(*frame, modals, &card, &toolbox));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 3));
    QMdiSubWindow* toolSub = subOf(toolbox);
    QMdiSubWindow* cardSub = subOf(card);
    const int toolbarOnly = toolSub->height();
    auto* toolbar = toolbox->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    const QSize toolbarSize = toolbar->size();

    // A right click on the free label: its frame in the Toolbox, which takes the focus.
    QTest::mouseClick(cardLabel(card, 9), Qt::RightButton, {}, QPoint(4, 4));
    auto* frameLabel = toolbox->findChild<QGroupBox*>(QStringLiteral("FrameLabel"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameLabel->isVisible(); }, 3000));
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), toolSub);
    EXPECT_GT(toolSub->height(), toolbarOnly);
    // What is typed goes to the label's text.
    test::typeOver(toolbox->findChild<QLineEdit*>(QStringLiteral("FrameLabelText")), QStringLiteral("73"));
    EXPECT_EQ(cardLabel(card, 9)->text(), QStringLiteral("73"));

    // A click on the card: the frame goes, the Toolbox is its toolbar again,
    // every button of it still whole on screen.
    QTest::mouseClick(card->findChild<QWidget*>(QStringLiteral("ImageBox_0")), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() == cardSub; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frameLabel->isVisible() && toolSub->height() == toolbarOnly; }, 3000))
        << toolSub->height() << " against " << toolbarOnly;
    EXPECT_EQ(toolbar->size(), toolbarSize);
    for (int n = 1; n <= 12; ++n) {
        QWidget* b = toolbar->widgetForAction(toolbox->findChild<QAction*>(QStringLiteral("Toolbar1_Button") + QString::number(n)));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isVisible()) << n;
        EXPECT_TRUE(toolSub->rect().contains(QRect(b->mapTo(toolSub, QPoint(0, 0)), b->size()))) << n;
    }
    // The card keeps what was typed.
    EXPECT_EQ(cardLabel(card, 9)->text(), QStringLiteral("73"));

    // The card-size frame shows again from the toolbar, and a colour dialog
    // (a window of its own, not the frame's) leaves it there.
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 11));
    auto* sizeFrame = toolbox->findChild<QGroupBox*>(QStringLiteral("frameCardSize"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sizeFrame->isVisible(); }, 3000));
    run.prompter->clear();
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 5));   // the colour, cancelled
    EXPECT_TRUE(sizeFrame->isVisible());
    test::closeFrame(*frame);
}

TEST(CardsFromTheLabelQueue, TheQslCardButtonFillsPrintsAndMarksTheQueuesRow)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
    {
        auto db = Database::open(run.logPath());
        const struct {
            const char* call;
            const char* date;
            const char* out;
        } qsos[] = {{"G0ABC", "2026-03-01", "B"}, {"DL1AA", "2026-03-02", "B"}, {"W1AW", "2026-03-03", "D"},
                    {"ON4XX", "2026-03-04", "N"}};
        for (const auto& q : qsos)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, Band, Mode, ReportOut, Remarks, QSLOut) "
                                    "VALUES (?, ?, '1200', 14.195, 'SSB', '59', '', ?)"),
                     {QString::fromLatin1(q.call), QString::fromLatin1(q.date), QString::fromLatin1(q.out)});
    }
    // The operator's design, kept in the QSL folder.
    ASSERT_TRUE(QDir().mkpath(run.folder.file(QStringLiteral("QSL"))));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kGolden), run.folder.file(QStringLiteral("QSL/Card1.qsl"))));
    auto frame = test::startProgram();
    frame->show();
    ModalAnswers modals;
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "FilePrintQSL"));
    QWidget* w = labelWindow(*frame);
    ASSERT_NE(w, nullptr);
    QAction* cardButton = w->findChild<QAction*>(QStringLiteral("Toolbar1_Button8"));
    ASSERT_NE(cardButton, nullptr);
    EXPECT_TRUE(cardButton->isCheckable());

    // The export for an outside printing program, read by an outside ADIF
    // reader; the log is not marked (No).
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Yes);   // export?
    run.prompter->answer(QMessageBox::Ok);    // done
    run.prompter->answer(QMessageBox::No);    // update the log?
    ASSERT_NO_FATAL_FAILURE(clickLabelTool(w, 16));
    const QString adi = run.folder.file(QStringLiteral("Output/G4ABC_QSL_ADIF.ADI"));
    ASSERT_TRUE(QFile::exists(adi));
    QProcess reader;
    // The ADIF rule: a file whose first character is not "<" has a header up
    // to <EOH>; then fields <NAME:length>value, records ending in <EOR>.
    const QString readAdif = QStringLiteral(
        "import json,re,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "p=0 if d[:1]==b'<' else re.search(rb'<eoh>',d,re.I).end()\n"
        "recs,cur=[],{}\n"
        "for m in re.finditer(rb'<([A-Za-z0-9_]+)(?::(\\d+))?[^>]*>',d[p:]):\n"
        " n=m.group(1).upper().decode()\n"
        " if n=='EOR':\n"
        "  recs.append(cur);cur={};continue\n"
        " s=p+m.end();cur[n]=d[s:s+int(m.group(2))].decode('cp1252')\n"
        "print(json.dumps({'records':recs}))\n");
    reader.start(QStringLiteral("python3"), {QStringLiteral("-c"), readAdif, adi});
    ASSERT_TRUE(reader.waitForFinished(30000));
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonArray records = QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value(QStringLiteral("records")).toArray();
    QStringList exported;
    for (const QJsonValue& r : records)
        exported << r.toObject().value(QStringLiteral("CALL")).toString() + QLatin1Char('/')
                + r.toObject().value(QStringLiteral("QSL_VIA")).toString();
    EXPECT_EQ(records.size(), 3);
    EXPECT_TRUE(exported.join(' ').contains(QLatin1String("G0ABC"))) << exported.join(' ').toStdString();
    EXPECT_TRUE(exported.join(' ').contains(QLatin1String("W1AW")));
    EXPECT_FALSE(exported.join(' ').contains(QLatin1String("ON4XX")));
    EXPECT_EQ(marksByCall(run.logPath()), (QStringList{"G0ABC=B", "DL1AA=B", "W1AW=D", "ON4XX=N"}));

    // "QSL Card" pressed: the designer opens with the design the operator picks,
    // and its card shows the queue's first QSO.
    modals.typeFile(run.folder.file(QStringLiteral("QSL/Card1.qsl")));
    ASSERT_NO_FATAL_FAILURE(clickLabelTool(w, 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    EXPECT_TRUE(cardButton->isChecked());
    QWidget* card = childWindow(*frame, "frmCardDesign");
    QWidget* toolbox = childWindow(*frame, "frmToolbox");
    ASSERT_NE(card, nullptr);
    ASSERT_NE(toolbox, nullptr);
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("G0ABC"));
    EXPECT_EQ(cardLabel(card, 3)->text(), QStringLiteral("1200"));

    // Another row of the queue fills the card from its QSO.
    ASSERT_NO_FATAL_FAILURE(clickQueueRow(w, 1));
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("DL1AA"));

    // Print prints that card (to a PDF without a printer) and, Yes, marks its QSO.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Ok);    // printed to file
    run.prompter->answer(QMessageBox::Yes);   // update the log?
    ASSERT_NO_FATAL_FAILURE(clickLabelTool(w, 14));
    ASSERT_EQ(run.prompter->shown().size(), 2u);
    EXPECT_TRUE(run.prompter->shown()[0].text.startsWith(QLatin1String("NO PRINTER - PRINTED TO FILE:")));
    EXPECT_EQ(run.prompter->shown()[1].text, QStringLiteral("Update Log Database?"));
    const QString pdf = run.folder.file(QStringLiteral("Output/QSL_Card.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QStringList printed;
    for (const PdfWord& word : cardPdfWords(pdf))
        printed << word.text;
    EXPECT_TRUE(printed.contains(QStringLiteral("DL1AA"))) << printed.join(' ').toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("G0ABC")));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(marksByCall(run.logPath()),
              (QStringList{"G0ABC=B", "DL1AA=B " + today, "W1AW=D", "ON4XX=N"}));

    // The queue is read again: two QSOs left, the card on the first.
    auto* grid = w->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("G0ABC"));
    ASSERT_NO_FATAL_FAILURE(clickQueueRow(w, 1));
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("W1AW"));

    // A second card printed to file gets a name of its own: the first stays.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Ok);
    run.prompter->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(clickLabelTool(w, 14));
    const QString second = run.folder.file(QStringLiteral("Output/QSL_Card_2.pdf"));
    ASSERT_TRUE(QFile::exists(second));
    EXPECT_TRUE(run.prompter->shown()[0].text.endsWith(QStringLiteral("QSL_Card_2.pdf"))) << run.prompter->shown()[0].text.toStdString();
    QStringList firstCard, secondCard;
    for (const PdfWord& word : cardPdfWords(pdf))
        firstCard << word.text;
    for (const PdfWord& word : cardPdfWords(second))
        secondCard << word.text;
    EXPECT_TRUE(firstCard.contains(QStringLiteral("DL1AA"))) << firstCard.join(' ').toStdString();
    EXPECT_TRUE(secondCard.contains(QStringLiteral("W1AW"))) << secondCard.join(' ').toStdString();
    EXPECT_FALSE(secondCard.contains(QStringLiteral("DL1AA")));

    // Released: the designer and its Toolbox are hidden; Print prints labels again.
    ASSERT_NO_FATAL_FAILURE(clickLabelTool(w, 8));
    EXPECT_FALSE(cardButton->isChecked());
    EXPECT_EQ(childWindow(*frame, "frmCardDesign"), nullptr);
    EXPECT_EQ(childWindow(*frame, "frmToolbox"), nullptr);
    ASSERT_NO_FATAL_FAILURE(clickQueueRow(w, 0));
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("W1AW"));   // no longer follows the queue

    // Pressed again, the same designer comes back on the queue's row.
    ASSERT_NO_FATAL_FAILURE(clickLabelTool(w, 8));
    ASSERT_EQ(childWindow(*frame, "frmCardDesign"), card);
    EXPECT_NE(childWindow(*frame, "frmToolbox"), nullptr);
    EXPECT_EQ(cardLabel(card, 1)->text(), QStringLiteral("G0ABC"));

    test::closeFrame(*frame);
}

TEST(CardDesignerFiles, ADesignNameThatLeadsOutOfTheQslFolderIsNeverRead)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // A design outside the QSL folder, and a remembered name pointing at it
    // (the settings file edited by hand).
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kGolden), run.folder.file(QStringLiteral("Secret.qsl"))));
    auto frame = test::startProgram([] { SetINIValue(QStringLiteral("../Secret.qsl"), QStringLiteral("QSLLastFile"), QStringLiteral("QSLLABELS")); });
    frame->show();
    ModalAnswers modals;
    QWidget* card = nullptr;
    QWidget* toolbox = nullptr;
    // The designer asks for a design instead of reading it (the dialog is cancelled).
    ASSERT_NO_FATAL_FAILURE(openDesigner(*frame, modals, &card, &toolbox));
    EXPECT_EQ(cardLabel(card, 1), nullptr);

    // A design saved under a device name is refused, the design stays unsaved.
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 1));
    run.prompter->clear();
    modals.typeFile(run.folder.file(QStringLiteral("QSL/CON.qsl")));
    ASSERT_NO_FATAL_FAILURE(clickTool(toolbox, 7));
    ASSERT_TRUE(QTest::qWaitFor([&] { return modals.done(); }, 5000));
    ASSERT_EQ(run.prompter->shown().size(), 1u);
    EXPECT_TRUE(run.prompter->shown()[0].text.startsWith(QLatin1String("THE QSL DESIGN WAS NOT SAVED")));
    EXPECT_FALSE(QFile::exists(run.folder.file(QStringLiteral("QSL/CON.qsl"))));
    EXPECT_EQ(card->windowTitle(), QStringLiteral("Design Window - New"));
    test::closeFrame(*frame);
}
