#pragma once

#include "mainwindow/options/OptionsPage.h"

class QComboBox;

namespace qv {

// "Page View": the log grid's columns (at once, both grids), the log's sort
// order, the entry boxes' active colour, the frequency format and the grid font.
class PageViewPage : public OptionsPage {
    Q_OBJECT
public:
    explicit PageViewPage(LogMdi* frame, QWidget* parent = nullptr);
    void fill() override;

    // The sample of a frequency format ("No Format" and "" show the number as it is).
    static QString frequencySample(const QString& format, double mhz);

private:
    void columnClicked(int column, bool on);
    void colourChange();
    void showColour();
    void applyFontSize(const QString& size);
    void applyFrequencyFormat(const QString& format);
    void monitorReport();

    QCheckBox* columns_[16];
    QComboBox* sortField_;
    QComboBox* sortDirection_;
    QLineEdit* colour_;
    QComboBox* frequency_;
    QLineEdit* frequencySample_;
    QComboBox* fontSize_;
};

} // namespace qv
