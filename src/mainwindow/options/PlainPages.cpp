/*
 * Builds four option pages on the shared OptionsPage base. Each constructor adds its own labels,
 * calls addRows, adds a stretch, and then wires any rules between boxes it fetches by object name.
 * AutoAddPage keeps four one-of-four boxes of its own and moves them to and from AutoAddFlags
 * around the base's fill and apply. UploadPage fills the upload callsign boxes from the station
 * location or the operator's callsign, and refused checks every address box before anything is
 * kept.
 */
#include "mainwindow/options/PlainPages.h"

#include "entry/EntryContext.h"
#include "platform/SecretStore.h"
#include "settings/OnlineKeys.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

FunctionKeysPage::FunctionKeysPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Function Keys"), frame, parent)
{
    body_->addWidget(new QLabel(QStringLiteral("Define Function Keys F5-F8"), this));
    auto* note = new QLabel(QStringLiteral("Add text to 'Remarks' and 'User' fields using Keyboard Function keys"), this);
    note->setWordWrap(true);
    body_->addWidget(note);
    addRows();
    body_->addStretch();
}

SearchOptionsPage::SearchOptionsPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Search"), frame, parent)
{
    addRows();
    body_->addStretch();
    auto* all = control<QCheckBox>("chkAddALLfromRemarks");
    auto* iota = control<QCheckBox>("chkAddIOTAFromRemarks");
    auto* loc = control<QCheckBox>("chkAddLocFromRemarks");
    // ALL uses toggled, so a tick set by code while filling also clears the other two, not only
    // the operator's click.
    connect(all, &QCheckBox::toggled, this, [iota, loc](bool on) {
        if (on) {
            iota->setChecked(false);
            loc->setChecked(false);
        }
    });
    // These two use clicked, so only the operator's tick unticks ALL; a tick set by code while
    // filling leaves ALL alone.
    for (QCheckBox* one : {iota, loc})
        connect(one, &QCheckBox::clicked, this, [all](bool on) {
            if (on)
                all->setChecked(false);
        });
}

AutoAddPage::AutoAddPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Auto Add"), frame, parent)
{
    QFormLayout* form = groupForm(QStringLiteral("Auto Add to User Field"));
    QWidget* box = form->parentWidget();
    // Names and captions pair by index, and index i matches AutoAddFlags[i].
    const char* names[4] = {"AutoAddcheckCountry", "AutoAddcheckCQZ", "AutoAddcheckITUZ", "AutoAddcheckDX"};
    const char* captions[4] = {"Auto Add Country", "Auto Add 'CQ Zone'", "Auto Add 'ITU Zone'", "Auto Add Distance (km) VHF Only"};
    for (int i = 0; i < 4; ++i) {
        zones_[i] = checkBox(names[i], QString::fromLatin1(captions[i]), box);
        form->addRow(zones_[i]);
        // The handler ignores the new state: any click unticks the other three, so unticking a box
        // leaves all four off.
        connect(zones_[i], &QCheckBox::clicked, this, [this, i] {
            for (int j = 0; j < 4; ++j)
                if (j != i)
                    zones_[j]->setChecked(false);
        });
    }
    auto* note = new QLabel(QStringLiteral("Select one option only These options are ovewritten by 'Auto Add Text'"), box);
    note->setWordWrap(true);
    form->addRow(note);
    addRows();
    body_->addStretch();
}

void AutoAddPage::fill()
{
    // The base fills its rows first; the four zone boxes are outside them and are set here from
    // the flags, any nonzero flag meaning ticked.
    OptionsPage::fill();
    for (int i = 0; i < 4; ++i)
        zones_[i]->setChecked(userConfig().options.AutoAddFlags[size_t(i)] != 0);
}

bool AutoAddPage::apply(QStringList* failed)
{
    // The flags are written as 1 or 0 before the base's apply runs, and the base's result is what
    // this method returns.
    for (int i = 0; i < 4; ++i)
        userConfig().options.AutoAddFlags[size_t(i)] = zones_[i]->isChecked() ? 1 : 0;
    return OptionsPage::apply(failed);
}

UploadPage::UploadPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Real Time Upload"), frame, parent)
{
    body_->addWidget(new QLabel(QStringLiteral("Online Real Time QSO Upload"), this));
    addRows();
    auto* desk = new QLabel(QStringLiteral("Add your QSL Desk API key to Station Location for this Log"), this);
    desk->setWordWrap(true);
    body_->addWidget(desk);
    auto* note = new QLabel(QStringLiteral("Passwords, codes and keys are kept in the ") + SecretStore::instance().kind()
                                + QStringLiteral(" secret store, never in Quorvane.ini."),
                            this);
    note->setWordWrap(true);
    body_->addWidget(note);
    body_->addStretch();
    auto* all = control<QCheckBox>("chkQSLMsg");
    auto* message = control<QLineEdit>("QSLMSGtext");
    // toggled fires only on a change, so fill sets the message box's enabled state itself in case
    // the filled tick equals the old one.
    connect(all, &QCheckBox::toggled, message, &QWidget::setEnabled);
}

void UploadPage::fill()
{
    OptionsPage::fill();
    control<QLineEdit>("QSLMSGtext")->setEnabled(control<QCheckBox>("chkQSLMsg")->isChecked());
    // The upload callsigns: the station location's, else the stored one, else the operator's.
    const QString station = logContext().StationCallsign;
    const QString own = userConfig().identity.OperatorCallsign;
    // A station callsign overwrites both boxes even when they already hold text; without one, only
    // an empty box takes the operator's callsign. For example, with no station callsign and "AB1C"
    // stored, the box keeps "AB1C". The HamQTH box below never takes the station callsign.
    for (const char* name : {"txtHRDLogCallsign", "txtQRZLogCallsign"}) {
        auto* e = control<QLineEdit>(name);
        if (!station.isEmpty())
            e->setText(station);
        else if (e->text().isEmpty())
            e->setText(own);
    }
    if (auto* e = control<QLineEdit>("txtHamQTHLogCallsign"); e->text().isEmpty())
        e->setText(own);
}

QWidget* UploadPage::refused(QString* why)
{
    // An address the uploads would refuse is refused here, before it is kept.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (!e->objectName().endsWith(QLatin1String("URL")) || e->text().trimmed().isEmpty())
            continue;
        const QUrl url(e->text().trimmed());
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
            *why = QStringLiteral("\"") + e->text().trimmed() + QStringLiteral("\" is not a web address (https://...)");
            return e;
        }
    }
    return nullptr;
}

} // namespace qv
