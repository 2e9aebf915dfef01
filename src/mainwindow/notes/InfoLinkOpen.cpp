#include "mainwindow/notes/InfoLinkOpen.h"

#include "convert/SystemHelp.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/notes/InfoLinkStore.h"
#include "mainwindow/notes/InfoLinkWindow.h"
#include "mainwindow/notes/NotePadStore.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "settings/ErrorLog.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

void openInfoLinks(LogMdi& frame, const QString& callsign)
{
    if (!QFileInfo::exists(NotePadStore::filePath())) {
        Prompter::instance().message(InfoLinkWindow::missingFileText());
        return;
    }
    setHelpPage(InfoLinkWindow::helpPage());
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (auto* window = qobject_cast<InfoLinkWindow*>(sub->widget())) {
            sub->showNormal();
            frame.mdiArea()->setActiveSubWindow(sub);
            window->Getdata(callsign);
            return;
        }
    InfoLinkWindow* window = nullptr;
    try {
        window = new InfoLinkWindow(InfoLinkStore::open());
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmLinkQSO_Load"), e.number(), e.description());
        Prompter::instance().message(InfoLinkWindow::missingFileText());
        return;
    }
    QMdiSubWindow* sub = frame.addChild(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QSize area = frame.mdiArea()->viewport()->size();
    sub->resize(sub->sizeHint().expandedTo(window->size() + QSize(8, 30)).boundedTo(area));
    QPoint at = InfoLinkWindow::storedPosition();
    at.setX(std::clamp(at.x(), 0, std::max(0, area.width() - sub->width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, area.height() - sub->height())));
    sub->move(at);
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
    window->Getdata(callsign);
}

} // namespace qv
