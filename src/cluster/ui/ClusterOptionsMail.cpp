/*
 * Builds the mail tab of the cluster options panel and turns its settings into the MailOptions
 * used to send alerts. Most boxes are bound to fields of o_ by the check and text helpers. The
 * password, domain, subject header, subject, debug box, pane and error label are kept as members
 * so that attachMail and mailOptions can reach them. attachMail relies on those members, so it
 * must come after mailTab; it enables TEST and routes the mailer's status, subject and debug
 * signals into them. mailOptions falls back to fixed defaults and the secret store when the tab
 * was never built.
 */
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterOptionsPage.h"

#include "cluster/mail/EmailAlerts.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/SecretStore.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qv {

using namespace clusteroptions;

// The connection settings go in columns 0 and 1, one row each; row counts those rows. The
// forwarding choices, TEST, debug box, error label and pane go in columns 2 and 3, starting again
// at row 0, and fr counts those.
QWidget* ClusterOptionsPanel::mailTab()
{
    auto* page = new QWidget;
    QGridLayout* g = pageGrid(page);
    int row = 0;
    auto labelled = [&](const QString& label, QWidget* w) {
        g->addWidget(new QLabel(label, page), row, 0);
        g->addWidget(w, row, 1);
        ++row;
    };
    QCheckBox* enable = check(page, QStringLiteral("chkEnableMailingAlerts"), QStringLiteral("Enable SMTP Alert Service"),
                              o_.emailAlert);
    g->addWidget(enable, row++, 0, 1, 2);
    QLineEdit* server = text(page, QStringLiteral("txtOutgoingSMTPAddress"), o_.smtpAddress);
    server->setPlaceholderText(QStringLiteral("mail.example.net"));
    labelled(QStringLiteral("Outgoing SMTP address:"), server);
    labelled(QStringLiteral("Port"), text(page, QStringLiteral("txtSMTPPort"), o_.smtpPort));
    QCheckBox* auth = check(page, QStringLiteral("chkAuthSMTP"), QStringLiteral("SMTP Authenticate"), o_.authSmtp);
    g->addWidget(auth, row++, 0, 1, 2);
    QLineEdit* user = text(page, QStringLiteral("txtUserName"), o_.pop3Name);
    auto* userLabel = new QLabel(QStringLiteral("User Name:"), page);
    g->addWidget(userLabel, row, 0);
    g->addWidget(user, row++, 1);
    // The password is kept in the secret store, never in the settings file.
    password_ = new QLineEdit(SecretStore::instance().value(smtpPasswordKey()), page);
    password_->setObjectName(QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);
    QLineEdit* password = password_;
    connect(password, &QLineEdit::editingFinished, this,
            [password] { SecretStore::instance().set(smtpPasswordKey(), password->text()); });
    auto* passwordLabel = new QLabel(QStringLiteral("Password:"), page);
    g->addWidget(passwordLabel, row, 0);
    g->addWidget(password, row++, 1);
    // The login fields and their labels follow the authenticate box, starting from its stored
    // setting.
    auto enableLogIn = [user, password, userLabel, passwordLabel](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(user), static_cast<QWidget*>(password),
                           static_cast<QWidget*>(userLabel), static_cast<QWidget*>(passwordLabel)})
            w->setEnabled(on);
    };
    enableLogIn(o_.authSmtp);
    connect(auth, &QCheckBox::toggled, this, enableLogIn);
    // The domain and subject header are not bound to o_. They start from fixed text each time the
    // tab is built, and mailOptions reads them from the boxes.
    domain_ = new QLineEdit(QStringLiteral("quorvane"), page);
    domain_->setObjectName(QStringLiteral("txtDomain"));
    labelled(QStringLiteral("ELHO Domain:"), domain_);
    QLineEdit* from = text(page, QStringLiteral("txtFromMailAddress"), o_.fromMailAddress);
    from->setPlaceholderText(QStringLiteral("station@example.net"));
    labelled(QStringLiteral("From Email Address:"), from);
    QLineEdit* to = text(page, QStringLiteral("txtMailAddress"), o_.emailAddress);
    to->setPlaceholderText(QStringLiteral("operator@example.net"));
    labelled(QStringLiteral("To Email Address:"), to);
    alertHeader_ = new QLineEdit(QStringLiteral("DX Alert"), page);
    alertHeader_->setObjectName(QStringLiteral("txtAlert"));
    labelled(QStringLiteral("Subject header"), alertHeader_);
    subject_ = new QLineEdit(QStringLiteral("Subject will change for each email sent"), page);
    subject_->setObjectName(QStringLiteral("txtSubject"));
    // Made wide enough for its starting text plus a small margin.
    subject_->setMinimumWidth(subject_->fontMetrics().horizontalAdvance(subject_->text()) + 16);
    labelled(QStringLiteral("Message Subject:"), subject_);
    QLineEdit* limit = text(page, QStringLiteral("txtSendLimit"), o_.sendLimit);
    labelled(QStringLiteral("Send Limit per Session:"), limit);
    // A value above 30 is reset to 30 after a warning. That setText fires textChanged again, and
    // "30" then passes the check.
    connect(limit, &QLineEdit::textChanged, this, [this, limit](const QString& t) {
        if (t.trimmed().toInt() > 30) {
            Prompter::instance().message(QStringLiteral("You have exceeded permitted number of Alerts (30)"));
            limit->setText(QStringLiteral("30"));
        }
    });
    // Ticking the service asks for the server and both addresses first.
    connect(enable, &QCheckBox::clicked, this, [enable, server, to, from](bool on) {
        if (!on)
            return;
        const struct {
            QLineEdit* box;
            const char* missing;
        } needed[] = {{server, "No SMTP Address entered"},
                      {to, "No 'To Email' address entered"},
                      {from, "No 'From Email' address entered"}};
        // Every empty box is named in one message, so one answer covers them all.
        QStringList missing;
        for (const auto& n : needed)
            if (n.box->text().trimmed().isEmpty())
                missing << QString::fromLatin1(n.missing);
        if (missing.isEmpty())
            return;
        enable->setChecked(false);
        Prompter::instance().message(missing.join(kCrLf));
    });
    // Which alerts are mailed.
    const struct {
        const char* name;
        const char* caption;
        bool ClusterOptions::*field;
        const char* what;
    } forwards[] = {
        {"chkForwardCallsign", "Forward 'Spot' mail", &ClusterOptions::emailAlertCallsign, "Watch Callsigns"},
        {"chkForwardInfo", "Forward 'Spot' mail", &ClusterOptions::emailAlertInfo, "User Alerts"},
        {"chkForwardCountry", "Forward 'Spot' mail", &ClusterOptions::emailAlertCountry, "Watch Countries"},
        {"chkForwardSpotBandMode", "Forward 'spot' mail", &ClusterOptions::emailAlertBandMode, "New Country, Band, Mode"},
    };
    int fr = 0;
    for (const auto& f : forwards) {
        g->addWidget(new QLabel(QLatin1String(f.what), page), fr, 2);
        g->addWidget(check(page, QLatin1String(f.name), QLatin1String(f.caption), o_.*f.field), fr, 3);
        ++fr;
    }
    auto* testButton = new QPushButton(QStringLiteral("TEST"), page);
    testButton->setObjectName(QStringLiteral("Command3"));
    testButton->setEnabled(false);   // until the window's mail is attached
    g->addWidget(testButton, fr, 2);
    debug_ = new QCheckBox(QStringLiteral("debug"), page);
    debug_->setObjectName(QStringLiteral("chkDebug"));
    g->addWidget(debug_, fr++, 3);
    bad_ = new QLabel(QStringLiteral("Username/Password bad"), page);
    bad_->setObjectName(QStringLiteral("lblBad"));
    bad_->setWordWrap(true);
    bad_->setStyleSheet(QStringLiteral("color: #c00000;"));
    bad_->hide();
    g->addWidget(bad_, fr++, 2, 1, 2);
    debugPane_ = new QPlainTextEdit(page);
    debugPane_->setObjectName(QStringLiteral("Text7"));
    debugPane_->setReadOnly(true);
    debugPane_->setMaximumBlockCount(500);
    debugPane_->hide();
    // The pane spans the rows left beside the left column's fields, at least one row.
    g->addWidget(debugPane_, fr, 2, std::max(1, row - fr), 2);
    connect(debug_, &QCheckBox::toggled, debugPane_, &QWidget::setVisible);
    // With no mailer attached this does nothing; otherwise any refusal text from the test is
    // shown.
    connect(testButton, &QPushButton::clicked, this, [this] {
        if (!mail_)
            return;
        const QString refused = mail_->test();
        if (!refused.isEmpty())
            Prompter::instance().message(refused);
    });
    closeGrid(g);
    return page;
}

