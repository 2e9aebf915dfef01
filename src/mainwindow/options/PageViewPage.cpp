/*
 * The Page View tab. Besides the table rows, it builds its own controls for the sixteen log grid
 * columns, the log sort field and direction, the active input colour, the frequency format with a
 * live sample, and the grid font size. Once the page is loaded, each of these writes straight into
 * the running configuration or the shared grid layout as it changes. Column and font changes also
 * re-align the open log page and search page grids. fill reads the same values back into the
 * controls.
 */
#include "mainwindow/options/PageViewPage.h"

#include "mainwindow/GridLayout.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/Prompter.h"
#include "settings/UserConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {

// Index order matters here: the column check boxes, their grid positions and GridColumnVisible all
// use these indices.
const char* const kColumnCaptions[16] = {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "Power", "RptOut",
                                         "RptIn", "Remarks", "User", "QSLIn", "QSLOut", "Prop.", "Code", "QSONo"};

// Windows colour numbers keep blue in the high byte.
QColor fromColourNumber(double number)
{
    // The number is truncated to an unsigned int. Red comes from the low byte, green from the next
    // one and blue from the third, so 255 gives pure red and 16711680 gives pure blue.
    const auto v = static_cast<unsigned>(number);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}
// The inverse: QColor(255, 128, 0) becomes 255 + 128 * 256 = 33023.
double toColourNumber(const QColor& c) { return double(c.red() + c.green() * 256 + c.blue() * 65536); }

} // namespace

QString PageViewPage::frequencySample(const QString& format, double mhz)
{
    if (format.isEmpty() || format == QLatin1String("No Format"))
        return QString::number(mhz, 'g', 10);
    // "#.000 00": the digits after the point, with the format's spaces and points among them.
    const int at = format.indexOf(QLatin1Char('.'));
    // Only the part after the first point shapes the result; a format with no point gives no
    // decimals.
    const QString tail = at < 0 ? QString() : format.mid(at + 1);
    int decimals = 0;
    for (QChar c : tail)
        if (c == QLatin1Char('0'))
            ++decimals;
    // Example: "#.000 00" with 14.34567. The tail "000 00" holds five zeros, so the number is
    // first rounded to "14.34567".
    const QString fixed = QString::number(mhz, 'f', decimals);
    const int point = fixed.indexOf(QLatin1Char('.'));
    // With zero decimals the rounded number has no point, e.g. "14", and it is returned as it is.
    if (point < 0)
        return fixed;
    QString out = fixed.left(point + 1);
    int digit = point + 1;
    // Each zero in the tail takes the next digit and any other character is copied, so "14." grows
    // to "14.345 67". With "#.000.0", the rounded "14.3457" becomes "14.345.7".
    for (QChar c : tail) {
        if (c == QLatin1Char('0') && digit < fixed.size())
            out += fixed.at(digit++);
        else if (c != QLatin1Char('0'))
            out += c;
    }
    return out;
}

