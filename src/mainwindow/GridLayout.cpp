#include "mainwindow/GridLayout.h"

#include "convert/VbDateFormat.h"

#include "convert/WindowGrid.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"

namespace qv {

namespace {

const char* const kHeaders[GridLayout::ColumnCount] = {
    "Callsign", "Date", "STime", "ETime", "Band", "Mode", "Pwr", "ReportOut",
    "ReportIn", "Remarks", "User", "QSLIn", "QSLOut", "Prop", "Code", "QSONo"};

const QString kPageViewSection = QStringLiteral("LOGPAGEVIEW");

// A width is read by its leading number; a text without one gives 0.
double leadingWholeNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    const int digitsStart = i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i == digitsStart)
        return 0;
    return t.left(i).toDouble();
}

} // namespace

GridLayout::GridLayout()
{
    for (int n = 0; n < ColumnCount; ++n) {
        GridColumnVisible[n] = n <= 13;
        GridColumnWidth[n] = defaultColumnWidth(n);
    }
}

GridLayout& GridLayout::shared()
{
    static GridLayout layout;
    return layout;
}

void GridLayout::SetColumns(const SettingsAccess& settings)
{
    ErrorTrap trap(QStringLiteral("Sub_SetColumns"));
    for (int n = 0; n < ColumnCount; ++n) {
        trap.run([&] {
            const QString view = settings.get(QStringLiteral("PageView") + QString::number(n), kPageViewSection);
            GridColumnVisible[n] = view.trimmed().isEmpty() ? true : TextToBoolean(view);
            const QString width = settings.get(QStringLiteral("PageColW") + QString::number(n), kPageViewSection);
            GridColumnWidth[n] = width.trimmed().isEmpty() ? defaultColumnWidth(n) : leadingWholeNumber(width);
        });
    }
    // Code and QSONo start hidden on a fresh settings file.
    for (int n : {14, 15}) {
        const QString view = settings.get(QStringLiteral("PageView") + QString::number(n), kPageViewSection);
        GridColumnVisible[n] = view.trimmed().isEmpty() ? false : TextToBoolean(view);
    }
}

void GridLayout::RestoreDefaults()
{
    for (int n = 0; n < ColumnCount; ++n) {
        GridColumnVisible[n] = n <= 14;
        GridColumnWidth[n] = defaultColumnWidth(n);
    }
    GridColumnWidth[15] = 0;
    GridLeftColumn = 0;
    forgetSizing();
}

void GridLayout::forgetSizing()
{
    sizedByOperator = {};
    fittedPixels = {};
}

void GridLayout::store(const SettingsAccess& settings) const
{
    for (int n = 0; n < ColumnCount; ++n) {
        settings.set(GridColumnVisible[n] ? QStringLiteral("-1") : QStringLiteral("0"),
                     QStringLiteral("PageView") + QString::number(n), kPageViewSection);
        settings.set(QString::number(qRound64(GridColumnWidth[n])),
                     QStringLiteral("PageColW") + QString::number(n), kPageViewSection);
    }
}

bool GridLayout::callsignColumnLost() const
{
    return !GridColumnVisible[0] || GridColumnWidth[0] < 30;
}

QString GetHeader(int index)
{
    if (index < 0 || index >= GridLayout::ColumnCount)
        return {};
    return QString::fromLatin1(kHeaders[index]);
}

int defaultColumnWidth(int n)
{
    if (n < 0 || n >= GridLayout::ColumnCount)
        return 0;
    GridColumnWidths widths{};
    return DefaultColWidth(n, widths);
}

CellAlign pageGridAlignment(int n)
{
    switch (n) {
    case 0: return CellAlign::Default;
    case 1: case 4: case 14: case 15: return CellAlign::Right;
    case 2: case 3: case 5: case 6: case 13: return CellAlign::Centre;
    default: return CellAlign::Left;
    }
}

CellAlign searchGridAlignment(const QString& caption)
{
    const QString c = caption.toLower();
    if (c == QLatin1String("callsign"))
        return CellAlign::Left;
    if (c == QLatin1String("date") || c == QLatin1String("band") || c == QLatin1String("code") || c == QLatin1String("qsono"))
        return CellAlign::Right;
    if (c == QLatin1String("stime") || c == QLatin1String("etime") || c == QLatin1String("mode") || c == QLatin1String("pwr"))
        return CellAlign::Centre;
    static const QStringList left{QStringLiteral("reportout"), QStringLiteral("reportin"), QStringLiteral("remarks"),
                                  QStringLiteral("user"), QStringLiteral("qslin"), QStringLiteral("qslout"), QStringLiteral("prop")};
    if (left.contains(c))
        return CellAlign::Left;
    return CellAlign::Default;
}

QString columnNumberFormat(const QString& field, const GridFormats& formats)
{
    if (field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0)
        return formats.logDateFormat;
    if (field.compare(QLatin1String("Band"), Qt::CaseInsensitive) == 0)
        return formats.allowKHz ? formats.frequencyFormat : QString();
    return {};
}

} // namespace qv

namespace qv {


QString formatGridCell(const QVariant& value, const QString& field, const QString& numberFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (field.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
        const QString text = value.toString();
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        if (!date.isValid())
            return text;
        if (numberFormat.trimmed().isEmpty())
            return QLocale::system().toString(date, QLocale::ShortFormat);
        return QLocale::c().toString(date, VbDateFormatToQt(numberFormat));
    }
    if (field.compare(QLatin1String("Band"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const double mhz = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        const int dot = numberFormat.indexOf(QLatin1Char('.'));
        if (numberFormat.isEmpty() || dot < 0) {
            // No format: the stored single-precision value as it reads.
            return QString::number(double(float(mhz)), 'g', 7);
        }
        const int decimals = int(numberFormat.mid(dot + 1).count(QLatin1Char('0')) + numberFormat.mid(dot + 1).count(QLatin1Char('#')));
        return QString::number(double(float(mhz)), 'f', decimals);
    }
    return value.toString();
}

} // namespace qv
