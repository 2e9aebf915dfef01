#pragma once

#include "station/rotator/RotatorLink.h"
#include "station/rotator/RotatorSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace qv {

class CompassPicture;

// frmRotator ("Rotator Control"): the compass with the needle at the rotor's
// position and the target line at the bearing sent; a click turns, a right
// click offers go-back, park and presets, the box at the bottom right takes a
// typed bearing. The link to the controller is rotator::RotatorLink.
class RotatorWindow : public QWidget {
    Q_OBJECT
public:
    explicit RotatorWindow(QWidget* parent = nullptr);
    ~RotatorWindow() override;

    // Lists, settings, place, picture, the link; then shown.
    void Form_Load();

    // The target box as other windows write it: turns at once (bearing text as
    // given, a number becomes three digits) and shows the target line.
    void setTarget(const QString& text);
    QString target() const;
    QString position() const;
    void sendstop() { link_.sendstop(); }
    rotator::RotatorLink& link() { return link_; }

    // The picture shown (file name in PicSnd).
    void SelectPicture(const QString& name);
    QString pictureName() const { return pictureName_; }

    // The compass's own events, from the picture.
    void compassMoved(const QPoint& at);
    void compassPressed(const QPoint& at, Qt::MouseButton button);

Q_SIGNALS:
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildOptions();
    void wire();
    void refresh();
    void layOut();
    void reopen();
    void typedTarget();
    void turnTo(const QString& boxText);
    void chooseRow(int row);
    void arrowClicked(bool forward);
    void showOptions();
    int comboNumber(QComboBox* box) const;

    rotator::RotatorLink link_;
    rotator::RotatorSettings settings_;
    CompassPicture* Image1_;
    QLineEdit* txtDegIn_;
    QLineEdit* TextDegreesOut_;
    QLabel* txtDegOut_;
    QPushButton* cmdStop_;
    QPushButton* btnReverse_;
    QPushButton* btnForward_;
    QPushButton* cmdOptions_;
    QLabel* rotating_;
    // Why the port did not open, readable inside the window (the caption is
    // cut short by the narrow window).
    QLabel* portError_;
    QListWidget* lstButton2_;
    QFrame* frOptions_;
    QTabWidget* tabs_;
    QComboBox* cmbRotorType_;
    QComboBox* cmbComport_;
    QComboBox* cmbBaud_;
    QComboBox* cmbPollingPeriod_;
    QPushButton* cmdReset_;
    QLabel* led_;
    QComboBox* cmbTotalRotationDegrees_;
    QComboBox* cmbEndStop_;
    QLineEdit* txtPark_;
    QCheckBox* chkAutopark_;
    QLineEdit* txtPreset1_;
    QLineEdit* txtPreset2_;
    QListWidget* File1_;
    QLabel* Image2_;
    QLabel* pictureLabel_;
    QString pictureName_;
    int lastTarget_ = 0;
    int pointerBearing_ = 0;
    QString sentTarget_;
    bool optionsOpen_ = false;
    bool loading_ = false;
    bool layingOut_ = false;
};

} // namespace qv
