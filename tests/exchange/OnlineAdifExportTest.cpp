// The eQSL and Club Log export window and its files: each record as the
// logbook takes it, the window's ranges and refusals, and whole exports from
// the running program, read back by a plain ADIF reader.
#include "ExchangeProgram.h"

#include "exchange/ExpAdifForm.h"
#include "exchange/OnlineAdifWriters.h"
#include "convert/ModeTable.h"

#include <QBuffer>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QSqlQuery>

using namespace qv;

namespace onlineexporttest {

LogRow qso(const char* call, const char* report = "599", const char* qslOut = "E")
{
    LogRow r(16);
    r[0] = QString::fromLatin1(call);
    r[1] = QDate(2026, 12, 1);
    r[2] = QStringLiteral("0930");
    r[4] = 14.025;
    r[5] = QStringLiteral("CW");
    r[7] = QString::fromLatin1(report);
    r[12] = QString::fromLatin1(qslOut);
    r[14] = 230;
    r[15] = 1;
    return r;
}

// A file read back by the ADIF reader in data/: its records, each a map of fields.
QJsonObject readBack(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(QV_TEST_DATA_DIR "/read_adif.py"), path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "the ADIF reader refused " << path.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList calls(const QJsonObject& read)
{
    QStringList out;
    for (const QJsonValue& r : read.value(QStringLiteral("records")).toArray())
        out << r.toObject().value(QStringLiteral("CALL")).toString();
    return out;
}

} // namespace onlineexporttest

TEST(OnlineAdifRecords, EqslRecordsCarryWhatEqslTakes)
{
    ModeTable::instance().clear();
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
    OnlineAdifOptions o;
    const QString s = QStringLiteral("\t");
    EXPECT_EQ(EqslRecordText(onlineexporttest::qso("DL1ABC"), o, s),
              QStringLiteral("<CALL:6>DL1ABC\t<QSO_DATE:8>20261201\t<TIME_ON:4>0930\t<BAND:3>20m\t<MODE:2>CW\t"
                             "<RST_SENT:3>599\t<DXCC:3>230\t"));
    // The call cut to 13 characters, the report to 8; no entity without the box; the station's account named.
    o.includeEntityCodes = false;
    o.eqslStationAccounts = true;
    o.stationCallsign = QStringLiteral(" G4ABC/P ");
    EXPECT_EQ(EqslRecordText(onlineexporttest::qso(" VP2V/DL1ABCDEFG ", "599 TU 73 GL"), o, QString()),
              QStringLiteral("<CALL:13>VP2V/DL1ABCDE<QSO_DATE:8>20261201<TIME_ON:4>0930<BAND:3>20m<MODE:2>CW"
                             "<RST_SENT:8>599 TU 7<APP_EQSL_QTH_NICKNAME:7>G4ABC/P"));
    // An empty report goes as an empty field only when such QSOs are included.
    o.eqslStationAccounts = false;
    EXPECT_FALSE(EqslRecordText(onlineexporttest::qso("DL1ABC", ""), o, s).contains(QLatin1String("RST_SENT")));
    o.includeEmptyReports = true;
    EXPECT_TRUE(EqslRecordText(onlineexporttest::qso("DL1ABC", ""), o, s).contains(QLatin1String("<RST_SENT:0>\t")));
    // A time that is no HHMM is left out.
    LogRow badTime = onlineexporttest::qso("DL1ABC");
    badTime[2] = QStringLiteral("2561");
    EXPECT_FALSE(EqslRecordText(badTime, o, s).contains(QLatin1String("TIME_ON")));
}

TEST(OnlineAdifRecords, ClubLogRecordsCarryConfirmationsGridAndSatellite)
{
    ModeTable::instance().clear();
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
    OnlineAdifOptions o;
    LogRow r = onlineexporttest::qso("G4XYZ/P");
    r[4] = 435.0;
    r[5] = QStringLiteral("FM");
    r[9] = QStringLiteral("IO91VL");
    r[10] = QStringLiteral("AO-10");
    r[11] = QStringLiteral("BV 01/12/26");
    r[13] = QStringLiteral("SAT");
    const QString t = ClubLogRecordText(r, o, QStringLiteral("\t"));
    EXPECT_EQ(t.count(QLatin1String("<PROP_MODE:3>SAT\t")), 1) << t.toStdString();
    EXPECT_EQ(t.count(QLatin1String("<SAT_NAME:5>AO-10\t")), 1) << t.toStdString();
    EXPECT_TRUE(t.contains(QLatin1String("<QSL_RCVD:1>Y\t<QSL_RCVD_VIA:1>B\t<LOTW_QSL_RCVD:1>Y\t"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QLatin1String("<GRIDSQUARE:6>IO91VL\t<DXCC:3>230\t"))) << t.toStdString();
    EXPECT_TRUE(t.startsWith(QLatin1String("<CALL:7>G4XYZ/P\t<QSO_DATE:8>20261201\t<TIME_ON:4>0930\t<BAND:4>70cm\t")))
        << t.toStdString();
    EXPECT_FALSE(t.contains(QLatin1String("RST_SENT")));
    o.includeEntityCodes = false;
    EXPECT_FALSE(ClubLogRecordText(r, o, QStringLiteral("\t")).contains(QLatin1String("DXCC")));
}

TEST(OnlineAdifRecords, TheWriterLeavesOutWhatTheLogbookRefusesAndKeepsWhatItWrote)
{
    ModeTable::instance().clear();
    ModeTable::instance().load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    OnlineAdifWriter w(buffer, OnlineExportKind::EqslTagged, OnlineAdifOptions());
    struct Case {
        LogRow row;
        const char* reason; // empty: written
    };
    LogRow noTime = onlineexporttest::qso("DL1ABC");
    noTime[2] = QVariant();
    LogRow noBand = onlineexporttest::qso("DL1ABC");
    noBand[4] = 0.0;
    LogRow noDate = onlineexporttest::qso("DL1ABC");
    noDate[1] = QStringLiteral("yesterday");
    const Case cases[] = {
        {onlineexporttest::qso("AB"), " Invalid Callsign"},
        {onlineexporttest::qso("ABC"), ""},
        {onlineexporttest::qso("cq"), " \"cq\" is not in upper case"},
        {onlineexporttest::qso("CQ"), " Invalid Callsign"},
        {onlineexporttest::qso("DL1TEST"), " Invalid Callsign"},
        {onlineexporttest::qso("DL1?"), " \"DL1?\" is not a callsign"},
        {onlineexporttest::qso("DL1ABC", ""), " No ReportOut (opt. disabled)"},
        {noTime, " no start time"},
        {noDate, " \"yesterday\" is not a date"},
        {noBand, " no band"},
    };
    int n = 0;
    for (const Case& c : cases) {
        LogRow row = c.row;
        row[15] = ++n;
        const bool written = w.add(row);
        EXPECT_EQ(written, *c.reason == 0) << n;
        if (!written) {
            EXPECT_TRUE(w.skipped().back().line.endsWith(QLatin1String(c.reason))) << w.skipped().back().line.toStdString();
        }
    }
    EXPECT_EQ(w.writtenQsoNumbers(), (QVariantList{2}));
    EXPECT_EQ(w.exported(), 1);
    EXPECT_EQ(int(w.skipped().size()), 9);
}

TEST(OnlineAdifRecords, HeadersNameTheLogbookAndTheStation)
{
    OnlineAdifHeader h;
    h.kind = OnlineExportKind::ClubLog;
    h.dateText = QStringLiteral("01/12/2026");
    h.currentYear = QStringLiteral("2026");
    h.databasePath = QStringLiteral("/logs/G4ABC.LOG");
    h.stationCallsign = QStringLiteral("G4ABC");
    h.stationLocator = QStringLiteral(" io91vl ");
    h.operatorName = QStringLiteral("Ann");
    const QString t = OnlineAdifHeaderText(h);
    EXPECT_TRUE(t.startsWith(QLatin1String("EXPORTED ADIF LOG FOR 'ClubLog' on 01/12/2026\r\n<PROGRAMID:8>QUORVANE\r\n")));
    EXPECT_TRUE(t.contains(QLatin1String("File: /logs/G4ABC.LOG\r\nLogName: LOG\r\n\r\nCALL G4ABC\r\nGRIDSQUARE IO91VL\r\nNAME Ann\r\n")));
    EXPECT_TRUE(t.endsWith(QLatin1String("\r\n<EOH>\r\n\r\n")));
    h.kind = OnlineExportKind::EqslTagged;
    const QString e = OnlineAdifHeaderText(h);
    EXPECT_TRUE(e.startsWith(QLatin1String("EXPORTED ADIF TAGGED QSO's FOR e-QSL on ")));
    EXPECT_FALSE(e.contains(QLatin1String("GRIDSQUARE")));
    EXPECT_FALSE(e.contains(QLatin1String("NAME ")));
    EXPECT_EQ(ExpAdifForm::fileCall(QStringLiteral("G4ABC/P"), QStringLiteral("G4ABC")), QStringLiteral("G4ABC_P"));
    EXPECT_EQ(ExpAdifForm::fileCall(QString(), QStringLiteral("../x y")), QStringLiteral("___x_y"));
    EXPECT_EQ(ExpAdifForm::fileCall(QString(), QString()), QStringLiteral("LOG"));
}

class OnlineExportProgram : public test::ExchangeProgram {
protected:
    ExpAdifForm* openKind(const char* entry)
    {
        chooseMenu(entry);
        auto* w = frame->findChild<ExpAdifForm*>(QStringLiteral("EXP_ADIF"));
        EXPECT_NE(w, nullptr);
        return w;
    }
    template <typename T>
    static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void click(QWidget* w, const char* name)
    {
        auto* b = child<QAbstractButton>(w, name);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->inherits("QCheckBox") ? QPoint(5, b->height() / 2) : b->rect().center());
    }
    // Typed over the box's text as the operator types: the box may change what
    // it is given as the keys come.
    static void typeInto(QWidget* w, const char* name, const QString& text)
    {
        auto* box = child<QLineEdit>(w, name);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(box, text);
    }
    QStringList qslOut()
    {
        QStringList out;
        const DatabasePtr db = log();
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, QSLOut FROM LOG ORDER BY QSONo"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        return out;
    }
    QStringList told() const
    {
        QStringList t;
        for (const auto& s : prompter->shown())
            t << s.text;
        return t;
    }
};

TEST_F(OnlineExportProgram, TaggedEqslFileIsReadBackAndOnlyWrittenQsosAreMarked)
{
    ASSERT_NO_FATAL_FAILURE(importFixture(QStringLiteral("eqsl_log.adi"), 6));
    ExpAdifForm* w = openKind("mnuexportLogEQSLtagged");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export LOG AS ADIF FOR eQSL - TAGGED"));
    // Tagged: DL1ABC, K1AB, CQ, AB, JA1AA (QSLOut ending in E).
    EXPECT_EQ(child<QLineEdit>(w, "QSOHIGHNO")->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QLineEdit>(w, "ToFile")->text(), folder.file(QStringLiteral("Output/eQSL.ADI")));
    EXPECT_FALSE(child<QCheckBox>(w, "chkincludeEmptyReports")->isEnabled());
    // The range 1 to 4 leaves JA1AA out of the file.
    typeInto(w, "HighNumber", QStringLiteral("4"));
    EXPECT_EQ(label(w, "lblExport"), QStringLiteral("Exporting:  4  Records"));
    prompter->answer(QMessageBox::Ok);  // the skipped QSOs
    prompter->answer(QMessageBox::Yes); // mark the tagged QSOs
    click(w, "Command2");
    EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("DONE !"));
    EXPECT_EQ(label(w, "lblExport"), QStringLiteral("Exported:  1  and skipped 3 Records"));
    ASSERT_GE(told().size(), 2);
    EXPECT_TRUE(told()[0].startsWith(QLatin1String("The QSO records contained : 3 QSO errors"))) << told()[0].toStdString();
    EXPECT_EQ(told()[1], QStringLiteral("UPDATE TAGGED QSO'S\r\n QSO's will no longer be selected for tagged export"));
    auto* list = child<QListWidget>(w, "lstBadQSO");
    EXPECT_EQ(list->count(), 3);
    EXPECT_TRUE(child<QWidget>(w, "Frame1")->isVisible());

