// The window layout gate's fixture, its look at each control of a window on
// every tab page: none cut off by its container or covering another, no
// caption, tab, toolbar button, status panel, box text or drawn text cut
// short, the first rows and headings of a grid fitting their columns.
#include "WindowLayoutFixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace qv::gate {

namespace {

// Widgets whose inner parts the toolkit lays out itself.
bool toolkitInside(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QToolBar*>(w) || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QCalendarWidget*>(w)
        || qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w);
}

} // namespace

void WindowLayout::lookAt(QWidget* window)
{
    // When the row's window scrolls its contents, controls running past their container are not
    // reported, and neither are Mode and Confirmed columns beyond a grid's view.
    const bool scrolls = GetParam().row.scrolls();
    QWidget* outer = outerOf(window);
    // A child window's geometry is in the coordinates of its MDI area's viewport, so it is
    // compared with the viewport's own rect; a top-level window goes to the screen checks instead.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(outer); sub && sub->mdiArea()) {
        // Its place: inside the frame's client area.
        const QRect area = sub->mdiArea()->viewport()->rect();
        // QRect::contains needs the whole rectangle inside, so a child window sticking out by a
        // single pixel on any side is a fault.
        if (!area.contains(sub->geometry()))
            fault(QStringLiteral("place"), QStringLiteral("window %1 at (%2,%3 %4x%5) outside the frame's area %6x%7")
                          .arg(nameOf(window)).arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                          .arg(area.width()).arg(area.height()));
    } else if (outer->isWindow()) {
        lookAtPlace(outer);
    }
    // The page showing when the window opened is looked at here; the loop below skips it as
    // `first` and looks at every other enabled, visible page.
    lookInside(window, scrolls);
    // Every tab page, chosen on its tab by mouse as the operator reads them.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        // A tab widget found by findChildren may sit on a page that is not showing; it is skipped,
        // and the same test is repeated per page because choosing a page of an outer tab widget
        // can hide an inner one.
        if (!tabs->isVisible())
            continue;
        const int first = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == first || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i) || !tabs->isVisible())
                continue;
            QTabBar* bar = tabs->tabBar();
            // Scrolls the tab bar until the tab's centre is in view, with at most one arrow click
            // per tab. The arrow is picked by which half of the bar the centre lies in: on a 300
            // px bar, a centre at x 420 is past 150, so the right arrow is clicked.
            for (int step = 0; step < tabs->count() && !bar->rect().contains(bar->tabRect(i).center()); ++step) {
                const Qt::ArrowType towards = bar->tabRect(i).center().x() > bar->width() / 2 ? Qt::RightArrow : Qt::LeftArrow;
                for (QToolButton* b : bar->findChildren<QToolButton*>())
                    if (b->arrowType() == towards && b->isVisible() && b->isEnabled()) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        break;
                    }
            }
            // A tab still out of view after every allowed click is reported once and its page is
            // not looked at.
            if (!bar->rect().contains(bar->tabRect(i).center())) {
                fault(QStringLiteral("text"), QStringLiteral("%1: the tab \"%2\" cannot be reached").arg(nameOf(tabs), plain(tabs->tabText(i))));
                continue;
            }
            // A real click at the tab's centre, then 20 ms for the page to switch; if the page did
            // not change, it is passed over without a fault.
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
            QTest::qWait(20);
            if (tabs->currentIndex() != i)
                continue;
            lookInside(window, scrolls);
        }
    }
}

