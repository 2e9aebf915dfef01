// The embedded browser lives in a plug-in of the program: a start maps neither
// the plug-in nor Chromium, the map opened through the menu loads it, and a
// program installed without it tells the operator in words while QSOs are
// saved as ever.
#include "ProgramFixture.h"

#include "mainwindow/viewers/BrowserEngine.h"
#include "mainwindow/viewers/WebPageWindow.h"
#include "registers/map/MapWindow.h"
#include "support/ListKeys.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using namespace qv;

namespace {

// The shared libraries mapped into this process whose names hold the text.
QStringList mappedLibraries(const QString& part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList out;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && path.contains(part, Qt::CaseInsensitive) && !out.contains(path))
            out << path;
    }
    return out;
}

class BrowserPlugin : public test::ProgramTest {
protected:
    MapWindow* map() const
    {
        QWidget* w = frame_ ? frame_->findChild<QWidget*>(QStringLiteral("frmMapDynamic"), Qt::FindDirectChildrenOnly) : nullptr;
        return static_cast<MapWindow*>(w);
    }
    WebPageWindow* webWindow(const char* name) const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<WebPageWindow*>(sub->widget()); w && w->objectName() == QLatin1String(name))
                return w;
        // Come up over the map as a window of its own, where the map leaves
        // it no place in the frame's area.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<WebPageWindow*>(top); w && w->objectName() == QLatin1String(name) && w->isVisible())
                return w;
        return nullptr;
    }
    void saveQso(const QString& call, const QString& remarks)
    {
        retype(form()->box(QsoField::Callsign), call);
        QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
        retype(form()->box(QsoField::Date), QStringLiteral("14/12/2026"));
        retype(form()->box(QsoField::STime), QStringLiteral("0930"));
        ASSERT_TRUE(test::pickByArrows(child<QComboBox>("BandList"), QStringLiteral("14")));
        ASSERT_TRUE(test::pickByArrows(child<QComboBox>("ModeList"), QStringLiteral("J3E")));
        retype(form()->box(QsoField::Remarks), remarks);
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }
};

TEST_F(BrowserPlugin, NothingOfTheBrowserIsMappedUntilTheMapOpensThroughTheMenu)
{
    if (!mappedLibraries(QString::fromLatin1(kBrowserPluginFile)).isEmpty())
        GTEST_SKIP() << "an earlier test of this process loaded the browser; ctest runs this one on its own";
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    EXPECT_FALSE(browserEngineLoaded());
    for (const char* part : {kBrowserPluginFile, "libQt6WebEngine", "libLLVM", "swrast", "_dri.so"})
        EXPECT_TRUE(mappedLibraries(QString::fromLatin1(part)).isEmpty())
            << part << ": " << mappedLibraries(QString::fromLatin1(part)).join(u' ').toStdString();

    chooseMenu("mnuMapDynamicEnable");
    ASSERT_NE(map(), nullptr) << shownTexts().join('|').toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return map()->MapPageLoaded(); }, 60000)) << map()->windowTitle().toStdString();
    EXPECT_EQ(map()->windowTitle(), QStringLiteral("Quorvane: Map Loaded"));
    EXPECT_TRUE(browserEngineLoaded());
    EXPECT_EQ(mappedLibraries(QString::fromLatin1(kBrowserPluginFile)).size(), 1);
    EXPECT_FALSE(mappedLibraries(QStringLiteral("libQt6WebEngineCore")).isEmpty());
}

TEST_F(BrowserPlugin, WithoutItTheMapAndHelpSayWhyInWordsAndQsosAreStillSaved)
{
    // The program as installed without its plug-in.
    QTemporaryDir empty;
    setBrowserPluginFolder(empty.path());
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));

    chooseMenu("mnuMapDynamicEnable");
    ASSERT_NE(map(), nullptr) << shownTexts().join('|').toStdString();
    auto* why = map()->findChild<QLabel*>(QStringLiteral("lblNoBrowser"));
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->isVisible());
    EXPECT_TRUE(why->text().contains(QStringLiteral("libquorvane_browser.so"))) << why->text().toStdString();
    EXPECT_TRUE(why->text().contains(QStringLiteral("maps and web pages cannot be shown"))) << why->text().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return map()->windowTitle().startsWith(QStringLiteral("Quorvane Mapping: error ")); },
                                5000))
        << map()->windowTitle().toStdString();
    EXPECT_FALSE(map()->MapPageLoaded());

    // A QSO with a locator, whose line the map cannot draw: stored whole.
    ASSERT_NO_FATAL_FAILURE(saveQso(QStringLiteral("W1AW"), QStringLiteral("FN31pr")));
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, Band, Mode FROM LOG")),
              (QList<QStringList>{{QStringLiteral("W1AW"), QStringLiteral("14"), QStringLiteral("J3E")}}));

    // The help window says the same instead of a page.
    prompter_->clear();
    chooseMenu("mnuHelpOnline");
    WebPageWindow* help = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (help = webWindow("frmHelp")) != nullptr; }, 10000));
    auto* line = help->findChild<QLabel*>(QStringLiteral("lblUnreachable"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().contains(QStringLiteral("libquorvane_browser.so"))) << line->text().toStdString();
    EXPECT_EQ(help->WebBrowser1(), nullptr);
    EXPECT_FALSE(browserEngineLoaded());

    // Closed again without harm.
    chooseMenu("mnuMapDynamicEnable");
    EXPECT_TRUE(QTest::qWaitFor([&] { return map() == nullptr; }, 10000));
    setBrowserPluginFolder(QString());
}

} // namespace
