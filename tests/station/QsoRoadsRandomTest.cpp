// The QSO roads walked by keys and clicks drawn at random from a seed: calls
// typed and pasted, the band and mode lists reached by the Enter chain and
// typed into (their type-ahead), the date and time boxes, bands and modes no
// plan or table knows, saves by Alt+E, END and Enter on END, clearing, and
// stored QSOs reached by the moves and the log page, edited and deleted.
//
// A model of the saved QSOs follows every action: a save stores (or an edit
// writes) exactly when the test's own judge (QsoRoadsJudge.h: the mode table
// read from its data file, the band plan's edges, the call, date and times)
// finds the QSO on screen whole, in the log's spelling of it (the call upper
// case, the mode as the operator's list spells it). After every action the
// log is read and must match the model, QSO by QSO (call, date, start time,
// band, mode), each row whole by the judge; every slot of every award
// register must be backed by a QSO of the model by call, band, mode and key;
// and the roads' invariant must hold. A failure gives the seed and the
// actions so far.
#include "QsoRoadsFixture.h"
#include "QsoRoadsJudge.h"

#include "platform/db/Recordset.h"

#include <QClipboard>
#include <QScopeGuard>

#include <cmath>
#include <random>

using namespace qv;
using namespace qv::test;

namespace {

// Each run is bounded so that two fit a CI job on two loaded cores.
constexpr int kActions = 150;

bool sameQso(const JudgedQso& a, const JudgedQso& b)
{
    return a.call == b.call && a.date == b.date && a.sTime == b.sTime && std::fabs(a.band - b.band) < 1e-4
           && a.mode == b.mode;
}

} // namespace

class QsoRoadsRandom : public QsoRoads, public ::testing::WithParamInterface<unsigned> {
protected:
    BoundRecord& record() { return form()->core().Data1(); }
    bool shownBox(int field) const { return form()->box(field)->isVisible(); }
    bool onNewRecord() { return record().isNewRecord() || !record().hasCurrentRecord(); }
    // The stored QSO the window shows (its QSONo), 0 on a new record.
    qint64 shownNumber()
    {
        if (onNewRecord() || !record().recordset())
            return 0;
        return record().recordset()->value(QStringLiteral("QSONo")).toLongLong();
    }
    QStringList modeList() const
    {
        QStringList list;
        if (const auto* combo = form()->findChild<QComboBox*>(QStringLiteral("ModeList")))
            for (int i = 0; i < combo->count(); ++i)
                list << combo->itemText(i);
        return list;
    }
    // The QSO on screen, in the texts of its boxes.
    ScreenQso onScreen()
    {
        return {box(QsoField::Callsign), box(QsoField::Date), box(QsoField::STime), box(QsoField::ETime),
                box(QsoField::Band), box(QsoField::Mode)};
    }
    // The QSO on screen as the log would store it, when the judge finds it whole.
    std::optional<JudgedQso> wholeOnScreen() { return judge->whole(onScreen(), modeList()); }

    // The form the entry window writes its dates in, read from a date it wrote.
    static QString dateFormatOf(const QString& written, const QDate& day)
    {
        for (const char* form : {"d MMM yyyy", "dd MMM yyyy", "d-MMM-yyyy", "dd-MMM-yyyy", "dd/MM/yyyy", "MM/dd/yyyy",
                                 "yyyy-MM-dd", "dd.MM.yyyy", "dd-MM-yyyy", "yyyy/MM/dd", "d/M/yyyy", "M/d/yyyy"})
            if (QDate::fromString(written, QString::fromLatin1(form)) == day)
                return QString::fromLatin1(form);
        return {};
    }
    // The CQ zone of an entity in the DXCC register's own list of entities.
    int zoneOf(int code)
    {
        if (zones.isEmpty()) {
            const QString dxcc = QDir(logFolder()).filePath(QStringLiteral("DXCC.MDB"));
            if (QFileInfo(dxcc).isFile())
                for (const QVariantList& r : readRows(dxcc, QStringLiteral("SELECT Code, CQZone FROM DXCC")))
                    zones.insert(r.at(0).toInt(), r.at(1).toInt());
        }
        return zones.value(code);
    }