    const QJsonObject read = onlineexporttest::readBack(folder.file(QStringLiteral("Output/eQSL.ADI")));
    EXPECT_EQ(onlineexporttest::calls(read), QStringList{QStringLiteral("DL1ABC")});
    EXPECT_TRUE(read.value(QStringLiteral("header")).toString().startsWith(QLatin1String("EXPORTED ADIF TAGGED QSO's FOR e-QSL on ")));
    const QJsonObject first = read.value(QStringLiteral("records")).toArray().at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("RST_SENT")).toString(), QStringLiteral("599"));
    EXPECT_EQ(first.value(QStringLiteral("BAND")).toString(), QStringLiteral("20m"));
    EXPECT_EQ(first.value(QStringLiteral("DXCC")).toString(), QStringLiteral("230"));

    // Only DL1ABC was written, so only it is marked; the skipped and the one
    // outside the range stay tagged for the next export.
    const QString mark = QStringLiteral("E ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(qslOut(), (QStringList{QStringLiteral("DL1ABC=") + mark, QStringLiteral("K1AB=BE"), QStringLiteral("CQ=E"),
                                     QStringLiteral("G4XYZ/P=B"), QStringLiteral("AB=E"), QStringLiteral("JA1AA=DE")}));
}

// The window's selection follows the marks: a second EXPORT in the same window
// sends only the tagged QSOs the first left, and none once all are sent.
TEST_F(OnlineExportProgram, ASecondTaggedExportSendsNothingTheFirstMarked)
{
    ASSERT_NO_FATAL_FAILURE(importFixture(QStringLiteral("eqsl_incomplete.adi"), 3));
    ExpAdifForm* w = openKind("mnuexportLogEQSLtagged");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QLineEdit>(w, "QSOHIGHNO")->text(), QStringLiteral("3"));
    const QString file = folder.file(QStringLiteral("Output/eQSL.ADI"));
    const QString mark = QStringLiteral("E ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));

    typeInto(w, "HighNumber", QStringLiteral("2"));
    prompter->answer(QMessageBox::Yes); // mark the tagged QSOs
    click(w, "Command2");
    EXPECT_EQ(onlineexporttest::calls(onlineexporttest::readBack(file)),
              (QStringList{QStringLiteral("DL2AA"), QStringLiteral("DL3BB")}));
    EXPECT_EQ(qslOut(), (QStringList{QStringLiteral("DL2AA=") + mark, QStringLiteral("DL3BB=") + mark,
                                     QStringLiteral("DL4CC=E")}));
    // The window now offers the one QSO still tagged, and still tells what it wrote.
    EXPECT_EQ(child<QLineEdit>(w, "QSOHIGHNO")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(w, "HighNumber")->text(), QStringLiteral("1"));
    EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("DONE !"));
    EXPECT_EQ(label(w, "lblExport"), QStringLiteral("Exported:  2  and skipped 0 Records"));

    prompter->answer(QMessageBox::Yes);
    click(w, "Command2");
    EXPECT_EQ(onlineexporttest::calls(onlineexporttest::readBack(file)), QStringList{QStringLiteral("DL4CC")});
    EXPECT_EQ(qslOut(), (QStringList{QStringLiteral("DL2AA=") + mark, QStringLiteral("DL3BB=") + mark,
                                     QStringLiteral("DL4CC=") + mark}));
    // Nothing is left tagged: the window says so and EXPORT has nothing to send.
    EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("DONE !  -  NO TAGGED QSOs LEFT"));
    // ...and offers no record and no range any more.
    EXPECT_EQ(child<QLineEdit>(w, "QSOHIGHNO")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(w, "HighNumber")->text(), QString());
    EXPECT_EQ(label(w, "lblExport"), QStringLiteral("Exported:  1  and skipped 0 Records"));
    auto* exportButton = child<QPushButton>(w, "Command2");
    EXPECT_FALSE(exportButton->isEnabled());
    const QByteArray second = folder.read(QStringLiteral("Output/eQSL.ADI"));
    QTest::mouseClick(exportButton, Qt::LeftButton);
    EXPECT_EQ(folder.read(QStringLiteral("Output/eQSL.ADI")), second);

    // Opened again with nothing tagged: no records, no range and no count.
    QPointer<ExpAdifForm> first(w);
    QWidget* outer = qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : static_cast<QWidget*>(w);
    outer->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 10000)) << "the export window stayed";
    ExpAdifForm* again = openKind("mnuexportLogEQSLtagged");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(label(again, "DoneLabel"), QStringLiteral("NO RECORDS"));
    EXPECT_EQ(child<QLineEdit>(again, "QSOHIGHNO")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(again, "LowNumber")->text(), QString());
    EXPECT_EQ(label(again, "lblExport"), QString());
    EXPECT_FALSE(child<QPushButton>(again, "Command2")->isEnabled());
}

TEST_F(OnlineExportProgram, EqslRangesAreCheckedAndTheResumePointFollowsWhatWasWritten)
{
    ASSERT_NO_FATAL_FAILURE(importFixture(QStringLiteral("eqsl_log.adi"), 6));
    ExpAdifForm* w = openKind("mnuexportLogEQSL");
    ASSERT_NE(w, nullptr);
    // Every QSO but the CQ one; ALL ticked proposes the whole selection.
    EXPECT_EQ(child<QLineEdit>(w, "QSOHIGHNO")->text(), QStringLiteral("5"));
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLineEdit>(w, "HighNumber")->text(), QStringLiteral("5"));
    // Bad ranges: the start box takes no 0 or text, and EXPORT refuses a range it cannot write.
    typeInto(w, "LowNumber", QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("1"));
    typeInto(w, "LowNumber", QStringLiteral("abc"));
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("1"));
    typeInto(w, "LowNumber", QStringLiteral("4"));
    typeInto(w, "HighNumber", QStringLiteral("2"));
    EXPECT_EQ(label(w, "lblExport"), QStringLiteral("Incorrect range"));
    prompter->clear();
    click(w, "Command2");
    EXPECT_EQ(told(), QStringList{QStringLiteral("incorrect QSO Range")});
    EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("ERROR"));
    typeInto(w, "HighNumber", QStringLiteral("9"));
    click(w, "Command2");
    EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("ERROR"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Output/eQSL.ADI"))));
    EXPECT_TRUE(GetINIValue(QStringLiteral("LasteQSLExport"), QStringLiteral("LOGOPTIONS")).isEmpty());

    // Positions 1 to 3 written: the next chunk starts at 4.
    typeInto(w, "LowNumber", QStringLiteral("1"));
    typeInto(w, "HighNumber", QStringLiteral("3"));
    prompter->answer(QMessageBox::Ok);
    click(w, "Command2");
    EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("DONE !")) << label(w, "DoneLabel").toStdString();
    EXPECT_EQ(GetINIValue(QStringLiteral("LasteQSLExport"), QStringLiteral("LOGOPTIONS")), QStringLiteral("3"));
    // K1AB has no report and is left out; G4XYZ/P goes.
    EXPECT_EQ(onlineexporttest::calls(onlineexporttest::readBack(folder.file(QStringLiteral("Output/eQSL.ADI")))),
              (QStringList{QStringLiteral("DL1ABC"), QStringLiteral("G4XYZ/P")}));
    // Unticking ALL ticks the chunk box and proposes 4 onwards.
    click(w, "chkExportALL");
    EXPECT_TRUE(child<QCheckBox>(w, "chkExportChunks")->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("4"));
    EXPECT_EQ(child<QLineEdit>(w, "HighNumber")->text(), QStringLiteral("5"));

    // A file the disk will not take: the error is shown and the resume point stays.
    typeInto(w, "ToFile", folder.file(QStringLiteral("Output/no such folder/eQSL.ADI")));
    click(w, "Command2");
    EXPECT_TRUE(label(w, "DoneLabel").startsWith(QLatin1String("ERROR "))) << label(w, "DoneLabel").toStdString();
    EXPECT_EQ(GetINIValue(QStringLiteral("LasteQSLExport"), QStringLiteral("LOGOPTIONS")), QStringLiteral("3"));
    // Nothing in the log was touched by the eQSL export.
    EXPECT_EQ(qslOut().value(0), QStringLiteral("DL1ABC=E"));
}

