// Every road by which a QSO reaches the log, in one running program: the entry
// window's keys and clicks, a spot copied from a cluster window, the program's
// end with a QSO being typed, the intakes' datagrams from 127.0.0.1, the ADIF
// import and the Log Check Robot, and the side roads that would leave a QSO
// being typed (an export's refresh, a find from an award window, the award
// questions, a kill). A refused road ends on its refusal's sign (the rule's
// words in a question, a peer's refusal on the notification line). After each
// road the log folder is read: every stored QSO is whole by the one rule, a
// QSO is there exactly when it was saved (by the operator, or whole by the
// program that sent it), and every slot of the log's award registers is
// backed by a stored QSO of its call, band, mode and entity. The first road
// that fails stops the table.
// The rig is a scripted Icom radio on a pty pair made by socat.
#include "QsoRoadsFixture.h"

#include "app/TermSignal.h"

#include <csignal>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

TEST_F(QsoRoads, NoRoadStoresAPartQsoOrOneNobodySaved)
{
    ASSERT_NO_FATAL_FAILURE(startWith(true));
    const std::vector<Road> typed = {
        {"call, Enter, END", "DL1AAA", false,
         [&] {
             typeCall(QStringLiteral("dl1aaa"));
             key(Qt::Key_Return);
             altE();
         },
         toldWords(QStringLiteral("no band"))},
        {"call, Enter, 14, Enter, J, Enter, END", "DL1BBB", true,
         [&] {
             typeCall(QStringLiteral("dl1bbb"));
             bandModeEnd();
         }},
        {"the Enter chain", "DL1CCC", true,
         [&] {
             typeCall(QStringLiteral("dl1ccc"));
             for (int i = 0; i < 4; ++i)
                 key(Qt::Key_Return);
             clickButton("ENDButton");
         }},
        {"> past the end, then END", "DL1DDD", false,
         [&] {
             clickButton("Data1_Last");
             clickButton("Data1_Next");
             typeCall(QStringLiteral("dl1ddd"));
             clickButton("ENDButton");
         },
         toldWords(QStringLiteral("no band"))},
        {"a right click on the log page", "DL1EEE", false,
         [&] {
             typeCall(QStringLiteral("dl1eee"));
             QTableView* grid = frame->pageForm()->PageGrid();
             rightClickFirstRowAndCloseItsMenu(grid);
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL1EEE"));
         }},
        {"WSJT-X, a call in lower case", "DL9LOW", true,
         [&] { send(buildWsjtxQsoLogged(roadWsjtxQso(QStringLiteral("dl9low"), QStringLiteral("FT8"), 45000000)), wsjtxPort); }},
        {"WSJT-X without a mode", "DL9NOM", false,
         [&] { send(buildWsjtxQsoLogged(roadWsjtxQso(QStringLiteral("DL9NOM"), QString(), 45100000)), wsjtxPort); },
         notedRefusal(QStringLiteral("DL9NOM"), QStringLiteral("no mode"))},
        {"N1MM", "K1N1M", true, [&] { send(roadN1mmContact("K1N1M", "USB"), n1mmPort); }},
        {"N1MM without a mode", "K1NOM", false, [&] { send(roadN1mmContact("K1NOM", ""), n1mmPort); },
         notedRefusal(QStringLiteral("K1NOM"), QStringLiteral("no mode"))},
        {"a spot copied to the log, then END", "JA1XYZ", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(copySpotToLog(QStringLiteral("JA1XYZ")));
             clickButton("ENDButton");
         }},
        {"a spot copied to the log, then quit, No", "JA2XYZ", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(copySpotToLog(QStringLiteral("JA2XYZ")));
             ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(true));
         }},
        {"quit with a typed QSO, No", "DL1FFF", false,
         [&] {
             typeCall(QStringLiteral("dl1fff"));
             key(Qt::Key_Return);
             type(QStringLiteral("14"));
             key(Qt::Key_Return);
             ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(false));
         }},
    };
    ASSERT_NO_FATAL_FAILURE(run(typed));

    // The N1MM port in its ADIF mode.
    const std::vector<Road> adif = {
        {"ADIF UDP", "SM5AAA", true,
         [&] {
             send("<CALL:6>sm5aaa<QSO_DATE:8>20240115<TIME_ON:4>1105<FREQ:6>10.136<MODE:3>FT8<EOR>", n1mmPort);
         }},
        {"ADIF UDP without a mode", "SM5NOM", false,
         [&] { send("<CALL:6>SM5NOM<QSO_DATE:8>20240115<TIME_ON:4>1106<FREQ:6>10.136<EOR>", n1mmPort); },
         notedRefusal(QStringLiteral("SM5NOM"), QStringLiteral("no mode"))},
        {"ADIF UDP without a band", "SM5NOB", false,
         [&] { send("<CALL:6>SM5NOB<QSO_DATE:8>20240115<TIME_ON:4>1107<MODE:3>FT8<EOR>", n1mmPort); },
         notedRefusal(QStringLiteral("SM5NOB"), QStringLiteral("no band"))},
        {"quit with a typed QSO without band, Yes", "DL1GGG", false,
         [&] {
             typeCall(QStringLiteral("dl1ggg"));
             prompter->answer(QMessageBox::Yes);   // "QUIT QUORVANE?"
             prompter->answer(QMessageBox::Yes);   // "Save the QSO being typed?": refused, the program stays
             ASSERT_NO_FATAL_FAILURE(menu("FileExit"));
             EXPECT_TRUE(frame->isVisible());
         },
         toldWords(QStringLiteral("no band"))},
    };
    ASSERT_NO_FATAL_FAILURE(run(adif));

    // The import and the robot, over the log the roads above made.
    const std::vector<Road> log = {
        {"import, a whole QSO", "SM6IMP", true,
         [&] {
             importFile(QStringLiteral("whole.adi"),
                        "<CALL:6>sm6imp<QSO_DATE:8>20240301<TIME_ON:4>1300<BAND:3>20m<MODE:2>CW<EOR>\n",
                        QStringLiteral("Imported 1 QSO records - "));
         }},
        {"import, a record without a mode", "SM6NOM", false,
         [&] {
             importFile(QStringLiteral("nomode.adi"),
                        "<CALL:6>SM6NOM<QSO_DATE:8>20240301<TIME_ON:4>1301<FREQ:6>14.025<EOR>\n",
                        QStringLiteral("Imported 0 QSO records refused 1 QSO - "));
         }},
        {"import, a record without a band", "SM6NOB", false,
         [&] {
             importFile(QStringLiteral("noband.adi"),
                        "<CALL:6>SM6NOB<QSO_DATE:8>20240301<TIME_ON:4>1302<MODE:2>CW<EOR>\n",
                        QStringLiteral("Imported 0 QSO records refused 1 QSO - "));
         }},
        {"the rig's hand-over (CW, the log's list has A1A), call, Enter, Enter, Enter, END", "DL1RIG", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(rigOnCw());
             typeCall(QStringLiteral("dl1rig"));
             for (int i = 0; i < 3; ++i)
                 key(Qt::Key_Return);
             altE();
             // The rig's CW as the log's list names it, on the rig's band.
             EXPECT_EQ(value(QStringLiteral("SELECT Band || ' ' || Mode FROM LOG WHERE Callsign = 'DL1RIG'")).toString(),
                       QStringLiteral("14 A1A"));
         }},
        {"the robot over the log, a QSO being typed", "DL1HHH", false,
         [&] {
             typeCall(QStringLiteral("dl1hhh"));
             ASSERT_NO_FATAL_FAILURE(runRobot());
         }},
    };
    ASSERT_NO_FATAL_FAILURE(run(log));
    EXPECT_EQ(rows(), 8);

    // The side roads with a QSO being typed: nothing stored that was not saved,
    // and no register keeps what the log lacks.
    const std::vector<Road> sides = {
        {"a QSO tagged for eQSL, END", "DL7TAG", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl7tag"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportOut, "599"}, {QsoField::QSLOut, "E"}}));
             clickButton("ENDButton");
         }},
        {"the tagged eQSL export, a QSO being typed", "DL7NEW", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl7new"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportOut, "599"}}));
             prompter->clear();
             ASSERT_NO_FATAL_FAILURE(exportTaggedEqsl());
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL7NEW"));
             EXPECT_EQ(box(QsoField::ReportOut), QStringLiteral("599"));
         }},
        {"another QSO tagged for eQSL, END", "DL7TG2", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl7tg2"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportOut, "599"}, {QsoField::QSLOut, "E"}}));
             clickButton("ENDButton");
         }},
        {"the tagged eQSL export, a call being typed without a band", "DL7NOB", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeCall(QStringLiteral("dl7nob")));
             prompter->clear();
             ASSERT_NO_FATAL_FAILURE(exportTaggedEqsl());
             EXPECT_FALSE(told(QStringLiteral("QSO NOT SAVED")));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL7NOB"));
         }},
        {"an IOTA QSO, Enter in Remarks, END", "VK9IOT", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuIOTAAuto"));
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("vk9iot"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::ReportIn, "599"}, {QsoField::Remarks, "IOTA OC-001"}}));
             key(Qt::Key_Return);
             clickButton("ENDButton");
             EXPECT_EQ(registerRows("IOTA.MDB", QStringLiteral("VK9IOT")), 1);
         }},
        {"Find QSO in LOG from the IOTA window, a QSO being typed (No to the valid-QSO question)", "ZL1ZZZ", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("zl1zzz"), {{QsoField::Band, "14.025"}, {QsoField::Mode, "CW"},
                                                                                 {QsoField::Remarks, "IOTA OC-002"}}));
             prompter->clear();
             prompter->answer(QMessageBox::No);   // "IS THIS A VALID QSO?"
             key(Qt::Key_Return);
             EXPECT_TRUE(told(QStringLiteral("IS THIS A VALID QSO?")));
             ASSERT_NO_FATAL_FAILURE(findFromIotaWindow(QStringLiteral("VK9IOT")));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("ZL1ZZZ"));
         }},
        {"the award questions answered Yes, then Ctrl+W", "OH0ABC", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(awardChecksAnsweredYes(QStringLiteral("OH0ABC")));
             key(Qt::Key_W, Qt::ControlModifier);
             EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
         }},
        {"the award questions answered Yes, then quit, No", "OH0ABC", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(awardChecksAnsweredYes(QStringLiteral("OH0ABC")));
             ASSERT_NO_FATAL_FAILURE(quitWithoutSaving(false));
         }},
        {"the award questions answered Yes, the call corrected, END", "OH0ABD", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(awardChecksAnsweredYes(QStringLiteral("OH0ABC")));
             ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QStringLiteral("oh0abd")));
             EXPECT_EQ(registerRows("DXCC.MDB", QStringLiteral("OH0ABC")), 0);
             clickButton("ENDButton");
         }},
        {"SIGTERM with a QSO being typed", "DL1TRM", false,
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeQsoAfterCall(QStringLiteral("dl1trm"), {{QsoField::Band, "14"}, {QsoField::Mode, "CW"}}));
             const QString ini = folder.file(QStringLiteral("Quorvane.ini"));
             QFile::remove(ini);
             // As the program does at its start.
             endOnTermSignal(frame.get());
             prompter->clear();
             ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
             ASSERT_TRUE(waitFor([&] { return !frame->isVisible(); }, 20000));
             EXPECT_TRUE(prompter->shown().empty());
             EXPECT_TRUE(QFileInfo::exists(ini));
             EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("QSO not saved: DL1TRM"));
             frame.reset();
             freshRun();
             ASSERT_NO_FATAL_FAILURE(startWith(false));
         }},
    };
    ASSERT_NO_FATAL_FAILURE(run(sides));
}
