#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "entry/LookupServices.h"

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace qv {

// The shared pop-up menu: the invisible form frmPop with its menu mnuPop
// ("Pop") of 33 items. A window that shows it hides the items it does not want,
// gives the others a caption and a Tag, and pops it up; the item picked acts on
// its own Tag. Items keep Visible, Caption and Tag from one pop-up to the next.
class PopMenu : public QObject {
    Q_OBJECT
public:
    // The program's one frmPop, loaded on first use.
    static PopMenu& frmPop();

    // The items' names in menu order.
    static const QStringList& itemNames();

    QMenu* mnuPop() const { return menu_; }
    QAction* item(const QString& name) const;
    QString tag(const QString& name) const;
    void setTag(const QString& name, const QString& tag);
    // Visible with a caption and a Tag.
    void showItem(const QString& name, const QString& caption, const QString& tag);
    void hideAll();

    // Pops the menu up at a screen position (returns when it has closed).
    void popUp(const QPoint& globalPos);

    // Runs an item's action as a pick of the operator does.
    void run(const QString& name);


    // The log page's grid: a right button on the callsign column or the remarks
    // column fills the items for that cell (the row's callsign, Code, Remarks
    // and Date) and pops the menu up. True when there was something to show.
    struct LogPageRow {
        QString callsign;
        QString code;
        QString remarks;
        QString date;
    };
    bool showForLogPageCallsign(const LogPageRow& row, const QPoint& globalPos);
    bool showForLogPageRemarks(const QString& remarks, const QPoint& globalPos);
    // Fills the items as those two do, without popping up.
    void fillForLogPageCallsign(const LogPageRow& row);
    void fillForLogPageRemarks(const QString& remarks);

private:
    PopMenu();
    void Form_Load();

    QMenu* menu_;
};

// The bearing last asked of the rotator (the short path, also when the antenna
// was turned the long way).
int& RotatorTargetBearing();

// Captions of the look-up services named in the items.
QString qrzSiteName();
QString qrzcqSiteName();
QString managerServiceName();

} // namespace qv
