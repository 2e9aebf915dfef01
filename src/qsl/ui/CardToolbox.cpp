/*
 * Implements the Toolbox of the QSL card designer: a toolbar of twelve actions and three property
 * frames (card size, label, picture) that edit the CardDesign held by a CardDesignWindow. When the
 * design window emits labelChosen or pictureChosen, editLabel or editPicture store that box's
 * index in the frame's "Tag" property and show the frame. Each control of the frame reads the
 * index back through editedIndex, changes design(), marks it changed and calls refresh() so the
 * window redraws. Only one frame shows at a time, and every show or hide emits resized so the
 * enclosing window can fit the Toolbox. Loading and saving go through askFile, and the design
 * window's saveDesign hook runs Savefile when it closes with unsaved changes.
 */
#include "qsl/ui/CardToolbox.h"

#include "qsl/cards/CardDesignFiles.h"
#include "qsl/ui/CardDesignWindow.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/TypedFileName.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "platform/WindowsColour.h"
#include "platform/print/PrintTarget.h"
#include "settings/ErrorLog.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// The tooltip text and the standard style icon of one toolbar button.
struct ButtonDef {
    const char* tip;
    QStyle::StandardPixmap picture;
};
// The order is the button number less one: entry 0 becomes Toolbar1_Button1 and is handled as case
// 1 of Toolbar1_ButtonClick, so reordering entries changes what each button does.
const ButtonDef kButtons[12] = {
    {"Create New QSL Design", QStyle::SP_FileIcon},
    {"Apply standard QSL text to Card", QStyle::SP_FileDialogContentsView},
    {"Create New Label Text", QStyle::SP_FileDialogDetailedView},
    {"Create New Picture", QStyle::SP_DesktopIcon},
    {"Background colour", QStyle::SP_DialogResetButton},
    {"Load QSL Design File", QStyle::SP_DialogOpenButton},
    {"Save QSL Design File", QStyle::SP_DialogSaveButton},
    {"Save QSL Design as Bitmap", QStyle::SP_DriveFDIcon},
    {"Preview QSL Design", QStyle::SP_FileDialogInfoView},
    {"Hide/Show Data", QStyle::SP_TitleBarShadeButton},
    {"Set Card Size", QStyle::SP_TitleBarMaxButton},
    {"Print QSL Design", QStyle::SP_ComputerIcon},
};

// Title endings for the eight data labels, indexed by label number less one, so label 3 gets
// "Label ( 3 ) Properties <TIME>".
const char* const kDataCaptions[8] = {" ) Properties <CALLSIGN>", " ) Properties < D A T E >", " ) Properties <TIME>",
                                      " ) Properties < MHZ >",    " ) Properties <MODE>",        " ) Properties <RST>",
                                      " ) Properties <QSL Via/Rover>", " ) Properties <User Remarks>"};

// The designer's file dialog: the program's own, the same on every desktop.
QString askFile(QWidget* parent, const char* name, const QString& title, const QString& folder, const QString& filter,
                const QString& file, bool save, const QString& suffix = QString())
{
    // On the heap and guarded: the dialog is a child of its window, and goes
    // with it should that window be deleted while the dialog is up.
    const QPointer<QFileDialog> dialog = new QFileDialog(parent, title, folder, filter);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // An existing design is asked about in the designer's own words.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // Saving accepts a name that does not exist yet; opening accepts only a file already on disk.
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // With a default suffix, a typed name without an extension gets it, so "Card2" is saved as
    // "Card2.qsl".
    if (!suffix.isEmpty())
        dialog->setDefaultSuffix(suffix);
    if (!file.isEmpty())
        dialog->selectFile(file);
    // exec runs a nested event loop. If the parent window was deleted meanwhile, the dialog went
    // with it and the guard below returns an empty name.
    const int result = dialog->exec();
    if (!dialog)
        return {};
    // The choice is read before the dialog is deleted. A cancel or an empty choice gives an empty
    // string, which each caller here treats as nothing chosen.
    const QStringList chosen = dialog->selectedFiles();
    delete dialog.data();
    if (result != QDialog::Accepted || chosen.isEmpty())
        return {};
    return chosen.constFirst();
}

// Reads a decimal number from a text box, taking a comma as the decimal point, so "152,4" gives
// 152.4. Empty or non-numeric text gives false, and callers then leave their value alone.
bool numberIn(const QLineEdit* box, double* value)
{
    bool ok = false;
    *value = QString(box->text()).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok;
}

