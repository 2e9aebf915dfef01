#pragma once

#include "registers/wpx/WpxReport.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

// frmWPX, "WPX Report": the distinct WPX prefixes of the log for a band, a
// mode and confirmed QSOs, each with one QSO; the QSO can be shown, found in
// the log, and the prefixes exported as a list or their QSOs as ADIF.
class WpxWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        QString logDatabasePath;
        QString logTable;
        std::function<bool(qlonglong qsoNo)> showQso;   // the entry window moves to the QSO
    };

    explicit WpxWindow(Links links, QWidget* parent = nullptr);
    ~WpxWindow() override;

    QComboBox* cmbBand() const { return band_; }
    QComboBox* cmbMode() const { return mode_; }
    QCheckBox* chkConfirmed() const { return confirmed_; }
    QComboBox* Combo1() const { return prefixes_; }
    QComboBox* Combo2() const { return kinds_; }
    QLabel* lblWPXCount() const { return count_; }
    QPushButton* Command1() const { return fetch_; }
    QPushButton* Command2() const { return export_; }
    QPushButton* Command3() const { return find_; }
    QLineEdit* txtCallsign() const { return boxes_[0]; }
    QLineEdit* txtQSONo() const { return boxes_[5]; }

    void GetWPXSet();
    void exportAs();

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showQso(int index);
    void setBusy(bool busy);

    Links links_;
    std::vector<WpxEntry> entries_;
    bool busy_ = false;
    QComboBox* band_ = nullptr;
    QComboBox* mode_ = nullptr;
    QCheckBox* confirmed_ = nullptr;
    QComboBox* prefixes_ = nullptr;
    QComboBox* kinds_ = nullptr;
    QLabel* count_ = nullptr;
    QPushButton* fetch_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* find_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLineEdit* boxes_[6] = {};
};

} // namespace qv
