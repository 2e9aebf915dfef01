// Every window of the reachability table, opened by mouse on the real frame on
// the screen this run has (1600x1000 and 1280x800, one run each), looked at as
// an operator looks at it: it lies inside the frame or the screen, no control
// is cut off by its container or covers another, no caption is cut short, the
// first rows and headers of its grids fit their columns, and a printed grid's
// words stand apart.
#include "../ReachClicks.h"
#include "../ReachTable.h"
#include "../SeededLog.h"

#include "mainwindow/PageForm.h"
#include "platform/db/Database.h"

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
#include <QMap>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

QString dataFile(const char* name) { return QStringLiteral(QV_TEST_DATA_DIR "/") + QString::fromLatin1(name); }

// The row for the frame as the start-up leaves it, then every row that opens
// something to look at.
std::vector<test::ReachRow> layoutRows()
{
    test::ReachRow start;
    start.path = {QStringLiteral("start"), QStringLiteral("Frame")};
    start.proof = QStringLiteral("window");
    start.target = QStringLiteral("LOGMDI");
    std::vector<test::ReachRow> rows{start};
    for (const test::ReachRow& r : test::readReachTable(dataFile("menu_built.txt")))
        if (r.opensWindow())
            rows.push_back(r);
    return rows;
}

std::string rowName(const ::testing::TestParamInfo<test::ReachRow>& info)
{
    // A second row for one entry is named by what it opens, too.
    if (info.param.afterItself())
        return QString(info.param.entry() + QStringLiteral("_") + info.param.target).toStdString();
    return info.param.entry().toStdString();
}

const QSize kScreens[] = {{1600, 1000}, {1280, 800}};

const test::SeedQso kLog[] = {
    {"DL1ABC", "2026-12-28", "1300", 14.014, "CW", "JO31 nice sig"},
    {"VK9/W1ABC", "2026-12-29", "2359", 144.3, "RTTY", "Lord Howe Island"},
    {"OH0X", "2026-12-30", "0001", 1296.2, "SSB", "Aland"},
    {"DL1ABC", "2026-12-31", "1234", 7.074, "FT8", ""},
};

// Widgets whose inner parts the toolkit lays out itself.
bool toolkitInside(const QWidget* w)
{
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QToolBar*>(w) || qobject_cast<const QStatusBar*>(w) || qobject_cast<const QCalendarWidget*>(w)
        || qobject_cast<const QMdiSubWindow*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w);
}

QString nameOf(const QWidget* w)
{
    const QString n = w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName();
    return n + QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
}

QString plain(QString caption)
{
    caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return caption;
}

// A printed word and where it stands.
struct Word {
    int page;
    QRectF box;
    QString text;
};

QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<Word> words;
    int page = 0;
    static const QRegularExpression re(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        words << Word{page, QRectF(a, b), m.captured(5)};
    }
    return words;
}

