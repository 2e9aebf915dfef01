#include "online/ui/QRZForm.h"

#include "online/callbooks/CallbookLookup.h"
#include "online/uploads/OnlineSettings.h"
#include "convert/SystemLaunch.h"
#include "platform/PlaceBeside.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
struct SourceKeys {
    const char* text;
    const OnlineKey* logon;
    const char* secret;
};
const SourceKeys kSources[] = {
    {"QRZ Callbook Online", &onlinekeys::QrzLogonCall, onlinesecrets::QrzPassword},
    {"HamQTH Callbook Online", &onlinekeys::HamQthLogonCall, onlinesecrets::HamQthCallbookPassword},
    {"QRZCQ Callbook Online", &onlinekeys::QrzCqLogonCall, onlinesecrets::QrzCqPassword},
};
} // namespace

QRZForm::QRZForm(CallbookLookup& lookup, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , lookup_(lookup)
{
    setObjectName(QStringLiteral("QRZForm"));
    setWindowTitle(QStringLiteral("CALLBOOK"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    source_ = new QComboBox(this);
    source_->setObjectName(QStringLiteral("cmbCallbookSource"));
    for (const SourceKeys& s : kSources)
        source_->addItem(QString::fromLatin1(s.text));
    logonCall_ = new QLineEdit(this);
    logonCall_->setObjectName(QStringLiteral("txtLogonCall"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("txtLogonPassword"));
    password_->setEchoMode(QLineEdit::Password);
    apply_ = new QPushButton(QStringLiteral("APPLY"), this);
    apply_->setObjectName(QStringLiteral("cmdApply"));
    callsign_ = new QLineEdit(this);
    callsign_->setObjectName(QStringLiteral("txtCallsign"));
    search_ = new QPushButton(QStringLiteral("SEARCH"), this);
    search_->setObjectName(QStringLiteral("cmdSearch"));
    form->addRow(QStringLiteral("Source"), source_);
    form->addRow(QStringLiteral("Log-on"), logonCall_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QString(), apply_);
    auto* row = new QHBoxLayout;
    row->addWidget(callsign_);
    row->addWidget(search_);
    form->addRow(QStringLiteral("Callsign"), row);
    layout->addLayout(form);
    addressList_ = new QPlainTextEdit(this);
    addressList_->setObjectName(QStringLiteral("AddressList"));
    addressList_->setReadOnly(true);
    layout->addWidget(addressList_);
    auto* buttons = new QHBoxLayout;
    image_ = new QPushButton(QStringLiteral("&Img"), this);
    image_->setObjectName(QStringLiteral("cmdShowImage"));
    bio_ = new QPushButton(QStringLiteral("&Bio"), this);
    bio_->setObjectName(QStringLiteral("cmdShowBio"));
    image_->setEnabled(false);
    bio_->setEnabled(false);
    buttons->addWidget(image_);
    buttons->addWidget(bio_);
    buttons->addStretch();
    layout->addLayout(buttons);
    resize(460, 420);

    const QString chosen = onlineSetting(onlinekeys::CallbookSource);
    const int at = source_->findText(chosen, Qt::MatchFixedString);
    source_->setCurrentIndex(at >= 0 ? at : 1);
    sourceChanged();
    connect(source_, &QComboBox::currentIndexChanged, this, [this] {
        setOnlineSetting(onlinekeys::CallbookSource, source_->currentText());
        sourceChanged();
    });
    connect(apply_, &QPushButton::clicked, this, &QRZForm::apply);
    connect(search_, &QPushButton::clicked, this, &QRZForm::search);
    connect(callsign_, &QLineEdit::returnPressed, this, &QRZForm::search);
    connect(&lookup_, &CallbookLookup::text, this, [this](const QString& t, bool show) {
        // A listing is a few dozen lines; a runaway one is cut, not laid out whole.
        constexpr qsizetype kMostShown = 64 * 1024;
        QString shown = t.size() > kMostShown ? t.left(kMostShown) + QStringLiteral("\r\n...") : t;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        addressList_->setPlainText(shown);
        if (show)
            this->show();
    });
    connect(&lookup_, &CallbookLookup::buttons, this, &QRZForm::setButtons);
    connect(image_, &QPushButton::clicked, this, [this] {
        const QUrl url(image_->property("Tag").toString());
        if (url.scheme() == QLatin1String("https"))
            OpenWebPage(url);
    });
    connect(bio_, &QPushButton::clicked, this, [this] {
        addressList_->setPlainText(QStringLiteral("BIO For: ") + bio_->property("Tag").toString());
    });
}

void QRZForm::sourceChanged()
{
    const SourceKeys& s = kSources[std::max(0, source_->currentIndex())];
    logonCall_->setText(onlineSetting(*s.logon));
    password_->setText(onlineSecret(s.secret));
    lookup_.loadTable(CallbookLookup::sourceOf(source_->currentText()));
}

void QRZForm::apply()
{
    const SourceKeys& s = kSources[std::max(0, source_->currentIndex())];
    setOnlineSetting(*s.logon, logonCall_->text().trimmed());
    setOnlineSecret(s.secret, password_->text());
    // A new log-on asks for a new session.
    lookup_.qrzSessionKey.clear();
    lookup_.hamQthSessionId.clear();
    lookup_.qrzCqSessionKey.clear();
}

void QRZForm::search()
{
    lookUp(callsign_->text());
}

void QRZForm::lookUp(const QString& callsign)
{
    if (callsign_->text() != callsign)
        callsign_->setText(callsign);
    setButtons(CallbookButtons());
    lookup_.lookUp(CallbookLookup::sourceOf(source_->currentText()), callsign);
}

QString QRZForm::listing() const { return addressList_->toPlainText(); }

void QRZForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QRect clear = keepClearOf ? keepClearOf() : QRect();
    if (clear.isValid() && covers(this, clear))
        placeBeside(this, clear);
}

void QRZForm::setButtons(const CallbookButtons& b)
{
    image_->setEnabled(b.imageEnabled);
    image_->setProperty("Tag", b.imageAddress);
    image_->setToolTip(b.imageAddress);
    bio_->setEnabled(b.bioEnabled);
    bio_->setProperty("Tag", b.bioTag);
    bio_->setToolTip(b.bioEnabled ? QStringLiteral("Show Bio for this Callsign") : QString());
}

} // namespace qv