// Ctrl+0 in the label text box writes the Latin zero.
class LatinZeroKey : public QObject {
public:
    using QObject::QObject;
    // Replaces Ctrl+0 in a QLineEdit with that character inserted at the cursor. Returning true
    // swallows the key so a plain 0 is not typed as well; every other event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_0 && (k->modifiers() & Qt::ControlModifier))
                if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                    box->insert(QString(QChar(0x00D8)));
                    return true;
                }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// A right click on a box in the design window reaches editLabel or editPicture through these
// connections. saveDesign reports success only when Savefile returns 1, so a refused or failed
// save keeps the window from treating the design as saved.
CardToolbox::CardToolbox(CardDesignWindow* card, QWidget* parent) : QWidget(parent), card_(card)
{
    setObjectName(QStringLiteral("frmToolbox"));
    setWindowTitle(QStringLiteral("Toolbox"));
    build();
    connect(card_, &CardDesignWindow::labelChosen, this, &CardToolbox::editLabel);
    connect(card_, &CardDesignWindow::pictureChosen, this, &CardToolbox::editPicture);
    // Saved, or not written: a cancelled dialog leaves the design unsaved.
    card_->saveDesign = [this] { return Savefile() > 0; };
}

// bmpSave_ has no parent, so Qt does not delete it with the Toolbox and it is deleted here. The
// hook is cleared because its lambda captures this and must not run after the Toolbox is gone.
CardToolbox::~CardToolbox()
{
    delete bmpSave_;
    if (card_)
        card_->saveDesign = nullptr;
}

// Buttons are numbered from 1 as in Toolbar1_ButtonClick; any number outside 1 to 12 gives
// nullptr.
QAction* CardToolbox::button(int n) const
{
    return n >= 1 && n <= buttons_.size() ? buttons_[n - 1] : nullptr;
}