TEST_F(OnlineExportProgram, ClubLogFileNamesTheStationAndOffersTheUpload)
{
    ASSERT_NO_FATAL_FAILURE(importFixture(QStringLiteral("eqsl_log.adi"), 6));
    ExpAdifForm* w = openKind("mnuExportADIFClubLog");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export LOG AS ADIF FOR 'Club Log'"));
    EXPECT_EQ(child<QLineEdit>(w, "ToFile")->text(), folder.file(QStringLiteral("Output/CL_G4ABC.ADI")));
    EXPECT_FALSE(child<QCheckBox>(w, "chkExportALL")->isVisible());
    EXPECT_FALSE(child<QPushButton>(w, "Command5")->isVisible());
    click(w, "chkincludeEmptyReports");
    prompter->answer(QMessageBox::Ok);
    click(w, "Command2");
    EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("DONE !")) << label(w, "DoneLabel").toStdString();
    EXPECT_TRUE(child<QPushButton>(w, "Command5")->isVisible());
    const QJsonObject read = onlineexporttest::readBack(folder.file(QStringLiteral("Output/CL_G4ABC.ADI")));
    const QStringList written = onlineexporttest::calls(read);
    EXPECT_TRUE(written.contains(QStringLiteral("K1AB")));
    EXPECT_FALSE(written.contains(QStringLiteral("CQ")));
    EXPECT_FALSE(written.contains(QStringLiteral("AB")));
    EXPECT_TRUE(read.value(QStringLiteral("header")).toString().contains(QLatin1String("CALL G4ABC\r\n")));
    // Unformatted: no header, no <EOH>, no line ends; still read whole by another program.
    click(w, "chkExpeditedADIF");
    prompter->answer(QMessageBox::Ok);
    click(w, "Command2");
    const QByteArray bare = folder.read(QStringLiteral("Output/CL_G4ABC.ADI"));
    EXPECT_TRUE(bare.startsWith("<CALL:")) << bare.left(80).toStdString();
    EXPECT_FALSE(bare.contains('\n'));
    EXPECT_FALSE(bare.toUpper().contains("<EOH>"));
    EXPECT_EQ(onlineexporttest::calls(onlineexporttest::readBack(folder.file(QStringLiteral("Output/CL_G4ABC.ADI")))),
              written);
    // The upload without a Club Log log-in is refused before anything is asked.
    prompter->clear();
    click(w, "Command5");
    EXPECT_EQ(label(w, "Label2"), QStringLiteral("No email Log-in or Password set in settings"));
    EXPECT_TRUE(told().isEmpty());
}

