#include "registers/charts/QsoChartWindow.h"

#include "convert/SystemHelp.h"
#include "convert/WindowForms.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/chart/ChartControl.h"
#include "platform/db/Database.h"
#include "registers/ToolbarButtons.h"
#include "registers/charts/ChartPrinting.h"
#include "registers/charts/QsoChartData.h"
#include "settings/BusyCursor.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

const ToolbarButtonDef kChartButtons[] = {
    {2, "Month", "QSO per Month"},      {3, "QSL", "QSLs In/Out"},         {4, "Bands", "Band Use (ALL)"},
    {5, "My Bands", "My Bands"},        {6, "Modes", "Mode Use"},          {8, "Copy", "Copy to Clipboard"},
    {9, "Print", "Print Graph"},
};

} // namespace

QsoChartWindow::QsoChartWindow(const QString& logDatabasePath, const QString& logDatabaseName, const QString& logTable,
                               QWidget* parent)
    : QWidget(parent)
    , path_(logDatabasePath)
    , databaseName_(logDatabaseName)
    , table_(logTable)
{
    setObjectName(QStringLiteral("frmGraph"));
    setWindowTitle(QStringLiteral("GRAPHS"));
    build();
}

QsoChartWindow::~QsoChartWindow() = default;

void QsoChartWindow::build()
{
    auto* layout = new QVBoxLayout(this);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    for (const ToolbarButtonDef& b : kChartButtons) {
        if (b.n == 2 || b.n == 8)
            toolbar_->addSeparator();
        QAction* a = addToolbarButton(toolbar_, b);
        connect(a, &QAction::triggered, this, [this, n = b.n] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    TBar97(toolbar_);
    layout->addWidget(toolbar_);

    auto* controls = new QHBoxLayout;
    values_ = new QPushButton(QStringLiteral("Show Values"), this);
    values_->setObjectName(QStringLiteral("Command1"));
    connect(values_, &QPushButton::clicked, this, [this] {
        ShowValues(values_->text().compare(QLatin1String("Show Values"), Qt::CaseInsensitive) == 0);
    });
    controls->addWidget(values_);
    auto* yearCaption = new QLabel(QStringLiteral("Restrict year to:-"), this);
    controls->addWidget(yearCaption);
    year_ = new QComboBox(this);
    year_->setObjectName(QStringLiteral("txtTextYear"));
    year_->setEditable(true);
    year_->setInsertPolicy(QComboBox::NoInsert);
    year_->setMinimumContentsLength(6);
    yearCaption->setBuddy(year_);
    connect(year_, qOverload<int>(&QComboBox::activated), this, &QsoChartWindow::yearPicked);
    // Typing only sets the restriction, for the next chart drawn.
    connect(year_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { restriction_ = chartYear(text); });
    controls->addWidget(year_);
    controls->addSpacing(12);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Label1"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    controls->addWidget(status_, 1);
    layout->addLayout(controls);

    chart_ = new ChartControl(this);
    chart_->setObjectName(QStringLiteral("MSChart1"));
    chart_->setMinimumSize(480, 300);
    layout->addWidget(chart_, 1);
    resize(900, 600);
}

bool QsoChartWindow::open()
{
    if (!QFileInfo::exists(path_)) {
        Prompter::instance().message(QStringLiteral("LOG database file not available in path ") + path_);
        return false;
    }
    try {
        db_ = Database::open(path_, Database::Mode::ReadOnly);
    } catch (const QvError& e) {
        Prompter::instance().message(QStringLiteral("LOG database file not available in path ") + path_
                                     + QChar(13) + e.description());
        return false;
    }
    year_->addItem(QStringLiteral("NONE"));
    const int now = Clock::nowLocal().date().year();
    for (int y = now; y >= 1950; --y)
        year_->addItem(QString::number(y));
    year_->setCurrentIndex(0);
    restriction_ = 0;
    GetdataQSOMonth();
    return true;
}

QAction* QsoChartWindow::button(int n) const
{
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

void QsoChartWindow::Toolbar1_ButtonClick(int n)
{
    switch (n) {
    case 2:
        GetdataQSOMonth();
        break;
    case 3:
        getDataQSLINOUT();
        break;
    case 4:
        GetdataBandUse();
        break;
    case 5:
        GetdataBandUse2();
        break;
    case 6:
        GetdataModeUse();
        break;
    case 8:
        chart_->copyToClipboard();
        break;
    case 9:
        printChart(*chart_, QStringLiteral("GRAPHS"));
        break;
    default:
        break;
    }
}

void QsoChartWindow::yearPicked(int index)
{
    restriction_ = chartYear(year_->itemText(index));
    switch (shown_) {
    case Shown::Month:
        GetdataQSOMonth();
        break;
    case Shown::Qsl:
        getDataQSLINOUT();
        break;
    case Shown::Band:
        if (chart_->title().startsWith(QLatin1String("MY SELECTED BAND USE"), Qt::CaseInsensitive))
            GetdataBandUse2();
        else
            GetdataBandUse();
        break;
    case Shown::Mode:
        GetdataModeUse();
        break;
    case Shown::None:
        break;
    }
}

void QsoChartWindow::GetdataQSOMonth()
{
    draw(Shown::Month);
}
void QsoChartWindow::getDataQSLINOUT()
{
    draw(Shown::Qsl);
}
void QsoChartWindow::GetdataBandUse()
{
    draw(Shown::Band);
}
void QsoChartWindow::GetdataModeUse()
{
    draw(Shown::Mode);
}

void QsoChartWindow::GetdataBandUse2()
{
    draw(Shown::Band, true);
}

void QsoChartWindow::draw(Shown kind, bool myBands)
{
    BusyCursor busy;
    try {
        // A restriction that is no year is none: the list then reads "NONE"
        // before the title is made from it.
        if (restriction_ == 0)
            year_->setEditText(QStringLiteral("NONE"));
        const ChartBasis basis = kind == Shown::Month ? ChartBasis::Date
            : kind == Shown::Qsl                      ? ChartBasis::Qsl
            : kind == Shown::Band                     ? ChartBasis::Band
            : kind == Shown::Mode                     ? ChartBasis::Mode
                                                      : ChartBasis::All;
        const auto qsos = readChartQsos(*db_, table_, restriction_, basis);
        const QString yearText = year_->currentText();
        switch (kind) {
        case Shown::Month:
            showFigures(monthChart(qsos, yearText));
            break;
        case Shown::Qsl:
            showFigures(qslChart(qsos, yearText));
            break;
        case Shown::Band:
            showFigures(myBands ? bandListChart(qsos, userConfig().lists.BandList.items, yearText)
                                : fixedBandChart(qsos, yearText));
            break;
        case Shown::Mode:
            showFigures(modeChart(qsos, userConfig().lists.ModeList.items, yearText));
            break;
        case Shown::None:
            return;
        }
        shown_ = kind;
    } catch (const QvError& e) {
        status_->setText(QStringLiteral("ERROR: ") + QString::number(int(e.number())));
    }
}

void QsoChartWindow::showFigures(const ChartFigures& f)
{
    chart_->setLegendVisible(false);
    chart_->setColumnCount(1);
    chart_->setRowCount(int(f.labels.size()));
    for (int r = 0; r < f.labels.size(); ++r) {
        chart_->setRowLabel(r, f.labels[r]);
        chart_->setData(r, 0, QString::number(f.values[r]));
    }
    chart_->setTitle(f.title);
    chart_->setFootnote(f.footnote);
    status_->setText(statusText());
}

QString QsoChartWindow::statusText() const
{
    return QStringLiteral("Graph from Database ") + databaseName_ + QStringLiteral(" ( ") + table_
        + QStringLiteral(" )  Restriction: ") + year_->currentText();
}

void QsoChartWindow::ShowValues(bool show)
{
    values_->setText(show ? QStringLiteral("Hide Values") : QStringLiteral("Show Values"));
    chart_->setValueLabelsVisible(show);
}

void QsoChartWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(QStringLiteral("hlp_graphs.aspx"));
        return;
    }
    QWidget::keyPressEvent(event);
}

void QsoChartWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        SetMaximisedMenus(isWindow() ? isMaximized() : parentWidget() && parentWidget()->isMaximized());
}

void QsoChartWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv
