/*
 * Handles the spot grid's mouse actions and the shared pop-up menu. A single click records the
 * clicked row and column and the selected spot, and on the frequency column it tunes the rig.
 * fillPopUp later reads that same stored row and column to choose which menu items show, and it
 * claims the menu for this window. popUpChosen and CopyToLog then act on the selected spot, using
 * the call that fillPopUp stored as the copy item's tag. A double-click filters the spot database
 * view by band, call, date or spotter, and looks up the country, IOTA reference or beacon behind
 * the cell.
 */
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/CopyToLogEntry.h"

#include "awards/PopDXCC.h"
#include "cluster/link/PacketLink.h"

#include "cluster/SpotTuning.h"
#include "cluster/spots/Alarms.h"
#include "cluster/spots/SpotRules.h"
#include "cluster/store/ClusterDatabase.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/SpotDatabaseView.h"
#include "cluster/ui/SpotGridModel.h"
#include "cluster/ui/TelnetWindow.h"
#include "convert/IotaText.h"
#include "convert/SpotFrequency.h"
#include "convert/SystemLaunch.h"
#include "cluster/beacons/BeaconBands.h"
#include "cluster/beacons/BeaconDatabase.h"
#include "cluster/ui/BeaconsWindow.h"
#include "convert/DecimalText.h"
#include "entry/BoundRecord.h"
#include "entry/EntryCore.h"
#include "entry/EntryServices.h"
#include "entry/LogForm.h"
#include "entry/LookupServices.h"
#include "entry/QsoFields.h"
#include "entry/popups/PopMenu.h"
#include "entry/popups/PopWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qv {

void ClusterWindow::gridClicked(const QModelIndex& index)
{
    // The position is stored even when the row holds no spot; a later fillPopUp then finds no row
    // there and offers no menu.
    clickedRow_ = index.row();
    clickedColumn_ = index.column();
    const SpotGridModel::Row* r = model_->spotAt(index.row());
    if (!r)
        return;
    // A row whose DXCC cell is no number still gives its spot, with entity 0.
    std::array<QString, 9> cells = r->cells;
    bool numeric = false;
    // Only a copy of the cells is changed: a DXCC cell such as "-" becomes "0" for the selection,
    // while the model row keeps its text.
    cells[8].trimmed().toInt(&numeric);
    if (!numeric)
        cells[8] = QStringLiteral("0");
    selected_ = selectedSpot(cells, traits_.id);
    // Only a click on column 1 (frequency) tunes the rig, and only when a tuning service is
    // installed; the window's direct-tune ranges go with the frequency and info cells.
    if (index.column() != 1)
        return;
    if (SpotTuning* tuner = installedSpotTuning())
        tuner->SendFreqToRig(int(traits_.id), r->cells[1], r->cells[3],
                             std::vector<DirectTuneRange>(opts_.tuneRanges.begin(), opts_.tuneRanges.end()));
}

