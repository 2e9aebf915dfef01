#pragma once

#include "entry/EntryCore.h"
#include "entry/ListTypeAhead.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QKeyEvent;
class QTimer;

namespace qv {

class LogTableModel;
struct HotKeyState;

// The log-entry window LOGFORM (an MDI child of the frame). It holds widgets
// only: every control carries the object name the program's code uses
// (CallsignText, BandList, Command1, ENDButton, Data1, Countrylabel_0, ...; an
// element of a control array is "<name>_<index>"), and the logic is EntryCore's.
class LogForm : public QWidget {
    Q_OBJECT
public:
    // Without a core the window makes its own over the standard services.
    explicit LogForm(EntryCore* core = nullptr, QWidget* parent = nullptr);
    ~LogForm() override;

    EntryCore& core() { return *core_; }
    // The model of the open log for the log page (shares the current row).
    LogTableModel* logModel() const;

    // The window's load (start-up, first-run wizard, user configuration, last log).
    void Form_Load();

    // The auto-date lamp ADLED: green while the toolbar's auto-date button is down.
    void setAutoDateLamp(bool on);
    bool autoDateLamp() const { return autoDateOn_; }

    // A box by field (QsoField).
    QLineEdit* box(int field) const { return boxes_.at(size_t(field)); }

    // Shows (placed at 2445, 4090 twips, in front, emptied and focused) or
    // hides (emptied) the locator entry frame VHFFrame with its box VHFTEXT.
    void ShowVHFFrame(bool show);

    // The program is shutting down: the window may close. Before that the
    // operator cannot close it inside the frame (Ctrl+W is the window's own key).
    void setProgramClosing(bool on) { programClosing_ = on; }

    // A Tab through the platform's focus chain: the next field of the window that
    // is visible, enabled and has its tab stop.
    void synthTab();
    // A Tab from this box of the window (the focus may stand elsewhere by now).
    void synthTabFrom(QWidget* from);
    // Gives a field its tab stop (Tab stops there) or takes it (Tab passes it over).
    static void setTabStop(QWidget* w, bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void wire();
    void applyInputState(bool enabled);
    void applyTables();
    void applyFlasher();
    void applyPanel();
    void applyWidths();
    void listsFromConfig();
    void listsToConfig();
    // The band and mode lists follow the QSO shown: a stored QSO's band and
    // mode, and the operator's own picks again once a new record is shown.
    void listsFollowShownQso();
    void showDatabaseList();
    void focusControl(const QString& name);
    // The keyboard layer (LogFormKeys.cpp).
    bool keyPress(QWidget* w, QKeyEvent* k);
    bool fieldKey(QWidget* w, QKeyEvent* k, int code);
    bool runHotKey(QWidget* w, QKeyEvent* k);
    // What the window's key map reads of the window, with the focus in w.
    HotKeyState hotKeyState(QWidget* w) const;
    void focusIn(QWidget* w);
    void focusOut(QWidget* w);
    void bandListEnter();
    void listPicked(QComboBox* list);
    // A key typed into a pick list: the list goes to the entry the run of keys
    // names (ListTypeAhead). True: the key is taken.
    bool typeIntoList(QComboBox* list, int code);
    void bandBoxChanged();
    void bandBoxEdited(const QString& text);
    void showProp(bool on);
    int captionIndex(QWidget* w) const;
    void stepBox(QLineEdit* box, bool up);
    void webLookup();
    void quickReport(QWidget* w, int digit);
    bool swallowStepKey_ = false;
    bool programClosing_ = false;
    QString bandBoxAccepted_;   // the frequency box's last text that was a number
    bool interceptKeys_ = true;

    std::unique_ptr<EntryCore> ownCore_;
    EntryCore* core_;
    std::array<QLineEdit*, QsoField::Count> boxes_{};
    std::array<QLabel*, 14> captions_{};
    QComboBox* bandList_ = nullptr;
    QComboBox* modeList_ = nullptr;
    QComboBox* powerList_ = nullptr;
    QComboBox* propList_ = nullptr;
    QComboBox* tablename_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* changeDb_ = nullptr;
    QPushButton* end_ = nullptr;
    QListWidget* selectDbFile_ = nullptr;
    QWidget* data1_ = nullptr;
    QFrame* frameCountryCode_ = nullptr;
    QFrame* notificationFrame_ = nullptr;
    QLabel* notificationText_ = nullptr;
    QLabel* adled_ = nullptr;
    QCheckBox* ignoreZeroReport_ = nullptr;
    bool autoDateOn_ = false;
    QLineEdit* serialNo_ = nullptr;
    QFrame* serialFrame_ = nullptr;
    QLabel* lblContestMode_ = nullptr;
    QFrame* contestOptions_ = nullptr;
    QCheckBox* contestDuplicates_ = nullptr;
    QCheckBox* ignoreBandDuplicates_ = nullptr;
    QListWidget* netList_ = nullptr;
    QLabel* lblinfo_ = nullptr;
    QLineEdit* endTabStopper_ = nullptr;
    QCheckBox* lockContest_ = nullptr;
    QLabel* remoteLogLabel_ = nullptr;
    std::array<QLabel*, 8> countryLabels_{};
    std::array<QLabel*, 4> vhfLabels_{};
    std::array<QLabel*, 4> vLabels_{};
    QFrame* prefixList_ = nullptr;
    QListWidget* countryList_ = nullptr;
    QFrame* vhfFrame_ = nullptr;
    QLineEdit* vhfText_ = nullptr;
    QTimer* flasher_ = nullptr;
    int hookId_ = 0;
    bool syncing_ = false;
    // The operator's band and mode picks, held while stored QSOs are shown.
    struct HeldPicks {
        int band = -1;
        int mode = -1;
    };
    std::optional<HeldPicks> heldPicks_;
    // A database was picked from SelectDBFile; the list closes shortly.
    bool databasePicked_ = false;
    // The run of keys typed into the pick lists.
    ListTypeAhead typeAhead_;
};

} // namespace qv
