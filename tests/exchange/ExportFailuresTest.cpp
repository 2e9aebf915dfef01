// The exports where the disk lets them down, and text the files' code page
// cannot hold: the real windows chosen from the menus, paths typed into their
// path boxes, a small filesystem of its own that fills up or turns read-only.
#include "ExchangeProgram.h"

#include "convert/SystemLaunch.h"
#include "exchange/AdifExportForm.h"
#include "mainwindow/SearchForm.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace qv;

namespace {

// Fixture on the running program: importQsos fills the log through the import window, kWindows
// names the four export windows, and exportTo drives one of them with a typed path and returns
// what its DoneLabel said.
class ExportFailures : public test::ExchangeProgram {
protected:
    // QSOs into the log through File, Import, the import window closed after.
    void importQsos(int count)
    {
        // Each QSO is one ADIF record after the header. For example, i = 61 gives call "G00061"
        // (the last five digits of 100061) and time 1000 + 1*100 + 1 = 1101. The time stays four
        // digits (1000 to 1959), and calls stay distinct for fewer than 100000 QSOs.
        QByteArray text = "QSOs\n<EOH>\n";
        for (int i = 0; i < count; ++i)
            text += "<CALL:6>G" + QByteArray::number(100000 + i).right(5) + " <QSO_DATE:8>20230201 <TIME_ON:4>" +
                    QByteArray::number(1000 + (i / 60) % 10 * 100 + i % 60) +
                    " <FREQ:6>14.010 <MODE:2>CW <RST_SENT:3>599 <RST_RCVD:3>579 <COMMENT:20>a comment to export <EOR>\n";
        // The text is stored as qsos.adi, the name clickFile then picks in the import window.
        putInOutput(QStringLiteral("qsos.adi"), text);
        ImportForm* form = chooseImport();
        ASSERT_NE(form, nullptr);
        clickFile(form, QStringLiteral("qsos.adi"));
        pressImport(form);
        // The count must appear in the message; 600 QSOs must read "Imported 600 QSO records".
        ASSERT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported %1 QSO records").arg(count)));
        // The import window is closed by its title button, and pending events get a turn before
        // the caller chooses the next menu entry.
        ASSERT_NO_FATAL_FAILURE(clickTitleClose(qobject_cast<QMdiSubWindow*>(form->parentWidget())));
        QApplication::processEvents();
    }

    // One export window: the menu entry, its path box, its export and close buttons.
    struct Window {
        // Object name of the menu action that chooseMenu triggers.
        const char* menu;
        // Object name of the window looked up under the frame once the menu has opened it.
        const char* form;
        // Object name of the QLineEdit the path is typed into.
        const char* pathBox;
        const char* exportButton;
        const char* closeButton;
        // Default file name, used by the tests as the name of the file on disk.
        const char* file;
    };
    // The last two entries share the ExportForm window and its widget names; they differ only by
    // menu entry and file. The close-during-export test uses entries 0 and 2.
    static constexpr Window kWindows[] = {
        {"mnuexportLOGADIF", "frmADIFExport", "tofile_0", "Command2", "Command1", "ADIFLOG.ADI"},
        {"mnuExportADIFCustom", "frmExportCustomADIF", "ToFile", "Command2", "Command1", "CUSTOM.ADI"},
        {"mnuExportLOGtext", "ExportForm", "TOFILE", "cmdExport", "cmdClose", "LOGFILE.TXT"},
        {"htmlonline", "ExportForm", "TOFILE", "cmdExport", "cmdClose", "logfile.html"},
    };

    // Opens the window, types the path, exports; the window's DoneLabel after.
    QString exportTo(const Window& w, const QString& path)
    {
        chooseMenu(w.menu);
        QWidget* form = frame->findChild<QWidget*>(QLatin1String(w.form));
        // EXPECT rather than ASSERT because the function returns a value; the empty string it
        // returns then fails the caller's own checks as well.
        EXPECT_NE(form, nullptr) << w.menu;
        if (!form)
            return {};
        typePath(form->findChild<QLineEdit*>(QLatin1String(w.pathBox)), path);
        auto* button = form->findChild<QPushButton*>(QLatin1String(w.exportButton));
        // The click below is made even when this fails, so the failure message names the menu
        // entry.
        EXPECT_TRUE(button && button->isEnabled()) << w.menu;
        QTest::mouseClick(button, Qt::LeftButton);
        // Read before the window is closed below, because closing it may destroy the label.
        const QString done = label(form, "DoneLabel");
        // What the label says shows whole, inside the window as the frame
        // shows it: a long path and the system's reason are not cut at its edge.
        if (auto* l = form->findChild<QLabel*>(QStringLiteral("DoneLabel"))) {
            // The visible area starts as the form itself. When the form sits in an MDI subwindow,
            // it is cut to the subwindow's contents rectangle mapped into form coordinates, so any
            // part hidden behind the subwindow frame does not count as seen.
            QRect seen = form->rect();
            if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
                seen &= QRect(form->mapFrom(sub, sub->contentsRect().topLeft()), sub->contentsRect().size());
            const QRect at(l->mapTo(form, QPoint(0, 0)), l->size());
            // The text is measured at the label's width with an effectively unbounded height (1 <<
            // 20), using the label's alignment and word wrap. For a wrapping label, a long path
            // comes back as several lines' height, which must then fit the label's height.
            const QRect need = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1 << 20),
                                                             int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), done);
            // All three must hold: the label lies inside the visible area, the text is no wider
            // than the label, and it is no taller.
            EXPECT_TRUE(seen.contains(at) && need.width() <= l->width() && need.height() <= l->height())
                << w.menu << ": \"" << done.toStdString() << "\" needs " << need.width() << "x" << need.height()
                << ", its label is " << l->width() << "x" << l->height() << " at (" << at.x() << "," << at.y()
                << ") in a window showing " << seen.width() << "x" << seen.height();
        }
        // Closed by its own button, not the title bar, with events processed so the next exportTo
        // opens a fresh window.
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(w.closeButton)), Qt::LeftButton);
        QApplication::processEvents();
        return done;
    }
};

