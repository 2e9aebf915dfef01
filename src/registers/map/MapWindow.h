#pragma once

#include "registers/map/MapDrawing.h"
#include "registers/map/MapSettings.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace qv {

class MapPage;

// frmMapDynamic: the dynamic map, owned by the main window. Its page is driven
// only through the page functions (MapPage); the window keeps the options of
// [MAP], draws great-circle lines for saved QSOs (CreateGCLines) and the last
// few QSOs of the log (GetLastFew).
class MapWindow : public QWidget {
public:
    struct Links {
        // The page (default: Qt WebEngine).
        std::function<std::unique_ptr<MapPage>(QWidget* parent)> makePage;
        // The log's QSOs, newest first (today's only, when asked); an empty
        // reader when no log is open.
        std::function<std::function<std::optional<RecentQso>()>(bool today, const QDate& date)> recentQsos;
        // Where a QSO's station is (its entity), at the QSO's date.
        std::function<std::optional<DxPlace>(const RecentQso& qso, const QDate& date)> place;
        // The computer's date.
        std::function<QDate()> today;
        // Where the entry window's boxes stand on the screen: the window
        // opens beside them, never over them, where the screen has room.
        std::function<QRect()> keepClearOf;
        // What the operator reads in the frame (the log page's first
        // columns, the search page), screen co-ordinates: the map covers as
        // little of it as it can.
        std::function<QList<QRect>()> keepInSight;
    };

    MapWindow(Links links, QWidget* owner = nullptr);
    ~MapWindow() override;

    // The page files checked and the page loaded. False, with the message
    // shown, when a page file is missing or blocked; the window is then not to
    // be shown.
    bool open();

    MapPage* page() const { return page_.get(); }
    bool MapPageLoaded() const { return loaded_; }
    // The page calls of the other windows; failures go to the caption.
    void calls(const MapCalls& list);

    void CreateGCLines(double homeLatitude, double homeLongitude, double dxLatitude, double dxLongitude,
                       const QString& colour, const QString& callsign, const QString& locator, const QString& country,
                       bool addCallsign);
    void GetLastFew(int count);

    QAction* button(int n) const;
    void Toolbar1_ButtonClick(int n);
    GreatCircleOptions options() const;
    GreatCircleState& state() { return state_; }
    QFrame* optionsPanel() const { return frOptions_; }

    // The station's position changed (a log was loaded).
    void setStation(const QString& locator, double latitude, double longitude);

    // The page reported itself loaded (MapPageLoaded).
    std::function<void()> onPageLoaded;
    // The window is closing: MapPageLoaded is false from here on.
    std::function<void()> onUnloaded;

protected:
    void closeEvent(class QCloseEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;
    void showEvent(class QShowEvent* event) override;

private:
    int toolbarWidth() const;
    void build();
    void applySettings(const MapSettings& s);
    MapSettings currentSettings() const;
    void pageLoadComplete();
    void captionError(const QString& error);

    Links links_;
    std::unique_ptr<MapPage> page_;
    bool loaded_ = false;
    void placeHidingLeastOfTheFrame();
    bool placedBeside_ = false;
    int GridOff = 0;
    int SunOn = 0;
    GreatCircleState state_;
    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    QFrame* frOptions_ = nullptr;
    QComboBox* cmbZoom_ = nullptr;
    QLineEdit* txtDefaultGrid_ = nullptr;
    QCheckBox* chkIncludeGrids_ = nullptr;
    QLineEdit* txtMapBaseLat_ = nullptr;
    QLineEdit* txtMapBaseLong_ = nullptr;
    QCheckBox* chkDrawline_ = nullptr;
    QCheckBox* chkCallsignLabel_ = nullptr;
    QCheckBox* chkCountryLabel_ = nullptr;
    QComboBox* cmbDeleteLines_ = nullptr;
    QLabel* label3_ = nullptr;
    QCheckBox* chkPanToDX_ = nullptr;
    QComboBox* cmbZoomToDX_ = nullptr;
    QCheckBox* chkHighlightGrids_ = nullptr;
    QCheckBox* chkAutoShow_ = nullptr;
    QCheckBox* chkHideMap_ = nullptr;
    QCheckBox* chkShowGreyline_ = nullptr;
    QCheckBox* chkLoadLast_ = nullptr;
    QComboBox* cmbLast_ = nullptr;
    QRadioButton* optLast_ = nullptr;
    QRadioButton* optToday_ = nullptr;
    QRadioButton* optGrids_ = nullptr;
    QRadioButton* optLines_ = nullptr;
};

// The page files of the map, checked before the window loads: the message
// (empty when all are there) naming those missing or blocked.
QString missingMapFiles(const QString& mappingFolder);

} // namespace qv
