#include "platform/MessageBoxFit.h"

#include <QApplication>
#include <QScreen>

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
    // Room for the box's frame and its title bar besides its own size.
    const QSize room = screen->availableGeometry().size() - QSize(40, 80);
    const auto fits = [&] {
        const QSize want = box->sizeHint();
        return want.width() <= room.width() && want.height() <= room.height();
    };
    if (fits())
        return box;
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
