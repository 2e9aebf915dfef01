/*
 * Builds the mode toolbar from the operator's mode list, with one checkable action per mode, named
 * so it can be found again by mode alone, lists the pressed buttons by caption, and checks a typed
 * date range, stopping at the first fault with one message to the operator.
 */
#include "registers/ReportControls.h"

#include "platform/Prompter.h"
#include "registers/band/BandReport.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

namespace qv {

QToolBar* buildModeToolbar(QWidget* parent)
{
    auto* modes = new QToolBar(parent);
    modes->setObjectName(QStringLiteral("Toolbar3"));
    for (const QString& m : userConfig().lists.ModeList.items) {
        QAction* a = modes->addAction(m);
        a->setCheckable(true);
        // The name carries the mode, so modeToolbarButton finds a button by its mode without
        // keeping the actions anywhere.
        a->setObjectName(QStringLiteral("Toolbar3_") + m);
    }
    return modes;
}

QAction* modeToolbarButton(const QToolBar* modes, const QString& mode)
{
    return modes->findChild<QAction*>(QStringLiteral("Toolbar3_") + mode);
}

QStringList pressedModeButtons(const QToolBar* modes)
{
    QStringList out;
    for (QAction* a : modes->actions())
        if (a->isChecked())
            out << a->text();
    return out;
}

bool readReportDates(const QLineEdit* lower, const QLineEdit* higher, QDate& from, QDate& to)
{
    from = bandReportDate(lower->text());
    to = bandReportDate(higher->text());
    // A bad lower date is reported before a bad upper one, and only one message is shown.
    const QLineEdit* bad = !from.isValid() ? lower : !to.isValid() ? higher : nullptr;
    if (bad) {
        Prompter::instance().message(QStringLiteral("NOT A DATE: ") + bad->text()
                                     + QStringLiteral("\r\nEnter Date in format DD MM YYYY"));
        return false;
    }
    // Equal dates pass, so a range of a single day is allowed.
    if (from > to) {
        Prompter::instance().message(QStringLiteral("THE LOWER DATE IS AFTER THE UPPER DATE"));
        return false;
    }
    return true;
}

} // namespace qv