void CardToolbox::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The Toolbox always takes its size hint, so it grows and shrinks as property frames are shown
    // and hidden; resized tells the enclosing window to follow.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QHBoxLayout;
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setIconSize(QSize(20, 20));
    // Each action carries its 1-based number in the lambda, which is why kButtons must match the
    // cases of Toolbar1_ButtonClick.
    for (int i = 0; i < 12; ++i) {
        QAction* a = toolbar_->addAction(style()->standardIcon(kButtons[i].picture), QString::fromLatin1(kButtons[i].tip));
        a->setObjectName(QStringLiteral("Toolbar1_Button") + QString::number(i + 1));
        a->setToolTip(QString::fromLatin1(kButtons[i].tip));
        connect(a, &QAction::triggered, this, [this, n = i + 1] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    top->addWidget(toolbar_);
    check1_ = new QCheckBox(QStringLiteral("Printer Orientation - Portrait"), this);
    check1_->setObjectName(QStringLiteral("Check1"));
    // Checked means landscape; PrintQSLCard reads this box when it prints.
    connect(check1_, &QCheckBox::toggled, this, [this](bool on) {
        check1_->setText(on ? QStringLiteral("Printer Orientation - Landscape") : QStringLiteral("Printer Orientation - Portrait"));
    });
    top->addWidget(check1_);
    top->addStretch();
    layout->addLayout(top);

    // Card size.
    frameCardSize_ = new QGroupBox(QStringLiteral("Card Size (mm)"), this);
    frameCardSize_->setObjectName(QStringLiteral("frameCardSize"));
    {
        auto* g = new QHBoxLayout(frameCardSize_);
        // The size boxes start at 160 by 100 millimetres, and open applies these values before any
        // file is read.
        txtCardX_ = new QLineEdit(QStringLiteral("160"), frameCardSize_);
        txtCardX_->setObjectName(QStringLiteral("txtCardX"));
        txtCardX_->setToolTip(QStringLiteral("Wiidth of QSL card"));
        txtCardY_ = new QLineEdit(QStringLiteral("100"), frameCardSize_);
        txtCardY_->setObjectName(QStringLiteral("txtCardY"));
        txtCardY_->setToolTip(QStringLiteral("Height of QSL card"));
        for (QLineEdit* b : {txtCardX_, txtCardY_})
            b->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        auto* apply = new QPushButton(QStringLiteral("Apply"), frameCardSize_);
        apply->setObjectName(QStringLiteral("Command3"));
        // The design is marked changed before the size is checked, so a size that applyCardSize
        // refuses still leaves the design marked unsaved.
        connect(apply, &QPushButton::clicked, this, [this] {
            card_->changed();
            applyCardSize();
        });
        auto* by = new QLabel(QStringLiteral("by"), frameCardSize_);
        by->setObjectName(QStringLiteral("lblCardBy"));
        g->addWidget(txtCardX_);
        g->addWidget(by);
        g->addWidget(txtCardY_);
        g->addWidget(apply);
        g->addStretch();
    }
    layout->addWidget(frameCardSize_);

    // Label properties.
    frameLabel_ = new QGroupBox(QStringLiteral("Label Properties"), this);
    frameLabel_->setObjectName(QStringLiteral("FrameLabel"));
    {
        auto* g = new QGridLayout(frameLabel_);
        frameLabelText_ = new QLineEdit(frameLabel_);
        frameLabelText_->setObjectName(QStringLiteral("FrameLabelText"));
        frameLabelText_->installEventFilter(new LatinZeroKey(frameLabelText_));
        connect(frameLabelText_, &QLineEdit::textChanged, this, &CardToolbox::labelTextEdited);
        combo1_ = new QComboBox(frameLabel_);
        combo1_->setObjectName(QStringLiteral("Combo1"));
        combo1_->setToolTip(QStringLiteral("set card dimensions"));
        combo1_->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
        // The combo row is stored as the label's alignment: 0 Left, 1 Right, 2 Center. Label
        // numbers below 1 (including the -1 of an unset Tag) or labels that no longer exist are
        // ignored.
        connect(combo1_, &QComboBox::activated, this, [this](int i) {
            const int index = editedIndex(frameLabel_);
            if (index < 1 || !card_->design().labels.count(index))
                return;
            card_->design().labels[index].alignment = i;
            card_->changed();
            card_->refresh();
        });
        auto makeButton = [&](const char* name, const char* text, const char* tip) {
            auto* b = new QPushButton(QString::fromLatin1(text), frameLabel_);
            b->setObjectName(QString::fromLatin1(name));
            b->setToolTip(QString::fromLatin1(tip));
            return b;
        };
        QPushButton* colour = makeButton("Command1", "Colour...", "Change colour of text");
        QPushButton* back = makeButton("Command12", "Back Color", "Change background colour of text area");
        command13_ = makeButton("Command13", "Tran/Opaq", "Change text background to trasnparent or opague");
        QPushButton* font = makeButton("Command7", "Font...", "Change font name, size, bold. italic");
        command2_ = makeButton("Command2", "Delete", "delete test container");
        // One routine serves both colour buttons: true edits the text colour and false the
        // background. Colours are kept as Windows colour numbers and converted both ways, and a
        // cancelled chooser (an invalid QColor) changes nothing.
        auto chooseColour = [this](bool text) {
            const int index = editedIndex(frameLabel_);
            if (index < 1 || !card_->design().labels.count(index))
                return;
            CardLabel& l = card_->design().labels[index];
            const QColor c = Prompter::instance().chooseColour(colourFromWindowsNumber(quint32(text ? l.foreColor : l.backColor)));
            if (!c.isValid())
                return;
            (text ? l.foreColor : l.backColor) = qint32(windowsNumberFromColour(c));
            card_->changed();
            card_->refresh();
        };
        connect(colour, &QPushButton::clicked, this, [chooseColour] { chooseColour(true); });
        connect(back, &QPushButton::clicked, this, [chooseColour] { chooseColour(false); });
        // Flips the label between opaque and transparent background; the button caption then shows
        // the new state.
        connect(command13_, &QPushButton::clicked, this, [this] {
            const int index = editedIndex(frameLabel_);
            if (index < 1 || !card_->design().labels.count(index))
                return;
            CardLabel& l = card_->design().labels[index];
            l.opaque = !l.opaque;
            command13_->setText(l.opaque ? QStringLiteral("OPAQUE.") : QStringLiteral("TRANS."));
            card_->changed();
            card_->refresh();
        });
        // The dialog starts from the label's stored font, and a cancel leaves every field as it
        // was. On OK, family, point size and the four style flags are copied back.
        connect(font, &QPushButton::clicked, this, [this] {
            const int index = editedIndex(frameLabel_);
            if (index < 1 || !card_->design().labels.count(index))
                return;
            CardLabel& l = card_->design().labels[index];
            QFont initial(l.fontName);
            initial.setPointSizeF(l.fontSize);
            initial.setBold(l.bold);
            initial.setItalic(l.italic);
            initial.setStrikeOut(l.strikethru);
            initial.setUnderline(l.underline);
            QFontDialog dialog(initial, card_);
            dialog.setObjectName(QStringLiteral("Dialog"));
            dialog.setOption(QFontDialog::DontUseNativeDialog);
            if (dialog.exec() != QDialog::Accepted)
                return;
            const QFont f = dialog.selectedFont();
            l.fontName = f.family();
            l.fontSize = f.pointSizeF();
            l.bold = f.bold();
            l.italic = f.italic();
            l.strikethru = f.strikeOut();
            l.underline = f.underline();
            card_->changed();
            card_->refresh();
        });
        // The index test also stops the -1 of an unset Tag. After a deletion the frame has no
        // label left to edit, so it is hidden and resized is emitted.
        connect(command2_, &QPushButton::clicked, this, [this] {
            const int index = editedIndex(frameLabel_);
            // The data labels stay.
            if (index <= 8)
                return;
            card_->changed();
            card_->design().labels.erase(index);
            card_->refresh();
            frameLabel_->hide();
            Q_EMIT resized();
        });
        g->addWidget(frameLabelText_, 0, 0, 1, 3);
        g->addWidget(combo1_, 0, 3);
        g->addWidget(colour, 1, 0);
        g->addWidget(back, 1, 1);
        g->addWidget(command13_, 1, 2);
        g->addWidget(font, 1, 3);
        g->addWidget(command2_, 1, 4);
    }
    layout->addWidget(frameLabel_);

    // Picture properties.
    framePicture_ = new QGroupBox(QStringLiteral("Picture Properties"), this);
    framePicture_->setObjectName(QStringLiteral("FramePicture"));
    {
        auto* g = new QHBoxLayout(framePicture_);
        auto* size = new QLabel(QStringLiteral("Size:"), framePicture_);
        size->setObjectName(QStringLiteral("lblPictureSize"));
        framePictureX_ = new QLineEdit(framePicture_);
        framePictureX_->setObjectName(QStringLiteral("FramePictureX"));
        auto* by = new QLabel(QStringLiteral("by"), framePicture_);
        by->setObjectName(QStringLiteral("lblPictureBy"));
        framePictureY_ = new QLineEdit(framePicture_);
        framePictureY_->setObjectName(QStringLiteral("FramePictureY"));
        for (QLineEdit* b : {framePictureX_, framePictureY_}) {
            b->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
            connect(b, &QLineEdit::textEdited, this, &CardToolbox::pictureSizeEdited);
        }
        auto* load = new QPushButton(QStringLiteral("Picture.."), framePicture_);
        load->setObjectName(QStringLiteral("Command6"));
        auto* remove = new QPushButton(QStringLiteral("Delete"), framePicture_);
        remove->setObjectName(QStringLiteral("Command5"));
        // Unlike the other picture controls, index 0 is allowed here, so the background can get a
        // new file.
        connect(load, &QPushButton::clicked, this, [this] {
            const int index = editedIndex(framePicture_);
            if (index < 0 || !card_->design().pictures.count(index))
                return;
            const QString path = askFile(card_, "Dialog", QStringLiteral("Open Picture File"), cardDesignFolder(),
                                         QStringLiteral("JPEG Image (*.jpg *.jpeg);;Graphics Interchange Format (*.gif);;"
                                                        "Windows Bitmap (*.bmp);;All Files (*)"),
                                         QString(), false);
            // The dialog is modal, so card_ is tested again after it; the card may have gone while
            // the dialog was up.
            if (path.isEmpty() || !card_)
                return;
            card_->changed();
            const QPixmap picture = CardDesignWindow::readPicture(path);
            if (picture.isNull()) {
                tell(QStringLiteral("Unable to Load Picture File"));
                return;
            }
            CardPicture& p = card_->design().pictures[index];
            p.path = path;
            // An added picture shows at its own size.
            if (index > 0) {
                // Width and height become twips from the picture's pixel size. The size boxes show
                // the stored value divided by 15, the same ratio pictureSizeEdited multiplies by.
                p.width = qint32(std::lround(Twips::fromPixels(picture.width())));
                p.height = qint32(std::lround(Twips::fromPixels(picture.height())));
                framePictureX_->setText(QString::number(p.width / 15.0));
                framePictureY_->setText(QString::number(p.height / 15.0));
            }
            // The read pixmap is handed to the window for this box, and refresh lays the boxes out
            // from the updated model.
            card_->setPicture(index, picture);
            card_->refresh();
        });
        // An added picture loses its model entry and its frame. The background (index 0) keeps its
        // entry and only loses its file, so the card still has a background box; in both cases the
        // shown pixmap is cleared.
        connect(remove, &QPushButton::clicked, this, [this] {
            const int index = editedIndex(framePicture_);
            if (index < 0 || !card_->design().pictures.count(index))
                return;
            card_->changed();
            if (index > 0) {
                card_->design().pictures.erase(index);
                framePicture_->hide();
            } else {
                card_->design().pictures[0].path.clear();
            }
            card_->setPicture(index, QPixmap());
            card_->refresh();
            Q_EMIT resized();
        });
        g->addWidget(size);
        g->addWidget(framePictureX_);
        g->addWidget(by);
        g->addWidget(framePictureY_);
        g->addWidget(load);
        g->addWidget(remove);
        g->addStretch();
    }
    layout->addWidget(framePicture_);
    for (QGroupBox* f : {frameCardSize_, frameLabel_, framePicture_})
        f->hide();

    // frmBMPSave: the hidden window that holds the captured card.
    bmpSave_ = new QWidget(nullptr, Qt::Window);
    bmpSave_->setObjectName(QStringLiteral("frmBMPSave"));
    bmpSave_->setWindowTitle(QStringLiteral("BMP SAVE AS FORM"));
    bmpPicture_ = new QLabel(bmpSave_);
    bmpPicture_->setObjectName(QStringLiteral("Picture1"));
    bmpPicture_->move(0, 0);
}

// The index of the label or picture a frame is editing, as stored in its "Tag" property by
// editLabel or editPicture; -1 when no index has been stored or it is not a number.
int CardToolbox::editedIndex(QGroupBox* frame) const
{
    bool ok = false;
    const int index = frame->property("Tag").toInt(&ok);
    return ok ? index : -1;
}

// Shows only the given frame; nullptr hides all three.
void CardToolbox::showFrame(QGroupBox* frame)
{
    for (QGroupBox* f : {frameCardSize_, frameLabel_, framePicture_})
        f->setVisible(f == frame);
    // The Toolbox takes its new height now, before its window is fitted to it.
    layout()->activate();
    Q_EMIT resized();
}

// Does nothing when no frame is shown, so resized is emitted only when the Toolbox really shrinks.
void CardToolbox::focusLost()
{
    if (!frameCardSize_->isVisible() && !frameLabel_->isVisible() && !framePicture_->isVisible())
        return;
    showFrame(nullptr);
}

// When the Toolbox sits in an MDI subwindow, that subwindow is made active so the frame just shown
// has the focus; otherwise nothing happens.
void CardToolbox::takeFocus()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
}