// Checks only the direct children of `w`, then walks down the tree itself, so each container is
// judged against its own children.
void WindowLayout::lookInside(QWidget* w, bool scrolls)
{
    QList<QWidget*> shown;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        // The toolkit's own parts are its business, but a tab widget's
        // pages (in its "qt_" stack) are the window's controls.
        if (!c || c->isWindow() || !c->isVisible()
            || (c->objectName().startsWith(QLatin1String("qt_")) && !qobject_cast<QStackedWidget*>(c)))
            continue;
        // A box of a pixel or two with no frame is no control the operator sees.
        if (c->width() <= 2 || c->height() <= 2)
            continue;
        // Only the children that pass the filters count: visible, not windows of their own, not
        // the toolkit's "qt_" parts other than a stack, and more than 2 px in both directions.
        shown << c;
    }
    for (int i = 0; i < shown.size(); ++i) {
        QWidget* c = shown[i];
        // Child geometry is in the parent's coordinates, so it is compared with `w->rect()`, which
        // starts at 0,0.
        if (!w->rect().contains(c->geometry()) && !scrolls)
            fault(QStringLiteral("cut"), QStringLiteral("%1 (%2,%3 %4x%5) cut off by %6 (%7x%8)")
                          .arg(nameOf(c)).arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height())
                          .arg(nameOf(w)).arg(w->width()).arg(w->height()));
        // Each pair of siblings is compared once (j > i); the children of a stacked widget are
        // never reported as overlapping.
        for (int j = i + 1; j < shown.size(); ++j)
            if (c->geometry().intersects(shown[j]->geometry()) && !qobject_cast<QStackedWidget*>(w))
                fault(QStringLiteral("overlap"), QStringLiteral("%1 and %2 overlap").arg(nameOf(c), nameOf(shown[j])));
        checkText(c, QStringLiteral("text"));
        // The key-column check runs only on rows that do not scroll, because there "in view" means
        // in view without scrolling.
        if (auto* grid = qobject_cast<QTableView*>(c)) {
            checkGrid(grid);
            if (!scrolls)
                checkKeyColumns(grid);
        }
        if (auto* view = qobject_cast<QGraphicsView*>(c))
            checkDrawnText(view);
        if (auto* box = qobject_cast<QComboBox*>(c))
            checkCombo(box);
        if (auto* edit = qobject_cast<QLineEdit*>(c))
            checkEdit(edit);
        if (auto* bar = qobject_cast<QStatusBar*>(c))
            checkStatusBar(bar);
        if (auto* bar = qobject_cast<QToolBar*>(c))
            checkToolBar(bar);
        if (auto* tabs = qobject_cast<QTabWidget*>(c))
            checkTabBar(tabs->tabBar());
        // Widgets that lay out their own insides are not walked into. A QScrollArea is one of
        // them, so its content widget is handled just below, with cut-off reports turned off.
        if (!toolkitInside(c))
            lookInside(c, scrolls);
        // What a scroll area holds is read by scrolling: its own parts
        // must still not cover each other or be cut short.
        if (auto* area = qobject_cast<QScrollArea*>(c); area && area->widget())
            lookInside(area->widget(), true);
    }
}

// Works out the size the control's text needs for its kind of control and reports a fault when
// that size is more than 1 px over the control in either direction. For example, a label with a
// 122x20 hint in a 120x20 box is a fault, but one with a 121x20 hint is not.
void WindowLayout::checkText(QWidget* c, const QString& check)
{
    QString text;
    QSize need;
    if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty()) {
        text = l->text();
        // A word-wrapped label may wrap to any width, so only the height it needs at its present
        // width is tested; a width of 0 never fails.
        need = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
    } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
        text = static_cast<QAbstractButton*>(c)->text();
        // The size hint of a check box or radio button includes its indicator. If the text is
        // empty, the check ends at the isEmpty test below.
        need = c->sizeHint();
    } else if (auto* b = qobject_cast<QAbstractButton*>(c); b && !b->text().isEmpty()) {
        // A button's text with the margins of its bevel; the style's least
        // width of a push button is not asked for.
        text = b->text();
        // The width is the text width plus one button margin, and the height is one line of the
        // font. The style's minimum width for a push button is left out, so a short caption on a
        // narrow button still passes.
        const int margin = c->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, c);
        need = QSize(c->fontMetrics().horizontalAdvance(plain(text)) + margin, c->fontMetrics().height());
    } else if (auto* g = qobject_cast<QGroupBox*>(c); g && !g->title().isEmpty()) {
        text = g->title();
        // Adds a fixed 12 px to a group box title for the space around it; with a height of 0,
        // only the width can fail.
        need = QSize(c->fontMetrics().horizontalAdvance(plain(text)) + 12, 0);
    }
    if (text.isEmpty())
        return;
    if (need.width() > c->width() + 1 || need.height() > c->height() + 1)
        fault(check, QStringLiteral("%1 \"%2\" is %3x%4, its text needs %5x%6")
                      .arg(nameOf(c), plain(text).left(40)).arg(c->width()).arg(c->height())
                      .arg(need.width()).arg(need.height()));
}

