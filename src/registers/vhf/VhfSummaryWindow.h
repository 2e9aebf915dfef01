#pragma once

#include "registers/vhf/GridSummary.h"

#include <QWidget>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QSpinBox;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace qv {

// frmVHFGridMap, "GRID LOCATOR SUMMARY": the distinct squares of VHF.MDB per
// band of the band list, in total and per mode, optionally with a confirmed
// row per band; saved as a bitmap, exported as text and printed through the
// summary-grid print.
class VhfSummaryWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        std::function<QString()> registerPath;   // the log's VHF.MDB, empty when missing
    };

    explicit VhfSummaryWindow(Links links, QWidget* parent = nullptr);
    ~VhfSummaryWindow() override;

    QTableView* MSFlexGrid1() const { return grid_; }
    QStandardItemModel* gridModel() const { return model_; }
    QLabel* txtTitle() const { return title_; }
    QAction* button(int n) const;
    QSpinBox* UpDown1() const { return upDown_; }
    const QStringList& bands() const { return SummaryBands_; }
    int rowHeightTwips() const { return SummaryRowHeight; }

    void setupMapDisplay();
    void Getdata();
    void SaveToPicture();
    void Toolbar1_ButtonClick(int n);
    // The up-down control: +1 adds 20 twips (up to 520), -1 takes 20 (down to 240).
    void stepRowHeight(int direction);

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SummaryBandFilter bandFilter() const;

    Links links_;
    bool ShowConfirmed = false;
    QStringList SummaryBands_;
    int SummaryRowHeight = 300;
    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    QSpinBox* upDown_ = nullptr;
    QFrame* picture_ = nullptr;
    QLabel* title_ = nullptr;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace qv
