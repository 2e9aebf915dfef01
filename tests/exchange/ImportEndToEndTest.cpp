// The ADIF import as an operator uses it: the real frame with its wiring, the
// menu entry, the file list clicked, IMPORT pressed, rows in the log file and
// on the log page.
#include "ExchangeProgram.h"

#include "exchange/AdifExportForm.h"
#include "platform/PlaceBeside.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

using namespace qv;

namespace {

class ImportEndToEnd : public test::ExchangeProgram {};

QStringList rowText(const QSqlQuery& q)
{
    QStringList cells;
    for (int i = 0; i < 15; ++i) {
        const QVariant v = q.value(i);
        if (i == 4 || i == 14)
            cells << (v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 7));
        else
            cells << v.toString();
    }
    return cells;
}

// The lines that hold today's date, the year or the log's path compare by their start.
void expectGolden(const QByteArray& written, const QString& golden)
{
    test::expectGolden(written, golden, {"EXPORTED LOG", "Quorvane ", "File: "}, false);
}

TEST_F(ImportEndToEnd, ForeignOwnAndQrzFilesEndInTheLogWithTheirColumns)
{
    for (const char* f : {"foreign.adi", "own.adi", "qrz.adi"})
        fixtureToOutput(QLatin1String(f));
    ImportForm* form = openImport();
    ASSERT_NE(form, nullptr);

    clickFile(form, QStringLiteral("foreign.adi"));
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Checked 3 QSO records")));
    EXPECT_EQ(label(form, "lblFileSize"), QStringLiteral("File size: 1 KB    Valid ADIF: Yes "));
    auto* fields = form->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_EQ(fields->count(), 20);
    EXPECT_EQ(fields->item(0)->text(), QStringLiteral("CALL"));
    EXPECT_EQ(fields->item(19)->text(), QStringLiteral("EOR"));
    pressImport(form);
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 3 QSO records - completed in: ")));
    EXPECT_EQ(label(form, "lblQSOCount"), QStringLiteral("3"));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("FileInput"))->text(), QStringLiteral("SELECT FILE"));
    EXPECT_EQ(fields->count(), 0);
    EXPECT_EQ(pageRows(), 3);

    // The own file holds a QSO already imported: the prompt's Yes skips it.
    clickFile(form, QStringLiteral("own.adi"));
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Checked 2 QSO records")));
    prompter->answer(QMessageBox::Yes);
    pressImport(form);
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.startsWith(QStringLiteral("DL1AB Appears to already be in the log")));
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 1 QSO records skipped 1 QSO")));
    EXPECT_EQ(label(form, "lblRejected"), QStringLiteral("1"));

    clickFile(form, QStringLiteral("qrz.adi"));
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("QRZFrame"))->isVisible());
    pressImport(form);
    EXPECT_EQ(pageRows(), 5);

    QFile expected(QStringLiteral(QV_TEST_DATA_DIR "/import_expected.csv"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const DatabasePtr db = log();
    QSqlQuery q = db->exec(QStringLiteral("SELECT * FROM LOG ORDER BY QSONo"));
    for (int i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(q.next()) << i;
        EXPECT_EQ(rowText(q), lines[i].split(QLatin1Char(';'))) << i;
    }
    EXPECT_FALSE(q.next());

    // The log goes out again through Export, LOG, "&ADIF - Full".
    QAction* exportEntry = frame->menuEntry(QStringLiteral("mnuexportLOGADIF"));
    ASSERT_TRUE(exportEntry && exportEntry->isEnabled());
    EXPECT_EQ(exportEntry->text(), QStringLiteral("&ADIF - Full"));
    chooseMenu("mnuexportLOGADIF");
    auto* exporter = frame->findChild<AdifExportForm*>(QStringLiteral("frmADIFExport"));
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->windowTitle(), QStringLiteral("Export FULL OR PART LOG AS ADIF"));
    EXPECT_EQ(exporter->findChild<QLabel*>(QStringLiteral("lblExport"))->text(), QStringLiteral("EXPORT 5"));
    QTest::mouseClick(exporter->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(exporter->findChild<QLabel*>(QStringLiteral("DoneLabel"))->text(), QStringLiteral("DONE !"));
    expectGolden(folder.read(QStringLiteral("Output/ADIFLOG.ADI")), QStringLiteral("export_full.adi"));

    // "&Text" and "&HTML Online Log " write the whole log (the entry window stands on its last QSO).
    const struct {
        const char* entry;
        const char* caption;
        const char* file;
        const char* golden;
        const char* done;
    } textExports[] = {
        {"mnuExportLOGtext", "&Text", "Output/LOGFILE.TXT", "logfile.txt", "Exported:  5  Records"},
        {"htmlonline", "&HTML Online Log ", "Output/logfile.html", "logfile.html", "Exported:  5  Records as HTML"},
    };
    for (const auto& t : textExports) {
        QAction* entry = frame->menuEntry(QLatin1String(t.entry));
        ASSERT_TRUE(entry && entry->isEnabled()) << t.entry;
        EXPECT_EQ(entry->text(), QLatin1String(t.caption));
        chooseMenu(t.entry);
        auto* form = frame->findChild<QWidget*>(QStringLiteral("ExportForm"));
        ASSERT_NE(form, nullptr);
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdExport")), Qt::LeftButton);
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("DoneLabel"))->text(), QStringLiteral("DONE !"));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lblExport"))->text(), QLatin1String(t.done));
        expectGolden(folder.read(QLatin1String(t.file)), QLatin1String(t.golden));
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
        QApplication::processEvents();
    }
}