// A tagged QSO whose start time or mode has no ADIF form would go out without
// TIME_ON or MODE: it is left out and listed with its reason, for eQSL and
// for Club Log alike, and only what was written whole is marked as sent.
TEST_F(OnlineExportProgram, QsosWithoutAValidTimeOrModeAreListedNotWrittenOrMarked)
{
    ASSERT_NO_FATAL_FAILURE(importFixture(QStringLiteral("eqsl_incomplete.adi"), 3));
    // The import refuses a start time that is no time and a mode the mode
    // table does not know; a log written by another program (or before the
    // import checked them) may still hold them.
    Database::open(folder.file(QStringLiteral("Logs/G4ABC.LOG")))
        ->exec(QStringLiteral("UPDATE LOG SET STime = '2460' WHERE Callsign = 'DL3BB'"));
    Database::open(folder.file(QStringLiteral("Logs/G4ABC.LOG")))
        ->exec(QStringLiteral("UPDATE LOG SET Mode = 'WIBBLE' WHERE Callsign = 'DL4CC'"));
    ASSERT_EQ(qslOut(), (QStringList{QStringLiteral("DL2AA=E"), QStringLiteral("DL3BB=E"), QStringLiteral("DL4CC=E")}));
    struct Case {
        const char* entry;
        const char* file;
    } const cases[] = {{"mnuexportLogEQSLtagged", "Output/eQSL.ADI"}, {"mnuExportADIFClubLog", "Output/CL_G4ABC.ADI"}};
    for (const Case& c : cases) {
        ExpAdifForm* w = openKind(c.entry);
        ASSERT_NE(w, nullptr) << c.entry;
        const bool tagged = QByteArray(c.entry) == "mnuexportLogEQSLtagged";
        prompter->clear();
        prompter->answer(QMessageBox::Ok);      // the skipped QSOs
        if (tagged)
            prompter->answer(QMessageBox::No);  // not marked yet: below
        click(w, "Command2");
        EXPECT_EQ(label(w, "DoneLabel"), QStringLiteral("DONE !")) << c.entry;
        EXPECT_EQ(label(w, "lblExport"), QStringLiteral("Exported:  1  and skipped 2 Records")) << c.entry;
        ASSERT_FALSE(told().isEmpty()) << c.entry;
        EXPECT_TRUE(told()[0].startsWith(QLatin1String("The QSO records contained : 2 QSO errors"))) << told()[0].toStdString();
        auto* list = child<QListWidget>(w, "lstBadQSO");
        ASSERT_EQ(list->count(), 2) << c.entry;
        QStringList listed{list->item(0)->text(), list->item(1)->text()};
        listed.sort();
        EXPECT_EQ(listed, (QStringList{QStringLiteral("DL3BB\t\t start time \"2460\" is not a time (HHMM or HHMMSS)"),
                                       QStringLiteral("DL4CC\t\t WIBBLE is not in the mode table")}))
            << c.entry;
        const QJsonObject read = onlineexporttest::readBack(folder.file(QLatin1String(c.file)));
        EXPECT_EQ(onlineexporttest::calls(read), QStringList{QStringLiteral("DL2AA")}) << c.entry;
        for (const QJsonValue& r : read.value(QStringLiteral("records")).toArray()) {
            EXPECT_FALSE(r.toObject().value(QStringLiteral("TIME_ON")).toString().isEmpty());
            EXPECT_FALSE(r.toObject().value(QStringLiteral("MODE")).toString().isEmpty());
        }
        ASSERT_NO_FATAL_FAILURE(clickTitleClose(qobject_cast<QMdiSubWindow*>(w->parentWidget())));
        QApplication::processEvents();
    }
    // The tagged export was answered No: nothing marked. Again with Yes: only DL2AA.
    EXPECT_EQ(qslOut(), (QStringList{QStringLiteral("DL2AA=E"), QStringLiteral("DL3BB=E"), QStringLiteral("DL4CC=E")}));
    ExpAdifForm* w = openKind("mnuexportLogEQSLtagged");
    ASSERT_NE(w, nullptr);
    prompter->answer(QMessageBox::Ok);
    prompter->answer(QMessageBox::Yes);
    click(w, "Command2");
    const QString mark = QStringLiteral("E ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    EXPECT_EQ(qslOut(), (QStringList{QStringLiteral("DL2AA=") + mark, QStringLiteral("DL3BB=E"), QStringLiteral("DL4CC=E")}));
}
