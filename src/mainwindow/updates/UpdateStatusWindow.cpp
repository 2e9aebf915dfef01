/*
 * Builds a grid of status labels and download buttons and registers each one under its object name
 * in labels_ and buttons_, so every later step reaches a widget by that name. The constructor
 * fills in what is known locally: the program version, the date of the last LoTW list and the
 * prefix XML date. It then queues GetUpdateData, which fetches the update page and passes the
 * parsed UpdateStatusView to showPage. showPage writes the label texts and button states and
 * stores addresses_, which every download and open handler reads, so those handlers have no target
 * until a page has been read. The page fetch, every download and the LoTW conversion each run
 * inside their own BusyCursor scope.
 */
#include "mainwindow/updates/UpdateStatusWindow.h"

#include "callsign/PrefixInformation.h"
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "convert/TextViewer.h"
#include "mainwindow/MenuSwitches.h"
#include "mainwindow/StartupTexts.h"
#include "mainwindow/updates/UpdateDownload.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/BusyCursor.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {
// Used only when the setting is empty after trimming and after its trailing slashes are removed.
const char* kDefaultSite = "https://www.quorvane.org";
}

QUrl UpdateStatusWindow::updatePageAddress()
{
    // Trimming makes a setting of only spaces count as empty, so it falls back to the default
    // site.
    QString site = GetINIValue(QStringLiteral("UpdateSiteAddress"), QStringLiteral("LOGOPTIONS")).trimmed();
    // Converting before stripping lets a stored trailing backslash become a slash that the loop
    // below removes, so no double slash comes before /files.
    site.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    if (site.isEmpty())
        site = QString::fromLatin1(kDefaultSite);
    // StrictMode makes QUrl treat malformed input as an error instead of quietly correcting it.
    return QUrl(site + QStringLiteral("/files/update.htm"), QUrl::StrictMode);
}

// Creates a mouse-selectable label owned by this widget and registers it under its object name. A
// second label with the same name would replace the first in the hash, while the first stays in
// the window.
QLabel* UpdateStatusWindow::label(const char* name, const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labels_.insert(l->objectName(), l);
    return l;
}

// Same registration for buttons: the object name is the only handle that the connections and
// showPage use.
QPushButton* UpdateStatusWindow::button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    buttons_.insert(b->objectName(), b);
    return b;
}

