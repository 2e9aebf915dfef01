// InfoLinks driven by the operator: ADD, EDIT and DELETE change LINKS, GO on a
// picture shows it and never hands a script address on, and a callsign with a
// link typed into the entry window brings the window up.
#include "ProgramFixture.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace qv;

namespace {

// Fixture helpers that find the info-link window, its controls and its picture window among live
// widgets, and read the LINKS table straight from the notepad database, so each check sees what
// the program stored, not only what it shows.
class InfoLinks : public test::ProgramTest {
protected:
    // Returns the inner widget of the first visible MDI child named frmLinkQSO, or null once it is
    // closed or hidden; tests wait on that null to see the window open or close.
    QWidget* window() const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String("frmLinkQSO"))
                return sub->widget();
        return nullptr;
    }
    // A missing control records a failure naming it and returns null; window() is dereferenced
    // here, so it must already be open when this is called.
    template <typename T>
    T* control(const char* name) const
    {
        T* w = window()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    // Opens Notepad.mdb read-only and returns each LINKS row as callsign, notes and file; a NULL
    // note or file reads as "<null>", so a stored empty string and no value at all stay apart, as
    // the EDIT step with the note cleared expects.
    QList<QStringList> links() const
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/Notepad.mdb")), Database::Mode::ReadOnly);
        QList<QStringList> out;
        QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, IFNULL(Notes, '<null>'), IFNULL(File, '<null>') FROM LINKS"));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
        return out;
    }
    // The picture opens as a top-level window, not an MDI child, so it is searched among the
    // application's top-level widgets rather than in the MDI area.
    QWidget* picture() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmInfoLinkPicture"))
                return w;
        return nullptr;
    }
};

} // namespace

TEST_F(InfoLinks, AddEditGoAndDeleteChangeTheLinks)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInfoLink"));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("INFO LINK"));
    EXPECT_EQ(control<QLabel>("Label2")->text(), QStringLiteral("No Links"));
    EXPECT_EQ(control<QPushButton>("EditButton")->text(), QStringLiteral("ADD NEW"));
    EXPECT_FALSE(control<QPushButton>("Command1")->isEnabled());

    // ADD NEW
    const QString jpg = folder_.file(QStringLiteral("PicSnd/qLogo.jpg"));
    ASSERT_NO_FATAL_FAILURE(retype(control<QLineEdit>("txtCallsign"), QStringLiteral("VK9X")));
    ASSERT_NO_FATAL_FAILURE(retype(control<QPlainTextEdit>("txtNotes"), QStringLiteral("Christmas Island, O'Neil")));
    ASSERT_NO_FATAL_FAILURE(retype(control<QLineEdit>("txtFile"), jpg));
    click("EditButton");
    EXPECT_EQ(links(), (QList<QStringList>{{"VK9X", "Christmas Island, O'Neil", jpg}}));
    EXPECT_EQ(control<QPushButton>("EditButton")->text(), QStringLiteral("EDIT"));
    EXPECT_EQ(control<QLabel>("Label2")->text(), QStringLiteral("Link :1/1"));

    // GO on the picture shows it.
    click("GOButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture() != nullptr; }, 3000));
    picture()->close();

    // EDIT with the note taken away stores no value; a script address is never opened.
    ASSERT_NO_FATAL_FAILURE(retype(control<QPlainTextEdit>("txtNotes"), QString()));
    ASSERT_NO_FATAL_FAILURE(retype(control<QLineEdit>("txtFile"), QStringLiteral("javascript:x")));
    click("EditButton");
    EXPECT_EQ(links(), (QList<QStringList>{{"VK9X", "<null>", "javascript:x"}}));
    EXPECT_TRUE(control<QPlainTextEdit>("txtNotes")->toPlainText().isEmpty());
    // Counting the prompts before GO lets the check below show that the refused address raised no
    // message either, not only no picture.
    const size_t told = prompter_->shown().size();
    click("GOButton");
    QTest::qWait(100);
    EXPECT_EQ(picture(), nullptr);
    EXPECT_EQ(prompter_->shown().size(), told) << "a refused address opens nothing";

    // The window closed, the operator types the callsign into the entry window.
    // (Ctrl+F4, as the operator closes a window of the frame)
    QTest::keyClick(window()->parentWidget(), Qt::Key_F4, Qt::ControlModifier);
    // Waiting for window() to turn null shows Ctrl+F4 closed the child before the callsign is
    // typed, so the window found afterwards is one the entry window brought up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window() == nullptr; }, 3000));
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
    QTest::keyClicks(form()->box(QsoField::Callsign), QStringLiteral("VK9X"));
    QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window() != nullptr; }, 5000));
    EXPECT_EQ(control<QLineEdit>("txtCallsign")->text(), QStringLiteral("VK9X"));
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("INFO LINK EDIT VK9X"));

    // DELETE the only link.
    prompter_->answer(QMessageBox::Yes);
    // The prompter was told to answer Yes, so the delete question this click raises is accepted
    // and the row goes at once.
    click("Command1");
    EXPECT_TRUE(links().isEmpty());
    EXPECT_FALSE(control<QPushButton>("Command1")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>("txtCallsign")->text().isEmpty());
}

TEST_F(InfoLinks, SearchFindsTheFirstLinkOfAPattern)
{
    ASSERT_TRUE(firstStart());
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/Notepad.mdb")));
        // Inserted in this order, the three links make G* land on G3ABC, the second of three,
        // hence "Link :2/3"; Command4 then steps to G4XYZ and, at the last link, stays there.
        for (const char* call : {"K1AA", "G3ABC", "G4XYZ"})
            db->exec(QStringLiteral("INSERT INTO LINKS (Callsign, Notes) VALUES (?, 'n')"), {QString::fromLatin1(call)});
    }
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuInfoLink"));
    ASSERT_NO_FATAL_FAILURE(retype(control<QLineEdit>("txtSearch"), QStringLiteral("G*")));
    click("Command2");
    EXPECT_EQ(control<QLineEdit>("txtCallsign")->text(), QStringLiteral("G3ABC"));
    EXPECT_EQ(control<QLabel>("Label2")->text(), QStringLiteral("Link :2/3"));
    click("Command4");
    EXPECT_EQ(control<QLineEdit>("txtCallsign")->text(), QStringLiteral("G4XYZ"));
    click("Command4");
    EXPECT_EQ(control<QLineEdit>("txtCallsign")->text(), QStringLiteral("G4XYZ")) << "stays on the last";
    ASSERT_NO_FATAL_FAILURE(retype(control<QLineEdit>("txtSearch"), QStringLiteral("W1*")));
    // A pattern matching no callsign puts the pattern in the title and leaves the window ready to
    // add a new link.
    click("Command2");
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("INFO LINK QSO NOT FOUND FOR W1*"));
    EXPECT_EQ(control<QPushButton>("EditButton")->text(), QStringLiteral("ADD NEW"));
}
