#pragma once

#include "mainwindow/GridLayout.h"

#include <QStyledItemDelegate>

namespace qv {

// Shows the log fields of a grid with their alignment and number format: the
// columns' field names come from the model's header, the formats from the
// display options.
class GridColumnDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Grid { Log, Search };
    GridColumnDelegate(Grid grid, QObject* parent = nullptr) : QStyledItemDelegate(parent), grid_(grid) {}

    void setFormats(const GridFormats& formats) { formats_ = formats; }
    const GridFormats& formats() const { return formats_; }

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Grid grid_;
    GridFormats formats_;
    mutable QString field_;
};

} // namespace qv
