/*
 * Builds a dialog with one scrollable "Accounts" tab. Each online-service setting, secret and
 * switch gets an edit or check box, filled from its stored value, and OK writes them all back. The
 * constructor's helper lambdas record each widget with its key in texts_, secrets_ or switches_,
 * and store() walks those lists in that order. Address keys pass through addressForDisplay on load
 * and addressForStore on save. After storing, the settings are saved to disk, the secrets the
 * secret store refused are reported in one message, and accountsChanged runs if it is set.
 */
#include "online/ui/OptionsForm.h"

#include "online/uploads/OnlineSettings.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/SettingsSave.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qv {

OptionsForm::OptionsForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Options"));
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabOptions"));
    layout->addWidget(tabs_);

    auto* scroll = new QScrollArea(tabs_);
    scroll->setObjectName(QStringLiteral("pageAccounts"));
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    auto* pageLayout = new QVBoxLayout(page);
    scroll->setWidget(page);
    tabs_->addTab(scroll, QStringLiteral("Accounts"));

    // The helpers below capture this by reference, and each group() call replaces it with the new
    // box's form. So text(), secret() and check() must come after a group() call, or they would
    // add rows to a null layout.
    QFormLayout* form = nullptr;
    auto group = [&](const QString& title) {
        auto* g = new QGroupBox(title, page);
        form = new QFormLayout(g);
        pageLayout->addWidget(g);
    };
    // The key is kept by address in texts_ and read again in store(), so the OnlineKey passed here
    // must outlive the dialog.
    auto text = [&](const QString& label, const OnlineKey& key) {
        const QString stored = onlineSetting(key);
        auto* e = new QLineEdit(isAddressKey(key) ? addressForDisplay(stored) : stored, page);
        // The object name is built from the key's own string: a key "Foo" gives "txtFoo", and
        // check boxes get "chkFoo" the same way.
        e->setObjectName(QStringLiteral("txt") + QLatin1String(key.key));
        form->addRow(label, e);
        texts_.push_back({e, &key});
    };
    // Secret keys are plain C strings kept by pointer in secrets_. The value is read from the
    // secret store, not from the settings, and is shown masked.
    auto secret = [&](const QString& label, const char* key) {
        auto* e = new QLineEdit(onlineSecret(key), page);
        e->setObjectName(QStringLiteral("txt") + QLatin1String(key));
        e->setEchoMode(QLineEdit::Password);
        form->addRow(label, e);
        secrets_.push_back({e, key});
    };
    auto check = [&](const QString& label, const OnlineKey& key) {
        auto* c = new QCheckBox(label, page);
        c->setObjectName(QStringLiteral("chk") + QLatin1String(key.key));
        c->setChecked(onlineSwitch(key));
        // An empty label puts the check box in the field column, where its own text serves as the
        // label.
        form->addRow(QString(), c);
        switches_.push_back({c, &key});
    };
    using namespace onlinekeys;
    using namespace onlinesecrets;
    group(QStringLiteral("Real-time uploads"));
    check(QStringLiteral("Ask before each upload"), UploadPrompt);
    group(QStringLiteral("eQSL"));
    text(QStringLiteral("User name"), EqslUser);
    secret(QStringLiteral("Password"), EqslPassword);
    check(QStringLiteral("Station location's callsign as user"), EqslUseStation);
    text(QStringLiteral("QSL message"), EqslMessage);
    check(QStringLiteral("Send the message with every QSO"), EqslMessageAll);
    check(QStringLiteral("Ask for a message at each upload"), EqslAskMessage);
    check(QStringLiteral("Do not mark QSL sent"), EqslKeepQslOut);
    text(QStringLiteral("Address"), EqslUrl);
    group(QStringLiteral("HRDLog"));
    text(QStringLiteral("Callsign"), HrdLogCallsign);
    secret(QStringLiteral("Upload code"), HrdLogCode);
    text(QStringLiteral("Address"), HrdLogUrl);
    group(QStringLiteral("QRZ Logbook"));
    text(QStringLiteral("Callsign"), QrzLogCallsign);
    secret(QStringLiteral("API key"), QrzLogKey);
    text(QStringLiteral("Address"), QrzLogUrl);
    group(QStringLiteral("HamQTH"));
    text(QStringLiteral("Log callsign"), HamQthCallsign);
    secret(QStringLiteral("Log password"), HamQthPassword);
    text(QStringLiteral("Address"), HamQthUrl);
    group(QStringLiteral("QSL Desk"));
    secret(QStringLiteral("API key"), QslDeskKey);
    text(QStringLiteral("API address"), QslDeskUrl);
    group(QStringLiteral("Club Log"));
    text(QStringLiteral("Registered e-mail"), ClubLogEmail);
    secret(QStringLiteral("Password"), ClubLogPassword);
    secret(QStringLiteral("Application key"), ClubLogApiKey);
    text(QStringLiteral("Real-time address"), ClubLogUrl);
    group(QStringLiteral("Callbooks"));
    text(QStringLiteral("Source"), CallbookSource);
    text(QStringLiteral("QRZ log-on"), QrzLogonCall);
    secret(QStringLiteral("QRZ password"), QrzPassword);
    text(QStringLiteral("QRZ API version"), QrzApiVersion);
    text(QStringLiteral("QRZ address"), QrzXmlUrl);
    text(QStringLiteral("HamQTH log-on"), HamQthLogonCall);
    secret(QStringLiteral("HamQTH password"), HamQthCallbookPassword);
    text(QStringLiteral("QRZCQ log-on"), QrzCqLogonCall);
    secret(QStringLiteral("QRZCQ password"), QrzCqPassword);
    text(QStringLiteral("QRZCQ address"), QrzCqUrl);
    check(QStringLiteral("Copy the name into User"), AddCallbookName);
    check(QStringLiteral("Add the US state to Remarks"), AddCallbookState);
    check(QStringLiteral("Always show the callbook window"), AlwaysShowCallbook);
    // The store's kind is read at run time, so the note names whichever secret store is in use.
    auto* note = new QLabel(QStringLiteral("Passwords and keys are kept in the ") + SecretStore::instance().kind()
                                + QStringLiteral(" secret store, never in Quorvane.ini."),
                            page);
    note->setWordWrap(true);
    pageLayout->addWidget(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    // Nothing is written until store() runs here, before accept(). Cancel therefore drops every
    // edit, and accountsChanged runs while the dialog is still open.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 640);
}