TEST_F(ImportEndToEnd, ClosingMidPassKeepsTheCommittedRows)
{
    QByteArray big = "big file\n<EOH>\n";
    for (int i = 0; i < 40000; ++i)
        big += "<CALL:6>G" + QByteArray::number(100000 + i).right(5) + "<QSO_DATE:8>20220101<TIME_ON:4>1200"
               "<FREQ:5>7.010<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<EOR>\n";
    putInOutput(QStringLiteral("big.adi"), big);
    ImportForm* form = openImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("big.adi"));
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Checked 40000 QSO records")));

    // The operator closes the window while the pass runs and confirms.
    QPointer<ImportForm> alive(form);
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    prompter->answer(QMessageBox::Yes);
    QTimer::singleShot(0, sub, [sub] { clickTitleClose(sub); });
    pressImport(form);
    ASSERT_EQ(prompter->shown().size(), 2u);
    EXPECT_EQ(prompter->shown()[0].text, QStringLiteral("Still Importing - do you wish to force quit this process?"));
    EXPECT_TRUE(prompter->shown()[1].text.startsWith(QStringLiteral("PROCESS CANCELLED - ")));
    QTRY_VERIFY(alive.isNull());

    const int rows = log()->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 40000);
    EXPECT_EQ(pageRows(), rows);
}

TEST_F(ImportEndToEnd, ReimportingTheSamePathAsksFirst)
{
    fixtureToOutput(QStringLiteral("qrz.adi"));
    ImportForm* form = openImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("qrz.adi"));
    pressImport(form);
    EXPECT_EQ(pageRows(), 1);
    clickFile(form, QStringLiteral("qrz.adi"));
    prompter->answer(QMessageBox::No);
    pressImport(form);
    EXPECT_TRUE(prompter->shown().back().text.startsWith(QStringLiteral("You have already imported file: ")));
    EXPECT_EQ(label(form, "infoLabel"), QStringLiteral("CANCELLED PROCESSING"));
    EXPECT_EQ(pageRows(), 1);
}

} // namespace

