/*
 * Builds the DX Atlas window around a DxAtlasSession. The constructor lays out the locator, home
 * and DX boxes and wires their edits to the session. It then calls setatlas and fills the home
 * boxes from its result, or shows the failure in the status label. Closing the window closes the
 * session first, so DX Atlas saves its settings and the link goes off.
 */
#include "cluster/dxatlas/DxAtlasWindow.h"

#include "callsign/Locator.h"
#include "cluster/dxatlas/DxAtlasLink.h"
#include "platform/CaptionRoom.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

DxAtlasWindow::DxAtlasWindow(std::unique_ptr<DxAtlasLink> link, DxAtlasSession::Links links, QWidget* owner)
    : QWidget(owner, Qt::Window), session_(std::move(link), std::move(links))
{
    setObjectName(QStringLiteral("frmDXAtlas"));
    setWindowTitle(QStringLiteral("DX ATLAS INTERFACE AND OPTIONS"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    for (int n : {1, 2}) {
        // Two buttons that do nothing yet.
        QAction* a = bar->addAction(n == 1 ? QStringLiteral("Options") : QStringLiteral("Map"));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(n));
    }
    layout->addWidget(bar);
    auto* grid = new QGridLayout;
    const auto edit = [&](const char* name, const QString& text) {
        auto* e = new QLineEdit(text, this);
        // Object names let box() find each edit by name later.
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto* home = new QLabel(QStringLiteral("Home Location"), this);
    home->setObjectName(QStringLiteral("Label1"));
    locator_ = edit("txtLocatorIn", QString());
    locator_->setMaxLength(6);
    homeLat_ = edit("txtHomeLatitude", QStringLiteral("-2"));
    homeLon_ = edit("txtHomeLongitude", QStringLiteral("52"));
    auto* dx = new QLabel(QStringLiteral("DX Location"), this);
    dx->setObjectName(QStringLiteral("Label2"));
    dxLat_ = edit("txtLatitude", QString());
    dxLon_ = edit("txtLongitude", QString());
    grid->addWidget(home, 0, 0, 1, 2);
    grid->addWidget(locator_, 1, 0, 1, 2);
    grid->addWidget(homeLat_, 2, 0);
    grid->addWidget(homeLon_, 2, 1);
    grid->addWidget(dx, 3, 0, 1, 2);
    grid->addWidget(dxLat_, 4, 0);
    grid->addWidget(dxLon_, 4, 1);
    layout->addLayout(grid);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    layout->addStretch(1);

    // textEdited fires only for the operator's typing, so the setText below does not re-enter this
    // handler. The cursor is put back because setText moves it to the end.
    connect(locator_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != LocatorUpper(t)) {
            const int at = locator_->cursorPosition();
            locator_->setText(LocatorUpper(t));
            locator_->setCursorPosition(at);
        }
        // Each keystroke is handed on; the home boxes change only once the text is a whole valid
        // locator.
        if (const auto p = session_.homeLocatorTyped(locator_->text())) {
            homeLat_->setText(QString::number(p->latitude));
            homeLon_->setText(QString::number(p->longitude));
        }
    });
    // textChanged also fires for text the program sets, so any change of these boxes reaches the
    // session.
    connect(dxLat_, &QLineEdit::textChanged, this, [this](const QString& t) { session_.dxLatitudeChanged(t); });
    connect(dxLon_, &QLineEdit::textChanged, this, [this](const QString& t) { session_.dxLongitudeChanged(t); });

    // Runs after the handlers exist. Setting the locator text here fires no textEdited, so the
    // session is not asked to move the home a second time.
    if (const auto p = session_.setatlas()) {
        homeLat_->setText(QString::number(p->latitude));
        homeLon_->setText(QString::number(p->longitude));
        locator_->setText(p->locator);
    }
    // The window stays open and usable without a link. The status names the failure, for example
    // "DX Atlas is not installed: no link".
    if (!session_.connected())
        status_->setText(session_.failure() + QStringLiteral(": no link"));
    adjustSize();
    widenForCaption(this);
    // Placed 38 pixels right of the owner's top-left corner in screen coordinates, or at that
    // screen point when there is no owner.
    move(owner ? owner->mapToGlobal(QPoint(38, 0)) : QPoint(38, 0));
}

QLineEdit* DxAtlasWindow::box(const char* name) const
{
    // Looks an edit up by object name, for example "txtLatitude"; findChild gives null when no
    // child has that name.
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void DxAtlasWindow::closeEvent(QCloseEvent* event)
{
    // The session closes before the widget does, while the link is still held.
    session_.close();
    QWidget::closeEvent(event);
}

} // namespace qv
