// The one rule of a whole QSO at the entry window's doors: END and the Enter
// chain's save, the edit of a stored QSO (left with "<", END or ">|"), and the
// save the log's reload asks for. Keys and clicks go where the operator's go;
// each refusal is told in the rule's own words with the box named and
// focused, the QSO stays on screen, and the log file read afterwards holds
// nothing the rule refuses.
#include "QsoRoadsFixture.h"

#include <QPlainTextEdit>

using namespace qv;
using namespace qv::test;

namespace {

class QsoRuleDoors : public QsoRoads {
protected:
    // What the box holds taken away with Backspace (the callsign and
    // frequency boxes refuse Delete), then the text typed in its place.
    void overtype(int field, const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(field)));
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        key(Qt::Key_Backspace);
        type(text);
        ASSERT_EQ(box(field), text);
    }
    // The one message shown since the prompter was cleared: the refusal as
    // its title, the rule's words on its first line, the box named on the
    // next; and that box has the focus.
    void expectRefused(const QString& refusal, const QString& words, int field)
    {
        QStringList texts;
        for (const auto& s : prompter->shown())
            texts << s.text;
        if (prompter->shown().size() != 1u) {
            ADD_FAILURE() << "not one message but " << prompter->shown().size() << ": "
                          << texts.join(QLatin1Char('|')).toStdString();
            return;
        }
        EXPECT_EQ(prompter->shown()[0].title, refusal);
        const QString text = prompter->shown()[0].text;
        EXPECT_EQ(text.section(QChar(13), 0, 0), refusal + QStringLiteral(": ") + words + QLatin1Char('.'));
        EXPECT_TRUE(text.section(QChar(13), 1).startsWith(QStringLiteral("Correct the ") + qsoFieldCaption(field)
                                                          + QStringLiteral(" box")))
            << text.toStdString();
        EXPECT_EQ(focused(), form()->box(field)) << (focused() ? focused()->objectName().toStdString() : "none");
    }
    QStringList storedRow(const QString& call) const
    {
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Date, STime, Band, Mode FROM LOG WHERE Callsign = ?"),
                               {call});
        QStringList row;
        if (q.next())
            for (int i = 0; i < 5; ++i)
                row << q.value(i).toString();
        return row;
    }
    // Call, Enter, the band typed into the band list, Enter, the mode typed
    // into the mode list, Enter.
    void typedInLists(const char* call, const char* band, const char* mode)
    {
        ASSERT_NO_FATAL_FAILURE(typeCall(QString::fromLatin1(call)));
        key(Qt::Key_Return);
        type(QString::fromLatin1(band));
        key(Qt::Key_Return);
        type(QString::fromLatin1(mode));
        key(Qt::Key_Return);
    }
};

struct NewQsoCase {
    const char* keys;
    const char* call;
    std::function<void()> drive;
    QString words;
    int box;
};

} // namespace

// A new QSO that breaks the rule is not stored: told in the rule's words under
// "QSO NOT SAVED", its box focused, the QSO on screen as typed.
TEST_F(QsoRuleDoors, ANewQsoThatBreaksTheRuleIsToldAndNotStored)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    const std::vector<NewQsoCase> cases = {
        {"f5abc, Enter, 20, Enter, cw, Enter, Alt+E", "F5ABC",
         [&] {
             ASSERT_NO_FATAL_FAILURE(typedInLists("f5abc", "20", "cw"));
             ASSERT_NO_FATAL_FAILURE(altE());
         },
         QStringLiteral("20 MHz is in no band"), QsoField::Band},
        {"zs9mod, Enter, 14, Enter, wibble typed into the mode list, Alt+E", "ZS9MOD",
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeCall(QStringLiteral("zs9mod")));
             key(Qt::Key_Return);
             type(QStringLiteral("14"));
             key(Qt::Key_Return);
             type(QStringLiteral("wibble"));
             ASSERT_NO_FATAL_FAILURE(altE());
         },
         QStringLiteral("WIBBLE is not in the mode table"), QsoField::Mode},
        {"f6abc, Enter, 14, Enter, zz, Enter, END", "F6ABC",
         [&] {
             ASSERT_NO_FATAL_FAILURE(typedInLists("f6abc", "14", "zz"));
             clickButton("ENDButton");
         },
         QStringLiteral("ZZ is not in the mode table"), QsoField::Mode},
        {"dl2abc, Enter, 14, Enter, J, Enter, the STime box emptied, END", "DL2ABC",
         [&] {
             ASSERT_NO_FATAL_FAILURE(typedInLists("dl2abc", "14", "J"));
             ASSERT_NO_FATAL_FAILURE(overtype(QsoField::STime, QString()));
             clickButton("ENDButton");
         },
         QStringLiteral("no start time"), QsoField::STime},
        {"dl3abc, Enter, 14, Enter, J, Enter, 2460 over STime, Alt+E", "DL3ABC",
         [&] {
             ASSERT_NO_FATAL_FAILURE(typedInLists("dl3abc", "14", "J"));
             ASSERT_NO_FATAL_FAILURE(overtype(QsoField::STime, QStringLiteral("2460")));
             ASSERT_NO_FATAL_FAILURE(altE());
         },
         QStringLiteral("start time \"2460\" is not a time (HHMM or HHMMSS)"), QsoField::STime},
        {"dl4abc, Enter, 14, Enter, J, Enter, the date emptied, END", "DL4ABC",
         [&] {
             ASSERT_NO_FATAL_FAILURE(typedInLists("dl4abc", "14", "J"));
             ASSERT_NO_FATAL_FAILURE(overtype(QsoField::Date, QString()));
             clickButton("ENDButton");
         },
         QStringLiteral("no date"), QsoField::Date},
    };
    for (const NewQsoCase& c : cases) {
        SCOPED_TRACE(c.keys);
        const int before = rows();
        prompter->clear();
        c.drive();
        if (HasFatalFailure())
            return;
        expectRefused(QStringLiteral("QSO NOT SAVED"), c.words, c.box);
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(box(QsoField::Callsign), QString::fromLatin1(c.call));
        EXPECT_TRUE(form()->core().typedQsoPending());
        checkLogInvariant();
        ASSERT_NO_FATAL_FAILURE(clearWindow());
    }
    EXPECT_EQ(rows(), 0);
}

// A mode typed in another spelling of an entry of the operator's mode list is
// stored as the list spells it, as the rig's hand-over stores it: a G call's
// list holds A1A, J3E and FT8.
TEST_F(QsoRuleDoors, ATypedModeIsStoredInTheSpellingOfTheModeList)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    const struct {
        const char* call;
        const char* mode;
        const char* stored;
    } cases[] = {{"k1abc", "cw", "A1A"}, {"k2abc", "a1a", "A1A"}, {"k3abc", "f", "FT8"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        prompter->clear();
        ASSERT_NO_FATAL_FAILURE(typedInLists(c.call, "7", c.mode));
        ASSERT_NO_FATAL_FAILURE(altE());
        EXPECT_TRUE(prompter->shown().empty()) << prompter->shown()[0].text.toStdString();
        const QStringList row = storedRow(QString::fromLatin1(c.call).toUpper());
        ASSERT_EQ(row.size(), 5);
        EXPECT_EQ(QString(row[3] + QLatin1Char(' ') + row[4]), QStringLiteral("7 ") + QLatin1String(c.stored));
        EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
    }
    ASSERT_NO_FATAL_FAILURE(checkLogInvariant());
}

// A stored QSO whose edit breaks the rule is not written: told under "QSO NOT
// CHANGED" however the record is left, the record stays on screen as typed
// with the box focused, and the log's row is unchanged. The box typed back,
// the record is left as usual.
TEST_F(QsoRuleDoors, AnEditOfAStoredQsoThatBreaksTheRuleIsToldAndNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    for (const char* call : {"dl1abc", "dl1abd"}) {
        ASSERT_NO_FATAL_FAILURE(typeCall(QString::fromLatin1(call)));
        bandModeEnd();
    }
    ASSERT_EQ(rows(), 2);
    const struct {
        const char* edit;
        int field;
        const char* typed;
        const char* leave;
        QString words;
    } cases[] = {
        {"STime emptied, <", QsoField::STime, "", "Data1_Previous", QStringLiteral("no start time")},
        {"STime emptied, END", QsoField::STime, "", "ENDButton", QStringLiteral("no start time")},
        {"2460 over STime, <", QsoField::STime, "2460", "Data1_Previous",
         QStringLiteral("start time \"2460\" is not a time (HHMM or HHMMSS)")},
        {"the date emptied, <", QsoField::Date, "", "Data1_Previous", QStringLiteral("no date")},
        {"ZZZ over the mode, END", QsoField::Mode, "ZZZ", "ENDButton", QStringLiteral("ZZZ is not in the mode table")},
        {"20 over the band, >|", QsoField::Band, "20", "Data1_Last", QStringLiteral("20 MHz is in no band")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        clickButton("Data1_Last");
        clickButton("Data1_Previous");
        const QString call = box(QsoField::Callsign);
        ASSERT_EQ(call, QStringLiteral("DL1ABC"));
        const QStringList stored = storedRow(call);
        const QString was = box(c.field);
        ASSERT_NO_FATAL_FAILURE(overtype(c.field, QString::fromLatin1(c.typed)));
        prompter->clear();
        clickButton(c.leave);
        expectRefused(QStringLiteral("QSO NOT CHANGED"), c.words, c.field);
        EXPECT_EQ(box(QsoField::Callsign), call);
        EXPECT_EQ(box(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(storedRow(call), stored);
        checkLogInvariant();
        ASSERT_NO_FATAL_FAILURE(overtype(c.field, was));
        clickButton("Data1_Last");
        clickButton("Data1_Next");
        EXPECT_EQ(box(QsoField::Callsign), QString());
        EXPECT_EQ(storedRow(call), stored);
    }
    EXPECT_EQ(rows(), 2);
}

// The save File > Import's reload asks for is the one save: Yes to "ENTERED
// QSO IS NOT SAVED SAVE NOW?" with the start time emptied is refused in the
// rule's words, nothing of the QSO is stored, and it stays on screen while
// the page and the record count take in the imported row. With the time
// typed back, Yes stores it and its follow-ups run: the hand-over to the
// other copy of the program is sent.
TEST_F(QsoRuleDoors, TheReloadsSaveIsTheOneSave)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    // The other copy: a socket on 127.0.0.1 the remote exchange sends to.
    QUdpSocket copy;
    ASSERT_TRUE(copy.bind(QHostAddress::LocalHost, 0));
    menu("mnuRemoteADIFenable");
    typeInto("frmRemoteUDP/txtAddressRX", QStringLiteral("127.0.0.1"));
    typeInto("frmRemoteUDP/txtPortRX", QString::number(freeUdpPort()));
    typeInto("frmRemoteUDP/txtAddressTX", QStringLiteral("127.0.0.1"));
    typeInto("frmRemoteUDP/txtPortTX", QString::number(copy.localPort()));
    click("frmRemoteUDP/chkADIFSend");
    click("frmRemoteUDP/Command3");   // INIT
    QByteArray received;
    const auto handedOver = [&](const QByteArray& what) {
        while (copy.hasPendingDatagrams()) {
            QByteArray d(int(copy.pendingDatagramSize()), '\0');
            copy.readDatagram(d.data(), d.size());
            received += d;
        }
        return received.contains(what);
    };

    ASSERT_NO_FATAL_FAILURE(typedInLists("dl5abc", "14", "J"));
    const QString time = box(QsoField::STime);
    ASSERT_FALSE(time.isEmpty());
    ASSERT_NO_FATAL_FAILURE(overtype(QsoField::STime, QString()));
    QTableView* page = frame->pageForm()->PageGrid();
    const int shownRows = page->model()->rowCount();
    prompter->clear();
    prompter->answer(QMessageBox::Yes);   // "ENTERED QSO IS NOT SAVED SAVE NOW?"
    ASSERT_NO_FATAL_FAILURE(importFile(QStringLiteral("first.adi"),
                                       "<CALL:6>SM7AAA<QSO_DATE:8>20240301<TIME_ON:4>1300<BAND:3>20m<MODE:2>CW<EOR>\n",
                                       QStringLiteral("Imported 1 QSO records - ")));
    EXPECT_TRUE(told(QStringLiteral("ENTERED QSO IS NOT SAVED SAVE NOW?")));
    EXPECT_TRUE(told(QStringLiteral("QSO NOT SAVED: no start time.")));
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'DL5ABC'")), 0);
    EXPECT_EQ(rows(QStringLiteral("Callsign = 'SM7AAA'")), 1);
    EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("DL5ABC"));
    EXPECT_TRUE(form()->core().typedQsoPending());
    // The imported row is in the log all the same: the page and the status
    // bar's count follow the file around the QSO kept on screen.
    EXPECT_EQ(page->model()->rowCount(), shownRows + 1);
    EXPECT_EQ(frame->statusPanel(2), QStringLiteral("Records: %1").arg(rows()));
    EXPECT_FALSE(handedOver("DL5ABC"));

    ASSERT_NO_FATAL_FAILURE(overtype(QsoField::STime, time));
    prompter->clear();
    prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(importFile(QStringLiteral("second.adi"),
                                       "<CALL:6>SM7BBB<QSO_DATE:8>20240301<TIME_ON:4>1301<BAND:3>20m<MODE:2>CW<EOR>\n",
                                       QStringLiteral("Imported 1 QSO records - ")));
    EXPECT_FALSE(told(QStringLiteral("QSO NOT SAVED")));
    EXPECT_EQ(storedRow(QStringLiteral("DL5ABC")).value(2), time);
    EXPECT_TRUE(waitFor([&] { return handedOver("<CALL:6>DL5ABC"); }, 8000)) << received.toStdString();
    EXPECT_TRUE(box(QsoField::Callsign).isEmpty());
    EXPECT_EQ(page->model()->rowCount(), shownRows + 3);
    EXPECT_EQ(frame->statusPanel(2), QStringLiteral("Records: %1").arg(rows()));
    ASSERT_NO_FATAL_FAILURE(checkLogInvariant());
}

// File > Import while a stored QSO on show holds an edit the rule refuses
// (its start time emptied): the import's rows are read in all the same, the
// page and the status bar's count follow the log file, the stored QSO keeps
// its time in the log, and the entry window still takes the keys.
TEST_F(QsoRuleDoors, AnImportBesideARefusedEditIsShownAndCounted)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    ASSERT_NO_FATAL_FAILURE(typedInLists("dl6abc", "14", "J"));
    clickButton("ENDButton");
    ASSERT_EQ(rows(QStringLiteral("Callsign = 'DL6ABC'")), 1);
    clickButton("Data1_Previous");
    ASSERT_EQ(box(QsoField::Callsign), QStringLiteral("DL6ABC"));
    const QStringList stored = storedRow(QStringLiteral("DL6ABC"));
    ASSERT_NO_FATAL_FAILURE(overtype(QsoField::STime, QString()));
    QTableView* page = frame->pageForm()->PageGrid();
    prompter->clear();
    ASSERT_NO_FATAL_FAILURE(importFile(QStringLiteral("beside.adi"),
                                       "<CALL:6>SM7CCC<QSO_DATE:8>20240301<TIME_ON:4>1302<BAND:3>20m<MODE:2>CW<EOR>\n",
                                       QStringLiteral("Imported 1 QSO records - ")));
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(storedRow(QStringLiteral("DL6ABC")), stored);
    EXPECT_EQ(frame->statusPanel(2), QStringLiteral("Records: %1").arg(rows()));
    EXPECT_EQ(page->model()->rowCount(), rows());
    EXPECT_TRUE(form()->box(QsoField::STime)->isEnabled());
    ASSERT_NO_FATAL_FAILURE(checkLogInvariant());
}
