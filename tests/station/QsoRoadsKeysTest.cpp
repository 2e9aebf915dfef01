// The QSO roads walked by the operator's own keys: a few hundred keys and
// clicks drawn from a fixed seed over the entry window and the log page, and
// typed values that must land as typed. After each save the log file is read
// as by the other roads' tests.
#include "QsoRoadsFixture.h"

#include <QClipboard>

#include <random>

using namespace qv;
using namespace qv::test;

// A few hundred keys and clicks drawn from a fixed seed over the entry window,
// its lists, its moves and the log page, with saves among them. After each
// save and at the end: no part rows, no register row without its QSO, and no
// stored call the operator did not save. A failure names the seed and the
// keys (QUORVANE_ROADS_SEED runs another seed).
TEST_F(QsoRoads, RandomKeysAndClicksKeepTheLogTrusted)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuDXCCAuto"));
    ASSERT_NO_FATAL_FAILURE(autoCheckOn("mnuLocatorAuto"));
    bool seedOk = false;
    const unsigned seed = qEnvironmentVariableIntValue("QUORVANE_ROADS_SEED", &seedOk);
    std::mt19937 draw(seedOk ? seed : 20261216u);
    const auto pick = [&](int n) { return int(draw() % unsigned(n)); };
    const QStringList calls = {"DL1AB", "OH0XY", "JA1QQ", "K1ZZ", "VK9AA", "G3XYZ", "ZL2AB", "HB9ZZ"};
    const QStringList bands = {"14", "7.025", "50.1", "", "144.3", "3.5"};
    const QStringList modes = {"CW", "SSB", "FM", "", "FT8"};
    const QStringList remarks = {"JO31", "KP05AB", "IOTA EU-005", "", "nice"};
    QStringList keys;   // what was done, in order, for the failure's report
    QSet<QString> saved; // the calls on screen whenever the operator saved
    const auto onNewRecord = [&] {
        const BoundRecord& rec = form()->core().Data1();
        return rec.isNewRecord() || !rec.hasCurrentRecord();
    };
    const auto lineOf = [&](int field) { return form()->box(field); };
    const auto check = [&](const char* when) {
        {
            SCOPED_TRACE(when);
            checkLogInvariant();
        }
        EXPECT_EQ(unbackedRegisterRows(), 0) << when;
        auto db = Database::open(logPath(), Database::Mode::ReadOnly);
        QSqlQuery q = db->exec(QStringLiteral("SELECT upper(Callsign) FROM LOG"));
        while (q.next())
            EXPECT_TRUE(saved.contains(q.value(0).toString())) << when << ": " << q.value(0).toString().toStdString()
                                                               << " is stored but was never saved";
    };
    // On a new record: one of the values, picked at random, typed into its box.
    const auto typeOneOf = [&](QString& did, const char* what, const auto& values, auto field) {
        if (!onNewRecord())
            return;
        const QString value = values.at(pick(int(values.size())));
        did = QString::fromLatin1(what) + value;
        ASSERT_NO_FATAL_FAILURE(retype(lineOf(field), value));
    };
    for (int step = 0; step < 300 && !HasFailure(); ++step) {
        QString did;
        switch (pick(14)) {
        case 12:
        case 13:
            if (onNewRecord()) {
                const QString call = calls.at(pick(int(calls.size())));
                const QString band = bands.at(pick(3));
                const QString mode = modes.at(pick(3));
                did = QStringLiteral("QSO ") + call + QLatin1Char(' ') + band + QLatin1Char(' ') + mode;
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Callsign), call));
                key(Qt::Key_Return);
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Band), band));
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Mode), mode));
            }
            break;
        case 0:
            ASSERT_NO_FATAL_FAILURE(typeOneOf(did, "call ", calls, QsoField::Callsign));
            break;
        case 1:
            did = QStringLiteral("Enter");
            key(Qt::Key_Return);
            break;
        case 2:
            ASSERT_NO_FATAL_FAILURE(typeOneOf(did, "band ", bands, QsoField::Band));
            break;
        case 3:
            ASSERT_NO_FATAL_FAILURE(typeOneOf(did, "mode ", modes, QsoField::Mode));
            break;
        case 4:
            if (onNewRecord()) {
                const QString text = remarks.at(pick(int(remarks.size())));
                did = QStringLiteral("remarks ") + text + QStringLiteral(", Enter");
                ASSERT_NO_FATAL_FAILURE(retype(lineOf(QsoField::Remarks), text));
                key(Qt::Key_Return);
            }
            break;
        case 5:
        case 6: {
            did = QStringLiteral("END");
            if (onNewRecord() && !box(QsoField::Callsign).trimmed().isEmpty())
                saved.insert(box(QsoField::Callsign).trimmed().toUpper());
            const int before = rows();
            clickButton("ENDButton");
            if (rows() != before)
                check("after a save");
            break;
        }
        case 7:
            did = QStringLiteral("Ctrl+W");
            key(Qt::Key_W, Qt::ControlModifier);
            break;
        case 8: {
            const char* nav[] = {"Data1_First", "Data1_Previous", "Data1_Next", "Data1_Last"};
            const char* name = nav[pick(4)];
            did = QString::fromLatin1(name);
            clickButton(name);
            break;
        }
        case 9: {
            QTableView* grid = frame->pageForm()->PageGrid();
            const int n = grid->model()->rowCount();
            if (n > 0) {
                const int row = pick(n);
                did = QStringLiteral("log page row %1").arg(row);
                grid->scrollTo(grid->model()->index(row, 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
            }
            break;
        }
        case 10:
            if (onNewRecord()) {
                auto* list = form()->findChild<QComboBox*>(pick(2) ? QStringLiteral("ModeList") : QStringLiteral("BandList"));
                if (list && list->isVisible() && list->count() > 0) {
                    const int index = pick(list->count());
                    did = list->objectName() + QStringLiteral(" row %1").arg(index);
                    ASSERT_NO_FATAL_FAILURE(pickRow(list, index));
                }
            }
            break;
        default:
            did = QStringLiteral("toolbar new/clear");
            if (onNewRecord())
                ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
            else
                did.clear();
            break;
        }
        if (!did.isEmpty())
            keys << did;
    }
    check("at the end");
    // The run saved QSOs and did most of what it drew.
    EXPECT_GT(rows(), 2);
    EXPECT_GT(keys.size(), 200);
    if (HasFailure())
        ADD_FAILURE() << "seed " << (seedOk ? seed : 20261216u) << ", keys: " << keys.join(QStringLiteral(" | ")).toStdString();
}