PageViewPage::PageViewPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Page View"), frame, parent)
{
    QGroupBox* cols = group(QStringLiteral("Log Page Columns"));
    auto* grid = new QGridLayout(cols);
    // Four boxes to a row: column i sits at row i / 4 and column i % 4, so "Remarks" (9) is at row
    // 2, column 1.
    for (int i = 0; i < 16; ++i) {
        columns_[i] = checkBox(QStringLiteral("PageViewCheck_%1").arg(i).toLatin1().constData(),
                               QString::fromLatin1(kColumnCaptions[i]), cols);
        grid->addWidget(columns_[i], i / 4, i % 4);
        connect(columns_[i], &QCheckBox::toggled, this, [this, i](bool on) { columnClicked(i, on); });
    }
    auto* note = new QLabel(QStringLiteral("QSONo + Code fields are internal reference numbers only - need not be a visible field"), cols);
    note->setWordWrap(true);
    // The note spans all four columns of row 4, below the sixteen boxes.
    grid->addWidget(note, 4, 0, 1, 4);

    QFormLayout* sort = groupForm(QStringLiteral("LOG SORT ORDER"));
    sortField_ = new QComboBox(sort->parentWidget());
    sortField_->setObjectName(QStringLiteral("SortOrderCombo"));
    sortField_->addItem(QStringLiteral("Date, STime, QSONo"));
    // The combined default entry is followed by every column caption except index 1 ("Date"),
    // making sixteen entries in all.
    for (int i = 0; i < 16; ++i)
        if (i != 1)
            sortField_->addItem(QString::fromLatin1(kColumnCaptions[i]));
    sortDirection_ = new QComboBox(sort->parentWidget());
    sortDirection_->setObjectName(QStringLiteral("ASCDescCombo"));
    sortDirection_->addItems({QStringLiteral("ASC"), QStringLiteral("DESC")});
    sort->addRow(QStringLiteral("Sort field"), sortField_);
    sort->addRow(QStringLiteral("SORT LOG ASCENDING / DESCENDING"), sortDirection_);
    auto* reload = new QLabel(QStringLiteral("To effect changes, re-load log ('LOAD' button)"), sort->parentWidget());
    reload->setWordWrap(true);
    sort->addRow(reload);
    // Like the other custom handlers here, these write only once loaded_ is set, so changes made
    // by fill are not echoed back.
    connect(sortField_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (loaded_)
            userConfig().options.LogSortField = t;
    });
    connect(sortDirection_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (loaded_)
            userConfig().options.LogSortDirection = t;
    });

    QFormLayout* look = groupForm(QStringLiteral("Select LOG Active Input Background Colour"));
    QWidget* lookBox = look->parentWidget();
    colour_ = new QLineEdit(lookBox);
    colour_->setObjectName(QStringLiteral("txtBackgroundColour"));
    colour_->setReadOnly(true);
    auto* change = new QPushButton(QStringLiteral("Change"), lookBox);
    change->setObjectName(QStringLiteral("Command7"));
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colour_);
    colourRow->addWidget(change);
    look->addRow(colourRow);
    connect(change, &QPushButton::clicked, this, &PageViewPage::colourChange);

    QFormLayout* fmt = groupForm(QStringLiteral("Frequency Format"));
    frequency_ = new QComboBox(fmt->parentWidget());
    frequency_->setObjectName(QStringLiteral("comboFrequencyFormat"));
    frequency_->addItems({QStringLiteral("#.000"), QStringLiteral("#.0000"), QStringLiteral("#.00000"), QStringLiteral("#.000 0"),
                          QStringLiteral("#.000 00"), QStringLiteral("#.000 000"), QStringLiteral("#.000.0"),
                          QStringLiteral("#.000.00"), QStringLiteral("#.000.000"), QStringLiteral("No Format")});
    frequencySample_ = new QLineEdit(fmt->parentWidget());
    frequencySample_->setObjectName(QStringLiteral("txtFrequencyFormat"));
    frequencySample_->setReadOnly(true);
    fmt->addRow(QStringLiteral("Format"), frequency_);
    fmt->addRow(QStringLiteral("Displays like"), frequencySample_);
    auto* fmtNote = new QLabel(QStringLiteral("After selecting new format, re-LOAD log to effect changes, Enable \"Allow KHz\""),
                               fmt->parentWidget());
    fmtNote->setWordWrap(true);
    fmt->addRow(fmtNote);
    connect(frequency_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (loaded_)
            applyFrequencyFormat(t);
    });

    QFormLayout* font = groupForm(QStringLiteral("Set Log Page Font Size"));
    fontSize_ = new QComboBox(font->parentWidget());
    fontSize_->setObjectName(QStringLiteral("cmbFontSize"));
    // Sizes run from 8 to 16 points, so index 0 is 8.
    for (int s = 8; s <= 16; ++s)
        fontSize_->addItem(QString::number(s));
    font->addRow(QStringLiteral("Font size"), fontSize_);
    connect(fontSize_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (loaded_)
            applyFontSize(t);
    });
    // The table's plain rows for this tab come after the custom groups and before the monitor
    // button.
    addRows();
    auto* monitor = new QPushButton(QStringLiteral("M"), this);
    monitor->setObjectName(QStringLiteral("Command8"));
    monitor->setToolTip(QStringLiteral("Monitor report"));
    body_->addWidget(monitor, 0, Qt::AlignLeft);
    connect(monitor, &QPushButton::clicked, this, &PageViewPage::monitorReport);
    body_->addStretch();
}

