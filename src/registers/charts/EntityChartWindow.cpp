#include "registers/charts/EntityChartWindow.h"

#include "convert/DecimalText.h"
#include "convert/SystemHelp.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/chart/ChartControl.h"
#include "platform/db/Database.h"
#include "registers/charts/EntityChartData.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kChartSection = QStringLiteral("WINDOWPOSITION");

double stored(const char* key, double fallback)
{
    const std::optional<double> v = ReadDecimal(GetINIValue(QString::fromLatin1(key), kChartSection));
    return v ? *v : fallback;
}

} // namespace

EntityChartWindow::EntityChartWindow(const QString& logDatabasePath, const QString& logTable, QWidget* parent)
    : QWidget(parent)
    , path_(logDatabasePath)
    , table_(logTable)
{
    setObjectName(QStringLiteral("frmDXCCGraph"));
    setWindowTitle(QStringLiteral("DXCC Country QSO Report"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    chart_ = new ChartControl(this);
    chart_->setObjectName(QStringLiteral("MSChart1"));
    chart_->setMinimumSize(300, 160);
    layout->addWidget(chart_);
}

EntityChartWindow::~EntityChartWindow() = default;

// The window as it stands on the screen: its MDI frame when it has one.
QWidget* EntityChartWindow::placed() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<EntityChartWindow*>(this);
}

void EntityChartWindow::placeFromSettings()
{
    QWidget* w = placed();
    w->setGeometry(Twips::toPixels(stored("DXCCGraphWindowPosLeft", 2500)), Twips::toPixels(stored("DXCCGraphWindowPosTop", 1000)),
                   Twips::toPixels(stored("DXCCGraphWindowWidth", 10000)),
                   Twips::toPixels(stored("DXCCGraphWindowHeight", 3500)));
}

void EntityChartWindow::show()
{
    QWidget* w = placed();
    w->show();
    w->raise();
}

void EntityChartWindow::GetBands()
{
    const QStringList bands = userConfig().lists.BandList.items;
    chart_->setLegendVisible(false);
    chart_->setColumnCount(1);
    chart_->setRowCount(int(bands.size()));
    for (int r = 0; r < bands.size(); ++r) {
        chart_->setRowLabel(r, bands[r]);
        chart_->setData(r, 0, QString());
    }
    chart_->setTitle(QStringLiteral("LOG Individual Country Totals)"));
    chart_->setFootnote(QString());
}

void EntityChartWindow::generateGraph(int code, const QString& country)
{
    try {
        auto db = Database::open(path_, Database::Mode::ReadOnly);
        QStringList labels;
        for (int r = 0; r < chart_->rowCount(); ++r)
            labels << chart_->rowLabel(r);
        const EntityChartCounts counts = countEntityQsos(*db, table_, code, labels);
        chart_->setTitle(entityChartTitle(counts, code, country));
        for (int r = 0; r < counts.perBand.size(); ++r) {
            chart_->setData(r, 0, QString::number(counts.perBand[r]));
            if (counts.perBand[r] > 0)
                chart_->setValueLabelsVisible(0, true);
        }
    } catch (const QvError& e) {
        chart_->setTitle(QStringLiteral("An error occured generating chart of Country Totals for ") + country
                         + QStringLiteral(" [ DXCC Entity %1 ] %2").arg(code).arg(int(e.number())));
    }
}

void EntityChartWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QWidget* w = placed();
    const int least = Twips::toPixels(5000);
    if (w->width() < least && !w->isMaximized() && !w->isMinimized())
        w->resize(least, w->height());
}

void EntityChartWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_dxcc_qso_report.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void EntityChartWindow::closeEvent(QCloseEvent* event)
{
    QWidget* w = placed();
    // The area the window stands on: the frame's window area, or the screen.
    QSize area;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->parentWidget())
        area = sub->parentWidget()->size();
    else if (w->screen())
        area = w->screen()->geometry().size();
    const QRect g = w->geometry();
    const double px = Twips::fromPixels(1);
    if (!w->isMaximized() && !w->isMinimized()
        && entityChartPlaceKept(g.x() * px, g.y() * px, g.width() * px, g.height() * px, area.width() * px,
                                area.height() * px)) {
        SetINIValue(PointDecimal(g.x() * px), QStringLiteral("DXCCGraphWindowPosLeft"), kChartSection);
        SetINIValue(PointDecimal(g.y() * px), QStringLiteral("DXCCGraphWindowPosTop"), kChartSection);
        SetINIValue(PointDecimal(g.width() * px), QStringLiteral("DXCCGraphWindowWidth"), kChartSection);
        SetINIValue(PointDecimal(g.height() * px), QStringLiteral("DXCCGraphWindowHeight"), kChartSection);
    }
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv
