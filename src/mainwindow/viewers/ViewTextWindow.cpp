/*
 * A read-only, non-wrapping text dialog that shows a file's text as viewerText builds it, and
 * registers itself as the opener behind showTextViewer. The opener makes a new dialog for each
 * call, parented to the caller's top-level window, loads the path when one is given, then either
 * runs it modally or shows and raises it. WA_DeleteOnClose makes each dialog delete itself when it
 * is closed.
 */
#include "mainwindow/viewers/ViewTextWindow.h"

#include "convert/TextViewer.h"
#include "mainwindow/viewers/ViewerText.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

ViewTextWindow::ViewTextWindow(QWidget* owner, double widthTwips, double heightTwips)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmViewText"));
    setWindowTitle(QStringLiteral("View"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtView_ = new QPlainTextEdit(this);
    txtView_->setObjectName(QStringLiteral("txtView"));
    txtView_->setReadOnly(true);
    txtView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtView_);
    // The caller's size is ignored only when both sizes are under 500 twips. A mixed pair is kept
    // as given, so 8000 by 300 stays 8000 by 300.
    const bool ownSize = widthTwips < 500 && heightTwips < 500;
    QSize size(Twips::toPixels(ownSize ? 9000 : widthTwips), Twips::toPixels(ownSize ? 9000 : heightTwips));
    // Never larger than the screen it opens on.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
}

void ViewTextWindow::Loadfile(const QString& path)
{
    // The wait cursor covers the whole read. Override cursors stack, so every set needs its
    // restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(QStringLiteral("Viewing: ") + path);
    txtView_->setPlainText(viewerText(path));
    QApplication::restoreOverrideCursor();
}

QString ViewTextWindow::text() const { return txtView_->toPlainText(); }

void installTextViewer()
{
    setTextViewerOpener([](const QString& path, QWidget* owner, bool modal, double w, double h) {
        auto* viewer = new ViewTextWindow(owner ? owner->window() : nullptr, w, h);
        if (!path.isEmpty())
            viewer->Loadfile(path);
        if (modal) {
            // exec returns once the dialog is closed, and WA_DeleteOnClose has then deleted it, so
            // nothing touches the viewer afterwards.
            viewer->exec();
            return;
        }
        viewer->show();
        viewer->raise();
    });
}

} // namespace qv
