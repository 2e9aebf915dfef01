#pragma once

#include "cluster/SpotTuning.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace qv {

class BandMatrixModel;
class LogMdi;
class WorkedBefore;

// The band view frmBandMatrix ("DXCluster Band View"): one band as a column of
// kHz rows, cluster spots and typed callsigns on the row of their frequency,
// coloured by worked-before; a click tunes the rig, the view follows the rig,
// old spots age out.
class BandMatrixWindow : public QWidget {
    Q_OBJECT
public:
    explicit BandMatrixWindow(LogMdi* frame, QWidget* parent = nullptr);
    ~BandMatrixWindow() override;

    // Rebuilds the grid for a band in MHz, then takes over the cluster's spots.
    void drawmatrix(double bandMHz);
    // A spot from a cluster window (fromCluster) or a typed callsign.
    void AddCallsign(const QString& call, double kHz, const QString& remarks, const QString& spotter,
                     const QString& code, bool fromCluster);
    // Follows a rig frequency (kHz) when auto-scrolling; switches band as needed.
    void positionmatrix2(double kHz, double bandInUse, double offsetMHz);
    // "Copy <call> To Log": the row under the last right click into the entry window.
    void CopyToLog();
    // The clear-spot timer's work, at the program clock's now.
    void ageSpots();

    bool engaged() const;
    bool autoScroll() const;
    double band() const;
    BandMatrixModel* model() const { return model_; }
    QTableView* MSFlexGrid1() const { return grid_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSettings();
    void writeSettings();
    void bandButton(const QString& text);
    void MoveRigFrequency(const QModelIndex& index);
    void rightClicked(const QModelIndex& index, const QPoint& globalPos);
    void Getdata2();
    void swapBandSets();
    void showCallList(bool show);
    void checkAddedTime();
    void chooseColour(QLabel* label);
    void addTyped();
    void deleteTyped();
    void refreshCallList();
    bool isWorkedBefore(const QString& call, double kHz);

    LogMdi* frame_;
    BandMatrixModel* model_;
    std::unique_ptr<WorkedBefore> worked_;
    double popupKHz_ = 0;
    QString popupRemarks_;
    QString popupCall_;

    QTableView* grid_;
    std::vector<QToolButton*> buttons_;   // Toolbar1_Button1 .. 19 at index n - 1
    QFrame* options_;
    QFrame* addFrame_;
    QListWidget* callList_;
    QLineEdit* txtCallsign_;
    QLineEdit* txtFetchNrSpots_;
    QLineEdit* addedTime_;
    QCheckBox* chkPopulate_;
    QCheckBox* chkClearSpot_;
    QCheckBox* chkCurrentBand_;
    QCheckBox* chkWorkedBefore_;
    QCheckBox* chkManualEntry_;
    QCheckBox* chkEngageCluster_;
    QCheckBox* chkAutoScroll_;
    QCheckBox* chkStartMinimised_;
    QLabel* workedColour_;
    QLabel* notWorkedColour_;
    QLabel* lblTuneInfo_;
    QTimer* timer1_;
};

// The open band view, or nullptr.
BandMatrixWindow* openBandMatrix();
// Opens the band view in the frame (or brings it forward).
void showBandMatrix(LogMdi& frame);

} // namespace qv
