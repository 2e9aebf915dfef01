/*
 * Builds the Remote Database page, whose controls write the remotekeys settings as the operator
 * uses them; apply stores only the Use ID box. setConnection asks for the address and password,
 * opens the shared RemoteCopy database and lists its tables in the log chooser. logChosen,
 * copyClicked and syncClicked check the chosen or loaded log against that database and, when it is
 * missing, switch copying or sync off with a message. showCopying keeps the stored flag, the box,
 * the entry window's label and the status bar in step. The three handlers do nothing while loaded_
 * is false.
 */
#include "mainwindow/options/RemotePage.h"

#include "entry/EntryContext.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/remote/RemoteCopy.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

using namespace remotekeys;

RemotePage::RemotePage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Remote Database"), frame, parent)
{
    status_ = new QLabel(QStringLiteral("Remote Log Database on Local Area Network (LAN)"), this);
    status_->setObjectName(QStringLiteral("Label71"));
    status_->setWordWrap(true);
    body_->addWidget(status_);
    QFormLayout* form = groupForm(QString());
    auto* set = new QPushButton(QStringLiteral("Set Connection"), this);
    set->setObjectName(QStringLiteral("Command26"));
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("txtRemoteDatabase"));
    address_->setReadOnly(true);
    form->addRow(set, address_);
    logs_ = new QComboBox(this);
    logs_->setObjectName(QStringLiteral("txtRemoteLog"));
    form->addRow(QStringLiteral("Choose LOG in Remote Database"), logs_);
    host_ = new QLineEdit(this);
    host_->setObjectName(QStringLiteral("txtRemoteHost"));
    host_->setReadOnly(true);
    ip_ = new QLineEdit(this);
    ip_->setObjectName(QStringLiteral("txtRemoteIP"));
    ip_->setReadOnly(true);
    form->addRow(QStringLiteral("Remote Database Host"), host_);
    form->addRow(QStringLiteral("Remote Database IP"), ip_);
    copy_ = checkBox("chkRemoteDatabase", QStringLiteral("Remote Database ON"), this);
    form->addRow(copy_);
    useId_ = checkBox("chkRemoteID", QStringLiteral("Use ID for Remote @"), this);
    id_ = new QLineEdit(this);
    id_->setObjectName(QStringLiteral("txtRemoteID"));
    id_->setReadOnly(true);
    form->addRow(useId_, id_);
    form->addRow(new QLabel(QStringLiteral("ID is  User Call or Station Location Callsign"), this));
    sync_ = checkBox("chkSyncRemoteLog", QStringLiteral("Always Sync Remote LOG Name when Changing LOGS"), this);
    form->addRow(sync_);
    auto* note = new QLabel(QStringLiteral("The password is kept in the ") + SecretStore::instance().kind()
                                + QStringLiteral(" secret store, never in Quorvane.ini."),
                            this);
    note->setWordWrap(true);
    body_->addWidget(note);
    body_->addStretch();

    connect(set, &QPushButton::clicked, this, &RemotePage::setConnection);
    connect(copy_, &QCheckBox::clicked, this, &RemotePage::copyClicked);
    connect(logs_, &QComboBox::activated, this, &RemotePage::logChosen);
    connect(sync_, &QCheckBox::clicked, this, &RemotePage::syncClicked);
}

namespace {

// On is stored as "-1" and off as "0", the same texts apply writes for Use ID; fill reads them
// back through TextToBoolean.
QString flag(bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); }

// The remote log of the loaded log's name; empty when there is none or the
// server cannot be asked.
QString remoteLogOfLoadedLog()
{
    // Connects only when the database is not already open, and drops the connection's error text.
    RemoteCopy& copy = RemoteCopy::shared();
    QString why;
    if (!copy.database().isOpen() && !copy.connect(&why))
        return {};
    return copy.database().findTable(logContext().LogTableName);
}

} // namespace

void RemotePage::showInStatusBar()
{
    // Without a frame, an entry link or a log path, the status bar is left as it is.
    if (!frame_ || !frame_->logEntry() || frame_->logEntry()->logDatabasePath().isEmpty())
        return;
    const QString remote = RemoteCopy::shared().remoteTarget();
    frame_->setStatusPanel(1, QStringLiteral("File: ") + frame_->logEntry()->logDatabasePath()
                                  + (remote.isEmpty() ? QString() : QStringLiteral("   Remote logging to: ") + remote));
}