TEST_F(ExportFailures, AFullOrReadOnlyDiskKeepsTheOldFileAndSaysSo)
{
    // 600 QSOs give each export far more text than the 4 KiB the first case leaves free.
    ASSERT_NO_FATAL_FAILURE(importQsos(600));
    test::SmallDisk disk(QStringLiteral("1m"));
    // Mounting can fail without privileges; the test is skipped rather than failed then.
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << disk.error().toStdString()
                     << "): the full-disk export is not tried";
    // Each window's file is made on the small disk first, holding one distinct line such as "the
    // old ADIFLOG.ADI\r\n", so a partial overwrite would show.
    for (const Window& w : kWindows) {
        QFile old(disk.file(QLatin1String(w.file)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray("the old ") + w.file + "\r\n");
    }
    // ".filler" is added because fill() is expected to leave that file, which is removed at the
    // end. The list is sorted so it can be compared to disk.files() later.
    QStringList before = disk.files() << QStringLiteral(".filler");
    before.sort();

    const struct {
        const char* what;
        // When keepFree is at least 0, fill() leaves that many bytes free: 4096 in the first case,
        // none in the second.
        qint64 keepFree; // -1: the disk turned read-only
        const char* error;
        // Empty for read-only, so the later check only asks for "NOT WRITTEN: " followed by
        // anything.
        const char* cause; // the system's words for a write refused, as the operator reads them
    } cases[] = {
        {"nearly full", 4 * 1024, "ERROR 61 ", "No space left on device"},
        {"full", 0, "ERROR 61 ", "No space left on device"},
        {"read-only", -1, "ERROR ", ""},
    };
    // The cases run in order on the same disk, so the read-only case meets a disk that is also
    // still full.
    for (const auto& c : cases) {
        if (c.keepFree >= 0) {
            ASSERT_TRUE(disk.fill(c.keepFree));
        } else {
            ASSERT_TRUE(disk.remount("ro"));
        }
        for (const Window& w : kWindows) {
            const QString path = disk.file(QLatin1String(w.file));
            const QString done = exportTo(w, path);
            // With a full disk the message must start with "ERROR 61 " and the path. For
            // read-only, only "ERROR " is required, since the path is not appended to the expected
            // prefix.
            EXPECT_TRUE(done.startsWith(QLatin1String(c.error) + (c.keepFree >= 0 ? path : QString())))
                << c.what << " " << w.menu << ": " << done.toStdString();
            EXPECT_TRUE(done.contains(QStringLiteral("NOT WRITTEN: ") + QLatin1String(c.cause)))
                << c.what << " " << w.menu << ": " << done.toStdString();
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // The old single line must be untouched after every refused export.
            EXPECT_EQ(f.readAll(), QByteArray("the old ") + w.file + "\r\n") << c.what << " " << w.menu;
            // Compared with the list taken before the cases, so a leftover temporary or
            // half-written file beside the old one fails here.
            EXPECT_EQ(disk.files(), before) << c.what << " " << w.menu << ": no file left beside the old one";
        }
    }

    // Room again: the files are replaced whole.
    ASSERT_TRUE(disk.remount("rw"));
    // Removing the filler makes room again; the disk was remounted read-write just before.
    ASSERT_TRUE(QFile::remove(disk.file(QStringLiteral(".filler"))));
    // With room, the first window must replace the old one-line file with a whole export.
    const QString done = exportTo(kWindows[0], disk.file(QStringLiteral("ADIFLOG.ADI")));
    EXPECT_EQ(done, QStringLiteral("DONE !"));
    QFile f(disk.file(QStringLiteral("ADIFLOG.ADI")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(written.startsWith("EXPORTED LOG ADIF FORMAT on "));
    // All 600 records are written, and the log still holds 600 rows, so the failed passes removed
    // nothing.
    EXPECT_EQ(written.count("<EOR>"), 600);
    EXPECT_EQ(log()->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 600);
}

TEST_F(ExportFailures, ClosingAnExportWindowDuringItsPassLeavesTheOldFile)
{
    // 20000 QSOs give the export a long pass, during which the queued close can arrive.
    ASSERT_NO_FATAL_FAILURE(importQsos(20000));
    for (const Window& w : {kWindows[0], kWindows[2]}) {
        const QString name = QStringLiteral("Output/") + QLatin1String(w.file);
        folder.write(name, "the old file\r\n");
        // Hidden files are listed too, so a leftover temporary file would change the list.
        const QStringList before = QDir(folder.file(QStringLiteral("Output"))).entryList(QDir::Files | QDir::Hidden);
        chooseMenu(w.menu);
        QWidget* form = frame->findChild<QWidget*>(QLatin1String(w.form));
        ASSERT_NE(form, nullptr) << w.menu;
        typePath(form->findChild<QLineEdit*>(QLatin1String(w.pathBox)), folder.file(name));
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_NE(sub, nullptr);

        // The operator closes the window while it writes, and confirms.
        QPointer<QWidget> alive(form);
        prompter->clear();
        // The Yes is queued before the click, so the force-quit question is answered when it
        // appears.
        prompter->answer(QMessageBox::Yes);
        // A zero-delay timer runs only when events are processed, so the close lands while the
        // export's pass is turning the event loop.
        QTimer::singleShot(0, sub, [sub] { clickTitleClose(sub); });
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(w.exportButton)), Qt::LeftButton);
        // QTRY_VERIFY keeps processing events until the form is gone or the timeout fails the
        // test.
        QTRY_VERIFY(alive.isNull());
        ASSERT_GE(prompter->shown().size(), 1u) << w.menu;
        EXPECT_EQ(prompter->shown()[0].text, QStringLiteral("Still Exporting - do you wish to force quit this process?"));
        // The forced quit must leave the old file's bytes as they were.
        EXPECT_EQ(folder.read(name), QByteArray("the old file\r\n")) << w.menu;
        EXPECT_EQ(QDir(folder.file(QStringLiteral("Output"))).entryList(QDir::Files | QDir::Hidden), before) << w.menu;
    }
}

TEST_F(ExportFailures, TextOutsideWindows1252IsToldNotTurnedIntoQuestionMarksSilently)
{
    fixtureToOutput(QStringLiteral("outside1252.adi"));
    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("outside1252.adi"));
    pressImport(form);
    // The fixture holds two QSOs.
    ASSERT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 2 QSO records")));
    // The remark is stored exactly as imported, with characters outside Windows-1252.
    EXPECT_EQ(log()->scalar(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'SP1ABC'")).toString(),
              QStringLiteral("\u0141ukasz \u6771\u4EAC"));

    // The ADIF file: the QSO is listed with the columns it concerns, and the operator is told.
    prompter->clear();
    chooseMenu("mnuexportLOGADIF");
    auto* exporter = frame->findChild<AdifExportForm*>(QStringLiteral("frmADIFExport"));
    ASSERT_NE(exporter, nullptr);
    // No path is typed, so the default file Output/ADIFLOG.ADI is written; it is read back below.
    QTest::mouseClick(exporter->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(label(exporter, "DoneLabel"), QStringLiteral("DONE but 1 QSO with characters written as ?"));
    auto* listed = exporter->findChild<QListWidget*>(QStringLiteral("lstSkipped"));
    ASSERT_EQ(listed->count(), 1);
    EXPECT_EQ(listed->item(0)->text(), QStringLiteral("SP1ABC\t\t Characters written as ? in Remarks"));
    EXPECT_TRUE(listed->isVisible());
    // Exactly one message box reports the replaced characters.
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_TRUE(prompter->shown()[0].text.contains(
        QStringLiteral("1 QSO(s) hold characters that Windows-1252 cannot hold - they were written as ?")));
    const QByteArray adif = folder.read(QStringLiteral("Output/ADIFLOG.ADI"));
    // Each character outside Windows-1252 becomes one "?", so the field's length counts the
    // written bytes: nine.
    EXPECT_TRUE(adif.contains("<APP_QVNE_REMARKS:9>?ukasz ??")) << adif.toStdString();
    // ü exists in Windows-1252 and is written as the single byte 0xFC, giving length 6 and no "?".
    EXPECT_TRUE(adif.contains("<APP_QVNE_REMARKS:6>J\xFCrgen"));

    // The delimited text of the log.
    chooseMenu("mnuExportLOGtext");
    auto* text = frame->findChild<QWidget*>(QStringLiteral("ExportForm"));
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(text->findChild<QPushButton*>(QStringLiteral("cmdExport")), Qt::LeftButton);
    EXPECT_EQ(label(text, "DoneLabel"),
              QStringLiteral("DONE but 1 record(s) with characters Windows-1252 cannot hold, written as ?"));
    QTest::mouseClick(text->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    QApplication::processEvents();

    // The search page's text export.
    chooseMenu("mnuSearch0");
    auto* builder = frame->findChild<SearchForm*>(QStringLiteral("SearchForm"));
    ASSERT_NE(builder, nullptr);
    typePath(builder->findChild<QLineEdit*>(QStringLiteral("StrSearch1")), QStringLiteral("?"));
    QTest::mouseClick(builder->findChild<QPushButton*>(QStringLiteral("SearchButton")), Qt::LeftButton);
    prompter->clear();
    prompter->answer(QMessageBox::Yes);
    // Two Yes answers are queued, for the first two of the three boxes the export shows.
    prompter->answer(QMessageBox::Yes);
    chooseMenu("mnuexporttextSearch");
    ASSERT_EQ(prompter->shown().size(), 3u);
    // The third box is the final report; its two parts are joined by a lone "\r".
    EXPECT_EQ(prompter->shown()[2].text,
              QStringLiteral("DONE!  Exported: 2\r1 line(s) held characters that Windows-1252 cannot hold - they were "
                             "written as ?"));
}

} // namespace

// VIEW after an export, on a desktop with no program for the file: the
// operator is told where the file is instead of seeing nothing; with a
// program the file is handed to it and nothing is said.
TEST_F(ExportFailures, ViewWithNoProgramForTheFileSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(importQsos(3));
    // The recording launcher keeps each URL it is asked to open. Its result says whether a program
    // took the file; false stands for a desktop with none.
    auto launcher = std::make_shared<RecordingDesktopLauncher>();
    launcher->result = false;
    DesktopLauncher::install(launcher);
    // The destructor uninstalls the launcher when the test leaves, even through a failed ASSERT's
    // early return, so later tests get the default launcher.
    struct LauncherBack {
        ~LauncherBack() { DesktopLauncher::install(nullptr); }
    } launcherBack;
    chooseMenu("mnuexportLOGADIF");
    auto* exporter = frame->findChild<AdifExportForm*>(QStringLiteral("frmADIFExport"));
    ASSERT_NE(exporter, nullptr);
    QTest::mouseClick(exporter->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    ASSERT_EQ(label(exporter, "DoneLabel"), QStringLiteral("DONE !"));
    // An absolute path, because the URL and the message are compared with it exactly.
    const QString file = QFileInfo(folder.file(QStringLiteral("Output/ADIFLOG.ADI"))).absoluteFilePath();

    prompter->clear();
    auto* view = exporter->findChild<QPushButton*>(QStringLiteral("Command6"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(), QStringLiteral("VIEW"));
    QTest::mouseClick(view, Qt::LeftButton);
    ASSERT_EQ(launcher->urls.size(), 1u);
    EXPECT_EQ(launcher->urls[0], QUrl::fromLocalFile(file));
    ASSERT_EQ(prompter->shown().size(), 1u);
    // The message shows the path with native separators between "\r\n" line breaks.
    EXPECT_EQ(prompter->shown()[0].text,
              QStringLiteral("No program on this computer opens the file\r\n") + QDir::toNativeSeparators(file) +
                  QStringLiteral("\r\nOpen it with a text editor."));

    // When the launcher reports success, a second VIEW opens the file again and must show no
    // message at all.
    launcher->result = true;
    prompter->clear();
    QTest::mouseClick(view, Qt::LeftButton);
    EXPECT_EQ(launcher->urls.size(), 2u);
    EXPECT_TRUE(prompter->shown().empty());
}
