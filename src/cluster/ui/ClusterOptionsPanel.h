#pragma once

#include "cluster/options/ClusterOptions.h"

#include <QTabWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class EmailAlerts;
struct MailOptions;

// The options panel ClusterOptions of a cluster window: nine tabs ("Auto
// Check", "Rig Select", "Alarm/Band", "Add to Cluster Database", "Sound",
// "Host", "Show", "Alerts", "SMTP/POP3 service") holding every option control
// of the window's settings section. The controls write straight into the
// window's ClusterOptions, which the parser reads; changes that alter the
// window's look are announced so the window re-lays itself at once.
class ClusterOptionsPanel : public QTabWidget {
    Q_OBJECT
public:
    ClusterOptionsPanel(ClusterOptions& options, QWidget* parent = nullptr);

    // "Highlight LoTW User -" is usable only while the LoTW user list exists:
    // without it the box is unticked and greyed.
    void setLotwListPresent(bool present);
    // The two continent filters name the operator's own continent.
    void setOwnContinent(const QString& continent);
    // "Sound On" ticked or cleared from outside (the toolbar button).
    void setSoundOn(bool on);

    // The packet link's status box Text5 and the caption of its "Connect" button.
    void setPacketStatus(const QString& status, const QString& buttonCaption);

    // The SMTP password's key in the secret store.
    static QString smtpPasswordKey();

    // Cluster-1's mail: the tab's TEST button, status line, subject and debug
    // pane follow the alerts.
    void attachMail(EmailAlerts* mail);
    // What the tab holds now, the password from the secret store.
    MailOptions mailOptions() const;

Q_SIGNALS:
    // "Show Date", "Show Spotter QTH", "Show DXCluster Database", "Hide
    // Toolbar" or the font size changed: the window re-lays its grids.
    void layoutChanged();
    void soundToggled(bool on);
    // The packet link's "Connect" button.
    void connectClicked();
    // A host picked from the host list (it takes effect at the next opening).
    void hostChosen(const QString& host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* autoCheckTab();
    QWidget* rigSelectTab();
    QWidget* alarmBandTab();
    QWidget* databaseTab();
    QWidget* soundTab();
    QWidget* hostTab();
    QWidget* showTab();
    QWidget* alertsTab();
    QWidget* mailTab();
    QWidget* noteTab(const QString& note);

    QCheckBox* check(QWidget* page, const QString& name, const QString& caption, bool& field);
    QLineEdit* text(QWidget* page, const QString& name, QString& field);
    QComboBox* combo(QWidget* page, const QString& name, const QStringList& items, QString& field, bool editable);
    // A colour picked with the system's colour dialog into a Windows colour value.
    bool pickColour(QWidget* owner, qint32& field);
    void showBackColour(QWidget* w, qint32 colour);
    void showForeColour(QWidget* w, qint32 colour);

    ClusterOptions& o_;
    const bool one_;
    QCheckBox* lotw_ = nullptr;
    QCheckBox* sound_ = nullptr;
    QCheckBox* outsideCont_ = nullptr;
    QCheckBox* spottedFromCont_ = nullptr;
    QLineEdit* domain_ = nullptr;
    QLineEdit* alertHeader_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLabel* bad_ = nullptr;
    QCheckBox* debug_ = nullptr;
    QPlainTextEdit* debugPane_ = nullptr;
    EmailAlerts* mail_ = nullptr;
    QLineEdit* packetStatus_ = nullptr;
    QPushButton* connectButton_ = nullptr;
};

} // namespace qv