void CardToolbox::tell(const QString& text)
{
    Prompter::instance().message(text);
}

// Clearing CardPrinterChosen makes the first print after opening show the printer dialog. The size
// boxes are applied so the design has a size before a file is read. Clearing the unsaved flag
// keeps Loadfile's CreateNew from asking to save a design the user never edited.
void CardToolbox::open()
{
    CardPrinterChosen = false;
    applyCardSize();
    bmpSave_->resize(card_->size());
    card_->QSLdatachanged = false;
    Loadfile();
}

// n is the 1-based button number set in build; numbers outside 1 to 12 do nothing.
void CardToolbox::Toolbar1_ButtonClick(int n)
{
    switch (n) {
    case 1:
        newQSL();
        // CreateNew leaves button 2 disabled, so it is enabled only here, after a new design.
        button(2)->setEnabled(true);
        break;
    case 2:
        defaultText();
        // The standard text is added once; button 2 stays off until a new design or a load enables
        // it again.
        button(2)->setEnabled(false);
        break;
    case 3:
        NewLabel();
        break;
    case 4:
        newPicture();
        break;
    case 5:
        changebackcolour();
        break;
    case 6:
        // Forces the file dialog even when a remembered design file exists.
        cardDesigner().AskForDesignFile = true;
        Loadfile();
        break;
    case 7:
        Savefile();
        break;
    case 8:
        // The bitmap is taken in print view (no borders, empty data labels hidden), then the card
        // goes back to the edit view.
        card_->dropborders(true);
        SaveToPicture();
        card_->dropborders(false);
        break;
    case 9:
        preview();
        break;
    case 10: {
        CardDesign& d = card_->design();
        // Label 1 decides for all eight data labels: if it shows, all are hidden, otherwise all
        // are shown. A design without label 1 counts as hidden, so the labels become visible.
        const bool shown = d.labels.count(1) && d.labels[1].visible;
        for (int i = 1; i <= 8; ++i)
            if (d.labels.count(i))
                d.labels[i].visible = !shown;
        card_->refresh();
        break;
    }
    case 11:
        showFrame(frameCardSize_);
        break;
    case 12:
        PrintQSLCard();
        break;
    default:
        break;
    }
}