class WindowLayout : public test::SeededLogTest, public ::testing::WithParamInterface<test::ReachRow> {
protected:
    void SetUp() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        if (std::find(std::begin(kScreens), std::end(kScreens), screen->size()) == std::end(kScreens))
            GTEST_SKIP() << "runs on a 1600x1000 or a 1280x800 screen (see CMakeLists.txt)";
        SeededLogTest::SetUp();
        QList<std::array<QString, 3>> settings;
        if (!GetParam().withKey.isEmpty())
            settings.append(std::array<QString, 3>{GetParam().withSection, GetParam().withKey, GetParam().withValue});
        ASSERT_NO_FATAL_FAILURE(startWith(settings, kLog));
        // A month of solar readings: the solar window opens on its day chart.
        {
            auto cluster = Database::open(folder_.file(QStringLiteral("Data/Cluster.MDB")));
            const QDate today = QDate::currentDate();
            for (int day = 1; day <= today.daysInMonth(); ++day)
                cluster->exec(QStringLiteral("INSERT INTO WWV VALUES (?, ?, ?, ?, 'No Storms')"),
                              {QDate(today.year(), today.month(), day).toString(Qt::ISODate), 60 + day, day % 9, day % 5});
        }
        // The search page lists the QSOs of the callsign clicked twice on the log page.
        QTableView* page = frame_->pageForm()->PageGrid();
        const QRect cell = page->visualRect(page->model()->index(0, 0));
        QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(page->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString where() const
    {
        const QSize s = QGuiApplication::primaryScreen()->size();
        return QStringLiteral("%1x%2 ").arg(s.width()).arg(s.height());
    }

    // Everything an operator would see wrong in one window.
    void lookAt(QWidget* window)
    {
        const test::ReachRow& row = GetParam();
        const bool scrolls = row.layout.startsWith(QLatin1String("scroll:"));
        const bool allowed = row.layout.startsWith(QLatin1String("allow:"));
        QStringList faults;

        // Its place: inside the frame's client area, or on the screen.
        QWidget* outer = window;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            outer = sub;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(outer); sub && sub->mdiArea()) {
            const QRect area = sub->mdiArea()->viewport()->rect();
            if (!area.contains(sub->geometry()))
                faults << QStringLiteral("window %1 at (%2,%3 %4x%5) outside the frame's area %6x%7")
                              .arg(nameOf(window)).arg(sub->x()).arg(sub->y()).arg(sub->width()).arg(sub->height())
                              .arg(area.width()).arg(area.height());
        } else if (outer->isWindow()) {
            // The window manager's decorations are its own to place.
            const QRect screen = outer->screen()->availableGeometry();
            if (!screen.contains(outer->geometry()))
                faults << QStringLiteral("window %1 at (%2,%3 %4x%5) off the screen (%6,%7 %8x%9)")
                              .arg(nameOf(window)).arg(outer->geometry().x()).arg(outer->geometry().y())
                              .arg(outer->width()).arg(outer->height())
                              .arg(screen.x()).arg(screen.y()).arg(screen.width()).arg(screen.height());
            // A window of its own leaves the frame's menu bar and toolbar in
            // sight: where no window manager places it, it stands where it is put.
            if (outer != frame_ && frame_->isVisible())
                for (QWidget* bar : {static_cast<QWidget*>(frame_->menuBar()),
                                     static_cast<QWidget*>(frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"), Qt::FindDirectChildrenOnly))})
                    if (bar && bar->isVisible()
                        && outer->frameGeometry().intersects(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())))
                        faults << QStringLiteral("window %1 at (%2,%3 %4x%5) covers the frame's %6")
                                      .arg(nameOf(window)).arg(outer->geometry().x()).arg(outer->geometry().y())
                                      .arg(outer->width()).arg(outer->height()).arg(nameOf(bar));
        }

        lookInside(window, scrolls, faults);
        const std::string text = QString(where() + nameOf(window) + QStringLiteral(":\n  ") + faults.join(QStringLiteral("\n  "))).toStdString();
        if (allowed) {
            if (!faults.isEmpty())
                std::printf("ALLOWED (%s) %s\n", row.layout.toLocal8Bit().constData(), text.c_str());
            return;
        }
        EXPECT_TRUE(faults.isEmpty()) << text;
    }

    void lookInside(QWidget* w, bool scrolls, QStringList& faults)
    {
        QList<QWidget*> shown;
        for (QObject* o : w->children()) {
            auto* c = qobject_cast<QWidget*>(o);
            if (!c || c->isWindow() || !c->isVisible() || c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // A box of a pixel or two with no frame is no control the operator sees.
            if (c->width() <= 2 || c->height() <= 2)
                continue;
            shown << c;
        }
        for (int i = 0; i < shown.size(); ++i) {
            QWidget* c = shown[i];
            if (!w->rect().contains(c->geometry()) && !scrolls)
                faults << QStringLiteral("%1 (%2,%3 %4x%5) cut off by %6 (%7x%8)")
                              .arg(nameOf(c)).arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height())
                              .arg(nameOf(w)).arg(w->width()).arg(w->height());
            for (int j = i + 1; j < shown.size(); ++j)
                if (c->geometry().intersects(shown[j]->geometry()) && !qobject_cast<QStackedWidget*>(w))
                    faults << QStringLiteral("%1 and %2 overlap").arg(nameOf(c), nameOf(shown[j]));
            checkText(c, faults);
            if (auto* grid = qobject_cast<QTableView*>(c)) {
                checkGrid(grid, faults);
                if (!scrolls)
                    checkKeyColumns(grid, faults);
            }
            if (auto* view = qobject_cast<QGraphicsView*>(c))
                checkDrawnText(view, faults);
            if (!toolkitInside(c))
                lookInside(c, scrolls, faults);
            // What a scroll area holds is read by scrolling: its own parts
            // must still not cover each other or be cut short.
            if (auto* area = qobject_cast<QScrollArea*>(c); area && area->widget())
                lookInside(area->widget(), true, faults);
        }
    }

    static void checkText(QWidget* c, QStringList& faults)
    {
        QString text;
        QSize need;
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->text().isEmpty()) {
            text = l->text();
            need = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
        } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
            text = static_cast<QAbstractButton*>(c)->text();
            need = c->sizeHint();
        } else if (auto* b = qobject_cast<QAbstractButton*>(c); b && !b->text().isEmpty()) {
            // A button's text with the margins of its bevel; the style's least
            // width of a push button is not asked for.
            text = b->text();
            const int margin = c->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, c);
            need = QSize(c->fontMetrics().horizontalAdvance(plain(text)) + margin, c->fontMetrics().height());
        } else if (auto* g = qobject_cast<QGroupBox*>(c); g && !g->title().isEmpty()) {
            text = g->title();
            need = QSize(c->fontMetrics().horizontalAdvance(plain(text)) + 12, 0);
        }
        if (text.isEmpty())
            return;
        if (need.width() > c->width() + 1 || need.height() > c->height() + 1)
            faults << QStringLiteral("%1 \"%2\" is %3x%4, its text needs %5x%6")
                          .arg(nameOf(c), plain(text).left(40)).arg(c->width()).arg(c->height())
                          .arg(need.width()).arg(need.height());
    }

    // Texts drawn in a picture (a chart's title, axis labels and legend): none
    // is cut short with an ellipsis.
    static void checkDrawnText(QGraphicsView* view, QStringList& faults)
    {
        if (!view->scene())
            return;
        for (QGraphicsItem* item : view->scene()->items()) {
            auto* text = dynamic_cast<QGraphicsTextItem*>(item);
            if (!text || !text->isVisible())
                continue;
            const QString t = text->toPlainText();
            if (t.endsWith(QLatin1String("...")) || t.endsWith(QChar(0x2026)))
                faults << QStringLiteral("%1 draws \"%2\" cut short").arg(nameOf(view), t);
        }
    }

    // A register's grid of worked slots opens with its Mode and Confirmed
    // columns in view, without scrolling.
    static void checkKeyColumns(QTableView* grid, QStringList& faults)
    {
        QAbstractItemModel* model = grid->model();
        if (!model || !grid->isVisible())
            return;
        QMap<QString, int> columns;
        for (int c = 0; c < model->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                columns.insert(model->headerData(c, Qt::Horizontal).toString(), c);
        if (!columns.contains(QStringLiteral("Confirmed")))
            return;
        for (const QString& key : {QStringLiteral("Mode"), QStringLiteral("Confirmed")}) {
            if (!columns.contains(key))
                continue;
            const int c = columns.value(key);
            const int right = grid->horizontalHeader()->sectionPosition(c) + grid->columnWidth(c);
            if (right > grid->viewport()->width() + 1)
                faults << QStringLiteral("%1 column \"%2\" ends at %3 px, out of its view of %4")
                              .arg(nameOf(grid), key).arg(right).arg(grid->viewport()->width());
        }
    }

    static void checkGrid(QTableView* grid, QStringList& faults)
    {
        QAbstractItemModel* model = grid->model();
        if (!model)
            return;
        QHeaderView* header = grid->horizontalHeader();
        const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A heading over chosen cells is drawn bold.
        QFont headingFont = header->font();
        headingFont.setBold(header->highlightSections());
        const QFontMetrics heading(headingFont);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 1)
                continue;
            if (header->isVisible()) {
                const QString caption = model->headerData(c, Qt::Horizontal).toString();
                const int need = heading.horizontalAdvance(caption) + margin;
                if (need > grid->columnWidth(c))
                    faults << QStringLiteral("%1 heading \"%2\" needs %3 px, its column has %4")
                                  .arg(nameOf(grid), caption).arg(need).arg(grid->columnWidth(c));
            }
            for (int r = 0; r < qMin(model->rowCount(), 5); ++r) {
                const QModelIndex index = model->index(r, c);
                QStyleOptionViewItem option;
                option.initFrom(grid);
                option.font = grid->font();
                const int need = grid->itemDelegateForIndex(index)->sizeHint(option, index).width();
                if (need > grid->columnWidth(c))
                    faults << QStringLiteral("%1 row %2 \"%3\" needs %4 px, its column \"%5\" has %6")
                                  .arg(nameOf(grid)).arg(r + 1).arg(index.data().toString())
                                  .arg(need).arg(model->headerData(c, Qt::Horizontal).toString())
                                  .arg(grid->columnWidth(c));
            }
        }
    }

    // The printed document's words, two by two: none stands over another.
    void lookAtPrint(const QString& pdf, bool wholeLog)
    {
        const QList<Word> words = pdfWords(pdf);
        ASSERT_GT(words.size(), 10) << pdf.toStdString();
        QStringList faults;
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j) {
                const Word& a = words[i];
                const Word& b = words[j];
                // A word's box takes the line's full height: only side by side
                // on one line do two words meet.
                if (a.page != b.page || a.box.bottom() <= b.box.top() + 0.5 || b.box.bottom() <= a.box.top() + 0.5)
                    continue;
                const double gap = qMax(a.box.left(), b.box.left()) - qMin(a.box.right(), b.box.right());
                if (gap < 2.0)
                    faults << QStringLiteral("\"%1\" and \"%2\" on page %3 stand %4 pt apart")
                                  .arg(a.text, b.text).arg(a.page).arg(gap, 0, 'f', 1);
            }
        // Two values printed without room between them read as one word: each
        // heading and each value of the log must stand as a word of its own.
        QSet<QString> texts;
        for (const Word& w : words)
            texts.insert(w.text);
        QStringList expected{QStringLiteral("Callsign"), QStringLiteral("STime"), QStringLiteral("ETime"),
                             QStringLiteral("Band"),     QStringLiteral("Mode"),  QStringLiteral("ReportOut"),
                             QStringLiteral("ReportIn")};
        for (const test::SeedQso& q : kLog)
            if (wholeLog)
                expected << QString::fromUtf8(q.time) << QString::fromUtf8(q.mode)
                     << QString::number(double(float(q.band)), 'g', 7);
        for (const QString& e : expected)
            if (!texts.contains(e))
                faults << QStringLiteral("\"%1\" is not printed as a word of its own").arg(e);
        EXPECT_TRUE(faults.isEmpty()) << where().toStdString() << faults.join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

