/*
 * Shows the InfoLinks one at a time and keeps the shown link's 0-based position in position_,
 * which is -1 when none is shown. Getdata finds a callsign's first link and calls showLink, or
 * else showNone, which leaves the callsign in the box for ADD NEW. The arrows, save and delete
 * read the store again and show a position anew. EditButton_'s text tells saving whether to update
 * the shown link or add a new one. GO opens the URL box's target, with pictures in an
 * InfoLinkPicture window, and closing saves the window position in the settings in twips.
 */
#include "mainwindow/notes/InfoLinkWindow.h"

#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"
#include "convert/WindowForms.h"
#include "mainwindow/notes/InfoLinkStore.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// The shown path of Notepad.MDB names the missing file for the operator.
QString InfoLinkWindow::missingFileText()
{
    return QStringLiteral("InfoLink not available - ") + ProgramFolder::shown(QStringLiteral("Logs/Notepad.MDB"))
        + QStringLiteral(" file missing");
}

InfoLinkWindow::InfoLinkWindow(std::unique_ptr<InfoLinkStore> store, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("frmLinkQSO"));
    setWindowTitle(QStringLiteral("LINK QSO"));
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    txtCallsign_ = new QLineEdit(this);
    txtCallsign_->setObjectName(QStringLiteral("txtCallsign"));
    // Box limits: 15 for a callsign and 200 for the file; notes are cut to 255 when saved.
    txtCallsign_->setMaxLength(15);
    txtNotes_ = new QPlainTextEdit(this);
    txtNotes_->setObjectName(QStringLiteral("txtNotes"));
    txtFile_ = new QLineEdit(this);
    txtFile_->setObjectName(QStringLiteral("txtFile"));
    txtFile_->setMaxLength(200);
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    auto* search = button("Command2", "&SEARCH");
    EditButton_ = button("EditButton", "ADD NEW");
    Command1_ = button("Command1", "&DELETE");
    auto* previous = button("Command3", "<");
    auto* next = button("Command4", ">");
    auto* go = button("GOButton", "&GO >");
    Label2_ = label("Label2", "Link: 0/0");

    auto* grid = new QGridLayout(this);
    grid->addWidget(label("Label1", "Callsign"), 0, 0);
    grid->addWidget(txtCallsign_, 0, 1);
    grid->addWidget(Label2_, 0, 2);
    grid->addWidget(label("Label3", "Notes"), 1, 0, Qt::AlignTop);
    grid->addWidget(txtNotes_, 1, 1, 1, 2);
    grid->addWidget(label("Label4", "URL"), 2, 0);
    grid->addWidget(txtFile_, 2, 1);
    grid->addWidget(go, 2, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {previous, next, EditButton_, Command1_})
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->addWidget(label("Label5", "Find"), 4, 0);
    grid->addWidget(txtSearch_, 4, 1);
    grid->addWidget(search, 4, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    // Starts at its twip size but never smaller than its layout needs.
    resize(QSize(Twips::toPixels(5520), Twips::toPixels(4845)).expandedTo(sizeHint()));

    // The Find box searches on the button or on Return, with * and ? as wildcards.
    connect(search, &QPushButton::clicked, this, [this] { Getdata(txtSearch_->text()); });
    connect(txtSearch_, &QLineEdit::returnPressed, this, [this] { Getdata(txtSearch_->text()); });
    connect(EditButton_, &QPushButton::clicked, this, [this] { EditButton_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(previous, &QPushButton::clicked, this, [this] { move(-1); });
    connect(next, &QPushButton::clicked, this, [this] { move(1); });
    connect(go, &QPushButton::clicked, this, [this] { GOButton_Click(); });
}

InfoLinkWindow::~InfoLinkWindow() = default;

void InfoLinkWindow::showLink(int position, const QString& asked)
{
    // Read first, so a failing read leaves position_ and the boxes as they were.
    const InfoLinkStore::Link link = store_->at(position);
    position_ = position;
    txtCallsign_->setText(link.callsign);
    txtNotes_->setPlainText(link.notes);
    txtFile_->setText(link.file);
    EditButton_->setText(QStringLiteral("EDIT"));
    setWindowTitle(QStringLiteral("INFO LINK EDIT ") + asked);
    // Shows the position 1-based: position 2 of 5 links reads "Link :3/5".
    Label2_->setText(QStringLiteral("Link :") + QString::number(position + 1) + QLatin1Char('/') + QString::number(store_->count()));
    Command1_->setEnabled(true);
}

void InfoLinkWindow::showNone(const QString& asked)
{
    // With -1 the button reads ADD NEW and delete stays disabled until a link is shown.
    position_ = -1;
    const int count = store_->count();
    setWindowTitle(asked.isEmpty() ? QStringLiteral("INFO LINK") : QStringLiteral("INFO LINK QSO NOT FOUND FOR ") + asked);
    Label2_->setText(count == 0 ? QStringLiteral("No Links") : QStringLiteral("Link :0/") + QString::number(count));
    EditButton_->setText(QStringLiteral("ADD NEW"));
    // The searched callsign stays in the box so the operator can add a link for it.
    txtCallsign_->setText(asked);
    txtNotes_->clear();
    txtFile_->clear();
    Command1_->setEnabled(false);
}

void InfoLinkWindow::Getdata(const QString& callsign)
{
    try {
        // An empty callsign is not searched; it shows no link under the plain title.
        const int found = callsign.isEmpty() ? -1 : store_->find(callsign);
        if (found >= 0)
            showLink(found, callsign);
        else
            showNone(callsign);
    } catch (const QvError& e) {
        // Errors are only logged; the window keeps what it showed.
        ErrorLog(QStringLiteral("frmLinkQSO_Getdata"), e.number(), e.description());
    }
}

void InfoLinkWindow::EditButton_Click()
{
    // No link is saved without a callsign.
    const QString call = txtCallsign_->text().trimmed();
    if (call.isEmpty())
        return;
    const InfoLinkStore::Link link{call, txtNotes_->toPlainText().left(255), txtFile_->text()};
    try {
        // Updates only when a link is shown in EDIT mode; otherwise the boxes become a new row.
        if (EditButton_->text() == QLatin1String("EDIT") && position_ >= 0)
            store_->update(position_, link);
        else
            store_->add(link);
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmLinkQSO_EditButton"), e.number(), e.description());
        // On failure the operator is told and the boxes keep their text.
        Prompter::instance().message(QStringLiteral("INFO LINK NOT SAVED: ") + e.description());
        return;
    }
    // Shows the first link of the saved callsign, which is the one saved unless an earlier row
    // holds the same callsign.
    Getdata(call);
}

void InfoLinkWindow::Command1_Click()
{
    if (position_ < 0)
        return;
    if (Prompter::instance().message(QStringLiteral("You are about to delete this entry, do you wish to continue?"), QString(),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    try {
        store_->remove(position_);
        const int count = store_->count();
        if (count == 0) {
            position_ = -1;
            txtCallsign_->clear();
            txtNotes_->clear();
            txtFile_->clear();
            EditButton_->setText(QStringLiteral("ADD NEW"));
            Label2_->setText(QStringLiteral("Link :0/0"));
            Command1_->setEnabled(false);
            return;
        }
        // The link before the deleted one is shown, or else the first: deleting position 0 of 3
        // shows the new position 0.
        const int at = std::clamp(position_ - 1, 0, count - 1);
        showLink(at, store_->at(at).callsign);
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmLinkQSO_Command1"), e.number(), e.description());
    }
}

void InfoLinkWindow::move(int step)
{
    try {
        const int count = store_->count();
        if (count == 0)
            return;
        // Steps stay inside the links: > on the last link stays there, and from -1 both > and < go
        // to the first.
        const int at = std::clamp(position_ + step, 0, count - 1);
        // The title takes the shown link's callsign.
        showLink(at, store_->at(at).callsign);
    } catch (const QvError& e) {
        ErrorLog(step < 0 ? QStringLiteral("frmLinkQSO_CL_CMD3Move<") : QStringLiteral("frmLinkQSO_CL_CMD4Move>"), e.number(),
                 e.description());
    }
}

void InfoLinkWindow::GOButton_Click()
{
    const QString target = txtFile_->text().trimmed();
    if (target.isEmpty())
        return;
    // Only the last four characters, upper-cased, mark a picture: "a.jpg" and "A.GIF" both count.
    const QString end = target.right(4).toUpper();
    if (end == QLatin1String(".JPG") || end == QLatin1String(".GIF")) {
        // A picture file that does not exist is ignored without a message.
        if (QFileInfo::exists(target)) {
            // The picture window is owned by this window and deletes itself on close.
            auto* picture = new InfoLinkPicture(target, this);
            picture->show();
            picture->raise();
        }
        return;
    }
    // The desktop opens it in its program; addresses of other schemes are refused.
    ShellOpen(this, target);
}

QPoint InfoLinkWindow::storedPosition()
{
    bool okLeft = false, okTop = false;
    // Positions are stored in twips under WINDOWPOSITION; a missing or non-numeric value falls
    // back to 4470 left and 10 top.
    const double left = GetINIValue(QStringLiteral("InfoWindowPosLeft"), QStringLiteral("WINDOWPOSITION")).toDouble(&okLeft);
    const double top = GetINIValue(QStringLiteral("InfoWindowPosTop"), QStringLiteral("WINDOWPOSITION")).toDouble(&okTop);
    return QPoint(Twips::toPixels(okLeft ? left : 4470), Twips::toPixels(okTop ? top : 10));
}

void InfoLinkWindow::SaveWindowPosition(const QPoint& topLeft)
{
    // Pixels are turned back to twips and rounded to whole numbers.
    SetINIValue(QString::number(qRound(Twips::fromPixels(topLeft.x()))), QStringLiteral("InfoWindowPosLeft"),
                QStringLiteral("WINDOWPOSITION"));
    SetINIValue(QString::number(qRound(Twips::fromPixels(topLeft.y()))), QStringLiteral("InfoWindowPosTop"),
                QStringLiteral("WINDOWPOSITION"));
}

void InfoLinkWindow::closeEvent(QCloseEvent* event)
{
    // The position saved is the parent's when there is one, else this window's own; a minimized or
    // maximized window's position is not saved.
    QWidget* outer = parentWidget() ? parentWidget() : this;
    if (!outer->isMinimized() && !outer->isMaximized())
        SaveWindowPosition(outer->pos());
    QWidget::closeEvent(event);
}

void InfoLinkWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this window's help page.
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

// A separate top-level window owned by owner, so it is destroyed with it.
InfoLinkPicture::InfoLinkPicture(const QString& path, QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmInfoLinkPicture"));
    setWindowTitle(QStringLiteral("InfoLink Picture"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    // A file that cannot be read gives an empty pixmap and an empty window.
    QPixmap pixmap(path);
    picture->setPixmap(pixmap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    CenterForm(this);
}

void InfoLinkPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click anywhere closes the picture.
    close();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace qv
