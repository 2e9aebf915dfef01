/*
 * Builds the modal about box in a single pass: a large bold version line, a text built from the
 * current local year, a logo read from the program folder, two wrapping text blocks and an OK
 * button that accepts the dialog. The size comes from fixed twips, is clipped to the primary
 * screen and is set before the form is centred.
 */
#include "mainwindow/viewers/AboutWindow.h"

#include "convert/WindowForms.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

AboutWindow::AboutWindow(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About  Quorvane..........."));

    auto* version = new QLabel(QStringLiteral("Quorvane v ") + startup::programVersion(true), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont big = version->font();
    // 1.6 times the default point size, so 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    version->setFont(big);
    // The current year is passed in, so the text follows the clock at the moment the box is built.
    auto* years = new QLabel(startup::anniversaryText(Clock::nowLocal().date().year()), this);
    years->setObjectName(QStringLiteral("Label1"));
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Image1"));
    const QString picture = ProgramFolder::path(QStringLiteral("PicSnd/qLogo.jpg"));
    QPixmap pixmap;
    // Both the existence check and the load must succeed. A file that exists but cannot be decoded
    // also hides the logo and is logged with the same file-not-found text.
    if (QFileInfo::exists(picture) && pixmap.load(picture)) {
        logo->setPixmap(pixmap);
    } else {
        logo->hide();
        ErrorLog(QStringLiteral("frmAbout-load"), 53, QStringLiteral("File not found: ") + picture);
    }
    auto* info = new QLabel(QStringLiteral("Quorvane is a logging program for amateur radio stations: the log, the "
                                           "awards, the DX cluster, rig control and the online logbooks in one place."),
                            this);
    info->setObjectName(QStringLiteral("lblInfoAbout"));
    info->setWordWrap(true);
    auto* thanks = new QLabel(QStringLiteral("With thanks to the operators who tested it on the air, to the makers of "
                                             "Qt, SQLite, Hamlib and the amateur radio reference lists it reads, and "
                                             "to everyone who sent in a fault report."),
                              this);
    thanks->setObjectName(QStringLiteral("ThanksLabel"));
    thanks->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setObjectName(QStringLiteral("cmdOK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(version, 0, Qt::AlignHCenter);
    layout->addWidget(years, 0, Qt::AlignHCenter);
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(info);
    layout->addWidget(thanks);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // The twip size is converted to pixels and then bounded by the screen's available area less a
    // 40x60 pixel margin. For example, an 860x600 area caps the box at 820x540.
    QSize size(Twips::toPixels(12985), Twips::toPixels(8885));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    resize(size);
    // Centring after resize places the box by its final size.
    CenterForm(this);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // No help page of its own.
    if (event->key() == Qt::Key_F1)
        return;
    // Other keys keep QDialog's behaviour, such as Escape rejecting the dialog.
    QDialog::keyPressEvent(event);
}

} // namespace qv
