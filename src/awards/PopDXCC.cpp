/*
 * Builds and shows the worked-before DXCC pop-up for one entity. DXCCheckall2 reads the entity's
 * slots from DXCC.MDB's Worked table. popDxccContent turns them into one text in which '|'
 * separates the caption, the first column and the second column, and it chooses a size in twips.
 * PopDxccWindow::showText splits that text again, fills one or two read-only columns, fits the
 * window to the rows, places it, and can arm a 15-second auto-close. One window is shared through
 * a guarded static pointer. Its position is read from and saved to the LOGPAGEVIEW settings in
 * twips.
 */
#include "awards/PopDXCC.h"

#include "awards/AwardRegister.h"
#include "awards/RegisterConnections.h"
#include "platform/LineEnds.h"
#include "platform/PlaceBeside.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>

namespace qv {

namespace {

// VB's Format with "@@@@@": right-aligned in five characters.
QString bandField(double band)
{
    // A band of 144 gives "    144  MHz    - ".
    return QStringLiteral("  ") + QString::number(band, 'g', 10).rightJustified(5, QLatin1Char(' '))
        + QStringLiteral("  MHz    - ");
}
} // namespace

// With no slots the caption alone reports it, " NOT FOUND" when no country is given, and a default
// size is used.
PopContent popDxccContent(const QString& countryIn, const QList<PopSlot>& slots)
{
    PopContent c;
    QString country = countryIn;
    QString text = kCrLf;
    if (slots.isEmpty()) {
        text = (country.isEmpty() ? QStringLiteral(" NOT FOUND|") : country + QStringLiteral(" NOT BEEN WORKED|")) + kCrLf;
        return {text, 1500, 3450};
    }
    int n = 0;
    for (const PopSlot& s : slots) {
        // When the caller passes no country, the first slot's country names the caption.
        if (country.isEmpty())
            country = s.country;
        QString marks;
        if (s.confirmed)
            marks += QLatin1Char('C');
        if (s.eConfirmed)
            marks += QLatin1Char('V');
        text += bandField(s.band) + QLatin1Char('\t') + s.mode + QLatin1Char('\t') + marks + kCrLf;
        // The '|' is added only after the sixteenth row, so rows 17 onward, however many, go into
        // the second column.
        if (++n == 16)
            text += QStringLiteral("|") + kCrLf;
    }
    c.text = QStringLiteral("WORKED ") + country + QStringLiteral("|") + text;
    int rows = int(slots.size());
    // 17 to 32 rows widen the window to 6800 twips and more rows to 7100. The height counts at
    // most 16 rows: 10 rows give 10*200+800 = 2800 and 16 or more give 4000.
    if (rows > 16) {
        c.width = rows <= 32 ? 6800 : 7100;
        rows = 16;
    }
    c.height = std::min(4000.0, rows * 200.0 + 800.0);
    return c;
}

PopDxccWindow::PopDxccWindow(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmPopDXCC"));
    setWindowTitle(QStringLiteral("DXCC"));
    // The boxes stand where they are put: their heights follow the window only
    // while it is taller than 1500 twips (resizeEvent).
    for (int i = 0; i < 2; ++i) {
        columns_[i] = new QTextEdit(this);
        columns_[i]->setObjectName(QStringLiteral("txtDisplay_%1").arg(i));
        columns_[i]->setReadOnly(true);
        columns_[i]->setLineWrapMode(QTextEdit::NoWrap);
        columns_[i]->setFont(QFont(QStringLiteral("Monospace"), 8));
        // The window is sized to its rows: nothing to scroll.
        columns_[i]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        columns_[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // The starting size is 3450 by 1500 twips. The column leaves 380 twips below it, the same
    // margin resizeEvent keeps.
    resize(Twips::toPixels(3450), Twips::toPixels(1500));
    columns_[0]->setGeometry(0, 0, width(), Twips::toPixels(1500 - 380));
    columns_[1]->hide();
    // When the timer fires it stops itself, so the window closes only once.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        close();
    });
    // Positions are saved in twips. An empty setting keeps the default position.
    const QString left = GetINIValue(QStringLiteral("PopDXCCWindow_left"), QStringLiteral("LOGPAGEVIEW"));
    const QString top = GetINIValue(QStringLiteral("PopDXCCWindow_top"), QStringLiteral("LOGPAGEVIEW"));
    QPoint at = pos();
    if (!left.isEmpty())
        at.setX(Twips::toPixels(left.toDouble()));
    if (!top.isEmpty())
        at.setY(Twips::toPixels(top.toDouble()));
    move(at);
}

// A text width of -1 lays the document out without wrapping, so idealWidth is the longest line.
// Both frame sides and 2 pixels are added.
QSize PopDxccWindow::columnSize(int index) const
{
    QTextEdit* c = columns_[index];
    QTextDocument* doc = c->document();
    doc->setTextWidth(-1);
    const QSizeF ideal(doc->idealWidth(), doc->size().height());
    const int frame = 2 * c->frameWidth();
    return QSize(int(std::ceil(ideal.width())) + frame + 2, int(std::ceil(ideal.height())) + frame + 2);
}

void PopDxccWindow::fitToRows(double widthTwips, double heightTwips)
{
    const bool two = !columns_[1]->isHidden();
    const QSize first = columnSize(0);
    const QSize second = two ? columnSize(1) : QSize(0, 0);
    // Two columns each get the wider one's width, so they line up.
    const int half = std::max(first.width(), second.width());
    int w = two ? 2 * half : first.width();
    int h = std::max(first.height(), second.height());
    // Never smaller than the usual size, nor than its caption with the title
    // bar's buttons, never larger than the screen.
    w = std::max(w, Twips::toPixels(widthTwips));
    QFont titleFont = font();
    titleFont.setBold(true);
    // The 140 pixels leave room for the title bar's buttons beside the bold caption.
    w = std::max(w, QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + 140);
    h = std::max(h, Twips::toPixels(heightTwips) - Twips::toPixels(380));
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        w = std::min(w, area.width());
        h = std::min(h, area.height() - 40);
    }
    columns_[0]->setGeometry(0, 0, two ? w / 2 : w, h);
    // The second column is placed even while hidden, so showing it later needs no new layout.
    columns_[1]->setGeometry(w / 2, 0, w - w / 2, h);
    // A fixed size stops further resizing; resizeEvent also returns early once sizedToRows_ is
    // set.
    setFixedSize(w, h);
}

void PopDxccWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first showText, a resize splits the width between the visible columns. The
    // heights follow the window only above 1500 twips.
    if (sizedToRows_)
        return;
    const bool two = !columns_[1]->isHidden();
    const int half = two ? width() / 2 : width();
    columns_[0]->resize(half, columns_[0]->height());
    columns_[1]->setGeometry(half, columns_[1]->y(), width() - half, columns_[1]->height());
    if (Twips::fromPixels(height()) > 1500) {
        const int h = qMax(0, height() - Twips::toPixels(380));
        columns_[0]->resize(columns_[0]->width(), h);
        columns_[1]->resize(columns_[1]->width(), h);
    }
}

PopDxccWindow::~PopDxccWindow() = default;

void PopDxccWindow::closeEvent(QCloseEvent* event)
{
    // The position is saved in twips so the constructor can restore it. Stopping the timer keeps a
    // pending auto-close from firing later.
    SetINIValue(QString::number(Twips::fromPixels(x())), QStringLiteral("PopDXCCWindow_left"), QStringLiteral("LOGPAGEVIEW"));
    SetINIValue(QString::number(Twips::fromPixels(y())), QStringLiteral("PopDXCCWindow_top"), QStringLiteral("LOGPAGEVIEW"));
    timer_->stop();
    QWidget::closeEvent(event);
}

QString PopDxccWindow::column(int index) const
{
    QString t = columns_[index]->toPlainText();
    return t;
}