// Can be passed nullptr, which disables TEST and connects nothing. TEST is found by object name,
// since mailTab does not keep it as a member.
void ClusterOptionsPanel::attachMail(EmailAlerts* mail)
{
    mail_ = mail;
    if (auto* testButton = findChild<QPushButton*>(QStringLiteral("Command3")))
        testButton->setEnabled(mail != nullptr);
    if (!mail)
        return;
    // Non-empty status text shows the red label, and empty text hides it.
    connect(mail, &EmailAlerts::status, this, [this](const QString& text) {
        bad_->setText(text);
        bad_->setVisible(!text.isEmpty());
    });
    connect(mail, &EmailAlerts::subjectChanged, subject_, &QLineEdit::setText);
    // Each alert clears the pane first; an empty pane is left alone (a clear
    // rebuilds its document, for every spot of a burst).
    connect(mail, &EmailAlerts::debugCleared, this, [this] {
        if (debug_->isChecked() && !debugPane_->document()->isEmpty())
            debugPane_->clear();
    });
    connect(mail, &EmailAlerts::debugText, this, [this](const QString& line) {
        if (debug_->isChecked())
            debugPane_->appendPlainText(line.trimmed());
    });
}

// Copies the settings from o_ and adds the values held in widgets. When the tab was never built,
// the domain and header take the same defaults the boxes start with, and the password is read from
// the secret store.
MailOptions ClusterOptionsPanel::mailOptions() const
{
    MailOptions m;
    m.enabled = o_.emailAlert;
    m.host = o_.smtpAddress;
    m.port = o_.smtpPort;
    m.account.domain = domain_ ? domain_->text() : QStringLiteral("quorvane");
    m.account.authenticate = o_.authSmtp;
    m.account.user = o_.pop3Name;
    // The box holds what the secret store held when the tab was built and
    // every change since (a password typed but not yet left included): it is
    // read instead of the store, which is a file read for every spot mailed.
    m.account.password = password_ ? password_->text() : SecretStore::instance().value(smtpPasswordKey());
    m.account.from = o_.fromMailAddress;
    m.account.to = o_.emailAddress;
    m.account.allowPlainAuth = o_.smtpAllowPlainAuth;
    m.alertHeader = alertHeader_ ? alertHeader_->text() : QStringLiteral("DX Alert");
    m.sendLimit = o_.sendLimit;
    m.ownCall = userConfig().identity.OperatorCallsign;
    return m;
}

} // namespace qv
