#pragma once

#include "awards/EntityChart.h"

#include <QWidget>

namespace qv {

class ChartControl;

// frmDXCCGraph, "DXCC Country QSO Report": the QSOs of the open log with one
// entity per band of the operator's band list. Its callers show it, call
// GetBands, then generateGraph.
class EntityChartWindow : public QWidget, public EntityChart {
    Q_OBJECT
public:
    EntityChartWindow(const QString& logDatabasePath, const QString& logTable, QWidget* parent = nullptr);
    ~EntityChartWindow() override;

    void show() override;
    void GetBands() override;
    void generateGraph(int code, const QString& country) override;

    ChartControl* MSChart1() const { return chart_; }
    // The stored place (twips), applied to the window as it loads.
    void placeFromSettings();

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* placed() const;
    QString path_;
    QString table_;
    ChartControl* chart_ = nullptr;
};

} // namespace qv
