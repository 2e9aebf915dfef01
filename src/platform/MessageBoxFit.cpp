#include "platform/MessageBoxFit.h"

#include "platform/CaptionRoom.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScreen>

#include <algorithm>

namespace qv {

namespace {

std::function<void(const QString&)>& cutTextLog()
{
    static std::function<void(const QString&)> log;
    return log;
}

const QString kCutNote = QStringLiteral("\n... (cut: the whole text is in the error log)");

// The first lines of a text, each line at most maxLine characters.
QString firstLines(const QString& text, int lines, int maxLine)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (out.size() >= lines)
            break;
        out << (line.size() > maxLine ? line.left(maxLine) + QStringLiteral("...") : line);
    }
    return out.join(QLatin1Char('\n'));
}

// Moves the box's text into a scroll area of the given size, in the label's place.
void scrollMessageText(QMessageBox& box, QLabel& label, const QSize& size)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int at = grid ? grid->indexOf(&label) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    grid->removeWidget(&label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("qv_msgbox_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label.setWordWrap(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(&label);
    scroll->setFixedSize(size);
    grid->addWidget(scroll, row, column, rows, columns);
}

// Widens the box so that the window manager's title bar shows its title
// whole: the box sizes itself to its text and buttons, and a short question
// under a long title had its title cut ("EXPORT CUS... ARCH DATA"). The box
// sets its own fixed size from its layout each time it lays out, so the
// room is kept as the least width of its button row, which spans the box.
void widenForTitle(QMessageBox& box, int screenWidth)
{
    auto* buttons = box.findChild<QDialogButtonBox*>();
    if (!buttons)
        return;
    const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
    const int room = std::min(captionRoom(&box, box.windowTitle()), screenWidth - 40);
    buttons->setMinimumWidth(std::max(buttons->minimumWidth(), room - margins.left() - margins.right()));
}

} // namespace

void setCutTextLog(std::function<void(const QString&)> log)
{
    cutTextLog() = std::move(log);
}

std::unique_ptr<QMessageBox> fittedMessageBox(const QString& text, const QString& title,
    QMessageBox::StandardButtons buttons, QMessageBox::Icon icon, QWidget* parent)
{
    // Message texts of the program break lines with CR.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto box = std::make_unique<QMessageBox>(icon, title.isEmpty() ? QApplication::applicationName() : title, shown,
                                             buttons, parent);
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return box;
    widenForTitle(*box, screen->availableGeometry().width());
    // Room for the box's frame and its title bar besides its own size.
    const QSize room = screen->availableGeometry().size() - QSize(40, 80);
    // The box wraps a long line as it is shown; the text is measured wrapped
    // the same way, else every long line looks too wide and is cut.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const int wrapWidth = std::max(200, std::min(room.width() - 160, 1000));
    const auto fits = [&] {
        if (!label) {
            const QSize want = box->sizeHint();
            return want.width() <= room.width() && want.height() <= room.height();
        }
        label->setWordWrap(true);
        // A word longer than a line is broken anywhere, as the box does.
        const int anywhere = label->fontMetrics()
                                 .boundingRect(QRect(0, 0, wrapWidth, 1 << 24), Qt::TextWrapAnywhere, label->text())
                                 .height();
        const int textHeight = std::max(label->heightForWidth(wrapWidth), anywhere);
        // A word wider than the line widens the box past the screen.
        int widestWord = 0;
        for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, label->fontMetrics().horizontalAdvance(word));
        if (widestWord > wrapWidth)
            return false;
        const int others = box->sizeHint().height() - label->sizeHint().height();
        return textHeight + std::max(others, 60) <= room.height();
    };
    if (fits())
        return box;
    // A question is never cut: the operator must read what is asked before
    // answering it, so the text scrolls inside the box instead.
    if (buttons.testAnyFlags(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Abort
                             | QMessageBox::Retry | QMessageBox::Ignore) && label) {
        scrollMessageText(*box, *label, QSize(wrapWidth, room.height() - 160));
        return box;
    }
    int lines = int(shown.count(QLatin1Char('\n'))) + 1;
    int maxLine = 200;
    while (!fits() && (lines > 1 || maxLine > 20)) {
        if (lines > 1)
            lines = qMax(1, lines * 2 / 3);
        else
            maxLine = maxLine * 2 / 3;
        box->setText(firstLines(shown, lines, maxLine) + kCutNote);
    }
    if (cutTextLog())
        cutTextLog()(text);
    return box;
}

} // namespace qv
