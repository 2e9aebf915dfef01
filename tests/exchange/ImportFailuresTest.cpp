// The ADIF import where it goes wrong, as an operator meets it: quitting or
// closing the window in the middle of a pass, damaged and odd files, a file cut
// shorter while it is read. What the log file holds afterwards and what the
// window or a message box told the operator are both checked.
#include "ExchangeProgram.h"

#include "exchange/AdifExportForm.h"
#include "exchange/AdifReader.h"
#include "convert/BandPlans.h"
#include "support/SmallDisk.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

using namespace qv;

namespace {

class ImportFailures : public test::ExchangeProgram {
protected:
    // records QSOs of one line each, after a short header.
    static QByteArray bigFile(int records)
    {
        QByteArray big = "big file\n<EOH>\n";
        for (int i = 0; i < records; ++i)
            big += "<CALL:6>G" + QByteArray::number(100000 + i).right(5) +
                   "<QSO_DATE:8>20220101<TIME_ON:4>1200<FREQ:5>7.010<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>599<EOR>\n";
        return big;
    }

    QStringList shownTexts() const
    {
        QStringList out;
        for (const auto& s : prompter->shown())
            out << s.text;
        return out;
    }

    // The callsign, date and time of the log's last row, as the kept-QSO text names them.
    QString lastRowText()
    {
        const DatabasePtr db = log();
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Date, STime FROM LOG ORDER BY QSONo DESC LIMIT 1"));
        return q.next() ? q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') +
                              q.value(2).toString()
                        : QString();
    }
    int logRows() { return log()->scalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(); }

    // part_qsos.adi imported from Output where the copy of its refused records
    // cannot be written: the operator reads that they were NOT saved, and the
    // log takes the whole QSOs. *problems gets the window's problem lines.
    void importPartQsosToldNotSaved(QString* problems = nullptr)
    {
        ImportForm* form = chooseImport();
        ASSERT_NE(form, nullptr);
        clickFile(form, QStringLiteral("part_qsos.adi"));
        pressImport(form);
        EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 3 QSO records refused 5 QSO")))
            << label(form, "infoLabel").toStdString();
        const QString said = label(form, "lblProblems");
        EXPECT_TRUE(said.contains(QStringLiteral("The refused records were NOT saved: ") +
                                  QDir::toNativeSeparators(folder.file(QStringLiteral("Output/part_qsos_rejected.adi"))) +
                                  QStringLiteral(" could not be written: ")))
            << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("are kept in"))) << said.toStdString();
        EXPECT_EQ(logRows(), 3);
        if (problems)
            *problems = said;
    }
    // The log's rows in QSO order, the named columns of each joined by ";".
    QStringList logLines(const QString& columns)
    {
        const DatabasePtr db = log();
        QSqlQuery q = db->exec(QStringLiteral("SELECT %1 FROM LOG ORDER BY QSONo").arg(columns));
        QStringList lines;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            lines << values.join(QLatin1Char(';'));
        }
        return lines;
    }

    // The count and last QSO a "PROCESS CANCELLED" text names, checked against the log.
    void expectKeptTextMatchesLog(const QString& text)
    {
        static const QRegularExpression kept(
            QStringLiteral("^PROCESS CANCELLED - (\\d+) QSO records kept in the log, the last: (.+)$"));
        const auto m = kept.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        const int rows = logRows();
        EXPECT_EQ(m.captured(1).toInt(), rows);
        EXPECT_GT(rows, 0);
        EXPECT_LT(rows, 40000);
        EXPECT_EQ(m.captured(2), lastRowText());
    }
};

TEST_F(ImportFailures, QuittingDuringAnImportStopsThePassAndTellsWhatWasKept)
{
    putInOutput(QStringLiteral("big.adi"), bigFile(40000));
    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("big.adi"));
    ASSERT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Checked 40000 QSO records")));

    // While the pass runs the operator chooses File, EXIT, answers the quit
    // question and the force-quit question Yes.
    QPointer<ImportForm> alive(form);
    prompter->answer(QMessageBox::Yes);
    prompter->answer(QMessageBox::Yes);
    bool quitChosen = false;
    QTimer::singleShot(0, frame.get(), [&] {
        chooseMenu("FileExit");
        quitChosen = true;
    });
    pressImport(form);
    ASSERT_TRUE(quitChosen);
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(frame->isVisible());

    const QStringList texts = shownTexts();
    ASSERT_GE(texts.size(), 3) << texts.join('|').toStdString();
    EXPECT_EQ(texts.first(), QStringLiteral("    QUIT QUORVANE? "));
    EXPECT_TRUE(texts.contains(QStringLiteral("Still Importing - do you wish to force quit this process?")));
    expectKeptTextMatchesLog(texts.last());
}

TEST_F(ImportFailures, ClosingTheWindowDuringAnImportTellsWhatWasKept)
{
    putInOutput(QStringLiteral("big.adi"), bigFile(40000));
    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("big.adi"));
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);

    QPointer<ImportForm> alive(form);
    prompter->answer(QMessageBox::Yes);
    QTimer::singleShot(0, sub, [sub] { clickTitleClose(sub); });
    pressImport(form);
    QTRY_VERIFY(alive.isNull());

    const QStringList texts = shownTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Still Importing - do you wish to force quit this process?"));
    expectKeptTextMatchesLog(texts[1]);
    EXPECT_EQ(pageRows(), logRows());
}

TEST_F(ImportFailures, DamagedRecordsAreRefusedAndEveryWarningStaysOnScreen)
{
    fixtureToOutput(QStringLiteral("damaged.adi"));
    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("damaged.adi"));
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Checked 7 QSO records")))
        << label(form, "infoLabel").toStdString();
    EXPECT_TRUE(label(form, "lblProblems").contains(QStringLiteral("4 record(s) will be refused:")));
    pressImport(form);

    // The file box is back at "SELECT FILE"; the warnings of the pass are still there.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("FileInput"))->text(), QStringLiteral("SELECT FILE"));
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 3 QSO records refused 4 QSO - completed in: ")))
        << label(form, "infoLabel").toStdString();
    const QStringList lines = label(form, "lblProblems").split(QLatin1Char('\n'));
    const QStringList expected = {
        QStringLiteral("4 record(s) refused:"),
        QStringLiteral("  record 3 F5ABC: no date"),
        QStringLiteral("  record 4 I2ABC: \"20231340\" is not a date"),
        QStringLiteral("  record 5 EA3ABC: CALL: length 12 runs into the next tag"),
        QStringLiteral("  record 6 OK1AB: QTH: NUL character in the value"),
        QStringLiteral("The records not imported are kept in: ") +
            QDir::toNativeSeparators(folder.file(QStringLiteral("Output/damaged_rejected.adi"))),
        QStringLiteral("1 field(s) with a bad length read up to the next tag"),
        QStringLiteral("1 value(s) whose length counted characters, not bytes, read whole"),
        QStringLiteral("1 value(s) cut to fit the log"),
        QStringLiteral("LAST RECORD INCOMPLETE - NOT IMPORTED: K1ABC"),
    };
    EXPECT_EQ(lines, expected) << lines.join('|').toStdString();

    // Only the sound records are rows: callsigns in capitals, the name read whole.
    EXPECT_EQ(logLines(QStringLiteral("Callsign, Date, Remarks, User")), (QStringList{QStringLiteral("DL1ABC;2023-01-05;J\u00FCrgen;"),
                                 QStringLiteral("G3XYZ;2023-01-05;;hello there"),
                                 QStringLiteral("G4XYZ;2023-01-05;;")}));
    EXPECT_EQ(pageRows(), 3);
    // Nothing received is lost: the refused records and the cut-off last one
    // are in the copy beside the file.
    const QByteArray copy = folder.read(QStringLiteral("Output/damaged_rejected.adi"));
    for (const char* call : {"F5ABC", "I2ABC", "EA3ABC", "OK1AB", "K1ABC"})
        EXPECT_TRUE(copy.contains(QByteArray(QByteArray(">") + call))) << call;
    for (const char* call : {"dl1abc", "G3XYZ", "G4XYZ"})
        EXPECT_FALSE(copy.contains(call)) << call;
    EXPECT_TRUE(copy.contains("record 8 K1ABC: no end mark, the file ends inside it")) << copy.toStdString();

    // The capitals go out again: CALL and PFX of the ADIF file.
    chooseMenu("mnuexportLOGADIF");
    auto* exporter = frame->findChild<AdifExportForm*>(QStringLiteral("frmADIFExport"));
    ASSERT_NE(exporter, nullptr);
    QTest::mouseClick(exporter->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(label(exporter, "DoneLabel"), QStringLiteral("DONE !"));
    const QByteArray written = folder.read(QStringLiteral("Output/ADIFLOG.ADI"));
    EXPECT_TRUE(written.contains("<CALL:6>DL1ABC\t<PFX:3>DL1\t"));
}