// Typed values land as typed: keys in the band and mode lists that begin no
// entry, a pasted call, and edits of a stored QSO that would empty it.
TEST_F(QsoRoads, TypedValuesLandAsTypedAndNoEditEmptiesAStoredQso)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    const auto paste = [&](const QString& copied, bool shiftInsert, int times) {
        QGuiApplication::clipboard()->setText(copied);   // copied in another program
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
        for (int i = 0; i < times; ++i) {
            if (shiftInsert)
                key(Qt::Key_Insert, Qt::ShiftModifier);
            else
                key(Qt::Key_V, Qt::ControlModifier);
        }
    };
    const auto bandAndMode = [&](const char* call) {
        return value(QStringLiteral("SELECT Band || ' ' || Mode FROM LOG WHERE Callsign = ?"), {QString::fromLatin1(call).toUpper()})
            .toString();
    };
    // >|, < and the box emptied, then how the record is left; the operator
    // is told, the record stays on screen with the box focused, and the log
    // keeps the QSO as it was. The box typed again, the window goes on to a
    // new QSO.
    const auto emptyStored = [&](int field, const std::function<void()>& leave) {
        clickButton("Data1_Last");
        clickButton("Data1_Previous");
        const QString call = box(QsoField::Callsign);
        const QString was = box(field);
        ASSERT_FALSE(was.isEmpty());
        const auto storedValue = [&] {
            return value(QStringLiteral("SELECT ") + qsoFieldName(field) + QStringLiteral(" FROM LOG WHERE Callsign = ?"), {call});
        };
        const QString stored = storedValue().toString();
        // Taken away with Backspace: the callsign and frequency boxes refuse Delete.
        ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(field)));
        key(Qt::Key_Home);
        key(Qt::Key_End, Qt::ShiftModifier);
        key(Qt::Key_Backspace);
        prompter->clear();
        leave();
        ASSERT_EQ(prompter->shown().size(), 1u);
        EXPECT_TRUE(prompter->shown()[0].text.startsWith(QStringLiteral("QSO NOT CHANGED: no ")))
            << prompter->shown()[0].text.toStdString();
        EXPECT_EQ(focused(), form()->box(field));
        EXPECT_EQ(box(field), QString());
        EXPECT_EQ(storedValue().toString(), stored);
        ASSERT_NO_FATAL_FAILURE(retype(form()->box(field), was));
        clickButton("Data1_Last");
        clickButton("Data1_Next");
        EXPECT_EQ(box(QsoField::Callsign), QString());
    };
    // Call, Enter, band keys, Enter, mode keys, Enter, END; the boxes show
    // what the keys made of them, and the log holds the QSO as the rule
    // stores it (a mode in the spelling of the list), or nothing when the
    // rule refuses it (stored: null).
    const auto typedQso = [&](const char* call, const char* band, const char* mode, const char* shownAs,
                              const char* stored) {
        typeCall(QString::fromLatin1(call));
        key(Qt::Key_Return);
        type(QString::fromLatin1(band));
        key(Qt::Key_Return);
        type(QString::fromLatin1(mode));
        const QString shown = box(QsoField::Band) + QLatin1Char(' ') + box(QsoField::Mode);
        EXPECT_EQ(shown, QString::fromLatin1(shownAs));
        key(Qt::Key_Return);
        prompter->clear();
        altE();
        EXPECT_EQ(bandAndMode(call), stored ? QString::fromLatin1(stored) : QString());
        EXPECT_EQ(told(QStringLiteral("QSO NOT SAVED")), stored == nullptr);
    };
    const std::vector<Road> values = {
        {"call, Enter, 20, Enter, cw, Enter, END: neither 20 nor CW begins an entry; 20 MHz is in no band",
         "F5ABC", false, [&] { typedQso("f5abc", "20", "cw", "20 CW", nullptr); }},
        {"call, Enter, 7, Enter, cw, Enter, END: CW as the list spells it", "K1ABC", true,
         [&] { typedQso("k1abc", "7", "cw", "7 CW", "7 A1A"); }},
        {"call, Enter, 14, Enter, f, Enter, END: the entry the keys begin", "K2ABC", true,
         [&] { typedQso("k2abc", "14", "f", "14 FT8", "14 FT8"); }},
        {"Ctrl+V of a call in lower case", "JA3PST", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral("ja3pst"), false, 1));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("JA3PST"));
             bandModeEnd();
         }},
        {"Shift+Insert of a call in lower case", "JA4PST", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral("ja4pst"), true, 1));
             bandModeEnd();
         }},
        {"a call pasted twice, with a blank and a dash", "JA5PJA5P", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(paste(QStringLiteral(" ja5-p"), false, 2));
             EXPECT_EQ(box(QsoField::Callsign), QStringLiteral("JA5PJA5P"));
             bandModeEnd();
         }},
        {"a stored QSO: >|, <, the Callsign box emptied, <", "", false,
         [&] { emptyStored(QsoField::Callsign, [&] { clickButton("Data1_Previous"); }); }},
        {"a stored QSO: >|, <, the Mode box emptied, <", "", false,
         [&] { emptyStored(QsoField::Mode, [&] { clickButton("Data1_Previous"); }); }},
        {"a stored QSO: >|, <, the Band box emptied, END", "", false,
         [&] { emptyStored(QsoField::Band, [&] { clickButton("ENDButton"); }); }},
        {"a stored QSO: >|, <, the Mode box emptied, >|", "", false,
         [&] { emptyStored(QsoField::Mode, [&] { clickButton("Data1_Last"); }); }},
    };
    ASSERT_NO_FATAL_FAILURE(run(values));
    EXPECT_EQ(rows(), 5);
}
