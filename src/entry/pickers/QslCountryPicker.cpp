#include "entry/pickers/QslCountryPicker.h"

#include "convert/WindowForms.h"
#include "entry/CountryPanelLookups.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "platform/CaptionRoom.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/ErrorLog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
const QString kSelect = QStringLiteral("Select Country");
}

QslAddCountryWindow::QslAddCountryWindow(const QString& callsign, QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmQSLAddCountry"));
    setWindowTitle(QStringLiteral("Add Country for ") + callsign + QStringLiteral(" To QSL Daatabase"));
    cmbQSLAddCountry_ = new QComboBox(this);
    cmbQSLAddCountry_->setObjectName(QStringLiteral("cmbQSLAddCountry"));
    cmbQSLAddCountry_->setEditable(true);
    cmbQSLAddCountry_->setInsertPolicy(QComboBox::NoInsert);
    cmbQSLAddCountry_->setMinimumContentsLength(28);
    try {
        FillCountryCombo(cmbQSLAddCountry_);
    } catch (const QvError& e) {
        // Without the log's DXCC list only "no country" can be chosen.
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmQSLAddCountry_Load"), e.number(), e.description());
    }
    // "Select Country" is shown until a key is typed: a name typed in
    // replaces it rather than running on from it.
    cmbQSLAddCountry_->setCurrentIndex(-1);
    cmbQSLAddCountry_->setEditText(QString());
    cmbQSLAddCountry_->lineEdit()->setPlaceholderText(kSelect);
    auto* add = new QPushButton(QStringLiteral("ADD"), this);
    add->setObjectName(QStringLiteral("Command1"));
    add->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbQSLAddCountry_);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &QslAddCountryWindow::addClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    // Wide enough for the window manager to show the whole title, callsign
    // and all.
    widenForCaption(this);
    CenterForm(this);
}

void QslAddCountryWindow::addClicked()
{
    // Only an entity of the list, or none: a card's country is one the
    // awards and the card register know.
    const QString text = cmbQSLAddCountry_->currentText().trimmed();
    if (text.isEmpty() || text.compare(kSelect, Qt::CaseInsensitive) == 0) {
        chosen_ = QString();
        accept();
        return;
    }
    const int listed = cmbQSLAddCountry_->findText(text, Qt::MatchFixedString);
    if (listed >= 0) {
        chosen_ = cmbQSLAddCountry_->itemText(listed);
        accept();
        return;
    }
    Prompter::instance().message(QStringLiteral("\"") + text + QStringLiteral("\" is not in the country list.") + QChar(13)
                                     + QStringLiteral("Pick the country from the list, or leave the box empty."),
                                 windowTitle(), QMessageBox::Ok, QMessageBox::Warning);
    cmbQSLAddCountry_->setFocus();
}

QString pickQslCountry(LogForm& entry)
{
    auto* label = entry.findChild<QLabel*>(QStringLiteral("Countrylabel_0"));
    QslAddCountryWindow picker(entry.box(QsoField::Callsign)->text(), &entry);
    picker.exec();
    if (label && picker.chosen())
        label->setText(*picker.chosen());
    return label ? label->text() : picker.chosen().value_or(QString());
}

} // namespace qv