    // The log against the model, QSO by QSO in the order they were stored,
    // each row whole as the judge finds it; every register slot backed by a
    // QSO of the model; and the roads' invariant.
    void checkAgainstModel(const std::vector<JudgedQso>& model)
    {
        const std::vector<StoredQso> stored = readStoredQsos(logPath());
        ASSERT_EQ(stored.size(), model.size()) << "the log holds " << stored.size() << " QSOs, the saves made "
                                               << model.size();
        std::vector<BackingQso> backing;
        for (size_t i = 0; i < model.size(); ++i) {
            const StoredQso& s = stored[i];
            const JudgedQso& m = model[i];
            const JudgedQso held{s.call, s.date(), s.sTime, s.band, s.mode, s.mode};
            EXPECT_TRUE(sameQso(held, m))
                << "QSO " << i + 1 << ": the log holds " << s.describe() << ", the saves made " << m.describe();
            const QString broken = judge->brokenRow(s);
            EXPECT_TRUE(broken.isEmpty()) << "the log holds " << s.describe() << ", not whole: " << broken.toStdString();
            backing.push_back({m, s});
        }
        const std::vector<JudgeSlot> slots = readJudgeSlots(logFolder());
        for (const JudgeSlot& slot : slots)
            registersReached.insert(slot.file + QLatin1Char(' ') + slot.table);
        for (const JudgeSlot& slot : slots) {
            const bool backed = std::any_of(backing.begin(), backing.end(), [&](const BackingQso& b) {
                return judgeBacks(slot, b, [this](int code) { return zoneOf(code); });
            });
            EXPECT_TRUE(backed) << "no QSO the saves made backs the " << slot.describe();
        }
        // A register of worked slots counts a key once on a band in a mode:
        // its update adds none where one stands, so two are one counted twice.
        QSet<QString> counted;
        for (const JudgeSlot& slot : slots) {
            if (slot.table != QLatin1String("Worked") && slot.table != QLatin1String("WAZWorked"))
                continue;
            const QString id = QStringLiteral("%1|%2|%3|%4").arg(slot.file, slot.key.trimmed().toUpper())
                                   .arg(slot.band ? judgeBandRow(*slot.band) : -1)
                                   .arg(slot.mode ? slot.mode->trimmed().toUpper() : QString());
            EXPECT_FALSE(counted.contains(id)) << "the " << slot.describe() << " is counted twice";
            counted.insert(id);
        }
        checkLogInvariant();
    }

    std::optional<QsoJudge> judge;
    QHash<int, int> zones;
    // The register tables that held a slot at some point of the run.
    QSet<QString> registersReached;
};

TEST_P(QsoRoadsRandom, EveryActionLeavesTheLogAsTheSavesMadeIt)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    // Every register a typed QSO can reach checks it on its own (each
    // question answered Yes), so the saves fill their slots.
    for (const char* check : {"mnuDXCCAuto", "mnuLocatorAuto", "mnuWAEAuto", "mnuWAZAuto", "mnuIOTAAuto", "mnuWASAuto",
                              "mnuUSCHAuto", "mnuWABAuto"}) {
        ASSERT_NO_FATAL_FAILURE(autoCheckOn(check));
    }
    const unsigned seed = GetParam();
    std::mt19937 draw(seed);
    std::mt19937 spoil(seed ^ 0x5a5a5a5au);
    const auto pick = [&](int n) { return int(draw() % unsigned(n)); };
    const auto oneOf = [&](const QStringList& values) { return values.at(pick(int(values.size()))); };

    const QStringList calls = {"dl1ab", "OH0XY", "ja1qq", "K1ZZ", "vk9aa", "G3XYZ", "zl2ab/p", "HB9ZZ"};
    const QStringList bandKeys = {"14", "7", "20", "3", "5", "1", "x"};
    const QStringList modeKeys = {"J", "F", "cw", "zz", "wibble", "A", "s"};
    const QStringList bands = {"14", "7.025", "20", "50.1", "144.3", "abc", "0", "3.5", ""};
    const QStringList modes = {"CW", "SSB", "FT8", "wibble", "ZZ", "J3E", "A1A", "FM", ""};
    const QStringList times = {"1234", "0000", "2359", "0930", "2460", "", "99", "12a4"};
    const QStringList remarks = {"KP05AB", "JO31", "nice", "", "STATE NY,Kings", "IOTA EU-005", "WAB SU12"};
    // A day the log takes, written as the entry window writes its dates; the
    // judge reads every date in that form.
    const QString firstDate = record().dateText(QDate(2024, 3, 1));
    const QString dateFormat = dateFormatOf(firstDate, QDate(2024, 3, 1));
    ASSERT_FALSE(dateFormat.isEmpty()) << "no known date form writes 1 March 2024 as " << firstDate.toStdString();
    judge.emplace(folder.file(QStringLiteral("Data/modes.txt")), dateFormat);
    ASSERT_GT(judge->modeCount(), 100) << "the mode table was not read";
    // An operator with a UK call: the list spells CW and SSB as A1A and J3E,
    // so "CW" typed stores A1A.
    ASSERT_TRUE(modeList().contains(QStringLiteral("A1A"))) << modeList().join(QLatin1Char(',')).toStdString();

    std::vector<JudgedQso> model;
    QStringList keys;   // every action, in order, for the failure's report
    // How often the run changed a stored QSO (an edit written by END, Alt+E,
    // Enter on END or a move) and deleted one: a run that never reaches the
    // stored QSOs proves nothing of them.
    // And how often a save stored a mode in the list's other spelling.
    int storedEdits = 0, storedDeletes = 0, respelled = 0;
    const auto edit = [&](size_t index, const JudgedQso& now) {
        if (!sameQso(model[index], now))
            ++storedEdits;
        model[index] = now;
    };
    // However the run ends (a fatal failure returns at once), a failure names the seed and the actions.
    const auto report = qScopeGuard([&] {
        if (HasFailure())
            ADD_FAILURE() << "seed " << seed << ", " << keys.size() << " actions: "
                          << keys.join(QStringLiteral(" | ")).toStdString();
    });
    auto* end = form()->findChild<QPushButton*>(QStringLiteral("ENDButton"));
    ASSERT_NE(end, nullptr);

    for (int step = 0; step < kActions && !HasFailure(); ++step) {
        // What a save or a leave would store, read before the action.
        const bool wasNew = onNewRecord();
        const qint64 shown = shownNumber();
        const std::optional<JudgedQso> whole = wholeOnScreen();
        const ScreenQso screenBefore = onScreen();
        prompter->clear();
        const auto shownIndex = [&]() -> std::optional<size_t> {
            const std::vector<StoredQso> stored = readStoredQsos(logPath());
            for (size_t i = 0; i < stored.size(); ++i)
                if (stored[i].number == shown)
                    return i;
            return std::nullopt;
        }();
        // A save: a new QSO stored when whole; a stored QSO's edit written
        // when whole. onScreen: the QSO as the save key found it.
        const auto saved = [&](const std::optional<JudgedQso>& onScreen) {
            if (!onScreen)
                return;
            if (onScreen->mode != onScreen->typed.trimmed().toUpper())
                ++respelled;
            if (wasNew)
                model.push_back(*onScreen);
            else if (shownIndex)
                edit(*shownIndex, *onScreen);
        };
        // A stored QSO left by a move button (|<, <, >, >|): its edit written
        // when whole, as the data control writes the record it leaves, also
        // where the move ends on the same QSO (< on the first one).
        const auto moved = [&] {
            if (!wasNew && whole && shownIndex)
                edit(*shownIndex, *whole);
        };
        // A stored QSO left for another row of the log page: its edit written
        // when whole. A click on the row of the QSO shown moves nowhere and
        // leaves nothing.
        const auto left = [&] {
            if (!wasNew && whole && shownIndex && shownNumber() != shown)
                edit(*shownIndex, *whole);
        };

        QString did;
        switch (pick(21)) {
        case 0:
        case 1: {
            const QString call = oneOf(calls);
            did = QStringLiteral("call ") + call;
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), call));
            break;
        }
        case 2: {
            // The Enter chain from the call into the band and mode lists, keys typed into each.
            const QString band = oneOf(bandKeys);
            const QString mode = oneOf(modeKeys);
            did = QStringLiteral("call box, Enter, %1, Enter, %2, Enter").arg(band, mode);
            ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
            key(Qt::Key_Return);
            type(band);
            key(Qt::Key_Return);
            type(mode);
            const bool onEnd = keyboard() == end;
            const std::optional<JudgedQso> typed = wholeOnScreen();
            key(Qt::Key_Return);
            if (onEnd)
                saved(typed);
            break;
        }
        case 3: {
            const QString call = oneOf(calls);
            did = QStringLiteral("Ctrl+V of \"%1\" over the call").arg(call);
            QGuiApplication::clipboard()->setText(call);   // copied in another program
            ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
            key(Qt::Key_Home);
            key(Qt::Key_End, Qt::ShiftModifier);
            key(Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 4: {
            const QString date = oneOf({firstDate, firstDate, QString(), QStringLiteral("32.13.2024")});
            did = QStringLiteral("date ") + date;
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Date), date));
            break;
        }
        case 5: {
            // The end time only where the layout shows its box.
            const int field = pick(3) != 0 || !shownBox(QsoField::ETime) ? QsoField::STime : QsoField::ETime;
            const QString time = oneOf(times);
            did = qsoFieldName(field) + QLatin1Char(' ') + time;
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(field), time));
            break;
        }
        case 6: {
            const QString band = oneOf(bands);
            did = QStringLiteral("band box ") + band;
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), band));
            break;
        }
        case 7: {
            const QString mode = oneOf(modes);
            did = QStringLiteral("mode box ") + mode;
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), mode));
            break;
        }
        case 8: {
            const QString text = oneOf(remarks);
            did = QStringLiteral("remarks ") + text + QStringLiteral(", Enter");
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Remarks), text));
            key(Qt::Key_Return);
            break;
        }
        case 9:
        case 10:
        {
            // END's mnemonic works where the keyboard is in the entry window
            // (not, say, in the log page after a click on one of its rows).
            const bool inEntry = keyboard() && form()->isAncestorOf(keyboard());
            did = QStringLiteral("Alt+E");
            ASSERT_NO_FATAL_FAILURE(altE());
            if (inEntry)
                saved(whole);
        }
            break;
        case 11:
            did = QStringLiteral("END");
            clickButton("ENDButton");
            saved(whole);
            break;
        case 12: {
            did = QStringLiteral("Enter");
            const bool onEnd = keyboard() == end;
            key(Qt::Key_Return);
            if (onEnd)
                saved(whole);
            break;
        }
        case 13:
            if (wasNew) {
                did = pick(2) ? QStringLiteral("Ctrl+W") : QStringLiteral("toolbar delete (drops the QSO typed)");
                if (did == QLatin1String("Ctrl+W"))
                    key(Qt::Key_W, Qt::ControlModifier);
                else
                    ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));
            } else if (shownIndex) {
                did = QStringLiteral("toolbar delete of stored QSO %1, OK").arg(*shownIndex + 1);
                ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));   // the question answered OK
                model.erase(model.begin() + std::ptrdiff_t(*shownIndex));
                ++storedDeletes;
            }
            break;
        case 14: {
            const char* nav[] = {"Data1_First", "Data1_Previous", "Data1_Next", "Data1_Last"};
            const char* name = nav[pick(4)];
            did = QString::fromLatin1(name);
            clickButton(name);
            moved();
            break;
        }
        case 15: {
            QTableView* grid = frame->pageForm()->PageGrid();
            const int n = grid->model()->rowCount();
            if (n > 0) {
                const int row = pick(n);
                did = QStringLiteral("log page row %1").arg(row);
                grid->scrollTo(grid->model()->index(row, 1));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
                left();
            }
            break;
        }
        case 17:
        case 18: {
            // A QSO typed whole over what is on screen, END: a new QSO stored,
            // or the stored QSO on show changed. Without it most runs hold a
            // broken QSO on screen and never reach the stored ones.
            const QString call = oneOf(calls);
            const QString time = oneOf({"1234", "0000", "2359", "0930"});
            QString band = oneOf({"14", "7.025", "50.1", "144.3", "3.5"});
            QString mode = oneOf({"CW", "SSB", "FT8", "J3E", "A1A", "FM"});
            // Now and then a band in no band plan or a mode no table knows,
            // to be refused where all else is whole (drawn apart, so that
            // the seeds' other draws stay as they were).
            if (spoil() % 6 == 0)
                band = QStringLiteral("20");
            else if (spoil() % 6 == 0)
                mode = QStringLiteral("ZZ");
            // Remarks that reach the registers keyed by them (squares,
            // islands, states and counties, WAB areas).
            const QString text = oneOf(remarks);
            did = QStringLiteral("call %1, date, STime %2, band %3, mode %4, remarks %5, END").arg(call, time, band, mode, text);
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), call));
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Date), firstDate));
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::STime), time));
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Band), band));
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Mode), mode));
            ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Remarks), text));
            const std::optional<JudgedQso> typed = wholeOnScreen();
            clickButton("ENDButton");
            saved(typed);
            break;
        }
        case 19:
        case 20:
            // To a stored QSO: "<" or ">" from one, or its delete; from a new
            // record the QSO typed is dropped (Ctrl+W) and "<" goes to the
            // newest stored QSO.
            if (wasNew) {
                did = QStringLiteral("Ctrl+W, <");
                ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
                key(Qt::Key_W, Qt::ControlModifier);
                clickButton("Data1_Previous");
            } else if (shownIndex && pick(3) == 0) {
                did = QStringLiteral("toolbar delete of stored QSO %1, OK").arg(*shownIndex + 1);
                ASSERT_NO_FATAL_FAILURE(clickToolbarButton(6));   // the question answered OK
                model.erase(model.begin() + std::ptrdiff_t(*shownIndex));
                ++storedDeletes;
            } else {
                const char* name = pick(2) ? "Data1_Previous" : "Data1_Next";
                did = QString::fromLatin1(name);
                clickButton(name);
                moved();
            }
            break;
        default: {
            auto* list = form()->findChild<QComboBox*>(pick(2) ? QStringLiteral("ModeList") : QStringLiteral("BandList"));
            if (list && list->isVisible() && list->count() > 0) {
                const int index = pick(list->count());
                did = list->objectName() + QStringLiteral(" row %1 by the mouse").arg(index);
                ASSERT_NO_FATAL_FAILURE(pickRow(list, index));
            }
            break;
        }
        }
        if (did.isEmpty())
            continue;
        // What was on screen when the action began, as the judge found it.
        const ScreenQso& was = screenBefore;
        const QString broken = judge->broken(was);
        did += QStringLiteral(" [%1 %2 %3 %4 %5 on %6: %7]")
                   .arg(was.call, was.dateText, was.sTime, was.bandText, was.mode,
                        wasNew ? QStringLiteral("a new record") : QStringLiteral("stored QSO %1").arg(shownIndex ? int(*shownIndex) + 1 : 0),
                        broken.isEmpty() ? QStringLiteral("whole") : QStringLiteral("broken ") + broken);
        for (const auto& shown : prompter->shown())
            did += QStringLiteral(" {told: %1}").arg(shown.text.simplified());
        keys << did;
        // A question the action raised has been answered by now; what it
        // stored, it stored before the action returned.
        QCoreApplication::processEvents();
        SCOPED_TRACE(did.toStdString());
        ASSERT_NO_FATAL_FAILURE(checkAgainstModel(model));
    }
    EXPECT_GT(keys.size(), kActions * 3 / 4);
    EXPECT_GT(storedEdits, 0) << "no stored QSO was changed";
    EXPECT_GT(storedDeletes, 0) << "no stored QSO was deleted";
    EXPECT_GT(respelled, 0) << "no save stored a mode in the list's other spelling";
    // A run whose saves fill one register proves little of the others.
    EXPECT_GE(registersReached.size(), 3) << "the registers that held a slot: "
                                         << QStringList(registersReached.values()).join(QStringLiteral(", ")).toStdString();
}

// Two seeds, each its own run of the program.
INSTANTIATE_TEST_SUITE_P(Seeds, QsoRoadsRandom, ::testing::Values(20261216u, 4099u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Seed" + std::to_string(info.param);
                         });
