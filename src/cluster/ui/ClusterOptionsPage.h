#pragma once

#include <QGridLayout>
#include <QWidget>

namespace qv::clusteroptions {

// A page of the options panel: a grid of controls that keeps to its top-left corner.
inline QGridLayout* pageGrid(QWidget* page)
{
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 8, 8, 8);
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(4);
    return g;
}

inline void closeGrid(QGridLayout* g)
{
    g->setRowStretch(g->rowCount(), 1);
    g->setColumnStretch(g->columnCount(), 1);
}

} // namespace qv::clusteroptions