bool ClusterWindow::fillPopUp(bool modifierHeld)
{
    const SpotGridModel::Row* r = model_->spotAt(clickedRow_);
    if (!r)
        return false;
    // Unlike gridClicked, the raw cells are used here, so a row that gives no spot shows no menu;
    // cluster-1 also logs a type mismatch when error logging is on.
    const std::optional<SelectedSpot> spot = selectedSpot(r->cells, traits_.id);
    if (!spot) {
        if (traits_.id == ClusterWindowId::One && ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_Flexgrid_MD 0"), 13, QStringLiteral("Type mismatch\r\n"));
        return false;
    }
    selected_ = spot;
    const LookupServices& services = lookupServices();
    SpotMenuContext c;
    c.window = traits_.id;
    c.modifierHeld = modifierHeld;
    // Services that are not installed count as off: rotator type 0 and unchecked menu items.
    c.rotatorType = services.rotatorType ? services.rotatorType() : 0;
    c.hamCapEnabled = services.menuChecked && services.menuChecked(QStringLiteral("mnuHamCapEnabled"));
    c.callbookSource = GetINIValue(QStringLiteral("defaultCallbook"), QStringLiteral("LOGOPTIONS"));
    // If LOGOPTIONS names no callbook, HamQTH is assumed.
    if (c.callbookSource.isEmpty())
        c.callbookSource = QStringLiteral("HamQTH Callbook Online");
    c.qrzSite = qrzSiteName();
    c.qrzcqSite = qrzcqSiteName();
    c.tuning = installedSpotTuning() != nullptr;
    c.callbook = bool(services.callbookLookup);
    c.clubLogWindow = bool(services.clubLogWindow);
    c.map = services.mapPageLoaded && services.mapPageLoaded();
    c.hamCap = bool(services.hamCap);
    c.rotator = bool(services.rotateAntenna);
    PopMenu& pop = PopMenu::frmPop();
    // Every item is hidden first, so items from an earlier fill that this spot does not list stay
    // hidden; names that the menu lacks are skipped.
    pop.hideAll();
    bool any = false;
    for (const SpotMenuItem& item : spotMenuItems(*spot, clickedColumn_, c)) {
        QAction* a = pop.item(item.name);
        if (!a)
            continue;
        a->setProperty("Tag", item.tag);
        a->setVisible(item.visible);
        a->setEnabled(item.enabled);
        // An empty caption keeps the item's current text.
        if (!item.caption.isEmpty())
            a->setText(item.caption);
        any = any || item.visible;
    }
    // The window becomes the menu's owner only when some item shows, so the hand-back reaches the
    // window whose menu was opened.
    if (any)
        ClusterSession::instance().popOwner = this;
    return any;
}

void ClusterWindow::popUpChosen(const QString& item)
{
    // The copy item has one name per window; both lead to the same copy.
    if (item == QLatin1String("mnuPopCopyToLog") || item == QLatin1String("mnuPopCopyToLog2")) {
        CopyToLog();
    } else if (item == QLatin1String("mnuPopRigReturn")) {
        if (SpotTuning* tuner = installedSpotTuning())
            tuner->ReturnToFreq(int(traits_.id),
                                std::vector<DirectTuneRange>(opts_.tuneRanges.begin(), opts_.tuneRanges.end()));
    }
}

void ClusterWindow::lookUpCall(const QString& call, const QModelIndex& spot)
{
    if (!frame_)
        return;
    const LookupServices& services = lookupServices();
    CountryInfo info;
    try {
        // A call that fails to resolve ends the lookup quietly, with nothing shown.
        info = countries_->resolve(call, Clock::nowLocal(), 0, false, QString());
    } catch (const QvError&) {
        return;
    }
    // The DX local time is set before the Found check, so an unknown call still updates it.
    frame_->showDXLocalTime(int(info.LocalTimeOffset));
    // The entry window's panel shows the country only while no QSO is being typed.
    LogEntryLink* entry = frame_->logEntry();
    auto* form = entry ? qobject_cast<LogForm*>(entry->window()) : nullptr;
    if (form && entry->addNewPending() && entry->callsignText().isEmpty())
        form->core().panel().ShowCountryInfo(info, true, true);
    if (!info.Found)
        return;
    // With automatic band display ticked, the entity code goes to the band display and the
    // worked-slots window is not opened.
    if (services.menuChecked && services.menuChecked(QStringLiteral("mnuBandDisplayAuto"))) {
        if (services.bandDisplay)
            services.bandDisplay(info.Code);
    } else if (services.dxccWorked) {
        if (spot.isValid() && services.owner) {
            // The worked slots open beside the spot, clear of the frame's menus.
            const QRect cell = grid_->visualRect(spot);
            // The window is placed against a strip as wide as the grid's viewport at the spot's
            // row, in screen coordinates; placement is skipped for an invalid index or when there
            // is no owner.
            PopDxccWindow::shared(services.owner())->besideOnce(QRect(
                grid_->viewport()->mapToGlobal(QPoint(0, cell.y())), QSize(grid_->viewport()->width(), cell.height())));
        }
        services.dxccWorked(info.Code, info.Country, QString());
    }
}

void ClusterWindow::lookUpInfo(const QString& text)
{
    const LookupServices& services = lookupServices();
    const QString ref = FindIOTA(text);
    // Text with no IOTA reference raises no alarm and runs no IOTA check; the locator search below
    // runs either way when automatic locator is ticked.
    if (!ref.isEmpty()) {
        // The IOTA alarm follows "Band Alarm Sound On" like the spot alarms.
        Alarms(4, !opts_.alarmSoundOn);
        if (services.iotaCheckAll)
            services.iotaCheckAll(ref);
    }
    if (services.menuChecked && services.menuChecked(QStringLiteral("mnuLocatorAuto")) && services.findMultiLocator)
        services.findMultiLocator(text);
}

void ClusterWindow::gridDoubleClicked(const QModelIndex& index)
{
    const SpotGridModel::Row* r = model_->spotAt(index.row());
    if (!r)
        return;
    const QString text = r->cells[size_t(index.column())];
    // Columns 1 (frequency), 2 (call), 3 (info), 5 (date) and 6 (spotter) act; a double-click on
    // any other column does nothing.
    switch (index.column()) {
    case 1: {
        bool numeric = false;
        const double kHz = text.trimmed().toDouble(&numeric);
        // A non-numeric frequency, or one below 1800 kHz, does nothing; for 14025 the view lists
        // every stored spot within the band range that GetClusterBandRange gives.
        if (!dbView_ || !numeric || kHz < 1800)
            return;
        const ClusterBandLimits band = GetClusterBandRange(kHz);
        // An empty low limit means the frequency lies in no known band.
        if (band.LowKHz.isEmpty())
            return;
        dbView_->loadSpots(QStringLiteral("WHERE Freq BETWEEN ? AND ?"), {band.LowKHz.toDouble(), band.HighKHz.toDouble()},
                  QStringLiteral("Freq ASC"));
        return;
    }
    case 2:
        if (text.isEmpty())
            return;
        if (dbView_)
            dbView_->loadSpots(QStringLiteral("WHERE Call LIKE ?"), {text}, QStringLiteral("Date ASC, Time ASC"));
        // A call ending in "/B", in either case, also shows beacon details for the spot's
        // frequency range; an unreadable frequency is treated as 0.
        if (text.endsWith(QLatin1String("/B"), Qt::CaseInsensitive)) {
            const std::optional<double> kHz = ReadDecimal(r->cells[1]);
            const BeaconRange range = beaconSpotRange(kHz.value_or(0));
            showBeaconText(this, GetBeaconInfo(text, range.lowMHz, range.highMHz));
        }
        // The country lookup runs for every non-empty call and gets the index, so the worked slots
        // open beside this row.
        lookUpCall(text, index);
        return;
    case 3:
        lookUpInfo(text);
        return;
    case 5: {
        // The grid's day-first date is converted to ISO form to match the stored Date values; text
        // that does not parse queries nothing.
        const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (dbView_ && day.isValid())
            dbView_->loadSpots(QStringLiteral("WHERE Date = ?"), {day.toString(Qt::ISODate)}, QStringLiteral("Date ASC, Time ASC"));
        return;
    }
    case 6: {
        // Stored spotters carry no angle brackets: the query drops them too.
        const QString spotter = spotterCall(text);
        if (dbView_ && !spotter.isEmpty())
            dbView_->loadSpots(QStringLiteral("WHERE Spotter LIKE ?"), {spotter}, QStringLiteral("Date ASC, Time ASC"));
        return;
    }
    default:
        return;
    }
}

void ClusterWindow::CopyToLog()
{
    // This needs a spot selected by an earlier click or menu fill.
    if (!selected_)
        return;
    LogForm* form = entryFormForCopy(frame_, QStringLiteral("DX CLUSTER"));
    if (!form)
        return;
    // The call comes from the copy item's tag, set in fillPopUp, not from the selected spot.
    const QString call = PopMenu::frmPop().tag(traits_.id == ClusterWindowId::One ? QStringLiteral("mnuPopCopyToLog")
                                                                                  : QStringLiteral("mnuPopCopyToLog2"));
    // The frequency is rounded to whole kHz before the mode and the band text are derived from it.
    const qint32 kHz = roundKhz(selected_->kHz);
    const QString mode = getModeFromSpot(opts_, kHz, selected_->info, true);
    // Through the entry window's record, as if typed: the boxes follow it.
    BoundRecord& rec = form->core().Data1();
    rec.setText(QsoField::Callsign, call);
    form->core().callsignTyped();
    rec.setText(QsoField::Band, copiedBandText(kHz));
    // A mode of "*" clears the mode box; an empty mode leaves the box as it is.
    if (mode == QLatin1String("*"))
        rec.setText(QsoField::Mode, QString());
    else if (!mode.isEmpty())
        rec.setText(QsoField::Mode, mode);
    // Entity code 0, which a non-numeric DXCC cell gives, leaves the code box untouched.
    if (selected_->entityCode != 0)
        rec.setText(QsoField::Code, QString::number(selected_->entityCode));
    enterCopiedCall(form);
}

} // namespace qv
