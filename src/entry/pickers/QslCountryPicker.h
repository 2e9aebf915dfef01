#pragma once

#include <QDialog>

#include <optional>

class QComboBox;

namespace qv {

class LogForm;

// frmQSLAddCountry ("Add Country To QSL Database"): the operator picks the
// DXCC entity of a QSO whose country the entry window does not show, for a QSL
// card record. The combo lists the entities of the log's DXCC list; a name
// typed in is taken when it is one of them, else the operator is told.
class QslAddCountryWindow : public QDialog {
    Q_OBJECT
public:
    explicit QslAddCountryWindow(const QString& callsign, QWidget* owner = nullptr);

    // After the window closed: the name ADD took ("" when still "Select
    // Country"), or nothing after CANCEL.
    std::optional<QString> chosen() const { return chosen_; }

private:
    void addClicked();

    QComboBox* cmbQSLAddCountry_;
    std::optional<QString> chosen_;
};

// Shows the picker modally for the entry window's callsign and writes the
// name ADD took into its first country label (emptied by ADD without a
// choice, kept by CANCEL); returns the label's text afterwards.
QString pickQslCountry(LogForm& entry);

} // namespace qv