TEST_F(ImportFailures, ValidFilesAreTakenAndUtf16IsNamed)
{
    // A header of 24 KB, and a record of 10,000 fields: both sound files.
    QByteArray longHeader = "A logger that writes a long header\n";
    while (longHeader.size() < 24 * 1024)
        longHeader += "<APP_X_NOTE:40>" + QByteArray(40, 'n') + " words about the log\n";
    longHeader += "<EOH>\n<CALL:4>G3XY<QSO_DATE:8>20210101<TIME_ON:4>1000<FREQ:5>7.010<MODE:2>CW<EOR>\n";
    putInOutput(QStringLiteral("longheader.adi"), longHeader);
    QByteArray wide = "<CALL:4>G3XZ<QSO_DATE:8>20210101<TIME_ON:4>1001<FREQ:5>7.011<MODE:2>CW";
    for (int i = 0; i < 10000; ++i)
        wide += "<APP_X_F" + QByteArray::number(i) + ":1>x";
    wide += "<EOR>\n";
    putInOutput(QStringLiteral("wide.adi"), wide);
    QByteArray utf16("\xFF\xFE");
    for (char c : QByteArray("Log\r\n<EOH>\r\n<CALL:4>G3XY<QSO_DATE:8>20210101<EOR>\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    putInOutput(QStringLiteral("utf16.adi"), utf16);

    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    auto* importButton = form->findChild<QPushButton*>(QStringLiteral("Command1"));
    clickFile(form, QStringLiteral("utf16.adi"));
    EXPECT_EQ(label(form, "infoLabel"),
              QStringLiteral("NOT VALID ADIF FILE - THE FILE IS UTF-16 TEXT: SAVE IT AS UTF-8 OR WINDOWS-1252"));
    EXPECT_FALSE(importButton->isEnabled());

    for (const char* name : {"longheader.adi", "wide.adi"}) {
        clickFile(form, QLatin1String(name));
        EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Checked 1 QSO records"))) << name;
        ASSERT_TRUE(importButton->isEnabled()) << name;
        pressImport(form);
        EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 1 QSO records"))) << name;
    }
    EXPECT_EQ(logRows(), 2);
}

TEST_F(ImportFailures, AFileCutShorterDuringThePassIsToldNotCompleted)
{
    const QByteArray big = bigFile(40000);
    putInOutput(QStringLiteral("big.adi"), big);
    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("big.adi"));

    // Another program rewrites the file shorter while the pass reads it.
    const QString path = folder.file(QStringLiteral("Output/big.adi"));
    bool cut = false;
    QTimer::singleShot(0, form, [&] {
        QFile f(path);
        cut = f.resize(big.size() / 4);
    });
    pressImport(form);
    ASSERT_TRUE(cut);

    const QString info = label(form, "infoLabel");
    EXPECT_TRUE(info.startsWith(QStringLiteral("NOT COMPLETED - THE FILE SHRANK DURING THE PASS: "))) << info.toStdString();
    EXPECT_FALSE(info.contains(QStringLiteral("completed in")));
    EXPECT_TRUE(label(form, "lblProblems").contains(QStringLiteral("THE FILE SHRANK DURING THE PASS: %1 bytes at the start").arg(big.size())))
        << label(form, "lblProblems").toStdString();
    const int rows = logRows();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 40000);
    EXPECT_EQ(label(form, "lblQSOCount"), QString::number(rows));
    EXPECT_TRUE(info.contains(QStringLiteral(": %1 QSO records").arg(rows))) << info.toStdString();
}

