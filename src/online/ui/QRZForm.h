#pragma once

#include "online/callbooks/CallbookParse.h"

#include <QRect>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace qv {

class CallbookLookup;
struct CdLookup;

// QRZForm, the callbook window: every callbook result is shown here, whoever
// asked. It holds the choice of callbook (online, or a CD-ROM read from a
// folder) and its folder, the log-on panels of the three online callbooks, the
// picture and biography buttons, printing of a result and the map button.
class QRZForm : public QWidget {
    Q_OBJECT
public:
    QRZForm(CallbookLookup& lookup, QWidget* parent = nullptr);
    ~QRZForm() override;

    // A look-up started elsewhere (the callsign box's Enter, the pop-up menu).
    void lookUp(const QString& callsign);
    // A CD-ROM result shown (and the window shown or hidden as it says).
    void showCdResult(const CdLookup& found);
    QString listing() const;

    // What the window reaches of the entry window: its callsign box and
    // search box, and giving it the keyboard back.
    std::function<QString()> entryCallsign;
    std::function<QString()> entrySearchBox;
    std::function<void()> focusEntry;
    // The screen area the window is not to cover when it is shown (the entry
    // window's boxes); it then opens beside it.
    std::function<QRect()> keepClearOf;
    // The browser window for the QRZ biography (the desktop's when unset).
    std::function<void(const QString& caption, const QUrl& address)> showPage;

    void Command1_Click();

    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPlainTextEdit* AddressList = nullptr;
    QPushButton* cmdShowImage = nullptr;
    QPushButton* cmdShowBio = nullptr;
    QPushButton* Command4 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QAction* toolOptions = nullptr;
    QAction* toolPrint = nullptr;
    QAction* toolMap = nullptr;
    QGroupBox* FrameOptions = nullptr;
    QComboBox* Combocallbook = nullptr;
    QComboBox* CDROMDrive = nullptr;
    QCheckBox* chkAlwaysShowCallbook = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command8 = nullptr;
    QGroupBox* FrameQRZLogonParam = nullptr;
    QLineEdit* QRZCallsign = nullptr;
    QLineEdit* QRZPassword = nullptr;
    QComboBox* cmbQRZAPIVersion = nullptr;
    QCheckBox* chkQRZuseExternalbrowser = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command5 = nullptr;
    QGroupBox* FrameHamQTHLogonParam = nullptr;
    QLineEdit* HamQTHCallsign = nullptr;
    QLineEdit* HamQTHPassword = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;
    QGroupBox* FrameQRZCQLogonParam = nullptr;
    QLineEdit* QRZCQCallsign = nullptr;
    QLineEdit* QRZCQPassword = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A panel shown (Options, a log-on) makes the window taller: it moves up
    // as far as it must to stay whole on the screen.
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QGroupBox* buildLogonPanel(const char* name, const QString& title, QLineEdit*& call, QLineEdit*& password,
                               QPushButton*& apply, const char* applyName, QPushButton*& cancel, const char* cancelName);
    void Form_Load();
    void Combocallbook_Click();
    void CDROMDrive_Click(const QString& text);
    void openLogonPanel(const QString& source);
    void hideLogonPanels();
    void applyLogon(int which);
    void Command2_Click();
    void Command4_Click();
    void cmdShowBio_Click();
    void cmdShowImage_Click();
    void printListing();
    void showMap();
    void setButtons(const CallbookButtons& b);
    void setListing(const QString& text);
    void initQRZCallbook(const QString& drive);

    CallbookLookup& lookup_;
    bool loaded_ = false;
    QString lookupCall_; // the callsign of the current look-up (CallbookLookupCall)
};

// The address block the print of a QRZ online listing holds: the name (first
// and last on one line) and the address lines, up to the listing's first empty line.
QString PrintOnlineData(const QString& listing);
// One listing line as printed: "fname:" gives its value and a blank; name,
// addr1, addr2, addr3, state, zip and Country their value and a line end;
// anything else nothing.
QString stripstring(const QString& line);

} // namespace qv
