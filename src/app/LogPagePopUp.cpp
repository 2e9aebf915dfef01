// The log page's right button: over the callsign or the remarks column it fills
// the shared pop-up menu for that cell and pops it up at the pointer.
#include "app/LogPagePopUp.h"

#include "entry/popups/PopMenu.h"
#include "mainwindow/PageForm.h"

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QTableView>

namespace qv {

namespace {

QString cell(const QAbstractItemModel* model, int row, const QString& field)
{
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return model->index(row, c).data(Qt::EditRole).toString();
    return {};
}

class PagePopUpFilter : public QObject {
public:
    explicit PagePopUpFilter(QTableView* grid) : QObject(grid), grid_(grid) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ContextMenu)
            return true;   // the menu comes on the button's release
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton || !grid_->model())
            return false;
        const QModelIndex at = grid_->indexAt(mouse->position().toPoint());
        if (!at.isValid())
            return false;
        const QAbstractItemModel* model = grid_->model();
        const QString text = at.data().toString();
        const QPoint global = mouse->globalPosition().toPoint();
        // The callsign is the grid's first column, the remarks its tenth.
        if (at.column() == 0) {
            PopMenu::frmPop().showForLogPageCallsign(
                {text, cell(model, at.row(), QStringLiteral("Code")), cell(model, at.row(), QStringLiteral("Remarks")),
                 cell(model, at.row(), QStringLiteral("Date"))},
                global);
            return true;
        }
        if (at.column() == 9) {
            PopMenu::frmPop().showForLogPageRemarks(text, global);
            return true;
        }
        return false;
    }

private:
    QTableView* grid_;
};

} // namespace

void installLogPagePopUp(PageForm* page)
{
    if (!page || !page->PageGrid())
        return;
    QTableView* grid = page->PageGrid();
    grid->viewport()->installEventFilter(new PagePopUpFilter(grid));
}

} // namespace qv