bool PopDxccWindow::columnVisible(int index) const
{
    return !columns_[index]->isHidden();
}

void PopDxccWindow::showText(const QString& text, double height, double width, bool autoClose)
{
    // Part 0 is the caption, part 1 the first column and part 2 the second column; height and
    // width are lower bounds in twips.
    const QStringList parts = text.split(QLatin1Char('|'));
    if (!parts.value(0).isEmpty())
        setWindowTitle(parts.at(0));
    columns_[1]->hide();
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        columns_[0]->setPlainText(parts.at(1));
    // An entity with no slots says so in the window too, not only in its
    // caption, which the window system cuts to the window's width.
    if (parts.size() > 1 && parts.at(1).trimmed().isEmpty() && !parts.value(0).trimmed().isEmpty())
        columns_[0]->setPlainText(parts.at(0).trimmed());
    // Exactly 16 rows leave a third part holding only a line break, and that part keeps the second
    // column hidden.
    if (parts.size() == 3 && !QString(parts.at(2)).remove(kCrLf).isEmpty()) {
        columns_[1]->setPlainText(parts.at(2));
        columns_[1]->show();
    }
    // Every row and its C and V marks in view, without scroll bars.
    sizedToRows_ = true;
    fitToRows(width, height);
    show();
    // besideOnce_ places the window for this one showing, then is cleared.
    if (besideOnce_.isValid()) {
        placeBeside(this, besideOnce_);
        besideOnce_ = QRect();
    } else {
        // Beside the entry window's boxes, never over them.
        const QRect clear = keepClearOf ? keepClearOf() : QRect();
        if (clear.isValid() && covers(this, clear))
            placeBeside(this, clear);
        if (keepClearOf)
            placeBesideWhenFramed(this, keepClearOf);
    }
    raise();
    // Each call cancels any earlier auto-close. Only autoClose arms the 15-second timer.
    timer_->stop();
    timer_->setInterval(0);
    if (autoClose) {
        timer_->setInterval(15000);
        timer_->start();
    }
}

PopDxccWindow* PopDxccWindow::shared(QWidget* parent)
{
    // The pointer turns null when the window is deleted, and the next call makes a new one. parent
    // is used only at creation.
    static QPointer<PopDxccWindow> window;
    if (!window)
        window = new PopDxccWindow(parent);
    return window;
}

void DXCCheckall2(int code, const QString& country, const QString& caller, QWidget* parent)
{
    const QString path = awardRegisterPath(QStringLiteral("DXCC.MDB"));
    // An entity code of 0, or no register path, shows nothing.
    if (code == 0 || path.isEmpty())
        return;
    ErrorTrap trap(QStringLiteral("S_DXCCheckall2"));
    trap.alwaysLog();
    trap.run([&] {
        QList<PopSlot> slots;
        {
            // Through the updates' own connection: after the checks of a QSO
            // being typed, its slots are in the summary as they will be once it
            // is stored.
            auto db = RegisterConnections::forReading(path);
            QSqlQuery q = db->exec(QStringLiteral("SELECT Band, Mode, Confirmed, eConfirmed, Country FROM Worked"
                                                  " WHERE Code = ? ORDER BY Band"),
                                   {code});
            while (q.next())
                slots.append({q.value(0).toDouble(), q.value(1).toString(), q.value(2).toInt() != 0,
                              q.value(3).toInt() != 0, q.value(4).toString()});
        }
        const PopContent c = popDxccContent(country, slots);
        PopDxccWindow* w = PopDxccWindow::shared(parent);
        // An entity not yet worked always closes by itself after 15 seconds.
        if (slots.isEmpty()) {
            w->showText(c.text, c.height, c.width, true);
            return;
        }
        w->showText(c.text, c.height, c.width, false);
        // Because showText restarts the timer, this second call decides the auto-close: it happens
        // unless the caller is "LOG", in any letter case.
        w->showText(c.text, c.height, c.width, caller.compare(QStringLiteral("LOG"), Qt::CaseInsensitive) != 0);
    });
}

} // namespace qv
