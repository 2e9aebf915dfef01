/*
 * A top-level map window that holds the map page, a toolbar and an option panel floating over the
 * map, and turns operator actions and drawing requests into batches of page calls. open checks the
 * mapping files, loads the stored settings into the panel, sizes and places the window, then loads
 * the page. Only when the page reports itself loaded does pageLoadComplete set loaded_ and send
 * the start-up batch. Drawing reads the panel through options() and keeps the line count in state_
 * between calls. Closing clears the loaded flag and writes the panel back to the settings.
 */
#include "registers/map/MapWindow.h"

#include "callsign/LocatorStation.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/PlaceBeside.h"
#include "platform/PlaceBesideClear.h"
#include "platform/Twips.h"
#include "registers/map/MapPage.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <algorithm>
#include <QVBoxLayout>

namespace qv {

// Returns an empty string when all three files are usable. Otherwise it returns one message with
// the prefix, the listed text of each unusable file in table order, and the restore line.
QString missingMapFiles(const QString& mappingFolder)
{
    struct File {
        const char* name;
        const char* listed;
    } const files[] = {{"leaflet.js", "l eaflet.js"}, {"L.Terminator.js", " L.Terminator"}, {"map.html", " map.html"}};
    QString list;
    for (const File& f : files) {
        // A folder, or a file that cannot be read, in the file's place blocks it.
        const QFileInfo info(mappingFolder + QLatin1Char('/') + QLatin1String(f.name));
        if (!info.isFile() || !info.isReadable())
            list += QLatin1String(f.listed);
    }
    if (list.isEmpty())
        return QString();
    return QStringLiteral("file(s) missing or blocked") + list + QStringLiteral("\r\nYou can not use this option (restore files)");
}

// All widgets are built here, but nothing reaches the page until open() loads it.
MapWindow::MapWindow(Links links, QWidget* owner) : QWidget(owner, Qt::Window), links_(std::move(links))
{
    setObjectName(QStringLiteral("frmMapDynamic"));
    setWindowTitle(QStringLiteral("Quorvane Mapping"));
    build();
}

MapWindow::~MapWindow()
{
    // The view belongs to this window's children; the page object goes first.
    page_.reset();
}

// Finds a toolbar action by its button number, through the object name set in build(); numbers
// with no button, such as 1 or 3, give null.
QAction* MapWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

void MapWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    struct Def {
        int n;
        const char* text;
        const char* tip;
    } const defs[] = {{2, "Hide", "Hide"},
                      {4, "Options", "Options"},
                      {5, "Grid", "Toggle Grid"},
                      {6, "Lines", "Toggle Lines"},
                      {7, "Delete", "Delete Lines"},
                      {8, "Clear", "Clear Grid Highlights"},
                      {9, "Sun", "Toggle Greyline"},
                      {10, "Last", "Show back in time (<20 QSO)"}};
    for (const Def& d : defs) {
        if (d.n == 2 || d.n == 4)
            toolbar_->addSeparator();
        QAction* a = toolbar_->addAction(QString::fromLatin1(d.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.n));
        a->setToolTip(QString::fromLatin1(d.tip));
        // The number is captured by value, so each action passes its own number to
        // Toolbar1_ButtonClick.
        connect(a, &QAction::triggered, this, [this, n = d.n] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    layout->addWidget(toolbar_);

    // links_.makePage lets the caller supply another MapPage; without it the web-engine page is
    // made.
    page_ = links_.makePage ? links_.makePage(this) : makeWebMapPage(this);
    page_->widget()->setParent(this);
    layout->addWidget(page_->widget(), 1);
    page_->onLoaded = [this] { pageLoadComplete(); };
    // Only the error text reaches the caption; the function name handed to onFailed is not used
    // here.
    page_->onFailed = [this](const QString&, const QString& error) { captionError(error); };

    // The option panel over the map, hidden until the toolbar shows it.
    frOptions_ = new QFrame(this);
    frOptions_->setObjectName(QStringLiteral("frOptions"));
    frOptions_->setFrameShape(QFrame::Box);
    frOptions_->setAutoFillBackground(true);
    auto* g = new QGridLayout(frOptions_);
    int row = 0;
    // Both helpers create children of frOptions_, so the panel owns them; a null tip leaves the
    // tool tip unset.
    const auto check = [&](const char* name, const char* text, const char* tip = nullptr) {
        auto* c = new QCheckBox(QString::fromLatin1(text), frOptions_);
        c->setObjectName(QString::fromLatin1(name));
        if (tip)
            c->setToolTip(QString::fromLatin1(tip));
        return c;
    };
    const auto list = [&](const char* name, const QStringList& items) {
        auto* c = new QComboBox(frOptions_);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        return c;
    };
    QStringList zooms;
    // Both zoom lists hold "2" to "10", the same range that isMapZoomText accepts from the
    // settings.
    for (int z = 2; z <= 10; ++z)
        zooms << QString::number(z);
    cmbZoom_ = list("cmbZoom", zooms);
    cmbZoom_->setCurrentText(QStringLiteral("5"));
    g->addWidget(new QLabel(QStringLiteral("Set Default Zoom"), frOptions_), row, 0);
    g->addWidget(cmbZoom_, row, 1);
    txtDefaultGrid_ = new QLineEdit(frOptions_);
    txtDefaultGrid_->setObjectName(QStringLiteral("txtDefaultGrid"));
    g->addWidget(txtDefaultGrid_, row++, 2);
    chkIncludeGrids_ = check("chkIncludeGrids", "Show Grid on Startup");
    g->addWidget(chkIncludeGrids_, row++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Base Location"), frOptions_), row, 0);
    txtMapBaseLat_ = new QLineEdit(frOptions_);
    txtMapBaseLat_->setObjectName(QStringLiteral("txtMapBaseLat"));
    // The base location is display only; setStation fills both fields from the station position.
    txtMapBaseLat_->setReadOnly(true);
    txtMapBaseLong_ = new QLineEdit(frOptions_);
    txtMapBaseLong_->setObjectName(QStringLiteral("txtMapBaseLong"));
    txtMapBaseLong_->setReadOnly(true);
    g->addWidget(txtMapBaseLat_, row, 1);
    g->addWidget(txtMapBaseLong_, row++, 2);
    chkDrawline_ = check("chkDrawline", "Draw GC line to DX", "Draw Great Circle path for QSO in real-time");
    g->addWidget(chkDrawline_, row++, 0, 1, 3);
    chkCallsignLabel_ = check("chkCallsignLabel", "Include DX Callsign at end path",
                              "Add the DX Callsign to the end path of great circle line.");
    g->addWidget(chkCallsignLabel_, row++, 0, 1, 3);
    chkCountryLabel_ = check("chkCountryLabel", "Include DX Country at end path",
                             "Add the Country to the end path of great circle line.");
    g->addWidget(chkCountryLabel_, row++, 0, 1, 3);
    label3_ = new QLabel(QStringLiteral("Delete Lines:"), frOptions_);
    label3_->setObjectName(QStringLiteral("Label3"));
    cmbDeleteLines_ = list("cmbDeleteLines", {"NEVER", "1", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"});
    cmbDeleteLines_->setToolTip(QStringLiteral("Delete lines after #QSO"));
    g->addWidget(label3_, row, 0, 1, 2);
    g->addWidget(cmbDeleteLines_, row++, 2);
    chkPanToDX_ = check("chkPanToDX", "Pan To DX and Zoom");
    cmbZoomToDX_ = list("CmbZoomToDX", zooms);
    cmbZoomToDX_->setCurrentText(QStringLiteral("8"));
    g->addWidget(chkPanToDX_, row, 0, 1, 2);
    g->addWidget(cmbZoomToDX_, row++, 2);
    chkHighlightGrids_ = check("chkHighlightGrids", "Highlight Grid Locators");
    g->addWidget(chkHighlightGrids_, row++, 0, 1, 3);
    chkAutoShow_ = check("chkAutoShow", "Auto Show Map", "Map will auto show on all events if hidden");
    g->addWidget(chkAutoShow_, row++, 0, 1, 3);
    chkHideMap_ = check("chkHideMap", "Hide Map on start-up");
    g->addWidget(chkHideMap_, row++, 0, 1, 3);
    chkShowGreyline_ = check("chkShowGreyline", "Show Sun Shadow (greyline)");
    g->addWidget(chkShowGreyline_, row++, 0, 1, 3);
    chkLoadLast_ = check("chkLoadLast", "On start-up show last:-");
    cmbLast_ = list("cmbLast", {"5", "10", "15", "20"});
    g->addWidget(chkLoadLast_, row, 0, 1, 2);
    g->addWidget(cmbLast_, row++, 2);
    auto* lastFrame = new QFrame(frOptions_);
    auto* lastRow = new QHBoxLayout(lastFrame);
    optLast_ = new QRadioButton(QStringLiteral("Last"), lastFrame);
    optLast_->setObjectName(QStringLiteral("optLast"));
    optToday_ = new QRadioButton(QStringLiteral("Today"), lastFrame);
    optToday_->setObjectName(QStringLiteral("optToday"));
    lastRow->addWidget(optLast_);
    lastRow->addWidget(optToday_);
    g->addWidget(lastFrame, row++, 0, 1, 3);
    auto* kindFrame = new QFrame(frOptions_);
    kindFrame->setObjectName(QStringLiteral("Frame2"));
    auto* kindRow = new QHBoxLayout(kindFrame);
    optGrids_ = new QRadioButton(QStringLiteral("Grids"), kindFrame);
    optGrids_->setObjectName(QStringLiteral("optGrids"));
    optLines_ = new QRadioButton(QStringLiteral("GC Lines"), kindFrame);
    optLines_->setObjectName(QStringLiteral("optLines"));
    kindRow->addWidget(optGrids_);
    kindRow->addWidget(optLines_);
    g->addWidget(kindFrame, row++, 0, 1, 3);
    // There are two close buttons, one in the top row and one below the last row, and both hide
    // the panel.
    for (int i = 0; i < 2; ++i) {
        auto* x = new QPushButton(QStringLiteral("X"), frOptions_);
        x->setObjectName(QStringLiteral("cmdClose_%1").arg(i));
        connect(x, &QPushButton::clicked, frOptions_, &QWidget::hide);
        g->addWidget(x, i == 0 ? 0 : row, 3);
    }
    // The panel is sized once to its contents and stays outside the layout, so it floats over the
    // map when shown.
    frOptions_->adjustSize();
    frOptions_->hide();

    // Unticking the line box also unticks and disables both label boxes, because the labels sit at
    // a line's end.
    connect(chkDrawline_, &QCheckBox::clicked, this, [this](bool on) {
        chkCallsignLabel_->setEnabled(on);
        chkCountryLabel_->setEnabled(on);
        if (!on) {
            chkCallsignLabel_->setChecked(false);
            chkCountryLabel_->setChecked(false);
        }
    });
    // Any numeric choice switches the label to the after-QSO wording; "NEVER" gives the plain one.
    connect(cmbDeleteLines_, &QComboBox::textActivated, this, [this](const QString& t) {
        bool numeric = false;
        t.toInt(&numeric);
        label3_->setText(numeric ? QStringLiteral("Delete Lines: After QSO #") : QStringLiteral("Delete Lines: "));
    });
    // Before the page has loaded, the box only keeps its ticked state, and pageLoadComplete
    // applies it later.
    connect(chkShowGreyline_, &QCheckBox::clicked, this, [this](bool on) {
        if (!loaded_)
            return;
        if (on) {
            calls({{QStringLiteral("toggleSunLayers"), {true}}, {QStringLiteral("updateSunEffects"), {}},
                   {QStringLiteral("greylinetimer"), {true}}});
            SunOn = 1;
        } else {
            calls({{QStringLiteral("toggleSunLayers"), {false}}, {QStringLiteral("greylinetimer"), {false}}});
            SunOn = 0;
        }
    });
    // Ticking this sets GridOff to 1, so the next grid toggle takes the turn-on branch.
    connect(chkHideMap_, &QCheckBox::clicked, this, [this](bool on) { GridOff = on ? 1 : 0; });
    // The window starts at 5000 by 6500 twips, widened when the toolbar needs more room.
    resize(std::max(Twips::toPixels(5000), toolbarWidth()), Twips::toPixels(6500));
}

int MapWindow::toolbarWidth() const
{
    // Every button of the toolbar in sight, none behind its extension arrow.
    const QMargins m = layout()->contentsMargins();
    return toolbar_->sizeHint().width() + m.left() + m.right();
}

bool MapWindow::open()
{
    const QString folder = ProgramFolder::path(QStringLiteral("mapping"));
    const QString missing = missingMapFiles(folder);
    // When any file is missing, the window is neither placed nor loaded, and the caller gets false
    // after the message.
    if (!missing.isEmpty()) {
        Prompter::instance().message(missing);
        return false;
    }
    // Settings go into the panel before the page loads, because pageLoadComplete reads the zoom,
    // grid and greyline choices from it.
    const MapSettings s = MapSettings::read();
    applySettings(s);
    const StationPosition& station = stationPosition();
    setStation(station.StationLocator, station.StationLatitude, station.StationLongitude);
    // The stored size and left, inside the frame's client area: at its top,
    // below the frame's menu bar and toolbar (which a window of its own
    // would otherwise cover where no window manager places it).
    if (s.DefaultWidth > 0 && s.DefaultHeight > 0)
        resize(std::max({Twips::toPixels(1300), Twips::toPixels(s.DefaultWidth), toolbarWidth()}),
               std::max(Twips::toPixels(2000), Twips::toPixels(s.DefaultHeight)));
    // A left of 3000 twips is used when none is stored.
    const int left = Twips::toPixels(s.DefaultLeft > 0 ? s.DefaultLeft : 3000);
    placeInClientArea(this, parentWidget(), left);
    // The window is placed again after the stored position, so it neither covers the entry
    // window's boxes nor leaves the client area.
    placeHidingLeastOfTheFrame();
    page_->load(folder + QStringLiteral("/map.html"));
    return true;
}

void MapWindow::setStation(const QString& locator, double latitude, double longitude)
{
    // An empty locator falls back to JO00, which pageLoadComplete then sends as the starting view.
    txtDefaultGrid_->setText(locator.isEmpty() ? QStringLiteral("JO00") : locator);
    txtMapBaseLat_->setText(QString::number(latitude));
    txtMapBaseLong_->setText(QString::number(longitude));
}

void MapWindow::applySettings(const MapSettings& s)
{
    chkIncludeGrids_->setChecked(s.IncludeGrids);
    chkHideMap_->setChecked(s.HideMap);
    chkDrawline_->setChecked(s.DrawLine);
    chkCallsignLabel_->setChecked(s.DrawDXCall);
    chkCountryLabel_->setChecked(s.DrawDXCountry);
    chkCallsignLabel_->setEnabled(s.DrawLine);
    chkCountryLabel_->setEnabled(s.DrawLine);
    chkPanToDX_->setChecked(s.PanToDX);
    cmbDeleteLines_->setCurrentText(s.DeleteLines);
    chkHighlightGrids_->setChecked(s.HighlightGrids);
    chkAutoShow_->setChecked(s.AutoShow);
    chkShowGreyline_->setChecked(s.ShowGreyLine);
    // SunOn follows the greyline box, so toolbar button 9 toggles from the stored state.
    SunOn = s.ShowGreyLine ? 1 : 0;
    cmbZoom_->setCurrentText(s.DefaultZoom);
    cmbZoomToDX_->setCurrentText(s.ZoomToDX);
    cmbLast_->setCurrentText(s.Last);
    // LoadLast can only tick the box here, never untick it.
    if (s.LoadLast)
        chkLoadLast_->setChecked(true);
    (s.LoadOpt1 ? optGrids_ : optLines_)->setChecked(true);
    (s.LoadOpt2 ? optLast_ : optToday_)->setChecked(true);
}

MapSettings MapWindow::currentSettings() const
{
    MapSettings s;
    s.IncludeGrids = chkIncludeGrids_->isChecked();
    s.HideMap = chkHideMap_->isChecked();
    s.DrawLine = chkDrawline_->isChecked();
    s.DrawDXCall = chkCallsignLabel_->isChecked();
    s.DrawDXCountry = chkCountryLabel_->isChecked();
    s.PanToDX = chkPanToDX_->isChecked();
    s.DeleteLines = cmbDeleteLines_->currentText();
    s.HighlightGrids = chkHighlightGrids_->isChecked();
    s.AutoShow = chkAutoShow_->isChecked();
    s.ShowGreyLine = chkShowGreyline_->isChecked();
    s.DefaultZoom = cmbZoom_->currentText();
    s.ZoomToDX = cmbZoomToDX_->currentText();
    // Position and size are converted back to twips, the unit that MapSettings stores.
    s.DefaultLeft = Twips::fromPixels(pos().x());
    s.DefaultWidth = Twips::fromPixels(width());
    s.DefaultHeight = Twips::fromPixels(height());
    s.Last = cmbLast_->currentText();
    s.LoadLast = chkLoadLast_->isChecked();
    s.LoadOpt1 = optGrids_->isChecked();
    s.LoadOpt2 = optLast_->isChecked();
    return s;
}

GreatCircleOptions MapWindow::options() const
{
    GreatCircleOptions o;
    o.panToDx = chkPanToDX_->isChecked();
    // The list holds only "2" to "10", so toInt always finds a number here.
    o.zoomToDx = cmbZoomToDX_->currentText().toInt();
    o.drawLine = chkDrawline_->isChecked();
    o.deleteLines = cmbDeleteLines_->currentText();
    o.callsignLabel = chkCallsignLabel_->isChecked();
    o.countryLabel = chkCountryLabel_->isChecked();
    o.highlightGrids = chkHighlightGrids_->isChecked();
    o.autoShow = chkAutoShow_->isChecked();
    return o;
}

void MapWindow::pageLoadComplete()
{
    setWindowTitle(QStringLiteral("Quorvane: Map Loaded"));
    // loaded_ turns true only here, after the top-level document has loaded; CreateGCLines and the
    // greyline box both check it.
    loaded_ = true;
    // Read by the frame's bars as they show the map button again.
    setProperty("MapPageLoaded", true);
    MapCalls c;
    // The map first centres on the default square at the chosen zoom; the grid, sun layers and
    // base marker follow in the same batch.
    c.append({QStringLiteral("maidenheadToLatLon"), {txtDefaultGrid_->text(), cmbZoom_->currentText().toInt()}});
    if (chkIncludeGrids_->isChecked()) {
        c.append({QStringLiteral("setGridUpdateAllowed"), {true}});
        c.append({QStringLiteral("updategrid"), {}});
    }
    c.append({QStringLiteral("initSunLayers"), {}});
    // initSunLayers always runs first, and the box then decides whether the layers and their timer
    // start on or off.
    if (!chkShowGreyline_->isChecked()) {
        c.append({QStringLiteral("toggleSunLayers"), {false}});
        c.append({QStringLiteral("greylinetimer"), {false}});
    } else {
        c.append({QStringLiteral("toggleSunLayers"), {true}});
        c.append({QStringLiteral("updateSunEffects"), {}});
        c.append({QStringLiteral("greylinetimer"), {true}});
    }
    // The base marker and the start-up QSOs wait for the page, not for a fixed time.
    const StationPosition& station = stationPosition();
    c.append({QStringLiteral("AddBaseMarker"), {station.StationLatitude, station.StationLongitude, QStringLiteral("red"), 3}});
    calls(c);
    // onPageLoaded runs once the start-up batch has been handed to the page.
    if (onPageLoaded)
        onPageLoaded();
    // The start-up QSOs come last, after the base map has been set up.
    if (chkLoadLast_->isChecked())
        GetLastFew(cmbLast_->currentText().toInt());
}

void MapWindow::captionError(const QString& error)
{
    setWindowTitle(QStringLiteral("Quorvane Mapping: error ") + error);
}

void MapWindow::calls(const MapCalls& list)
{
    page_->calls(list);
}

void MapWindow::CreateGCLines(double homeLatitude, double homeLongitude, double dxLatitude, double dxLongitude,
                              const QString& colour, const QString& callsign, const QString& locator, const QString& country,
                              bool addCallsign)
{
    Q_UNUSED(addCallsign); // the label follows the boxes
    bool show = false;
    // The state is copied first because qv::CreateGCLines advances the line count even when
    // nothing can be sent.
    const GreatCircleState before = state_;
    const MapCalls c = qv::CreateGCLines(state_, options(), homeLatitude, homeLongitude, dxLatitude, dxLongitude, colour,
                                         callsign, locator, country, &show);
    // Without a loaded page the count is put back and the title reports it, so the next draw
    // counts as if this one never happened.
    if (!loaded_) {
        state_ = before;
        setWindowTitle(QStringLiteral("An Error Occured Drawing Great Cirlcle Line. the map page is not loaded"));
        return;
    }
    calls(c);
    if (show)
        this->show();
}

void MapWindow::GetLastFew(int count)
{
    // A count of 0 or less does nothing: no calls, no caption, and the window is not shown.
    if (count <= 0)
        return;
    LastFewRequest r;
    r.count = count;
    r.today = optToday_->isChecked();
    r.lines = optLines_->isChecked();
    // links_.today lets the caller fix the date; otherwise the computer's date is used.
    r.computerDate = links_.today ? links_.today() : QDate::currentDate();
    r.stationLatitude = stationPosition().StationLatitude;
    r.stationLongitude = stationPosition().StationLongitude;
    std::function<std::optional<RecentQso>()> next;
    if (links_.recentQsos)
        next = links_.recentQsos(r.today, r.computerDate);
    // Without a QSO source the reader ends at once, so GetLastFew sees an empty log.
    if (!next)
        next = [] { return std::optional<RecentQso>(); };
    // Without a place lookup every QSO resolves to no place.
    const auto place = links_.place ? links_.place
                                    : std::function<std::optional<DxPlace>(const RecentQso&, const QDate&)>(
                                          [](const RecentQso&, const QDate&) { return std::optional<DxPlace>(); });
    const LastFewResult result = qv::GetLastFew(r, state_, options(), next, place);
    calls(result.calls);
    if (!result.caption.isEmpty())
        setWindowTitle(result.caption);
    // The window is shown after every batch, whatever the Auto Show box says.
    show();
}

void MapWindow::Toolbar1_ButtonClick(int n)
{
    // Failures of these calls reach the caption through the page.
    switch (n) {
    // Button numbers follow the definitions in build(), and numbers without a case do nothing.
    case 2:
        hide();
        return;
    case 4:
        if (frOptions_->isVisible()) {
            frOptions_->hide();
        } else {
            // The panel opens each time at the same fixed spot near the top left.
            frOptions_->move(Twips::toPixels(850), Twips::toPixels(360));
            frOptions_->show();
            frOptions_->raise();
        }
        return;
    case 5:
        // GridOff 1 means the grid is off, so this allows updates and redraws it. Otherwise the
        // grid is cleared before updates are disallowed, so it is not redrawn.
        if (GridOff == 1) {
            calls({{QStringLiteral("setGridUpdateAllowed"), {true}}, {QStringLiteral("updategrid"), {}}});
            GridOff = 0;
        } else {
            calls({{QStringLiteral("cleargrid"), {}}, {QStringLiteral("setGridUpdateAllowed"), {false}}});
            GridOff = 1;
        }
        return;
    case 6: calls({{QStringLiteral("toggleRouteLayer"), {}}}); return;
    case 7: calls({{QStringLiteral("ClearLines"), {}}}); return;
    case 8: calls({{QStringLiteral("clearhighlights"), {}}}); return;
    case 9:
        // Turning the sun off sends only toggleSunLayers(false); turning it on also refreshes the
        // effects and starts the timer.
        if (SunOn == 1) {
            SunOn = 0;
            calls({{QStringLiteral("toggleSunLayers"), {false}}});
        } else {
            calls({{QStringLiteral("toggleSunLayers"), {true}}, {QStringLiteral("updateSunEffects"), {}},
                   {QStringLiteral("greylinetimer"), {true}}});
            SunOn = 1;
        }
        return;
    case 10:
        // Lines and highlights are cleared first, so the batch draws onto an empty map.
        calls({{QStringLiteral("ClearLines"), {}}, {QStringLiteral("clearhighlights"), {}}});
        GetLastFew(cmbLast_->currentText().toInt());
        return;
    default: return;
    }
}

void MapWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The minimum of 1300 by 2000 twips is set again on each resize; it is the same floor that
    // open() uses.
    setMinimumSize(Twips::toPixels(1300), Twips::toPixels(2000));
}

void MapWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Once framed, its title bar may reach over the boxes: it goes beside
    // them again. Only as it first opens: shown again later, it stands where
    // the operator left it.
    if (!placedBeside_ && links_.keepClearOf) {
        // The flag is set before placing, so later shows leave the window where the operator put
        // it.
        placedBeside_ = true;
        placeWhenFramed(this, [](QWidget* w) { static_cast<MapWindow*>(w)->placeHidingLeastOfTheFrame(); });
    }
}

void MapWindow::placeHidingLeastOfTheFrame()
{
    // Never over the entry window's boxes (the operator types the QSO the map
    // is to show), and over as little as it can of what the frame shows to
    // read, inside the frame's client area.
    const QRect clear = links_.keepClearOf ? links_.keepClearOf() : QRect();
    const QList<QRect> inSight = links_.keepInSight ? links_.keepInSight() : QList<QRect>();
    const QRect area = clientArea(parentWidget());
    const QSize outer = outerRect(this).size();
    // Placing to hide the least is tried only when the whole window fits inside the client area.
    if (area.width() >= outer.width() && area.height() >= outer.height())
        placeHidingLeast(this, clear, inSight, area);
    // Where the area is too small for it, beside the boxes at least.
    if (clear.isValid() && covers(this, clear))
        placeBeside(this, clear);
}

void MapWindow::closeEvent(QCloseEvent* event)
{
    // loaded_ and the property turn false first, so later CreateGCLines calls are refused and the
    // frame's bars see the page as gone.
    loaded_ = false;
    setProperty("MapPageLoaded", false);
    // Minimised or maximised state decides whether write also stores the geometry.
    currentSettings().write(!isMinimized() && !isMaximized());
    // onUnloaded runs only after the settings have been saved.
    if (onUnloaded)
        onUnloaded();
    QWidget::closeEvent(event);
}

} // namespace qv