void WindowLayout::checkStatusBar(QStatusBar* bar)
{
    // findChildren is recursive, so panels inside panels are checked too. The "qt_" parts are the
    // status bar's own.
    for (QWidget* panel : bar->findChildren<QWidget*>()) {
        if (!panel->isVisible() || panel->objectName().startsWith(QLatin1String("qt_")))
            continue;
        checkText(panel, QStringLiteral("status"));
        if (auto* box = qobject_cast<QComboBox*>(panel))
            checkCombo(box);
        if (auto* edit = qobject_cast<QLineEdit*>(panel))
            checkEdit(edit);
    }
    const QString message = bar->currentMessage();
    // A temporary message is measured against the whole bar, not against the space left beside the
    // panels.
    if (!message.isEmpty() && bar->fontMetrics().horizontalAdvance(message) > bar->width())
        fault(QStringLiteral("status"), QStringLiteral("%1 message \"%2\" needs %3 px, the bar has %4")
                      .arg(nameOf(bar), message.left(60)).arg(bar->fontMetrics().horizontalAdvance(message)).arg(bar->width()));
}

void WindowLayout::checkTabBar(QTabBar* bar)
{
    if (!bar->isVisible())
        return;
    // Peek only exposes the protected tabSizeHint. It is called through a member pointer on the
    // real bar, so any override of the virtual still applies.
    struct Peek : QTabBar {
        using QTabBar::tabSizeHint;
    };
    const auto hint = &Peek::tabSizeHint;
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect r = bar->tabRect(i);
        const QString caption = plain(bar->tabText(i));
        // A tab that runs past the bar is reported with its right edge. Only a tab inside the bar
        // is then compared with its hint, with 1 px of slack.
        if (!bar->rect().contains(r))
            fault(QStringLiteral("cut"), QStringLiteral("%1: the tab \"%2\" stands behind the tab bar's end (%3 px of %4)")
                                          .arg(nameOf(bar), caption).arg(r.right() + 1).arg(bar->width()));
        else if (r.width() + 1 < (bar->*hint)(i).width())
            fault(QStringLiteral("cut"), QStringLiteral("%1: the tab \"%2\" is %3 px, its caption needs %4")
                                          .arg(nameOf(bar), caption).arg(r.width()).arg((bar->*hint)(i).width()));
    }
    // A visible left or right arrow means the bar scrolls its tabs. This gives one fault per bar,
    // whichever tab is hidden.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        if (arrow->isVisible() && (arrow->arrowType() == Qt::LeftArrow || arrow->arrowType() == Qt::RightArrow)) {
            fault(QStringLiteral("cut"), QStringLiteral("%1 scrolls its tabs behind arrows").arg(nameOf(bar)));
            break;
        }
}

void WindowLayout::checkToolBar(QToolBar* bar)
{
    // The extension button shows only when the toolbar overflows. Once it is visible, a fault is
    // reported even if no named action can be found hidden.
    auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    if (!more || !more->isVisible())
        return;
    QStringList hidden;
    for (QAction* a : bar->actions())
        if (a->isVisible() && !a->isSeparator() && !a->text().isEmpty()) {
            QWidget* b = bar->widgetForAction(a);
            // An action counts as hidden when it has no widget on the bar, or when its widget is
            // not shown.
            if (!b || !b->isVisible())
                hidden << plain(a->text());
        }
    fault(QStringLiteral("cut"), QStringLiteral("%1 hides %2 behind its \u00bb: %3")
                                  .arg(nameOf(bar)).arg(hidden.size()).arg(hidden.join(QStringLiteral(", "))));
}

void WindowLayout::checkCombo(QComboBox* box)
{
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // The style option is filled as the combo box fills its own, so subControlRect gives the edit
    // field the text is actually drawn in.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = text;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The needed width is the text, plus 4 px when the box is editable, plus the icon width and 4
    // px when the current item has an icon. For example, 80 px of text, editable, with a 16 px
    // icon needs 80 + 4 + 20 = 104 px.
    const int need = box->fontMetrics().horizontalAdvance(text) + (box->isEditable() ? 4 : 0)
        + (box->currentIndex() >= 0 && !box->itemIcon(box->currentIndex()).isNull() ? box->iconSize().width() + 4 : 0);
    if (need > field.width())
        fault(QStringLiteral("combo"), QStringLiteral("%1 shows \"%2\" cut: it needs %3 px, the box has %4")
                      .arg(nameOf(box), text.left(60)).arg(need).arg(field.width()));
}