// Enabling covers buttons 3 to 12 and leaves button 2 as it is, while disabling starts at 2.
// Button 1 is never disabled, so a new design can always be started.
void CardToolbox::EnableToolbar(bool enable)
{
    for (int n = enable ? 3 : 2; n <= 12; ++n)
        button(n)->setEnabled(enable);
}

// Buttons 2 to 12 are off while the old design is replaced. An unsaved design is offered for
// saving first; answering No discards it.
void CardToolbox::CreateNew()
{
    for (int n = 2; n <= 12; ++n)
        button(n)->setEnabled(false);
    if (card_->QSLdatachanged
        && Prompter::instance().message(QStringLiteral("Do you wish to save existing design?"), QStringLiteral("SAVE FILE"),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes)
        Savefile();
    card_->CreateNew();
    EnableToolbar(true);
    card_->QSLdatachanged = false;
}

// The probe label measures, in pixels, the height of a framed label in the template's font: bold
// Tahoma at 8.25 points. That height is converted to twips and passed to newQslDesign, which lays
// out the new design.
void CardToolbox::newQSL()
{
    CreateNew();
    card_->setCaption(QStringLiteral("Design Window - New"));
    // The height of a label box in the template's look.
    QLabel probe;
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    probe.setFont(f);
    probe.setFrameShape(QFrame::Box);
    probe.setText(QStringLiteral("NEWLABEL"));
    newQslDesign(card_->design(), Twips::fromPixels(probe.sizeHint().height()));
    card_->dropborders(false);
    EnableToolbar(true);
    // A new design is unsaved until it is saved.
    card_->QSLdatachanged = true;
}

// When no source of operator values is set, an empty CardOperator is used.
void CardToolbox::defaultText()
{
    addStandardTexts(card_->design(), operatorValues ? operatorValues() : CardOperator{});
    card_->dropborders(false);
    EnableToolbar(true);
    card_->QSLdatachanged = true;
}

// Each new label takes the next free label number, is placed at 120, 120 in design units and is
// captioned with its number, for example "New Label 9".
void CardToolbox::NewLabel()
{
    card_->changed();
    CardDesign& d = card_->design();
    const int n = d.nextLabelIndex();
    CardLabel l;
    l.caption = QStringLiteral("New Label ") + QString::number(n);
    l.left = 120;
    l.top = 120;
    d.labels[n] = l;
    card_->refresh();
}

void CardToolbox::newPicture()
{
    card_->changed();
    CardDesign& d = card_->design();
    const int n = d.nextPictureIndex();
    // A 91st added picture is refused.
    if (n > CardDesign::MaxPictures)
        return;
    // A new picture box has no file and is placed at 120, 120 with a size of 1500 by 1500, which
    // the size boxes show as 100 by 100.
    d.pictures[n] = CardPicture{QString(), 120, 120, 1500, 1500};
    card_->setPicture(n, QPixmap());
    card_->refresh();
}

// Edits the card's background colour, kept as a Windows colour number; a cancelled chooser leaves
// it as it was.
void CardToolbox::changebackcolour()
{
    CardDesign& d = card_->design();
    const QColor c = Prompter::instance().chooseColour(colourFromWindowsNumber(quint32(d.backColor)));
    if (!c.isValid())
        return;
    d.backColor = qint32(windowsNumberFromColour(c));
    card_->changed();
    card_->refresh();
}

// Switches between print view and edit view, with a wait cursor while the boxes are redrawn.
void CardToolbox::preview()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    card_->dropborders(!card_->printView());
    QApplication::restoreOverrideCursor();
}