void OptionsForm::store()
{
    // Setting values are trimmed before they are stored; secrets below are stored exactly as
    // typed.
    for (const Text& t : texts_)
        setOnlineSetting(*t.key, isAddressKey(*t.key) ? addressForStore(t.edit->text().trimmed()) : t.edit->text().trimmed());
    for (const Switch& s : switches_)
        setOnlineSwitch(*s.key, s.box->isChecked());
    // Every secret is tried even after one fails; lost gathers the keys of those whose
    // setOnlineSecret returned false.
    QStringList lost;
    for (const Secret& s : secrets_)
        if (!setOnlineSecret(s.key, s.edit->text()))
            lost << QLatin1String(s.key);
    // One message lists all refused keys, with a carriage return after the heading. The settings
    // are still saved after it.
    if (!lost.isEmpty())
        Prompter::instance().message(QStringLiteral("PASSWORDS AND KEYS NOT SAVED") + QChar(13)
                                         + QStringLiteral("The ") + SecretStore::instance().kind()
                                         + QStringLiteral(" secret store did not take: ") + lost.join(QStringLiteral(", ")),
                                     QString(), QMessageBox::Ok, QMessageBox::Critical);
    // The operator learns at once when the settings did not reach the disk.
    saveSettingsTelling();
    // accountsChanged is optional, and it runs even when some secrets were not saved.
    if (accountsChanged)
        accountsChanged();
}

} // namespace qv
