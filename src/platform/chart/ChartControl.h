#pragma once

#include <QWidget>

#include <memory>

class QImage;
class QPainter;
class QPrinter;

namespace qv {

// The statistics windows' chart: categories along the bottom (rows, each with
// a label), one or more series (columns, each with a label), every value
// handed over as text, a title above, a footnote below, a legend that can be
// switched on, value labels per series and a chart kind. It copies itself to
// the clipboard as a picture and prints as vector shapes with real text.
//
// Rows and columns count from 0. A value that is no number ("", "abc") is
// drawn as 0 and reads back as it was given; "3.5" and "3,5" both read 3.5.
class ChartControl : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bar, Line, Area };

    explicit ChartControl(QWidget* parent = nullptr);
    ~ChartControl() override;

    // The shape; new cells are empty, cells beyond the new shape are dropped.
    void setRowCount(int rows);
    int rowCount() const;
    void setColumnCount(int columns);
    int columnCount() const;

    void setRowLabel(int row, const QString& label);
    QString rowLabel(int row) const;
    void setColumnLabel(int column, const QString& label);
    QString columnLabel(int column) const;

    void setData(int row, int column, const QString& value);
    QString data(int row, int column) const;
    double value(int row, int column) const;

    void setTitle(const QString& title);
    QString title() const;
    void setFootnote(const QString& footnote);
    QString footnote() const;
    void setLegendVisible(bool visible);
    bool legendVisible() const;
    // Each point of the series shows its value above it.
    void setValueLabelsVisible(int column, bool visible);
    bool valueLabelsVisible(int column) const;
    // The same for every series, also those added later.
    void setValueLabelsVisible(bool visible);
    void setKind(Kind kind);
    Kind kind() const;

    // The chart drawn on white at the size given (the widget's own when empty).
    QImage picture(QSize size = {}) const;
    // That picture on the system clipboard (clipboard cleared first).
    void copyToClipboard() const;
    // Draws the chart into the rectangle (device units of the painter): axes,
    // bars and lines as shapes, title, labels and footnote as text.
    void render(QPainter& painter, const QRectF& target) const;
    // One page: the chart across the printable area. False when the printer
    // would not start (an unwritable PDF path, no printer).
    bool print(QPrinter& printer) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    void redraw();
};

} // namespace qv