// Reads the millimetre boxes and sets the design size in twips. Both values must be numbers from
// 10 to 1000: "160" by "100" passes, while "5" or "abc" gets the message and leaves the design as
// it was.
void CardToolbox::applyCardSize()
{
    double x = 0, y = 0;
    // A size that is no number of millimetres changes nothing.
    if (!numberIn(txtCardX_, &x) || !numberIn(txtCardY_, &y) || x < 10 || y < 10 || x > 1000 || y > 1000) {
        tell(QStringLiteral("The card size must be a number of millimetres from 10 to 1000"));
        return;
    }
    CardDesign& d = card_->design();
    d.width = cardTwipsFromMillimetres(x);
    d.height = cardTwipsFromMillimetres(y);
    card_->refresh();
    // The capture window keeps the card's new size.
    if (bmpSave_)
        bmpSave_->resize(card_->size());
    Q_EMIT resized();
}

// filling_ is set while editLabel puts a caption into the box. Without it, just opening a label
// would write the caption back, mark the design changed and redraw.
void CardToolbox::labelTextEdited(const QString& text)
{
    if (filling_)
        return;
    const int index = editedIndex(frameLabel_);
    if (index < 1 || !card_->design().labels.count(index))
        return;
    card_->design().labels[index].caption = text;
    card_->changed();
    card_->refresh();
}

// Only added pictures are resized; the background (index 0) and an unset Tag (-1) are skipped. A
// box that is empty, not a number or not above zero leaves that side as it was. Typing 80 stores
// 80 × 15 = 1200.
void CardToolbox::pictureSizeEdited()
{
    const int index = editedIndex(framePicture_);
    if (index < 1 || !card_->design().pictures.count(index))
        return;
    CardPicture& p = card_->design().pictures[index];
    double w = 0, h = 0;
    if (numberIn(framePictureX_, &w) && w > 0)
        p.width = qint32(std::lround(w * 15));
    if (numberIn(framePictureY_, &h) && h > 0)
        p.height = qint32(std::lround(h * 15));
    // The position is kept at zero or more.
    p.left = std::max(0, p.left);
    p.top = std::max(0, p.top);
    card_->changed();
    card_->refresh();
}