UpdateStatusWindow::UpdateStatusWindow(Links links, QWidget* parent) : QWidget(parent), links_(std::move(links))
{
    setObjectName(QStringLiteral("frmUpdateStatus"));
    setWindowTitle(QStringLiteral("Quorvane Update Availability Status"));

    auto* grid = new QGridLayout;
    int row = 0;
    const QString unknown = QStringLiteral("???");
    // Writes one bold header row across the first four columns. The lambdas capture row by
    // reference, so each call moves to the next grid line.
    auto head = [&](const QString& a, const QString& b, const QString& c, const QString& d) {
        int col = 0;
        for (const QString& t : {a, b, c, d}) {
            auto* h = new QLabel(t, this);
            QFont f = h->font();
            f.setBold(true);
            h->setFont(f);
            grid->addWidget(h, row, col++);
        }
        ++row;
    };
    // Puts one item in each column. A null available leaves column 2 empty.
    auto line = [&](QWidget* title, QLabel* date, QLabel* available, QLabel* file, QPushButton* b) {
        grid->addWidget(title, row, 0);
        grid->addWidget(date, row, 1);
        if (available)
            grid->addWidget(available, row, 2);
        grid->addWidget(file, row, 3);
        grid->addWidget(b, row, 4);
        ++row;
    };
    // The first header cell is empty because column 0 holds the row titles. Column 4, which holds
    // the buttons, has no header.
    head(QString(), QStringLiteral("Released"), QStringLiteral("Available"), QStringLiteral("File"));
    line(new QLabel(QStringLiteral("Full version:"), this), label("lblVersionUpdate"), label("lblVersionAvailable", unknown),
         label("lblVersionFileName", unknown), button("Command3", QStringLiteral("Download Quorvane Full Version")));
    line(new QLabel(QStringLiteral("Update:"), this), label("lblMinorUpdateFileLocation"),
         label("lblMinorUpdateVersionAvailable"), label("lblMinorUpdateFileName"),
         button("Command10", QStringLiteral("Download Quorvane Update")));
    line(label("Label3", QStringLiteral("Prefix Update Release:")), label("lblPrefixUpdated"),
         label("lblPrefixUpdateAvailable", unknown), label("lblPrefixUpdateFile", unknown),
         button("Command4", QStringLiteral("Download Prefix Update")));
    line(new QLabel(QStringLiteral("IOTA list:"), this), label("lblIOTAUpdated"), label("lblIOTAUpdateAvailable", unknown),
         label("lblIOTAUpdateFile", unknown), button("Command5", QStringLiteral("Download IOTA Updates")));
    line(new QLabel(QStringLiteral("Rig list:"), this), label("lblRigUpdated"), label("lblRigUpdateAvailable"),
         label("lblRigUpdateFile"), button("Command6", QStringLiteral("Download RIG Updates")));
    line(new QLabel(QStringLiteral("DXCC list:"), this), label("lblDXCCUpdated"), label("lblDXCCAvailable"),
         label("lblDXCCUpdateFile"), button("Command11", QStringLiteral("Download DXCC Update")));
    line(new QLabel(QStringLiteral("LoTW users:"), this), label("lblLoTWUpdated"), label("lblLoTWAvailable"),
         label("lblLoTWUpdateFile", unknown), button("Command8", QStringLiteral("Download LoTW Users Update")));
    // The maps row is built like the others but hidden below. Only showPage can show it.
    line(label("Label13", QStringLiteral("Maps:")), label("lblMAPUpdated"), label("Label14"), label("lblMAPUpdateFile"),
         button("Command7", QStringLiteral("Download Maps")));
    line(new QLabel(QStringLiteral("Club Log prefix XML:"), this), label("lblPrefixXMLDate"), label("lblXMLAvailable"),
         new QLabel(QStringLiteral("cty.xml"), this), button("Command12", QStringLiteral("Download Prefix XML (Clublog)")));
    // Only the file-name column stretches, so extra width goes to the file names and not to the
    // buttons.
    grid->setColumnStretch(3, 1);

    auto* status = new QGroupBox(QStringLiteral("Status"), this);
    auto* statusLayout = new QVBoxLayout(status);
    statusLayout->addWidget(label("lblVersion"));
    statusLayout->addWidget(label("lblConnectionStatus", QStringLiteral("Connect")));
    statusLayout->addWidget(label("lblUpdateNotice"));
    // The notice can carry failure texts from the fetch or a download, so it wraps instead of
    // widening the window.
    labels_.value(QStringLiteral("lblUpdateNotice"))->setWordWrap(true);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(button("Command9", QStringLiteral("Last Changes")));
    bottom->addStretch(1);
    bottom->addWidget(button("Command2", QStringLiteral("Connect")));
    bottom->addWidget(button("Command1", QStringLiteral("CLOSE")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(status);
    layout->addLayout(bottom);

    // As designed: the downloads wait for the page; the maps are hidden.
    for (const char* b : {"Command3", "Command4", "Command5", "Command6", "Command7", "Command8", "Command10", "Command11"})
        buttons_.value(QString::fromLatin1(b))->setEnabled(false);
    for (const char* m : {"Label13", "Label14", "lblMAPUpdated", "lblMAPUpdateFile"})
        labels_.value(QString::fromLatin1(m))->hide();
    buttons_.value(QStringLiteral("Command7"))->hide();

    // Prefix, IOTA and rig clear the notice before downloading, so no old message stays up while
    // the busy cursor shows. The DXCC handler below does not clear it first.
    connect(buttons_.value(QStringLiteral("Command4")), &QPushButton::clicked, this, [this] {
        setNotice(QString());
        DownloadFile(UpdateFile::Prefix, QStringLiteral("Prefix"));
    });
    connect(buttons_.value(QStringLiteral("Command11")), &QPushButton::clicked, this,
            [this] { DownloadFile(UpdateFile::Dxcc, QStringLiteral("DXCC")); });
    connect(buttons_.value(QStringLiteral("Command5")), &QPushButton::clicked, this, [this] {
        setNotice(QString());
        DownloadFile(UpdateFile::Iota, QStringLiteral("IOTA"));
    });
    connect(buttons_.value(QStringLiteral("Command6")), &QPushButton::clicked, this, [this] {
        setNotice(QString());
        DownloadFile(UpdateFile::Rig, QStringLiteral("RIG"));
    });
    // Full version, maps and update only hand the page's address to the system opener; nothing is
    // downloaded here.
    connect(buttons_.value(QStringLiteral("Command3")), &QPushButton::clicked, this, [this] { openPage(UpdateFile::FullVersion); });
    connect(buttons_.value(QStringLiteral("Command7")), &QPushButton::clicked, this, [this] { openPage(UpdateFile::Maps); });
    connect(buttons_.value(QStringLiteral("Command10")), &QPushButton::clicked, this, [this] {
        Prompter::instance().message(QStringLiteral("The Files in this .zip MUST be manualy installed\r\n"
                                                    "-see 'readme.txt' file in the zip for instructions after downloading"));
        openPage(UpdateFile::Update);
    });
    connect(buttons_.value(QStringLiteral("Command9")), &QPushButton::clicked, this, &UpdateStatusWindow::lastChanges);
    // The prefix XML row hands over to the shared prefix information window and never touches
    // addresses_.
    connect(buttons_.value(QStringLiteral("Command12")), &QPushButton::clicked, this,
            [] { prefixInformation().showFromOutside(); });
    connect(buttons_.value(QStringLiteral("Command8")), &QPushButton::clicked, this, &UpdateStatusWindow::downloadLoTW);
    // Connect runs the same check that the load queues.
    connect(buttons_.value(QStringLiteral("Command2")), &QPushButton::clicked, this, &UpdateStatusWindow::GetUpdateData);
    connect(buttons_.value(QStringLiteral("Command1")), &QPushButton::clicked, this, [this] {
        // Inside an MDI area the close goes to the sub-window frame, so the frame and its content
        // disappear together. Otherwise this widget closes itself.
        if (auto* w = parentWidget(); w && w->inherits("QMdiSubWindow"))
            w->close();
        else
            close();
    });

    // The load.
    labels_.value(QStringLiteral("lblVersion"))->setText(QStringLiteral("Your Current Quorvane version: v")
                                                         + startup::programVersion(true));
    // A missing or blank setting leaves the label blank.
    const QString lastLoTW = GetINIValue(QStringLiteral("ListLastDownloaded"), QStringLiteral("LOTWOPTIONS")).trimmed();
    if (!lastLoTW.isEmpty())
        labels_.value(QStringLiteral("lblLoTWUpdated"))->setText(lastLoTW);
    PrefixInformation& info = prefixInformation();
    QDateTime fileDate;
    // When fileDate returns false, the label keeps its blank text.
    if (info.fileDate(&fileDate))
        labels_.value(QStringLiteral("lblPrefixXMLDate"))->setText(fileDate.date().toString(QStringLiteral("dd/MM/yyyy")));
    // Read once at load; nothing later in this window updates the text.
    labels_.value(QStringLiteral("lblXMLAvailable"))->setText(info.Command3Enabled ? QStringLiteral("Yes") : QStringLiteral("No"));
    // The tooltip explains why the button stays greyed, since showPage disables it again after
    // every page read.
    if (!links_.convertLoTWUserList)
        buttons_.value(QStringLiteral("Command8"))->setToolTip(QStringLiteral("The LoTW user list converter is not part of the program yet"));
    // The page is read once the window shows.
    QTimer::singleShot(0, this, &UpdateStatusWindow::GetUpdateData);
}

// Packs the prefix window's current update number and date. It is read fresh on every call, so
// each page read and each download sees the current values.
InstalledPrefix UpdateStatusWindow::installed() const
{
    const PrefixInformation& info = prefixInformation();
    return {info.lblUpdateNumber, info.lblDateUpdated};
}

void UpdateStatusWindow::setStatus(const QString& text)
{
    labels_.value(QStringLiteral("lblConnectionStatus"))->setText(text);
    // setText alone only schedules a redraw. The blocking fetch or download that follows would
    // hold the event loop, so repaint draws the text at once.
    labels_.value(QStringLiteral("lblConnectionStatus"))->repaint();
}

void UpdateStatusWindow::setNotice(const QString& text) { labels_.value(QStringLiteral("lblUpdateNotice"))->setText(text); }

void UpdateStatusWindow::GetUpdateData()
{
    // One check for each load of the window.
    for (const char* b : {"Command2", "Command3", "Command4", "Command5", "Command6", "Command7", "Command10", "Command11"})
        buttons_.value(QString::fromLatin1(b))->setEnabled(false);
    // The address is read from settings on every check, so a changed setting applies at the next
    // Connect.
    const QUrl page = updatePageAddress();
    // On any exit before showPage, the buttons disabled above stay disabled, Connect among them.
    // showPage can enable them again only through view.enabled.
    if (!downloadAddressAllowed(page)) {
        setStatus(QStringLiteral("The update site address is neither https nor on this computer"));
        return;
    }
    setStatus(QStringLiteral("Connecting to ") + page.host());
    QString text;
    HttpFetch f;
    {
        BusyCursor busy;
        // The fetch blocks. BusyCursor lives only for this scope, so the normal cursor is back
        // before any status or message is shown.
        f = fetchPage(page, &text);
    }
    // Four outcomes: status 200 with no error but no update tag; status 200 with no error and
    // tags; any other nonzero status; and status 0, where f.error carries the transport failure
    // text.
    if (f.status == 200 && f.error.isEmpty() && !holdsUpdateInformation(text)) {
        // A page without one update tag offers nothing: saying "Connected"
        // with an empty version would read as a site that has nothing new.
        setStatus(QStringLiteral("The update page holds no update information"));
        setNotice(QStringLiteral("Nothing can be downloaded from ") + page.toString());
        // Logging depends on ErrorLoggingOn. Both logged cases share the same tag and differ only
        // in the text.
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmUpdateStatus_getupdatedata-5"), 0,
                     QStringLiteral("no update tags on ") + page.toString());
    } else if (f.status == 200 && f.error.isEmpty()) {
        setStatus(QStringLiteral("Connected"));
        // installed() is read at this moment, so the view is built against the prefix data as it
        // stands when the check runs.
        showPage(readUpdatePage(text, installed()));
    } else if (f.status != 0) {
        // For example, a 404 shows Download failed. HTTP status: 404 and leaves the notice
        // unchanged.
        setStatus(QStringLiteral("Download failed. HTTP status: ") + QString::number(f.status));
    } else {
        setStatus(QStringLiteral("Download failed"));
        setNotice(QStringLiteral("Error Get ") + f.error);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmUpdateStatus_getupdatedata-5"), 0, f.error);
    }
}

// Applies a parsed page by name. Keys with no matching widget are ignored, so the view may name
// items this window lacks.
void UpdateStatusWindow::showPage(const UpdateStatusView& view)
{
    for (auto it = view.labels.begin(); it != view.labels.end(); ++it)
        if (QLabel* l = labels_.value(it.key()))
            l->setText(it.value());
    for (auto it = view.enabled.begin(); it != view.enabled.end(); ++it)
        if (QPushButton* b = buttons_.value(it.key())) {
            b->setEnabled(it.value());
            // A disabled button gets its reason from view.why, which is empty when the view gives
            // none. An enabled button has its tooltip cleared.
            b->setToolTip(it.value() ? QString() : view.why.value(it.key()));
        }
    // Every registered label is enabled again unless view.greyed names it, so greying from an
    // earlier page does not carry over.
    for (QLabel* l : labels_)
        l->setEnabled(!view.greyed.contains(l->objectName()));
    // A page can show the maps row, but nothing here hides it again.
    if (view.mapsShown) {
        for (const char* m : {"Label13", "Label14", "lblMAPUpdated", "lblMAPUpdateFile"})
            labels_.value(QString::fromLatin1(m))->show();
        buttons_.value(QStringLiteral("Command7"))->show();
    }
    // Replaces the whole map, so a file the new page no longer offers loses its address, and
    // openPage then does nothing for it.
    addresses_ = view.addresses;
    // An up-to-date prefix turns on the automatic prefix check in the shared menu state and its
    // flag. This method never turns them off.
    if (view.prefixUpToDate) {
        MenuSwitches::shared().setChecked(QStringLiteral("mnuPrefixAuto"), true);
        MenuSwitches::shared().autoCheckFlags()[AutoCheckFlags::PX] = true;
    }
    // Runs after the view's button states, so no view can enable the LoTW download when there is
    // no converter.
    if (!links_.convertLoTWUserList)
        buttons_.value(QStringLiteral("Command8"))->setEnabled(false);
    // The page's names and dates are longer than the "???" the window opened
    // with: it grows to show them whole, within the frame.
    if (QWidget* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) {
        // expandedTo keeps the frame from shrinking and boundedTo keeps it inside the MDI area.
        // Example: hint 900x400, current size 700x500, area 800x600 gives 900x500, then 800x500.
        QSize want = sub->sizeHint().expandedTo(sub->size());
        if (QWidget* area = sub->parentWidget())
            want = want.boundedTo(area->size());
        sub->resize(want);
        // If the grown frame now runs past the right edge, it moves left, but never past x = 0.
        if (QWidget* area = sub->parentWidget(); area && sub->x() + sub->width() > area->width())
            sub->move(qMax(0, area->width() - sub->width()), sub->y());
    }
}

// Downloads one file offered by the page, using the address showPage stored. That address is an
// empty QUrl when the page gave none.
void UpdateStatusWindow::DownloadFile(UpdateFile file, const QString& kind)
{
    setStatus(QStringLiteral("Downloading ") + kind + QStringLiteral(" Update File"));
    DownloadOutcome out;
    {
        BusyCursor busy;
        out = downloadUpdateFile(file, addresses_.value(file), installed());
    }
    setNotice(QString());
    // On failure, an HTTP status other than 0 or 200 is shown as a number; any other failure names
    // the kind instead.
    if (!out.taken) {
        if (out.status != 0 && out.status != 200)
            setStatus(QStringLiteral("Download failed. HTTP status: ") + QString::number(out.status));
        else
            setStatus(QStringLiteral("Download ") + kind + QStringLiteral(" NOT SUCCESSFUL"));
        // Prefix and DXCC get fixed texts. Other kinds build theirs from kind, so IOTA gives IOTA
        // Update Not Possible, followed by the fault text.
        const QString notice = file == UpdateFile::Prefix ? QStringLiteral("Prefix Update Not Possible")
            : file == UpdateFile::Dxcc                   ? QStringLiteral("DXCC Update Not Possible")
                                                         : kind + QStringLiteral(" Update Not Possible");
        setNotice(notice + QStringLiteral(" - ") + out.fault);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmUpdateStatus_DownloadFile_") + kind, 0, out.fault);
        return;
    }
    // After a successful download, only prefix and DXCC disable their own button; IOTA and rig
    // stay available. The other file kinds change nothing here.
    switch (file) {
    case UpdateFile::Prefix:
        setStatus(QStringLiteral("Download ") + kind + QStringLiteral(" Update Complete"));
        setNotice(QStringLiteral("Prefix update will take place when next starting Quorvane"));
        buttons_.value(QStringLiteral("Command4"))->setEnabled(false);
        break;
    case UpdateFile::Dxcc:
        setStatus(QStringLiteral("Download ") + kind + QStringLiteral(" File Complete"));
        setNotice(QStringLiteral("DXCC update will take place when next opening DXCC Database"));
        buttons_.value(QStringLiteral("Command11"))->setEnabled(false);
        break;
    case UpdateFile::Iota:
        setStatus(QStringLiteral("Download ") + kind + QStringLiteral(" Update Complete"));
        setNotice(QStringLiteral("IOTA update will take place when next open IOTA Database"));
        break;
    case UpdateFile::Rig:
        setStatus(QStringLiteral("Download ") + kind + QStringLiteral(" Update Complete"));
        setNotice(QStringLiteral("Rig update will take place when next starting Quorvane"));
        break;
    default:
        break;
    }
}

void UpdateStatusWindow::downloadLoTW()
{
    // clusterWindowOpen may be unset, and then this check is skipped.
    if (links_.clusterWindowOpen && links_.clusterWindowOpen()) {
        Prompter::instance().message(QStringLiteral("DXCluster window is open\r\nClose the DXcluster window before Updating"));
        return;
    }
    // With no converter, nothing is downloaded; the constructor and showPage already keep the
    // button disabled in that case.
    if (!links_.convertLoTWUserList)
        return;
    setNotice(QStringLiteral("Requesting File from ARRL LoTW"));
    const QString kind = QStringLiteral("LoTW Users");
    setStatus(QStringLiteral("Downloading ") + kind + QStringLiteral(" Update File"));
    DownloadOutcome out;
    {
        BusyCursor busy;
        out = downloadUpdateFile(UpdateFile::LoTW, addresses_.value(UpdateFile::LoTW), installed());
    }
    if (!out.taken) {
        // A nonzero status is shown as a number; status 0 shows the fault text instead.
        setStatus(QStringLiteral("Download ") + kind + QStringLiteral(" failed. Status: ")
                  + (out.status ? QString::number(out.status) : out.fault));
        // On failure, a template list from the program folder takes the data list's place. It is
        // copied to a .new file first, so a failed copy leaves the current list as it was.
        const QString fallback = ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("TPL/lotw1.txt"));
        const QString list = ProgramFolder::path(QStringLiteral("Data/lotw1.txt"));
        if (QFileInfo(fallback).isFile()) {
            // QFile::copy does not overwrite an existing file, so any stale .new file is removed
            // first.
            QFile::remove(list + QStringLiteral(".new"));
            // remove fails when there is no list yet. The exists check lets that case go on to the
            // rename.
            if (QFile::copy(fallback, list + QStringLiteral(".new")) && (QFile::remove(list) || !QFileInfo::exists(list))
                && QFile::rename(list + QStringLiteral(".new"), list))
                setNotice(QStringLiteral("LoTW User Update failed - restored old file"));
            else
                setNotice(QStringLiteral("LoTW User update Not Possible"));
        } else {
            setNotice(QStringLiteral("LoTW User update Not Possible"));
        }
        return;
    }
    setStatus(QStringLiteral("Download ") + kind + QStringLiteral(" Complete"));
    setNotice(QStringLiteral("File Download Successful - Converting File"));
    // -1 stays until the converter returns; only 0 counts as success.
    int result = -1;
    {
        BusyCursor busy;
        result = links_.convertLoTWUserList();
    }
    if (result == 0) {
        setNotice(QStringLiteral("LoTW User List Downloaded Sucessfully"));
        // Saved in the same dd/MM/yyyy form the constructor reads back into the label at the next
        // load.
        const QString today = Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yyyy"));
        labels_.value(QStringLiteral("lblLoTWUpdated"))->setText(today);
        SetINIValue(today, QStringLiteral("ListLastDownloaded"), QStringLiteral("LOTWOPTIONS"));
        // After a successful conversion the button is disabled, so the list is taken once per
        // window. After a failed conversion it is enabled for another try.
        buttons_.value(QStringLiteral("Command8"))->setEnabled(false);
    } else {
        setNotice(QStringLiteral("LoTW User List update NOT Sucessfull"));
        buttons_.value(QStringLiteral("Command8"))->setEnabled(true);
    }
}

// Opens the address showPage stored. Before any page has been read the map is empty, so only the
// notice is cleared.
void UpdateStatusWindow::openPage(UpdateFile file)
{
    setNotice(QString());
    const QUrl url = addresses_.value(file);
    if (!url.isEmpty())
        ShellOpen(this, url.toString());
}

void UpdateStatusWindow::lastChanges()
{
    // The returned path is checked as a file. When it is not one, the message shows the path with
    // native separators.
    const QString changes = ProgramFolder::findCaseInsensitive(ProgramFolder::root(), QStringLiteral("Changes.txt"));
    if (QFileInfo(changes).isFile())
        showTextViewer(changes, this, true);
    else
        Prompter::instance().message(QDir::toNativeSeparators(changes) + QStringLiteral(" file not found"));
}

// F1 opens this window's help page and is consumed. Every other key goes on to QWidget's default
// handling.
void UpdateStatusWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