// Records without a start time, a band (no BAND the band list knows and no
// usable FREQ) or a mode the log can hold are not stored: the check pass names
// them, the import counts them in its result, and every one of them is copied,
// as the file held it, into a file beside the import. A BAND with a FREQ of 0
// takes its band from BAND.
TEST_F(ImportFailures, PartQsosAreRefusedCountedAndKeptBesideTheFile)
{
    fixtureToOutput(QStringLiteral("part_qsos.adi"));
    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("part_qsos.adi"));
    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Checked 8 QSO records")))
        << label(form, "infoLabel").toStdString();
    EXPECT_TRUE(label(form, "lblProblems").contains(QStringLiteral("5 record(s) will be refused:")))
        << label(form, "lblProblems").toStdString();
    pressImport(form);

    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 3 QSO records refused 5 QSO - completed in: ")))
        << label(form, "infoLabel").toStdString();
    EXPECT_EQ(label(form, "lblQSOCount"), QStringLiteral("3"));
    EXPECT_EQ(label(form, "lblRejected"), QStringLiteral("5"));
    const QString kept = folder.file(QStringLiteral("Output/part_qsos_rejected.adi"));
    const QStringList lines = label(form, "lblProblems").split(QLatin1Char('\n'));
    const QStringList expected = {
        QStringLiteral("5 record(s) refused:"),
        QStringLiteral("  record 3 DL1CCC: no band"),
        QStringLiteral("  record 4 DL1DDD: \"11m\" is no band"),
        QStringLiteral("  record 6 DL1FFF: no mode"),
        QStringLiteral("  record 7 DL1GGG: XYZZY is not in the mode table"),
        QStringLiteral("  record 8 DL1HHH: no start time"),
        QStringLiteral("The records not imported are kept in: ") + QDir::toNativeSeparators(kept),
    };
    EXPECT_EQ(lines, expected) << lines.join('|').toStdString();

    // The log holds the whole QSOs only.
    EXPECT_EQ(logLines(QStringLiteral("Callsign, Date, STime, Band, Mode")), (QStringList{QStringLiteral("DL1AAA;2024-03-01;1200;14;CW"),
                                 QStringLiteral("DL1BBB;2024-03-01;1201;7.0105;SSB"),
                                 QStringLiteral("DL1EEE;2024-03-01;1204;7;FT8")}));
    EXPECT_EQ(pageRows(), 3);

    // The refused records, byte for byte as received, each after its reason,
    // with the original header: put right, the file imports as it stands.
    const QByteArray copy = folder.read(QStringLiteral("Output/part_qsos_rejected.adi"));
    EXPECT_TRUE(copy.contains("<ADIF_VER:5>3.1.4 <PROGRAMID:6>Other1\r\n<EOH>")) << copy.toStdString();
    QFile original(QStringLiteral(QV_TEST_DATA_DIR "/part_qsos.adi"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QList<QByteArray> originalLines = original.readAll().split('\n');
    for (const char* call : {"DL1CCC", "DL1DDD", "DL1FFF", "DL1GGG", "DL1HHH"}) {
        for (const QByteArray& line : originalLines)
            if (line.contains(call))
                EXPECT_TRUE(copy.contains(line.trimmed())) << call;
    }
    for (const char* call : {"DL1AAA", "dl1aaa", "DL1BBB", "DL1EEE"})
        EXPECT_FALSE(copy.contains(call)) << call;
    EXPECT_TRUE(copy.contains("record 7 DL1GGG: XYZZY is not in the mode table\r\n<CALL:6>DL1GGG"));
    const auto records = AdifReader::readAll(copy);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].value(QStringLiteral("CALL")), QStringLiteral("DL1CCC"));
    EXPECT_EQ(records[4].value(QStringLiteral("CALL")), QStringLiteral("DL1HHH"));
}

// Where the copy of the refused records cannot be written the operator is
// told so, by its path; the log still takes the whole QSOs only.
TEST_F(ImportFailures, ARefusedRecordsCopyThatCannotBeWrittenIsTold)
{
    fixtureToOutput(QStringLiteral("part_qsos.adi"));
    // A folder in the way of the file.
    ASSERT_TRUE(QDir(folder.file(QStringLiteral("Output"))).mkdir(QStringLiteral("part_qsos_rejected.adi")));
    ASSERT_NO_FATAL_FAILURE(importPartQsosToldNotSaved());
}

