// The prefix database manager on the real frame, for an operator named in
// [USER] PrefixManagerCalls: the Club Log exceptions merged into a working copy
// by START, the release numbered, and PUBLISH writing update.htm.
#include "SeededLog.h"

#include "platform/Clock.h"
#include "platform/db/Database.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>

using namespace qv;

namespace {

const test::SeedQso kManagerLog[] = {{"G3ABC", "2024-01-01", "1200", 14.0, "CW", ""}};

class PrefixManager : public test::SeededLogTest {
protected:
    QWidget* openManager()
    {
        chooseMenu("mnuUpdatePrefixDB");
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmUpdatePrefix"))
                return sub->widget();
        return nullptr;
    }
    static void click(QWidget* w, const char* name)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    static QString box(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
};

TEST_F(PrefixManager, StartMergesTheExceptionsAndPublishNumbersThePage)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QV_TESTS_DIR "/callsign/release/data/cty_exceptions.xml"),
                            folder_.file(QStringLiteral("Data/cty.xml"))));
    folder_.write(QStringLiteral("Publish/update.htm"),
                  "<html><body>\r\n<PREFIX_RELEASE>1</PREFIX_RELEASE>\r\n<PREFIX_UPDATED>02/05/2023</PREFIX_UPDATED>\r\n"
                  "<PREFIX_FILE_LOCATION>https://www.quorvane.org/files/PrefixData.tpl</PREFIX_FILE_LOCATION>\r\n"
                  "<IOTA_UPDATE>1</IOTA_UPDATE>\r\n</body></html>\r\n");
    ASSERT_NO_FATAL_FAILURE(startWith({{"USER", "PrefixManagerCalls", "G4ABC"}}, kManagerLog));
    QWidget* w = openManager();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Prefix Database Manager"));
    EXPECT_TRUE(box(w, "txtClubLogXMLFileName").endsWith(QStringLiteral("Data/cty.xml")));
    click(w, "Command1");   // LOAD FILE
    EXPECT_EQ(box(w, "txtExceptionCount"), QStringLiteral("11"));
    const QString copy = folder_.file(QStringLiteral("Data/PrefixData.tpl"));
    ASSERT_TRUE(QFileInfo::exists(copy));

    // Prompt off; the one question left is the start date of 2E0CVN/NHS
    // (skip it), the three records of 3D2CI (add one), then the numbering.
    auto* promptBox = w->findChild<QCheckBox*>(QStringLiteral("chkPrompt"));
    QTest::mouseClick(promptBox, Qt::LeftButton, {}, QPoint(5, promptBox->height() / 2));
    ASSERT_FALSE(promptBox->isChecked());
    prompter_->answer(QMessageBox::Cancel);
    prompter_->answerInput(QStringLiteral("ADD"));
    prompter_->answer(QMessageBox::Yes);
    click(w, "cmdStart");
    EXPECT_EQ(box(w, "txtAdded"), QStringLiteral("2"));
    EXPECT_EQ(box(w, "txtUpdated"), QStringLiteral("1"));
    EXPECT_EQ(box(w, "txtReleaseNr"), QStringLiteral("2"));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("UPDATE COMPLETED, release nr.: 2 on ")
                                      + Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy"))))
        << shownTexts().join(u'|').toStdString();
    {
        auto db = Database::open(copy, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT ITUZ || '|' || Position || '|' || TimeOffset FROM UserCallsigns WHERE PX = 'K0NEW'")).toString(),
                  QStringLiteral("7|DM79NS|-6.0"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nr FROM IssueNr")).toInt(), 2);
    }
    EXPECT_TRUE(QString::fromLatin1(folder_.read(QStringLiteral("PrefixUpdateReport.txt"))).contains(QStringLiteral("excluded callsign")));

    click(w, "cmdUpdateHTM");   // PUBLISH
    const QString page = QString::fromUtf8(folder_.read(QStringLiteral("Publish/update.htm")));
    EXPECT_EQ(page.count(QStringLiteral("\r\n")), 1) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<PREFIX_RELEASE>2</PREFIX_RELEASE>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<IOTA_UPDATE>1</IOTA_UPDATE>")));
    EXPECT_TRUE(QFileInfo::exists(folder_.file(QStringLiteral("Publish/PrefixData.tpl"))));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("cmdUpdateHTM"))->text(), QStringLiteral("VIEW"));
}

} // namespace