void RemotePage::logChosen()
{
    if (!loaded_)
        return;
    const QString chosen = logs_->currentText();
    const QString loaded = logContext().LogTableName;
    const QChar cr(13);
    Prompter& prompt = Prompter::instance();
    // With copying and sync both on, a loaded log that is missing on the server switches both off,
    // and the choice is not stored.
    if (copy_->isChecked() && sync_->isChecked() && remoteLogOfLoadedLog().isEmpty()) {
        prompt.message(QStringLiteral("Local LOG name: ") + loaded + QStringLiteral(" Does not exist in remote database") + cr
                       + QStringLiteral("Disabling Option 'Always Sync Remote LOG Name...."));
        showCopying(false);
        sync_->setChecked(false);
        remotekeys::set(Sync, flag(false));
        return;
    }
    remotekeys::set(Log, chosen);
    // Copies into a log of another name than the loaded one only when the
    // operator says so.
    if (!loaded.isEmpty() && loaded.compare(chosen, Qt::CaseInsensitive) != 0) {
        if (prompt.message(QStringLiteral("The Current loaded Log name is different to the Selected Remote Log name") + cr
                               + QStringLiteral("Do you wish to use the Current Loded Log Name: ") + loaded + cr
                               + QStringLiteral("with the remote Log Name: ") + chosen + QStringLiteral(" ?"),
                           QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes) {
            // A No clears the chooser's selection and stops before any connection check.
            logs_->setCurrentIndex(-1);
            return;
        }
        // Keeping different local and remote names cannot go with syncing them, so sync is
        // switched off.
        if (sync_->isChecked()) {
            prompt.message(QStringLiteral("Disabling Sync Remote Log Name"));
            sync_->setChecked(false);
            remotekeys::set(Sync, flag(false));
        }
    }
    RemoteCopy& copy = RemoteCopy::shared();
    QString why;
    // Copying is switched on only when the server answers and the chosen log is found there.
    // Otherwise copying goes off, and the error log gets the reason, or the log's name when there
    // is no reason.
    if ((!copy.database().isOpen() && !copy.connect(&why)) || copy.database().findTable(chosen).isEmpty()) {
        showCopying(false);
        status_->setText(QStringLiteral(" ERROR: CONNECTION TO REMOTE DATABASE FAILED")
                         + (why.isEmpty() ? QString() : QChar(13) + why));
        ErrorLog(QStringLiteral("OptionsForm;ResetRemoteLog"), 0, why.isEmpty() ? chosen : why);
        showInStatusBar();
        return;
    }
    showCopying(true);
}

void RemotePage::syncClicked(bool on)
{
    if (!loaded_)
        return;
    // Ticking sync while copying is on first checks that the loaded log exists on the server.
    if (on && copy_->isChecked()) {
        const QString found = remoteLogOfLoadedLog();
        if (found.isEmpty()) {
            Prompter::instance().message(QStringLiteral("Local LOG name: ") + logContext().LogTableName
                                         + QStringLiteral(" Does not exist in remote database") + QChar(13)
                                         + QStringLiteral("Disabling 'Always Sync Remote LOG Name...."));
            // Copying is kept on here; only the sync tick is refused.
            showCopying(true);
            sync_->setChecked(false);
            remotekeys::set(Sync, flag(false));
            return;
        }
        // The server's name for the loaded log is stored and selected, and it is added to the
        // chooser when it is not already listed.
        if (!logContext().LogTableName.isEmpty()) {
            remotekeys::set(Log, found);
            if (logs_->findText(found) < 0)
                logs_->addItem(found);
            logs_->setCurrentText(found);
        }
    }
    // Reached when unticking, or ticking while copying is off; then only the flag is stored.
    remotekeys::set(Sync, flag(on));
}

void RemotePage::fill()
{
    address_->setText(get(Address));
    // The chooser holds only the stored log name until Set Connection lists the server's tables.
    logs_->clear();
    logs_->setEditable(false);
    if (!get(Log).isEmpty())
        logs_->addItem(get(Log));
    copy_->setChecked(TextToBoolean(get(CopyOn)));
    sync_->setChecked(TextToBoolean(get(Sync)));
    const QString station = logContext().StationCallsign;
    // The ID shown is the station location's callsign, else the operator's.
    id_->setText(station.isEmpty() ? userConfig().identity.OperatorCallsign : station);
    // A Use ID value never stored counts as ticked.
    useId_->setChecked(get(UseId).isEmpty() || TextToBoolean(get(UseId)));
    host_->setText(get(Host));
    ip_->setText(get(Ip));
}

bool RemotePage::apply(QStringList*)
{
    // Every other setting on this page is stored as its control is used, so apply never refuses.
    remotekeys::set(UseId, useId_->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
    return true;
}

void RemotePage::showCopying(bool on)
{
    // The stored flag and the box change first; the entry window's label shows only while copying
    // is on, and the status bar then shows the remote target or drops it.
    remotekeys::set(CopyOn, flag(on));
    copy_->setChecked(on);
    if (frame_ && frame_->logEntry() && frame_->logEntry()->window())
        if (auto* label = frame_->logEntry()->window()->findChild<QLabel*>(QStringLiteral("txtRemoteLogActive"))) {
            label->setText(QStringLiteral("REMOTE LOGGING"));
            label->setStyleSheet(QString());
            label->setVisible(on);
        }
    showInStatusBar();
}

void RemotePage::setConnection()
{
    Prompter& prompt = Prompter::instance();
    // Choosing another database switches copying off until a log is chosen.
    showCopying(false);
    bool ok = false;
    const QString text = prompt.input(QStringLiteral("Remote Log Database (user@host:port/database)"),
                                      QStringLiteral("Select Remote Log Database"), get(Address), &ok);
    if (!ok)
        return;
    RemoteAddress address;
    QString why;
    // An address that does not parse stops here with its reason, and nothing is stored.
    if (!RemoteAddress::parse(text, &address, &why)) {
        prompt.message(why, QStringLiteral("Select Remote Log Database"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    const QString password = prompt.secretInput(QStringLiteral("Password of ") + address.user + QStringLiteral(" on ")
                                                    + address.host,
                                                QStringLiteral("Select Remote Log Database"), &ok);
    if (!ok)
        return;
    RemoteLogDatabase& db = RemoteCopy::shared().database();
    // A failed open shows the reason and empties the chooser, storing nothing.
    if (!db.open(address, password, &why)) {
        status_->setText(QStringLiteral(" ERROR: CONNECTION TO REMOTE DATABASE FAILED") + QChar(13) + why);
        logs_->clear();
        return;
    }
    status_->setText(QStringLiteral("Remote Log Database on Local Area Network (LAN)"));
    // The password is kept only after the connection opens. If the secret store refuses it, the
    // address, host and IP are still stored.
    if (!SecretStore::instance().set(QLatin1String(PasswordSecret), password))
        prompt.message(QStringLiteral("The password was not kept: the ") + SecretStore::instance().kind()
                           + QStringLiteral(" secret store refused it"),
                       QString(), QMessageBox::Ok, QMessageBox::Critical);
    remotekeys::set(Address, address.text());
    address_->setText(address.text());
    host_->setText(GetHost(address.text()));
    ip_->setText(GetIPFromHostName(address.host));
    remotekeys::set(Host, host_->text());
    remotekeys::set(Ip, ip_->text());
    const QStringList tables = db.tableNames(&why);
    logs_->clear();
    logs_->addItems(tables);
    // A stored log that is on the server is selected under the server's name. A stored log that is
    // missing leaves no selection. With no stored log, the first table is selected and stored; for
    // example, tables "A" and "B" store "A".
    const QString stored = get(Log);
    const QString found = stored.isEmpty() ? QString() : db.findTable(stored);
    if (!found.isEmpty()) {
        logs_->setCurrentText(found);
    } else if (!stored.isEmpty()) {
        logs_->setCurrentIndex(-1);
    } else if (!tables.isEmpty()) {
        logs_->setCurrentIndex(0);
        remotekeys::set(Log, tables.first());
    }
}

void RemotePage::copyClicked(bool on)
{
    if (!loaded_)
        return;
    // Copying cannot be ticked while no log is selected in the chooser.
    if (on && logs_->currentText().isEmpty()) {
        Prompter::instance().message(QStringLiteral("No LOG selected, reset Connection"));
        copy_->setChecked(false);
        return;
    }
    // Sync with a loaded log missing on the server switches sync off and sets the box back to
    // RemoteCopy's own state.
    if (on && sync_->isChecked() && remoteLogOfLoadedLog().isEmpty()) {
        const QChar cr(13);
        Prompter::instance().message(QStringLiteral("Local LOG name: ") + logContext().LogTableName
                                     + QStringLiteral(" Does not exist in remote database") + cr
                                     + QStringLiteral("OR Network not connected") + cr
                                     + QStringLiteral("Disabling 'Always Sync Remote LOG Name...."));
        sync_->setChecked(false);
        remotekeys::set(Sync, flag(false));
        // Copying stays as it was.
        copy_->setChecked(RemoteCopy::shared().remoteCopyOn());
        return;
    }
    if (on)
        remotekeys::set(Log, logs_->currentText());
    showCopying(on);
    // With no address yet, the connection is asked for; setConnection begins by switching copying
    // off, so copying stays off until a log is chosen.
    if (on && address_->text().isEmpty())
        setConnection();
}

} // namespace qv
