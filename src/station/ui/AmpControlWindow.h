#pragma once

#include "station/amp/AmpControl.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qv {

// frmAmpControl ("AMP INTERFACE"): keeps an Acom S-series amplifier on the
// band of the log entry or of WSJT-X. A top-level window owned by the frame;
// the link's logic is AmpControl, this holds the boxes and their wiring.
class AmpControlWindow : public QWidget {
    Q_OBJECT
public:
    // What the window reads of the log-entry window when it loads.
    struct Entry {
        std::function<QString()> wsjtFrequency;   // WSJTFrequency, MHz
        std::function<QString()> bandList;        // BandList's text, MHz
        std::function<QStringList()> udpPorts;    // txtUDPPort 0..3
    };
    explicit AmpControlWindow(Entry entry, QWidget* parent = nullptr);
    ~AmpControlWindow() override;

    // The window's load: warning, size and place, VFO, lists, port; then
    // loaded() (AmpControlOpen).
    void Form_Load();

    // The boxes other windows write and read.
    void setVFO(const QString& text);
    QString VFO() const;
    QString cmbUDPInstance() const;
    amp::AmpControl& link() { return link_; }

Q_SIGNALS:
    void loaded();
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void wire();
    void refresh();
    void setCommport();
    void txtComportChange(const QString& text);
    void chooseCustom();
    void showSettings();
    void closeSettings();
    void debugClick(bool on);
    void setHeight(int twips);

    Entry entry_;
    amp::AmpControl link_;
    QFrame* frAmp_;
    QLineEdit* VFO_;
    QLineEdit* Text1_;
    QLineEdit* txtBand_;
    QLabel* pollingLED_;
    QPushButton* Command2_;
    QPushButton* Command1_;
    QFrame* frAmpSettings_;
    QTabWidget* tabs_;
    std::array<QRadioButton*, 6> comPorts_{};
    QRadioButton* custom_;
    QComboBox* Combo1_;
    QLineEdit* txtComport_;
    QComboBox* AmpSelect_;
    QLineEdit* txtAmpAddress_;
    QComboBox* cmbUDPInstance_;
    QComboBox* Baud_;
    QComboBox* DelayCycles_;
    QComboBox* cmbStopBit_;
    QCheckBox* chkEnableRTS_;
    QCheckBox* chkEnableDTR_;
    QCheckBox* chkStartAmp_;
    QCheckBox* chkStartMinimised_;
    QCheckBox* chkDebug_;
    QPushButton* Command3_;
    QPushButton* Command4_;
    QPlainTextEdit* Text2_;
    bool loading_ = false;
};

} // namespace qv