// Folders come and go beside the operator's while the window is open (a busy
// /tmp): the tree keeps the operator's place, the folder under the pointer
// and the folder chosen.
TEST_F(ImportEndToEnd, TheFolderTreeKeepsItsPlaceWhileFoldersComeAndGo)
{
    // More folders than the tree shows at once, so the walk scrolls it.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("zz%1").arg(i, 3, 10, QLatin1Char('0'))));
    ImportForm* form = openImport();
    ASSERT_NE(form, nullptr);
    auto* tree = form->findChild<QTreeView*>(QStringLiteral("Dir1"));
    ASSERT_NE(tree, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex home = model->index(folder.path());
    // All of them in, in their order (the model sorts what it has gathered a moment later).
    auto inOrder = [&] {
        QStringList zz;
        for (int r = 0; r < model->rowCount(home); ++r)
            if (const QString name = model->fileName(model->index(r, 0, home)); name.startsWith(QLatin1String("zz")))
                zz << name;
        QStringList sorted = zz;
        sorted.sort();
        return zz.size() == 120 && zz == sorted;
    };
    ASSERT_TRUE(QTest::qWaitFor(inOrder, 20000)) << model->rowCount(home);

    // The window stands where it stays (its place and size settled).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !placingWhenFramed(form) && !placingWhenFramed(form->parentWidget()); }, 60000));
    // The operator clicks a folder amid the tree and walks down to the
    // folder zz100 with the keys, one key at a time, each taken before the next.
    const QPoint middle(tree->viewport()->width() / 4, tree->viewport()->height() / 2);
    ASSERT_TRUE(tree->indexAt(middle).isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, middle);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    const QString goal = QDir(folder.path()).filePath(QStringLiteral("zz100"));
    for (int i = 0; i < 2000 && model->filePath(tree->currentIndex()) != goal; ++i) {
        const QModelIndex was = tree->currentIndex();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::qWaitFor([&] { return tree->currentIndex() != was; }, 5000);
    }
    ASSERT_EQ(model->filePath(tree->currentIndex()), goal);
    // It stands in view.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()).center()); }, 10000));
    // The pointer rests on the fourth row from the top (the window may still
    // grow as its place settles: the pointer stays where it was).
    const int rowHeight = tree->visualRect(tree->currentIndex()).height();
    ASSERT_GT(rowHeight, 0);
    const QPoint pointer(tree->viewport()->width() / 4, rowHeight * 3 + rowHeight / 2);
    auto pathAt = [&](QPoint at) { return model->filePath(tree->indexAt(at)); };
    // The tree has scrolled down to the folder chosen: its top row is one of
    // the program folder's.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo(pathAt(QPoint(1, 1))).absolutePath() == QFileInfo(folder.path()).absoluteFilePath(); },
        10000))
        << pathAt(QPoint(1, 1)).toStdString();
    const QString top = pathAt(QPoint(1, 1));
    const QString underPointer = pathAt(pointer);
    const QString chosen = model->filePath(tree->currentIndex());
    ASSERT_FALSE(underPointer.isEmpty());

    // Folders that sort before all of these appear, then vanish again.
    const int before = model->rowCount(home);
    for (bool appear : {true, false}) {
        for (int i = 0; i < 10; ++i) {
            const QString name = QStringLiteral("00new%1").arg(i);
            ASSERT_TRUE(appear ? QDir(folder.path()).mkdir(name) : QDir(folder.path()).rmdir(name));
        }
        const int expected = appear ? before + 10 : before;
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(home) == expected; }, 20000))
            << model->rowCount(home);
        // What the tree does with the change it has just taken in.
        QApplication::processEvents();
        EXPECT_EQ(pathAt(QPoint(1, 1)), top) << (appear ? "appeared" : "vanished");
        EXPECT_EQ(pathAt(pointer), underPointer) << (appear ? "appeared" : "vanished");
        EXPECT_EQ(model->filePath(tree->currentIndex()), chosen) << (appear ? "appeared" : "vanished");
    }
}
