#pragma once

#include <QDate>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace qv {

class EntryCore;

// Program-wide values of the search panels.
struct SearchPanelState {
    QDate PrefixSearchDate;      // the date the prefix panel resolves at
    QString CountryChangeText;   // the country the country-code frame opened with
    // A manual prefix search holds the country panel (incoming spots leave it as
    // it is) until the hold timer Timer1 ends it.
    bool CountryDisplayHold = false;
};
SearchPanelState& searchPanelState();

// The search panels of the log-entry window: small frames over the window for a
// callsign, a date range, a locator, an IOTA reference, a prefix and a country,
// each searching the open log onto the search page or looking something up,
// and the buttons of the frame "Country code for this QSO". The frames are
// children of the entry window under the names the program's code uses; the
// search menu places and shows them.
class SearchPanels : public QObject {
    Q_OBJECT
public:
    SearchPanels(QWidget* form, EntryCore& core);

    // A panel brought up for the operator: placed (twips in the window), shown in
    // front, its box focused.
    void showPanel(const QString& frameName, double leftTwips, double topTwips, bool focus = true);
    // The panels at the entry window's start-up: on a screen taller than 8000
    // twips the callsign and prefix panels, else the callsign panel alone.
    void showAtStartup();

    // Handlers (the buttons' clicks run these).
    void searchCallsign();        // SEARCHCALLBUTTON, Enter in SearchCallsignTEXT
    void searchPartial();         // SearchANYButton
    void callsignTyped();         // a key released in SearchCallsignTEXT
    void searchDates();           // Command12
    void searchLocator();         // SEARCHLocatorButton
    void checkLocator();          // Command17
    void searchIota();            // Command16
    void checkIota();             // Command14
    void checkDxcc();             // Command4
    void prefixTyped();           // a key released in SearchPrefixText
    void searchPrefix();          // Command2
    // The year list List1: shown by a right click on Command2 (2008 down to 1950)
    // and by YY (Command20, this year down to 1945); a year picked resolves the
    // prefix as at 1 January of it.
    void showYearList(int fromYear, int toYear);
    void yearPicked(int year);
    void searchCountry();         // Command7
    void listPrefixes();          // Command9
    void changeCountryCode();     // Command23
    void checkWithClubLog();      // Command24
    // Double click on the callsign box: the country-code frame for the QSO.
    void openCountryCodeFrame();

    // CheckCountry: the entity code of a prefix at a date (today when the date is
    // not earlier), shown on the country panel while no QSO is being typed, else
    // in a message box.
    int CheckCountry(const QString& prefix, const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(QWidget* form);
    QLineEdit* box(const char* name) const;
    QFrame* frame(const char* name) const;
    QString entryText(int field) const;
    bool waitingForNewQso() const;
    // Fills the country panel for a callsign looked up today (the prefix auto check).
    void showCountryOf(const QString& callsign);
    // The entity by number, shown with the red rule for a code that differs.
    void showEntityByNumber(int code);
    void replaceCountryInUser(const QString& country, bool ask);
    void freshStart(QLineEdit* box, int key, double seconds);
    void buildYearList(QFrame* prefixFrame);
    // The start-up panels below the country and distance panel.
    void placeStartupPanels();
    // Twips from the window's top to below the country and distance panel.
    double belowCountryPanel() const;
    // Makes the window tall enough for a panel of that height below the
    // country and distance panel.
    void makeRoomBelow(int belowPixels, int panelHeight);
    // The open panels moved below the country panel where the layout moved it
    // down over them (a frame shown above it), the window made taller first.
    void followCountryPanel();
    // Watches the widgets of the window's own layout (the net list, the
    // database list, the contest options...): Qt lays the window out again
    // the moment one is shown, and a paint already due may come before the
    // layout's own event.
    void watchLayoutWidgets();
    QSet<QObject*> layoutWidgets_;
    // Where a panel stands clear of the other open panels, nearest to where
    // it was asked for, inside the window; found false: there is no such place
    // (the place asked for comes back).
    QPoint freeSpot(const QWidget* panel, QPoint wanted, bool* found = nullptr) const;
    bool startupPlacementPending_ = false;
    // Command2's own keys and right button; true when the event was used.
    bool prefixButtonEvent(QEvent* event);

    QWidget* form_;
    EntryCore& core_;
    QComboBox* cmbCountry_ = nullptr;
    QListWidget* countryList_ = nullptr;
    QLabel* countryNameLabel_ = nullptr;
    QListWidget* yearList_ = nullptr;
    QTimer* holdTimer_ = nullptr;
    double lastKeyCallsign_ = -1;
    double lastKeyIota_ = -1;
    double lastKeyLocator_ = -1;
};

} // namespace qv
