/*
 * Hooks the entry form's small mouse actions. The constructor finds children by object name and
 * filters events from chosen labels and the Text1 box. It also connects two buttons. eventFilter
 * then sorts left-button events by the watched object's name, and a child the form lacks is simply
 * skipped.
 */
#include "entry/WindowClicks.h"

#include "entry/EntryCore.h"
#include "entry/EntryNeighbours.h"
#include "entry/QsoFields.h"
#include "entry/SmallButtons.h"

#include "platform/Prompter.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace qv {

// Parented to the form, so it is deleted with the form and cannot outlive the widgets it filters.
WindowClicks::WindowClicks(QWidget* form, EntryCore& core)
    : QObject(form)
    , form_(form)
    , core_(core)
{
    setObjectName(QStringLiteral("WindowClicks"));
    // Filters every label whose name starts with Loglabel_, plus NotificationText and
    // Countrylabel_0.
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("Loglabel_")) || l->objectName() == QLatin1String("NotificationText")
            || l->objectName() == QLatin1String("Countrylabel_0"))
            l->installEventFilter(this);
    if (auto* n = form->findChild<QLabel*>(QStringLiteral("Countrylabel_0")))
        n->setCursor(Qt::PointingHandCursor);
    if (auto* turn = form->findChild<QPushButton*>(QStringLiteral("Command21")))
        connect(turn, &QPushButton::clicked, this, [] { turnAntennaTo(200); });
    if (auto* test = form->findChild<QPushButton*>(QStringLiteral("Command27")))
        connect(test, &QPushButton::clicked, this, [] { Prompter::instance().message(testPathText()); });
    if (auto* text1 = form->findChild<QLineEdit*>(QStringLiteral("Text1")))
        text1->installEventFilter(this);
}

void WindowClicks::countryNameClicked()
{
    const CountryPanel& p = core_.panel();
    const QString country = p.countryLabel(0);
    // No chart opens without a country name and label 7, or when the name is NOT FOUND or INVALID.
    if (country.isEmpty() || p.countryLabel(7).isEmpty() || country == QLatin1String("NOT FOUND")
        || country == QLatin1String("INVALID"))
        return;
    // Label 7 is read as a number, and text that is not numeric gives 0.
    openEntityChart(p.countryLabel(7).toInt(), country);
}

bool WindowClicks::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    // Only left-button releases and double clicks are handled. Every other event passes on to the
    // widget.
    const bool left = (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (!left)
        return false;
    // The double click on Text1 is consumed, so the box does not handle it after being emptied and
    // hidden.
    if (event->type() == QEvent::MouseButtonDblClick && name == QLatin1String("Text1")) {
        auto* box = static_cast<QLineEdit*>(watched);
        box->clear();
        box->hide();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && name.startsWith(QLatin1String("Loglabel_"))) {
        openInfoLinks(core_.Data1().text(QsoField::Callsign));
        return true;
    }
    // Past this point only releases are handled, so a double click on the notification or the
    // country name passes through.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    if (name == QLatin1String("NotificationText")) {
        if (auto* f = form_->findChild<QFrame*>(QStringLiteral("NotificationFrame")))
            f->hide();
        return true;
    }
    if (name == QLatin1String("Countrylabel_0")) {
        countryNameClicked();
        return true;
    }
    return false;
}

} // namespace qv