// Fills the label frame from the model: the Tag index, the caption, an alignment clamped to the
// combo's three rows, and the opaque caption.
void CardToolbox::editLabel(int index)
{
    CardDesign& d = card_->design();
    if (!d.labels.count(index))
        return;
    const CardLabel& l = d.labels[index];
    frameLabel_->setProperty("Tag", index);
    // Set while the caption is written so labelTextEdited ignores this textChanged.
    filling_ = true;
    frameLabelText_->setText(l.caption);
    filling_ = false;
    combo1_->setCurrentIndex(std::clamp(l.alignment, 0, 2));
    // The texts of labels 1 to 6 come from the QSO.
    const bool free = index > 6;
    frameLabelText_->setEnabled(free);
    // Delete is enabled from label 7 upward, but its handler removes only labels above 8.
    command2_->setEnabled(free);
    button(3)->setEnabled(true);
    button(4)->setEnabled(true);
    command13_->setText(l.opaque ? QStringLiteral("OPAQUE.") : QStringLiteral("TRANS."));
    // Data labels 1 to 8 get their kDataCaptions ending; any other label gets a plain "Properties"
    // title.
    frameLabel_->setTitle(QStringLiteral("Label ( ") + QString::number(index)
                          + (index <= 8 ? QString::fromLatin1(kDataCaptions[index - 1]) : QStringLiteral(" ) Properties")));
    showFrame(frameLabel_);
    takeFocus();
    if (free) {
        frameLabelText_->setFocus();
        frameLabelText_->selectAll();
    }
}

// Fills the picture frame. The size boxes can be edited only for added pictures; the background's
// size comes from d.background() rather than its stored entry.
void CardToolbox::editPicture(int index)
{
    CardDesign& d = card_->design();
    if (!d.pictures.count(index))
        return;
    const CardPicture& p = d.pictures[index];
    framePicture_->setProperty("Tag", index);
    framePictureX_->setEnabled(index > 0);
    framePictureY_->setEnabled(index > 0);
    const CardPicture shown = index == 0 ? d.background() : p;
    framePictureX_->setText(QString::number(shown.width / 15.0));
    framePictureY_->setText(QString::number(shown.height / 15.0));
    showFrame(framePicture_);
    takeFocus();
}

// Uses the remembered design file when it exists and no dialog was asked for; otherwise the user
// picks one. A cancelled pick disables buttons 2 to 12 and leaves the current design untouched.
void CardToolbox::Loadfile()
{
    CardDesignerState& st = cardDesigner();
    const QString folder = cardDesignFolder();
    QString path = rememberedCardDesignPath();
    if (path.isEmpty() || !QFileInfo::exists(path) || st.AskForDesignFile) {
        path = askFile(card_, "Dialog", QStringLiteral("Open QSL Design File"), folder, QStringLiteral("Data File (*.qsl)"),
                       QString(), false);
        if (!card_)
            return;
        if (path.isEmpty()) {
            EnableToolbar(false);
            return;
        }
        // Only the file name is kept as CardDesignFile, not its folder.
        st.CardDesignFile = QFileInfo(path).fileName();
    }
    // The current design is cleared (with its save question) before the file is read, so a read
    // that fails leaves an empty design.
    CreateNew();
    // The design read from the file starts with the current card size, so that size stays unless
    // the file gives another.
    CardDesign d;
    d.width = card_->design().width;
    d.height = card_->design().height;
    QString error;
    // A failed read is written to the error log when logging is on and is told to the user with
    // the path and the reader's message.
    if (!loadCardDesignFile(path, &d, &error)) {
        if (ErrorLoggingOn())
            ErrorLog(objectName() + QStringLiteral("_sub_loadfile 0"), 0, error);
        tell(QStringLiteral("The QSL design could not be read:") + QChar(13) + path + QChar(13) + error);
        return;
    }
    // After a good read, the size boxes show the design's millimetres, all twelve buttons are
    // enabled, the design counts as saved, and it is remembered for the next opening.
    card_->setDesign(d);
    card_->dropborders(false);
    txtCardX_->setText(QString::number(cardMillimetresFromTwips(d.width)));
    txtCardY_->setText(QString::number(cardMillimetresFromTwips(d.height)));
    bmpSave_->resize(card_->size());
    for (QAction* b : buttons_)
        b->setEnabled(true);
    card_->QSLdatachanged = false;
    rememberCardDesign();
    card_->setCaption(QStringLiteral("Design Window - File: ") + rememberedCardDesignPath());
}

