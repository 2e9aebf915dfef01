/*
 * Builds the options dialog from a fixed list of pages, each in its own scroll area and tab, fills
 * them from the running configuration and then switches on their change handlers. OK and Save both
 * go through commit. It first asks every page for a refused value, then lets each page apply its
 * controls, settles the home locator, refreshes the main window's caption and writes the settings.
 * pages_ keeps the pages in the order their tabs were added, so a page's position in it is also
 * its tab index.
 */
#include "mainwindow/options/OptionsForm.h"

#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/options/BackupPage.h"
#include "mainwindow/options/DateTimePages.h"
#include "mainwindow/options/ListsPage.h"
#include "mainwindow/options/PageViewPage.h"
#include "mainwindow/options/PlainPages.h"
#include "mainwindow/options/RemotePage.h"
#include "mainwindow/options/RotorPage.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsSave.h"
#include "settings/UserConfig.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

// When no parent is given, the frame is used as the Qt parent, so the main window owns the dialog.
OptionsForm::OptionsForm(LogMdi* frame, QWidget* parent)
    : QDialog(parent ? parent : frame)
    , frame_(frame)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options and Settings"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("OptionsTab"));
    tabs_->setUsesScrollButtons(true);
    layout->addWidget(tabs_);
    // This order is the tab order, and commit relies on it to find the tab of a page that refuses
    // a value.
    pages_ = {new ListsPage(frame),        new BackupPage(frame),  new PageViewPage(frame), new AutoAddPage(frame),
              new UserPage(frame),         new DatePage(frame),    new TimePage(frame),     new FunctionKeysPage(frame),
              new SearchOptionsPage(frame), new UploadPage(frame), new RotorPage(frame),
              new RemotePage(frame)};
    for (OptionsPage* page : pages_) {
        // A page taller than the dialog scrolls rather than squeezing its controls.
        auto* scroll = new QScrollArea(tabs_);
        // The object name is "tab" plus the page's caption without spaces, e.g. "Page View" gives
        // "tabPageView".
        scroll->setObjectName(QStringLiteral("tab") + QString(page->tab()).remove(QLatin1Char(' ')));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(page);
        tabs_->addTab(scroll, page->tab());
    }

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("Command6"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command2"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&CANCEL"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &OptionsForm::Command2_Click);
    connect(save, &QPushButton::clicked, this, &OptionsForm::Command6_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // GetlogSettings: each opening shows the running configuration afresh.
    ErrorTrap trap(QStringLiteral("OptionsForm;Get Log Settings"));
    trap.alwaysLog();
    // Each fill runs through the trap, so a page that fails to fill does not leave the later pages
    // empty.
    for (OptionsPage* page : pages_)
        trap.run([page] { page->fill(); });
    // Loaded is set only after every page is filled. Writing values into the controls fires their
    // change signals, and until this point the handlers ignore them instead of writing them back
    // into the configuration.
    for (OptionsPage* page : pages_)
        page->setLoaded(true);

    // 10560 x 7250 twips, kept on a small screen.
    const QRect screen = (frame ? frame->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    // Wide enough for every tab's caption where the screen allows.
    const int wanted = std::max(760, tabs_->tabBar()->sizeHint().width() + 40);
    // Example: a tab bar hint of 900 asks for 940 pixels. That is kept on a 1280-wide screen and
    // becomes 760 on an 800-wide one. The height is 600 unless the screen is less than 680 high.
    resize(std::min(wanted, screen.width() - 40), std::min(600, screen.height() - 80));
    // Centres the dialog within the screen's available area.
    move(screen.center() - rect().center());
}

bool OptionsForm::commit()
{
    // Every page is checked before any page applies, so a refusal leaves the configuration
    // untouched.
    for (OptionsPage* page : pages_) {
        QString why;
        if (QWidget* where = page->refused(&why)) {
            // The page's position in pages_ is its tab index, because the tabs were added in the
            // same order.
            tabs_->setCurrentIndex(int(std::find(pages_.begin(), pages_.end(), page) - pages_.begin()));
            Prompter::instance().message(why, QStringLiteral("Options and Settings"), QMessageBox::Ok, QMessageBox::Warning);
            where->setFocus();
            return false;
        }
    }
    // SetLogSettings: one page's failure does not stop the next.
    QStringList notKept;
    ErrorTrap trap(QStringLiteral("OptionsForm;Set Log Settings"));
    trap.alwaysLog();
    // The loop variable is captured by reference, which holds because run is called inside the
    // same iteration.
    for (OptionsPage* page : pages_)
        trap.run([&] { page->apply(&notKept); });
    // A valid own locator becomes the one in effect; the stand-in JO00AA only
    // when no locator is in effect.
    const QString home = userConfig().identity.HomeLocator;
    // The identity's home locator is copied into the station position whether or not it is valid.
    stationPosition().HomeLocator = home;
    // An empty result from CheckValidLocator means the text is invalid. An invalid or JO00AA
    // locator leaves an existing station locator in place.
    if (!CheckValidLocator(home).isEmpty() && home != QLatin1String("JO00AA"))
        SetHomeLocator(home.trimmed(), true);
    else if (stationPosition().StationLocator.isEmpty())
        SetHomeLocator(QStringLiteral("JO00AA"), true);
    rebuildCaption();
    WriteUserSettings();
    // A settings file that could not be written and secrets that were refused both show in the
    // return value. committed is emitted either way, because apply has already changed the running
    // configuration.
    const bool written = saveSettingsTelling();
    // Secrets the store refused are named by caption in one message, after everything else has
    // been written.
    if (!notKept.isEmpty())
        Prompter::instance().message(QStringLiteral("PASSWORDS AND KEYS NOT SAVED") + QChar(13) + QStringLiteral("The ")
                                         + SecretStore::instance().kind() + QStringLiteral(" secret store did not take: ")
                                         + notKept.join(QStringLiteral(", ")),
                                     QString(), QMessageBox::Ok, QMessageBox::Critical);
    Q_EMIT committed();
    return written && notKept.isEmpty();
}

void OptionsForm::rebuildCaption()
{
    if (frame_)
        frame_->refreshCaption(logContext().StationCallsign, stationPosition().StationLocator);
}

void OptionsForm::Command2_Click()
{
    // A refused value keeps the dialog open; so does a settings file that could
    // not be written, so the operator sees it was not kept.
    if (commit())
        accept();
}

// Save ignores the result, so the dialog stays open whether or not the commit succeeded.
void OptionsForm::Command6_Click() { commit(); }

} // namespace qv
