#include "mainwindow/layout/WindowLayoutReset.h"

#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/ErrorTrap.h"

#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>

namespace qv {

namespace {

// A value taken from a window placed before it, or left as it is.
enum : int {
    Keep = -1,
    EntryWidth = -2,   // LOGFORM's width
    PageHeight = -3,   // PageForm's height
    PageLeft = -4,     // PageForm's left
    PageWidth = -5,    // PageForm's width
};

struct ResetRow {
    const char* window;
    int top, left, width, height;   // twips in the frame's area, or one of the above
    bool front;
    bool gridRows;     // its grid's rows take 225 twips
};

// In order: a later row may take a value from an earlier one. A window that
// is not loaded is passed over (the first three always are).
const ResetRow kRows[] = {
    {"LOGFORM", 0, 0, 4650, 7000, false, false},
    {"PageForm", 0, 4650, 12000, 4250, true, true},
    {"SearchPage", PageHeight, PageLeft, PageWidth, 2500, true, true},
    {"frmMapDynamic", 0, 3000, 4000, 4000, false, false},
    {"frmDXCluster", 0, EntryWidth, 9000, 10000, true, false},
    {"frmDXClusterD", 0, EntryWidth, 9000, 10000, true, false},
    {"frmBandDisplay", 4000, 1000, Keep, Keep, true, false},
    {"frmBandMatrix", 0, 6500, Keep, 7000, true, false},
    {"QRZForm", 500, 500, Keep, Keep, true, false},
    {"frmWinkey", 5000, 1000, Keep, Keep, true, false},
    {"frmRotator", 1000, 1000, 5000, Keep, true, false},
    {"frmKenwoodRigControl", 3500, 1000, Keep, Keep, true, false},
    {"frmKenwoodRigControl2", 4000, 1000, Keep, Keep, true, false},
    {"frmRigControl", 4500, 1000, Keep, Keep, true, false},
    {"frmRigControl2", 5000, 1000, Keep, Keep, true, false},
    {"frmYAESURigControl", 5500, 1000, Keep, Keep, true, false},
    {"frmYAESURigControl2", 4500, 1000, Keep, Keep, true, false},
    {"frmTenTecRigControl", 5000, 1000, Keep, Keep, true, false},
    {"frmNewYaesuRigControl", 5500, 1000, Keep, Keep, true, false},
    {"frmTelnet", 3000, 5500, Keep, Keep, true, false},
    {"frmPopDXCC", 2000, 2500, Keep, Keep, true, false},
};

// The window that holds a loaded window of that name: its MDI frame, or the
// window itself when it stands on its own.
QWidget* holderOf(QMdiArea& area, const QString& name)
{
    for (QMdiSubWindow* sub : area.subWindowList())
        if (sub->widget() && sub->widget()->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return sub;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && w->isVisible())
            return w;
    return nullptr;
}

struct Placed {
    int entryWidth = 0;
    QRect page;
};

int resolve(int value, const Placed& placed)
{
    switch (value) {
    case EntryWidth: return placed.entryWidth;
    case PageHeight: return placed.page.height();
    case PageLeft: return placed.page.x();
    case PageWidth: return placed.page.width();
    default: return Twips::toPixels(value);
    }
}

void place(QMdiArea& area, const ResetRow& row, Placed& placed)
{
    QWidget* holder = holderOf(area, QString::fromLatin1(row.window));
    if (!holder)
        return;
    holder->showNormal();
    const QSize room = area.viewport()->size();
    QRect r(QPoint(row.left == Keep ? holder->x() : resolve(row.left, placed),
                   row.top == Keep ? holder->y() : resolve(row.top, placed)),
            QSize(row.width == Keep ? holder->width() : resolve(row.width, placed),
                  row.height == Keep ? holder->height() : resolve(row.height, placed)));
    // Never again out of reach: inside the frame's area.
    r.setSize(r.size().boundedTo(room));
    r.moveLeft(std::clamp(r.x(), 0, std::max(0, room.width() - r.width())));
    r.moveTop(std::clamp(r.y(), 0, std::max(0, room.height() - r.height())));
    if (holder->isWindow())
        r.moveTopLeft(area.viewport()->mapToGlobal(r.topLeft()));
    holder->setGeometry(r);
    if (row.gridRows)
        for (QTableView* grid : holder->findChildren<QTableView*>())
            grid->verticalHeader()->setDefaultSectionSize(Twips::toPixels(225));
    if (row.front)
        holder->raise();
    if (QString::fromLatin1(row.window) == QLatin1String("LOGFORM"))
        placed.entryWidth = r.width();
    if (QString::fromLatin1(row.window) == QLatin1String("PageForm"))
        placed.page = r;
}

} // namespace

void RestoreWindows(QMainWindow& frame, QMdiArea& area)
{
    // Each assignment on its own: one that fails leaves the rest going.
    ErrorTrap trap(QStringLiteral("LOGMDI_RestoreWindows"));
    trap.run([&] {
        frame.showNormal();
        if (const QScreen* screen = frame.screen())
            frame.setGeometry(screen->availableGeometry());
    });
    Placed placed;
    for (const ResetRow& row : kRows) {
        ErrorTrap rowTrap(QStringLiteral("LOGMDI_RestoreWindows"));
        rowTrap.step(QString::fromLatin1(row.window));
        rowTrap.run([&] { place(area, row, placed); });
    }
}

bool mnuWindowsLost_Click(QMainWindow& frame, QMdiArea& area)
{
    if (Prompter::instance().message(QStringLiteral("Do You wish to restore ALL OPEN Windows?"), QString(),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return false;
    RestoreWindows(frame, area);
    return true;
}

} // namespace qv