// Values that are there but wrong are refused as missing ones are: a
// TIME_ON that is no time (ADIF's HHMM or HHMMSS) and a FREQ that lies in no
// band, which would be stored and exported without a start time or a band.
// With the duplicate check off nothing else looks at them first. A valid FREQ
// without a BAND still gives the band.
TEST_F(ImportFailures, WrongStartTimesAndFrequenciesAreRefusedLikeMissingOnes)
{
    fixtureToOutput(QStringLiteral("wrong_values.adi"));
    ImportForm* form = chooseImport();
    ASSERT_NE(form, nullptr);
    clickFile(form, QStringLiteral("wrong_values.adi"));
    auto* duplicates = form->findChild<QCheckBox*>(QStringLiteral("chkLogDuplicates"));
    ASSERT_NE(duplicates, nullptr);
    if (duplicates->isChecked())
        QTest::mouseClick(duplicates, Qt::LeftButton, {}, QPoint(6, duplicates->height() / 2));
    ASSERT_FALSE(duplicates->isChecked());
    pressImport(form);

    EXPECT_TRUE(label(form, "infoLabel").startsWith(QStringLiteral("Imported 3 QSO records refused 5 QSO - completed in: ")))
        << label(form, "infoLabel").toStdString();
    const QString kept = folder.file(QStringLiteral("Output/wrong_values_rejected.adi"));
    const QStringList reasons = {
        QStringLiteral("record 1 DL1AAA: start time \"2460\" is not a time (HHMM or HHMMSS)"),
        QStringLiteral("record 2 DL1BBB: start time \"12\" is not a time (HHMM or HHMMSS)"),
        QStringLiteral("record 3 DL1CCC: 99.999 MHz is in no band"),
        QStringLiteral("record 6 DL1FFF: start time \"1260\" is not a time (HHMM or HHMMSS)"),
        QStringLiteral("record 8 DL1HHH: 3000 MHz is in no band"),
    };
    QStringList expected{QStringLiteral("5 record(s) refused:")};
    for (const QString& r : reasons)
        expected << QStringLiteral("  ") + r;
    expected << QStringLiteral("The records not imported are kept in: ") + QDir::toNativeSeparators(kept);
    const QStringList lines = label(form, "lblProblems").split(QLatin1Char('\n'));
    EXPECT_EQ(lines, expected) << lines.join('|').toStdString();

    // Only whole QSOs with true values reach the log: each has a start time
    // and a band the exports can name.
    EXPECT_EQ(logLines(QStringLiteral("Callsign, STime, Band, Mode")),
              (QStringList{QStringLiteral("DL1DDD;1234;14.074;FT8"), QStringLiteral("DL1EEE;0000;7;SSB"),
                           QStringLiteral("DL1GGG;1206;144.3;FM")}));
    for (const QString& band : logLines(QStringLiteral("Band")))
        EXPECT_FALSE(GetADIFBand(band.toDouble()).isEmpty()) << band.toStdString();

    // Every refused record is kept, byte for byte, after its reason.
    const QByteArray copy = folder.read(QStringLiteral("Output/wrong_values_rejected.adi"));
    QFile original(QStringLiteral(QV_TEST_DATA_DIR "/wrong_values.adi"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QList<QByteArray> originalLines = original.readAll().split('\n');
    for (const QString& reason : reasons) {
        const QByteArray call = reason.section(QLatin1Char(' '), 2, 2).chopped(1).toLatin1();
        for (const QByteArray& line : originalLines) {
            if (line.contains(call)) {
                EXPECT_TRUE(copy.contains(QByteArray(reason.toUtf8() + "\r\n" + line.trimmed()))) << call.constData();
            }
        }
    }
    EXPECT_EQ(AdifReader::readAll(copy).size(), 5u);
}

// The import file on a disk that is full: the refused records cannot be
// copied beside it. The operator is told they were NOT saved, no empty or part
// file is left to be taken for them, and the log takes the whole QSOs.
TEST_F(ImportFailures, RefusedRecordsOnAFullDiskAreToldNotSavedAndLeaveNoFile)
{
    test::SmallDisk disk(QStringLiteral("64k"));
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a small disk needs root: " << disk.error().toStdString();
    // The Output folder is on that disk.
    const QString output = folder.file(QStringLiteral("Output"));
    ASSERT_TRUE(QDir(output).removeRecursively());
    ASSERT_TRUE(QFile::link(disk.path(), output));
    fixtureToOutput(QStringLiteral("part_qsos.adi"));
    ASSERT_TRUE(disk.fill());
    QString problems;
    ASSERT_NO_FATAL_FAILURE(importPartQsosToldNotSaved(&problems));
    // Every record is still counted and named on screen.
    for (const char* call : {"DL1CCC", "DL1DDD", "DL1FFF", "DL1GGG", "DL1HHH"})
        EXPECT_TRUE(problems.contains(QLatin1String(call))) << call;
    QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral(".filler"));
    EXPECT_EQ(left, QStringList{QStringLiteral("part_qsos.adi")});
}

} // namespace