TEST_P(WindowLayout, OpensWhereTheOperatorCanReadIt)
{
    const test::ReachRow& row = GetParam();
    SCOPED_TRACE("menu_built.txt:" + std::to_string(row.line) + " " + row.entry().toStdString());
    if (row.path.first() == QLatin1String("start")) {
        lookAt(frame_);
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget())
                lookAt(sub->widget());
        return;
    }
    QAction* a = frame_->entryAction(row.entry());
    if (!a && !row.after.isEmpty())   // made by the entry it comes after
        a = frame_->findChild<QAction*>(row.entry());
    ASSERT_TRUE(a != nullptr || !row.after.isEmpty()) << row.entry().toStdString();
    if (row.afterItself()) {
        // Chosen once, then its window's controls clicked or the entry chosen again.
        QList<QWidget*> before;
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            before << sub;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                before << w;
        bool clicked = row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) {
            if (clicked)
                return;
            clicked = true;
            test::clickControls(modal, row.afterClicks);
        }));
        if (!clicked) {
            QWidget* opened = nullptr;
            for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
                if (!before.contains(sub) && sub->isVisible())
                    opened = sub->widget();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (!before.contains(w) && w->isVisible() && !opened)
                    opened = w;
            ASSERT_NE(opened, nullptr) << row.entry().toStdString() << " opened no window to click";
            ASSERT_NO_FATAL_FAILURE(test::clickControls(opened, row.afterClicks));
            QTest::qWait(50);
        } else if (row.afterClicks.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
        QWidget* opened = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == row.target)
                opened = w;
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == row.target)
                opened = sub->widget();
        ASSERT_NE(opened, nullptr) << "no window " << row.target.toStdString() << " opened";
        lookAt(opened);
        return;
    }
    if (!row.after.isEmpty()) {
        // Shown once the other entry is chosen.
        bool clicked = row.afterClicks.isEmpty();
        ASSERT_NO_FATAL_FAILURE(chooseEntry(frame_->entryAction(row.after), [&](QWidget* window) {
            if (clicked)
                return;
            clicked = true;
            test::clickControls(window, row.afterClicks);
        }));
        ASSERT_TRUE(clicked) << row.after.toStdString() << " opened no window to click";
        // A toolbar button is laid out once its action shows.
        auto* toolbar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (!a)
                    a = frame_->findChild<QAction*>(row.entry());
                QWidget* button = toolbar && a ? toolbar->widgetForAction(a) : nullptr;
                return a && a->isVisible() && a->isEnabled() && (!button || button->isVisible());
            },
            60000))
            << row.entry().toStdString() << " is not shown after " << row.after.toStdString();
    }
    bool seen = false;
    ASSERT_NO_FATAL_FAILURE(chooseEntry(a, [&](QWidget* modal) {
        if (modal->objectName() == row.target) {
            seen = true;
            lookAt(modal);
        }
    }));
    if (row.proof == QLatin1String("print")) {
        const QString pdf = folder_.file(QStringLiteral("Output/") + row.target + QStringLiteral(".pdf"));
        ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        lookAtPrint(pdf, row.target == QLatin1String("LOG"));
        return;
    }
    if (row.proof == QLatin1String("panel")) {
        QWidget* panel = form()->findChild<QWidget*>(row.target);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        lookAt(form());
        return;
    }
    if (seen)
        return;
    QWidget* opened = nullptr;
    if (row.proof == QLatin1String("toggles")) {
        // The window the entry hid is looked at once the entry shows it again.
        QWidget* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == row.target)
                w = top;
        ASSERT_NE(w, nullptr) << "no window " << row.target.toStdString();
        if (!w->isVisible()) {
            ASSERT_NO_FATAL_FAILURE(chooseEntry(a));
        }
        ASSERT_TRUE(w->isVisible()) << row.target.toStdString();
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == row.target)
            opened = w;
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
        if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == row.target)
            opened = sub->widget();
    ASSERT_NE(opened, nullptr) << "no window " << row.target.toStdString() << " opened";
    lookAt(opened);
}

INSTANTIATE_TEST_SUITE_P(Table, WindowLayout, ::testing::ValuesIn(layoutRows()), rowName);
