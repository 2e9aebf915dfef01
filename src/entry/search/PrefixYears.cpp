// The prefix panel's year list and the hold of the country panel.
#include "entry/search/SearchPanels.h"

#include "entry/LookupServices.h"
#include "platform/Clock.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace qv {

// Creates the hold timer and the hidden year list, and wires the prefix frame's buttons. The timer
// is single-shot at 4000 ms, and its timeout clears CountryDisplayHold. Command2 gets this object
// as its event filter.
void SearchPanels::buildYearList(QFrame* prefixFrame)
{
    holdTimer_ = new QTimer(this);
    holdTimer_->setObjectName(QStringLiteral("Timer1"));
    holdTimer_->setSingleShot(true);
    holdTimer_->setInterval(4000);
    connect(holdTimer_, &QTimer::timeout, this, [] { searchPanelState().CountryDisplayHold = false; });

    yearList_ = new QListWidget(form_);
    yearList_->setObjectName(QStringLiteral("List1"));
    yearList_->setFixedWidth(Twips::toPixels(900));
    yearList_->setFixedHeight(Twips::toPixels(2400));
    yearList_->hide();
    connect(yearList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            yearPicked(item->text().toInt());
    });
    if (auto* yy = prefixFrame->findChild<QPushButton*>(QStringLiteral("Command20")))
        connect(yy, &QPushButton::clicked, this, [this] {
            if (!box("SearchPrefixText")->text().isEmpty())
                showYearList(Clock::nowUtc().date().year(), 1945);
        });
    if (auto* search = prefixFrame->findChild<QPushButton*>(QStringLiteral("Command2")))
        search->installEventFilter(this);
}

void SearchPanels::showYearList(int fromYear, int toYear)
{
    yearList_->clear();
    // Years are listed in descending order: (2008, 1950) gives 59 items, from 2008 down to 1950.
    // When fromYear is below toYear the list is empty.
    for (int y = fromYear; y >= toYear; --y)
        yearList_->addItem(QString::number(y));
    // 20 twips right of the prefix panel's left edge, below its box.
    QFrame* f = frame("SearchPrefixFrame");
    const QPoint at = f ? f->mapTo(form_, QPoint(Twips::toPixels(20), box("SearchPrefixText")->geometry().bottom()))
                        : QPoint(0, 0);
    yearList_->move(at);
    yearList_->show();
    yearList_->raise();
}

void SearchPanels::yearPicked(int year)
{
    const QDate first(year, 1, 1);
    // The picked year's 1 January becomes PrefixSearchDate. Year 0, which is what an unreadable
    // item gives, makes an invalid date and falls back to today's UTC date.
    searchPanelState().PrefixSearchDate = first.isValid() ? first : Clock::nowUtc().date();
    yearList_->hide();
    searchPrefix();
}

// Returning true consumes the event. Navigation keys, an empty prefix or a shown robot frame pass
// the key on to the button. A right-click is always consumed, and it opens the 2008–1950 list only
// when there is a prefix.
bool SearchPanels::prefixButtonEvent(QEvent* event)
{
    const QString prefix = box("SearchPrefixText")->text();
    if (event->type() == QEvent::KeyPress) {
        LookupServices& s = lookupServices();
        const bool robot = s.robotFrameShown && s.robotFrameShown();
        // Space and Enter click the button; any other key resolves at today.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
            || key == Qt::Key_Backtab || prefix.isEmpty() || robot)
            return false;
        // The hold is set before CheckCountry runs with an invalid date. Holding the country panel
        // this way keeps it from being overwritten; the timer's timeout clears the flag.
        searchPanelState().CountryDisplayHold = true;
        CheckCountry(prefix, QDate());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (!prefix.isEmpty())
            showYearList(2008, 1950);
        return true;
    }
    return false;
}

} // namespace qv