void WindowLayout::checkEdit(QLineEdit* edit)
{
    // The editor inside a combo or spin box is skipped here; the combo's part is checked by
    // checkCombo.
    if (qobject_cast<QComboBox*>(edit->parentWidget()) || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
        return;
    // displayText is measured, so a password box is judged by the characters it draws, not by the
    // text it holds.
    const QString text = edit->displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
    // The box keeps two pixels clear on either side of its text.
    const int room = contents.width() - 4;
    const int need = edit->fontMetrics().horizontalAdvance(text);
    if (need > room)
        fault(QStringLiteral("edit"), QStringLiteral("%1 shows \"%2\" cut: it needs %3 px, the box has %4")
                      .arg(nameOf(edit), text.left(60)).arg(need).arg(room));
}

void WindowLayout::checkDrawnText(QGraphicsView* view)
{
    if (!view->scene())
        return;
    for (QGraphicsItem* item : view->scene()->items()) {
        // Scene items are not QObjects, so dynamic_cast is used here in place of qobject_cast.
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible())
            continue;
        const QString t = text->toPlainText();
        // Only text that already ends in three dots or an ellipsis character is reported; text cut
        // off by the item's own bounds is not noticed here.
        if (t.endsWith(QLatin1String("...")) || t.endsWith(QChar(0x2026)))
            fault(QStringLiteral("drawn"), QStringLiteral("%1 draws \"%2\" cut short").arg(nameOf(view), t));
    }
}

void WindowLayout::checkKeyColumns(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model || !grid->isVisible())
        return;
    // Maps each visible column's heading to its index. If two columns share a heading, QMap keeps
    // the later one.
    QMap<QString, int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            columns.insert(model->headerData(c, Qt::Horizontal).toString(), c);
    // Only grids with a Confirmed column are checked, and then Mode is checked as well when it is
    // shown.
    if (!columns.contains(QStringLiteral("Confirmed")))
        return;
    for (const QString& key : {QStringLiteral("Mode"), QStringLiteral("Confirmed")}) {
        if (!columns.contains(key))
            continue;
        const int c = columns.value(key);
        // sectionPosition ignores the header's scroll offset, so this is where the column ends as
        // the grid opens, unscrolled.
        const int right = grid->horizontalHeader()->sectionPosition(c) + grid->columnWidth(c);
        if (right > grid->viewport()->width() + 1)
            fault(QStringLiteral("grid"), QStringLiteral("%1 column \"%2\" ends at %3 px, out of its view of %4")
                                              .arg(nameOf(grid), key).arg(right).arg(grid->viewport()->width()));
    }
}

void WindowLayout::checkGrid(QTableView* grid)
{
    QAbstractItemModel* model = grid->model();
    if (!model)
        return;
    QHeaderView* header = grid->horizontalHeader();
    // The header draws its margin on both sides of a caption, hence twice the metric.
    const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A heading over chosen cells is drawn bold.
    QFont headingFont = header->font();
    // The bold font is measured whenever the header can highlight sections, because a bold caption
    // is the widest this caption gets.
    headingFont.setBold(header->highlightSections());
    const QFontMetrics heading(headingFont);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 1)
            continue;
        if (header->isVisible()) {
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            const int need = heading.horizontalAdvance(caption) + margin;
            if (need > grid->columnWidth(c))
                fault(QStringLiteral("grid"), QStringLiteral("%1 heading \"%2\" needs %3 px, its column has %4")
                              .arg(nameOf(grid), caption).arg(need).arg(grid->columnWidth(c)));
        }
        // Every row in view: a long value further down (a frequency of six
        // decimals, a bold new entity, a note) is cut as plainly.
        const int first = qMax(0, grid->rowAt(0));
        const int bottom = grid->rowAt(grid->viewport()->height() - 1);
        // When the rows end above the viewport's bottom, rowAt returns -1 and the last row is
        // used. For example, 50 rows with rows 10 to 34 in view checks rows 10 to 34; with no rows
        // at all, `last` is -1 and nothing is checked.
        const int last = qMin(model->rowCount() - 1, bottom < 0 ? model->rowCount() - 1 : bottom);
        // At most 80 rows per column are checked, whatever the height of the view.
        for (int r = first; r <= last && r < first + 80; ++r) {
            if (grid->isRowHidden(r))
                continue;
            const QModelIndex index = model->index(r, c);
            QStyleOptionViewItem option;
            option.initFrom(grid);
            option.font = grid->font();
            // Each cell's needed width comes from the delegate that actually draws it, given the
            // grid's font.
            const int need = grid->itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (need > grid->columnWidth(c))
                fault(QStringLiteral("grid"), QStringLiteral("%1 row %2 \"%3\" needs %4 px, its column \"%5\" has %6")
                              .arg(nameOf(grid)).arg(r + 1).arg(index.data().toString())
                              .arg(need).arg(model->headerData(c, Qt::Horizontal).toString())
                              .arg(grid->columnWidth(c)));
        }
    }
}

} // namespace qv::gate