// Returns 1 when there was nothing to save or the save succeeded, 0 when the dialog was cancelled
// or overwriting was declined, and -1 when the name was refused or writing failed.
int CardToolbox::Savefile()
{
    if (!card_->QSLdatachanged)
        return 1;
    const QString folder = cardDesignFolder();
    // The first save suggests "Card1.qsl"; later ones suggest the last name saved under.
    const QString path = askFile(card_, "Dialog", QStringLiteral("SAVE QSL Design File"), folder,
                                 QStringLiteral("Data File (*.qsl)"),
                                 lastDesignName_.isEmpty() ? QStringLiteral("Card1.qsl") : lastDesignName_, true,
                                 QStringLiteral("qsl"));
    if (path.isEmpty() || !card_)
        return 0;
    // A name the QSL folder could not hold under it (a device name, a NUL) is
    // refused; the design stays unsaved.
    if (fileInFolder(folder, QFileInfo(path).fileName()).isEmpty()) {
        Prompter::instance().message(QStringLiteral("THE QSL DESIGN WAS NOT SAVED") + QChar(13) + QFileInfo(path).fileName()
                                         + QChar(13) + QStringLiteral("is no name a design file can have"),
                                     QStringLiteral("SAVE FILE"), QMessageBox::Ok, QMessageBox::Warning);
        return -1;
    }
    // The chosen name is remembered before the overwrite question, so declining still changes the
    // suggested and remembered name.
    lastDesignName_ = QFileInfo(path).fileName();
    cardDesigner().CardDesignFile = lastDesignName_;
    // The dialog was told not to confirm overwriting, so this is the only question about an
    // existing file.
    if (QFileInfo::exists(path)
        && Prompter::instance().message(QStringLiteral("FILE EXISTS - DO YOU WISH TO OVERWRITE IT?"), QString(),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return 0;
    QString error;
    if (!saveCardDesignFile(path, card_->design(), &error)) {
        Prompter::instance().message(QStringLiteral("THE QSL DESIGN WAS NOT SAVED") + QChar(13) + path + QChar(13) + error,
                                     QStringLiteral("SAVE FILE"), QMessageBox::Ok, QMessageBox::Warning);
        return -1;
    }
    card_->setCaption(QStringLiteral("Design Window - File: ") + path);
    card_->QSLdatachanged = false;
    // The saved design is the one the instant card and the next opening use.
    rememberCardDesign();
    return 1;
}

// The card is grabbed in whatever view it shows; button 8 switches it to print view first.
void CardToolbox::SaveToPicture()
{
    // Lets pending repaints run, so a just-made view change appears in the grab.
    QApplication::processEvents();
    const QPixmap picture = card_->grabCard();
    bmpPicture_->setPixmap(picture);
    bmpPicture_->resize(picture.size());
    bmpSave_->resize(picture.size());
    // The dialog belongs to the capture window only while that window is visible; otherwise it
    // belongs to the design window.
    const QString path = askFile(bmpSave_->isVisible() ? bmpSave_ : static_cast<QWidget*>(card_), "CommonDialog1",
                                 QStringLiteral("Save QSL Design As Bitmap (.BMP) file"), QString(),
                                 QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("QSL1.BMP"), true, QStringLiteral("BMP"));
    // A cancelled dialog writes nothing.
    if (path.isEmpty())
        return;
    QImageWriter writer(path, "bmp");
    if (!writer.write(picture.toImage()))
        Prompter::instance().message(QStringLiteral("Error ") + QString::number(int(writer.error())) + QStringLiteral(" : ")
                                         + writer.errorString() + QChar(13) + path,
                                     QString(), QMessageBox::Ok, QMessageBox::Warning);
}

// PrintOrientation is 2 for landscape (Check1 ticked) and 1 for portrait. The card is printed in
// print view and returned to the edit view whether or not printing succeeded.
void CardToolbox::PrintQSLCard()
{
    PrintOrientation = check1_->isChecked() ? 2 : 1;
    // Printed in print view, then back to the edit view.
    card_->dropborders(true);
    // The printer dialog appears only until a print has succeeded; after that the chosen printer
    // is used without asking.
    const bool printed = card_->printCard(PrintOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          !CardPrinterChosen);
    card_->dropborders(false);
    if (!printed)
        return;
    CardPrinterChosen = true;
    const QDate today = Clock::nowLocal().date();
    // Today's date is read once and handed to the rule that gives the QSL-sent mark from the
    // stored one. When the user declines or marking fails, the attached QSO source is not told.
    if (!card_->askAndMarkRemote([today](const QString& present) { return queueCardSentMark(present, today); }))
        return;
    // The label window reads its queue again; the card follows its new row.
    if (const CardRemote remote = card_->remote(); remote.printed)
        remote.printed();
}

} // namespace qv