void PageViewPage::fill()
{
    // The base rows are filled first, then the custom controls. loaded_ is still false during the
    // dialog's fill, so the signals these setters fire are ignored.
    OptionsPage::fill();
    const GridLayout& layout = GridLayout::shared();
    for (int i = 0; i < 16; ++i)
        columns_[i]->setChecked(layout.GridColumnVisible[size_t(i)]);
    const LogOptions& o = userConfig().options;
    // An unknown sort field falls back to index 0, the combined date order. An unknown direction
    // gives index -1, which means no selection.
    sortField_->setCurrentIndex(std::max(0, sortField_->findText(o.LogSortField, Qt::MatchFixedString)));
    sortDirection_->setCurrentIndex(sortDirection_->findText(o.LogSortDirection, Qt::MatchFixedString));
    // o refers to the same options, so showColour below already sees the replaced default.
    if (o.ActiveFieldColour <= 0)
        userConfig().options.ActiveFieldColour = DefaultActiveFieldColour;
    showColour();
    const int f = frequency_->findText(o.FrequencyFormat);
    // An unknown format selects the last entry, "No Format". This includes the empty text that is
    // stored for "No Format".
    frequency_->setCurrentIndex(f >= 0 ? f : frequency_->count() - 1);
    frequencySample_->setText(frequencySample(o.FrequencyFormat, 14.34567));
    // The stored size is trimmed before the lookup; an unknown size selects "8".
    const int s = fontSize_->findText(o.LogGridFontSize.trimmed());
    fontSize_->setCurrentIndex(s >= 0 ? s : 0);
}

void PageViewPage::columnClicked(int column, bool on)
{
    if (!loaded_)
        return;
    // Column visibility is shared by both grids, so each open grid is re-aligned.
    GridLayout::shared().GridColumnVisible[size_t(column)] = on;
    if (!frame_)
        return;
    if (PageForm* page = frame_->pageForm())
        page->AlignPageGrid();
    if (SearchPage* search = frame_->searchPage())
        search->AlignSearchGrid();
}

void PageViewPage::showColour()
{
    QPalette p = colour_->palette();
    p.setColor(QPalette::Base, fromColourNumber(userConfig().options.ActiveFieldColour));
    colour_->setPalette(p);
    // The read-only box shows the colour as the background behind the operator's callsign.
    colour_->setText(userConfig().identity.OperatorCallsign);
}

void PageViewPage::colourChange()
{
    const QColor chosen = Prompter::instance().chooseColour(fromColourNumber(userConfig().options.ActiveFieldColour),
                                                            QStringLiteral("Select LOG Active Input Background Colour"));
    // The chooser returns an invalid colour when it is cancelled; the stored colour then stays as
    // it was.
    if (!chosen.isValid())
        return;
    const double number = toColourNumber(chosen);
    // Black would hide the typed text.
    userConfig().options.ActiveFieldColour = number < 1 ? DefaultActiveFieldColour : number;
    showColour();
}

void PageViewPage::applyFrequencyFormat(const QString& format)
{
    const bool none = format.isEmpty() || format == QLatin1String("No Format");
    // "No Format" is stored as an empty text, which fill maps back to the last entry.
    userConfig().options.FrequencyFormat = none ? QString() : format;
    frequencySample_->setText(none ? QStringLiteral("14.234567") : frequencySample(format, 14.34567));
}

void PageViewPage::applyFontSize(const QString& size)
{
    userConfig().options.LogGridFontSize = size;
    // A text that is not a number converts to 0. Like any size under 6, it is stored but not
    // applied to the grids.
    const int points = size.toInt();
    if (!frame_ || points < 6)
        return;
    auto setFont = [points](QTableView* grid) {
        QFont f = grid->font();
        f.setPointSize(points);
        grid->setFont(f);
        // The row height follows the new font: its height plus 6 pixels.
        grid->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
    };
    if (PageForm* page = frame_->pageForm()) {
        setFont(page->PageGrid());
        page->AlignPageGrid();
    }
    // The search grid takes the font only while the check box named chkIncludeSearchPage among
    // this page's children is ticked.
    if (SearchPage* search = frame_->searchPage(); search && control<QCheckBox>("chkIncludeSearchPage")->isChecked()) {
        setFont(search->SearchGrid());
        search->AlignSearchGrid();
    }
}

void PageViewPage::monitorReport()
{
    const QChar cr(13);
    const QWidget* main = frame_ ? static_cast<QWidget*>(frame_) : window();
    // The window state is reported as 2 when maximized, 1 when minimized and 0 otherwise.
    const QString state = main->isMaximized() ? QStringLiteral("2") : main->isMinimized() ? QStringLiteral("1") : QStringLiteral("0");
    // Lines are separated by carriage returns, and the width is that of the screen the main window
    // is on.
    Prompter::instance().message(QStringLiteral("Monitors = ") + QString::number(QGuiApplication::screens().size()) + cr
                                 + QStringLiteral("Screen width: ") + QString::number(main->screen()->geometry().width()) + cr
                                 + QStringLiteral("App left: ") + QString::number(main->x()) + cr
                                 + QStringLiteral("App Top: ") + QString::number(main->y()) + cr
                                 + QStringLiteral("Window State: ") + state);
}

} // namespace qv
