// File > "Station Location" on the real frame, by mouse and keys: the saved
// boxes give the file's one line, the loaded log's location takes effect at
// once and at the next LOAD, "|" is refused, and closing with changes asks.
#include "../../app/ProgramFixture.h"

#include "entry/EntryContext.h"
#include "logdb/LogDatabase.h"
#include "mainwindow/location/StationLocationFile.h"
#include "support/program/TypeKeys.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using namespace qv;

namespace {

class StationLocation : public test::ProgramTest {
protected:
    void SetUp() override
    {
        test::ProgramTest::SetUp();
        ASSERT_TRUE(firstStart());
        ASSERT_NO_FATAL_FAILURE(activate());
    }

    QWidget* openWindow()
    {
        EXPECT_NO_FATAL_FAILURE(chooseMenu("mnuStationLocation"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmStationLocation") && w->isVisible())
                return w;
        ADD_FAILURE() << "no Station Location window";
        return nullptr;
    }
    static QLineEdit* box(QWidget* w, int i) { return w->findChild<QLineEdit*>(QStringLiteral("txtLocation_%1").arg(i)); }
    // The first start's log database G4ABC.LOG holds the log LOG.
    QString slf() const { return QString::fromLatin1(folder_.read(QStringLiteral("Logs/G4ABC_LOG.slf"))); }
};

} // namespace

TEST_F(StationLocation, SavedBoxesGiveTheFileAndTheLoadedLogTakesThem)
{
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    // A log without a file comes up with the operator's own details, to be saved.
    EXPECT_EQ(box(w, 0)->text(), QStringLiteral("G4ABC"));
    auto* save = w->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());
    EXPECT_FALSE(box(w, 14)->isVisible());

    test::typeOver(box(w, 0), QStringLiteral("g4abc/p"));
    EXPECT_EQ(box(w, 0)->text(), QStringLiteral("G4ABC/P"));
    // "|" and "^" would break the file: refused as typed.
    QTest::keyClicks(box(w, 0), QStringLiteral("|^"));
    EXPECT_EQ(box(w, 0)->text(), QStringLiteral("G4ABC/P"));
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("Label14"))->text().contains(QStringLiteral("can not be used")));
    test::typeOver(box(w, 11), QStringLiteral("io91wm"));
    test::typeOver(box(w, 13), QStringLiteral("Home QTH"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(save->isVisible());

    const QString line = slf();
    EXPECT_TRUE(line.startsWith(QStringLiteral("|G4ABC/P^"))) << line.toStdString();
    EXPECT_FALSE(line.endsWith(QLatin1Char('\n')));
    const QStringList values = line.mid(1).split(QLatin1Char('^'));
    ASSERT_EQ(values.size(), 21) << line.toStdString();
    EXPECT_EQ(values.at(11), QStringLiteral("IO91WM"));
    EXPECT_EQ(values.at(13), QStringLiteral("HOME QTH"));
    // The loaded log's location is in effect at once.
    EXPECT_EQ(logContext().StationCallsign, QStringLiteral("G4ABC/P"));
    EXPECT_EQ(stationPosition().StationLocator, QStringLiteral("IO91WM"));
    EXPECT_TRUE(frame_->windowTitle().contains(QStringLiteral("G4ABC/P"))) << frame_->windowTitle().toStdString();
    w->close();

    // The next start's LOAD takes it from the file.
    quit();
    ASSERT_TRUE(start());
    EXPECT_EQ(logContext().StationCallsign, QStringLiteral("G4ABC/P"));
    EXPECT_EQ(stationPosition().StationLocator, QStringLiteral("IO91WM"));
    EXPECT_EQ(logContext().TqslLocationName, QStringLiteral("HOME QTH"));
}

// A station location file damaged on disk (random bytes) is not read as a
// station: the next start says so, sets the file aside and uses the
// operator's own call; the start after that is quiet.
TEST_F(StationLocation, ADamagedFileIsToldAndSetAsideAtTheNextStart)
{
    quit();
    QByteArray junk;
    for (int i = 0; i < 200; ++i)
        junk += char((i * 97 + 13) % 256);
    junk[3] = char(0xFF);
    junk[4] = '^';
    folder_.write(QStringLiteral("Logs/G4ABC_LOG.slf"), junk);
    prompter_->clear();
    ASSERT_TRUE(start());
    const auto said = shownTexts().filter(QStringLiteral("station location file"));
    ASSERT_EQ(said.size(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("cannot be read"))) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("set aside"))) << said.first().toStdString();
    // As with no file at all: nothing of the damaged bytes is the station.
    EXPECT_TRUE(logContext().StationCallsign.isEmpty()) << logContext().StationCallsign.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Logs/G4ABC_LOG.slf"))));
    const QStringList aside = QDir(folder_.file(QStringLiteral("Logs"))).entryList({QStringLiteral("G4ABC_LOG.slf.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(folder_.read(QStringLiteral("Logs/") + aside.first()), junk);

    quit();
    prompter_->clear();
    ASSERT_TRUE(start());
    EXPECT_TRUE(shownTexts().filter(QStringLiteral("station location file")).isEmpty());
}

TEST_F(StationLocation, AnInvalidLocatorLeavesTheStationAtHome)
{
    const QString home = stationPosition().StationLocator;
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    test::typeOver(box(w, 11), QStringLiteral("ZZ99AA"));
    prompter_->clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Grid Locator ZZ99AA not a valid locator")});
    EXPECT_EQ(stationPosition().StationLocator, userConfig().identity.HomeLocator.trimmed().toUpper());
    EXPECT_FALSE(home.isEmpty());
    // The file keeps no locator that is none: the next read drops it.
    StationLocationFields f = CheckSL(QString(), QStringLiteral("LOG"));
    EXPECT_TRUE(f.Locator.isEmpty());
    w->close();
}

TEST_F(StationLocation, ClosingWithChangesAsksToSave)
{
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    test::typeOver(box(w, 12), QStringLiteral("eu-005"));
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    w->close();
    ASSERT_EQ(prompter_->shown().size(), 1u);
    EXPECT_EQ(prompter_->shown()[0].title, QStringLiteral("SAVE LOCATION FILE?"));
    EXPECT_TRUE(slf().contains(QStringLiteral("^EU-005^")));
}

// Another log's location is saved into that log's own file and waits for its
// LOAD: the loaded log keeps its station callsign, locator and caption.
TEST_F(StationLocation, SavingAnotherLogsLocationLeavesTheLoadedLogAlone)
{
    ASSERT_TRUE(CreateLogTable(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), QStringLiteral("CONTEST")));
    const QString call = logContext().StationCallsign;
    const QString locator = stationPosition().StationLocator;
    const QString caption = frame_->windowTitle();
    QWidget* w = openWindow();
    ASSERT_NE(w, nullptr);
    auto* logs = w->findChild<QComboBox*>(QStringLiteral("Combo1"));
    ASSERT_NE(logs, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickFromList(logs, QStringLiteral("CONTEST")));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("CONTEST"))) << w->windowTitle().toStdString();
    test::typeOver(box(w, 0), QStringLiteral("G4ABC/M"));
    test::typeOver(box(w, 11), QStringLiteral("JO01AA"));
    prompter_->clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
    const QString other = QString::fromLatin1(folder_.read(QStringLiteral("Logs/G4ABC_CONTEST.slf")));
    EXPECT_TRUE(other.startsWith(QStringLiteral("|G4ABC/M^"))) << other.toStdString();
    EXPECT_TRUE(other.contains(QStringLiteral("^JO01AA^"))) << other.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder_.file(QStringLiteral("Logs/G4ABC_LOG.slf"))));
    EXPECT_EQ(logContext().StationCallsign, call);
    EXPECT_EQ(stationPosition().StationLocator, locator);
    EXPECT_EQ(frame_->windowTitle(), caption);
    w->close();
}
