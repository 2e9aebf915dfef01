#pragma once

#include "registers/band/BandMapData.h"

#include <QWidget>

#include <functional>

class QAction;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace qv {

// frmBandMap, "DXCC BAND MAP": the current DXCC entities worked and confirmed
// on each band of a band set, in all modes and per mode, from the log's
// DXCC.MDB; exported as text and printed through the summary-grid print.
class BandMapWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        std::function<QString()> registerPath;   // the log's DXCC.MDB
        std::function<void()> openFileMaintenance;
    };

    explicit BandMapWindow(Links links, QWidget* parent = nullptr);
    ~BandMapWindow() override;

    QTableView* MSFlexGrid1() const { return grid_; }
    QStandardItemModel* gridModel() const { return model_; }
    QAction* button(int n) const;
    const BandMapSet& bandSet() const { return set_; }

    void setupMapDisplay(const QString& layout);
    void Getdata();
    void Toolbar1_ButtonClick(int n);

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Links links_;
    BandMapSet set_;
    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    QTableView* grid_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace qv
