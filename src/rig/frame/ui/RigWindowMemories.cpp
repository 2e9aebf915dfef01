// The memory buttons of a rig window: the bank they show, the bank arrows,
// a click that tunes to a memory, the pop-up menu of the right button, the
// properties frame and the frequency dragged from the display onto a button.
#include "rig/frame/ui/RigWindowFrame.h"

#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/MemoryCaption.h"
#include "rig/frame/MemoryRecall.h"
#include "rig/frame/MemoryTraits.h"
#include "settings/ErrorLog.h"
#include "rig/frame/ui/UpDown.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::rig {

namespace {

// What a drag from a rig window's display carries: the window it started in.
const QString kVfoDragFormat = QStringLiteral("application/x-quorvane-rig-vfo");

// One default memory: the caption written onto a button and the mode kept in that button's Tag.
struct ResetRow {
    const char* caption;
    const char* mode;
};
// Twelve rows in button order; resetAll writes row i onto CustomFreq_[i], so this table must hold
// exactly as many rows as there are memory buttons.
const ResetRow kResetAll[12] = {{"1.800", "CW"},   {"3.500", "CW"},   {"7.000", "CW"},   {"10.100", "CW"},
                                {"14.250", "SSB"}, {"18.068", "CW"},  {"21.200", "SSB"}, {"24.900", "CW"},
                                {"28.500", "SSB"}, {"50.110", "SSB"}, {"144.300", "SSB"}, {"432.200", "SSB"}};

// A memory's mode lives in the button's dynamic "Tag" property, not in its text; a button whose
// Tag was never set reads as an empty mode.
QString tagOf(const QPushButton* b) { return b->property("Tag").toString(); }
void setTag(QPushButton* b, const QString& tag) { b->setProperty("Tag", tag); }

} // namespace

// The family's memory traits are looked up by this window's index on every call, so all the memory
// code of one window follows the same entry.
const RigMemoryTraits& RigWindowFrame::memoryTraits() const { return rig::memoryTraits(traits_.index); }

QWidget* RigWindowFrame::buildMemories()
{
    const RigMemoryTraits& m = memoryTraits();
    memories_ = new QGroupBox(this);
    memories_->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(memories_);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    // A placeholder only; showBank replaces it with the bank's name once a bank has been read.
    lblMemoryBank_ = new QLabel(QStringLiteral("Mem. Bank # 0 "), memories_);
    lblMemoryBank_->setObjectName(QStringLiteral("lblMemoryBank"));
    grid->addWidget(lblMemoryBank_, 0, 0, 1, 6);
    // Two rows of six: button i goes to row 1 + i/6, column i%6, so button 7 sits in row 2, column
    // 1. Each button takes drops and is watched by this window's event filter, which passes
    // right-button releases and drag events on to memoryEvent.
    for (int i = 0; i < 12; ++i) {
        auto* b = new QPushButton(memories_);
        b->setObjectName(QStringLiteral("CustomFreq_%1").arg(i));
        b->setMinimumWidth(40);
        b->setAcceptDrops(true);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { CustomFreq_Click(i); });
        grid->addWidget(b, 1 + i / 6, i % 6);
        CustomFreq_[i] = b;
    }
    // The seventh arrow pair spans both button rows in column 6 and steps the bank instead of
    // tuning.
    UpDown_[6] = new UpDown(QStringLiteral("UpDown6"), memories_);
    grid->addWidget(UpDown_[6], 1, 6, 2, 1);
    connect(UpDown_[6], &UpDown::upClicked, this, [this] { stepBank(true); });
    connect(UpDown_[6], &UpDown::downClicked, this, [this] { stepBank(false); });
    // Only where the traits allow it is the bank label watched, so only there does a double-click
    // on it reach renameBankByLabel.
    if (m.bankDoubleClickRenames)
        lblMemoryBank_->installEventFilter(this);
    lblInfo_->setText(QString::fromLatin1(m.infoDesign));
    // The pop-up and the properties frame are built once here; each right-click later enables
    // their items or fills their labels for the chosen button.
    buildMemoryPopup();
    buildProperties();
    return memories_;
}

void RigWindowFrame::buildMemoryPopup()
{
    const RigMemoryTraits& m = memoryTraits();
    mnupopup_ = new QMenu(QString::fromLatin1(m.popupCaption), this);
    mnupopup_->setObjectName(QStringLiteral("mnupopup"));
    // Each action gets an object name so that CustomFreq_MouseUp can find it with findChild and
    // enable it. The paste and properties names come from the traits, and the enabling code reads
    // the same traits names.
    auto item = [this](const char* name, const QString& caption, std::function<void()> run) {
        QAction* a = mnupopup_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, std::move(run));
    };
    item("mnuCustomFrequency", QString::fromLatin1(m.addCaption), [this] { addFrequency(false); });
    item("mnuPopupEdit", QStringLiteral("Edit Frequency"), [this] { addFrequency(true); });
    item("mnuPopupDelete", QStringLiteral("Delete Frequency"), [this] { deleteFrequency(); });
    item(m.pasteName, QStringLiteral("Paste Frequency"), [this] { pasteFrequency(); });
    item("mnuPopupEditMode", QString::fromLatin1(m.editModeCaption), [this] { editMode(); });
    item("mnupopupClearAll", QStringLiteral("Clear All"), [this] { clearAll(); });
    item("mnupopupResetAll", QStringLiteral("Reset All"), [this] { resetAll(); });
    item("mnuPopupAddComment", QStringLiteral("Add Comment"), [this] { addComment(false); });
    item("mnuPopupEditComment", QStringLiteral("Edit Comment"), [this] { addComment(true); });
    item("mnuPopupDeleteComment", QStringLiteral("Delete Comment"), [this] { deleteComment(); });
    item("mnuPopupRename", QStringLiteral("Rename Bank"), [this] { renameBank(); });
    item(m.propertiesName, QStringLiteral("Properties"), [this] { showProperties(); });
}

void RigWindowFrame::buildProperties()
{
    const RigMemoryTraits& m = memoryTraits();
    // A floating box over the window, outside any layout; it stays hidden until showProperties
    // fills and shows it.
    Propertiesframe_ = new QGroupBox(QStringLiteral("Properties"), this);
    Propertiesframe_->setObjectName(QStringLiteral("Propertiesframe"));
    Propertiesframe_->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(Propertiesframe_);
    box->setContentsMargins(6, 4, 6, 4);
    box->setSpacing(1);
    auto* close = new QPushButton(QStringLiteral("X"), Propertiesframe_);
    close->setObjectName(QString::fromLatin1(m.closeName));
    close->setFixedSize(22, 20);
    box->addWidget(close, 0, Qt::AlignRight);
    const char* design[6] = {"Memory #:", "Bank #:", "Bank Name:", "Frequency:", "Mode:", "Comment:"};
    for (int i = 0; i < 6; ++i) {
        Datalabel_[i] = new QLabel(QString::fromLatin1(design[i]), Propertiesframe_);
        Datalabel_[i]->setObjectName(QStringLiteral("Datalabel_%1").arg(i));
        // Every data label is watched, so a click on any of them hides the frame in memoryEvent.
        Datalabel_[i]->installEventFilter(this);
        box->addWidget(Datalabel_[i]);
    }
    connect(close, &QPushButton::clicked, this, [this] { hideProperties(); });
    // A click on the frame itself hides it only in families with frameClickHides; memoryEvent
    // checks the same flag again.
    if (m.frameClickHides)
        Propertiesframe_->installEventFilter(this);
    // The position is given in twips and converted to pixels, relative to this window because the
    // window is the box's parent.
    Propertiesframe_->move(Twips::toPixels(3520), Twips::toPixels(150));
    Propertiesframe_->hide();
}

void RigWindowFrame::hideProperties() { Propertiesframe_->hide(); }

// --- banks -----------------------------------------------------------------

void RigWindowFrame::showBank(const BankContents& b)
{
    // Each caption comes from the bank's frequency and each Tag from its mode. bankShown_ is set
    // here, and only after it is set do savesettings and stepBank write the buttons back.
    lblMemoryBank_->setText(b.name);
    for (int i = 0; i < 12; ++i) {
        CustomFreq_[i]->setText(memoryCaption(b.freq[std::size_t(i)]));
        setTag(CustomFreq_[i], b.mode[std::size_t(i)]);
    }
    CurrentBank = b.bank;
    bankShown_ = true;
}

BankContents RigWindowFrame::shownBank() const
{
    // The reverse of showBank: each frequency is parsed back from its caption, so what gets stored
    // is what the button shows, including edits made through the pop-up or a drop.
    BankContents b;
    b.bank = CurrentBank;
    b.name = lblMemoryBank_->text();
    for (int i = 0; i < 12; ++i) {
        b.freq[std::size_t(i)] = captionFreq1(CustomFreq_[i]->text());
        b.mode[std::size_t(i)] = tagOf(CustomFreq_[i]);
    }
    return b;
}

void RigWindowFrame::movememorybank(int bank)
{
    // The properties describe a memory of the bank about to be replaced, so they go first. If the
    // read fails, the buttons keep the previous bank and the info line shows the database's error.
    hideProperties();
    if (!memoryDb_ || !memoryDb_->isOpen()) {
        // No rig database: the buttons stay as they are, and the operator is told.
        if (memoryDb_)
            lblInfo_->setText(memoryDb_->error());
        return;
    }
    if (auto b = memoryDb_->read(bank))
        showBank(*b);
    else
        lblInfo_->setText(memoryDb_->error());
}

bool RigWindowFrame::savesettings()
{
    // Only a bank that was shown goes back, so a failed load never blanks one.
    if (!bankShown_ || !memoryDb_ || !memoryDb_->isOpen())
        return true;
    // A failed write is logged under the form's name with code 3021 when error logging is on, and
    // is also put on the info line; the caller gets false.
    if (!memoryDb_->write(shownBank())) {
        if (ErrorLoggingOn())
            ErrorLog(QString::fromLatin1(traits_.form) + QStringLiteral("_sub_SaveSettings"), 3021,
                     memoryDb_->error());
        lblInfo_->setText(memoryDb_->error());
        return false;
    }
    return true;
}

void RigWindowFrame::saveMemoriesOnClose()
{
    if (!bankShown_ || !memoryDb_ || !memoryDb_->isOpen())
        return;
    // The changed memories are gathered before the store, so they can still be listed if the store
    // fails. An empty list makes the message name the bank name instead of memory numbers.
    const QList<int> changed = memoryDb_->changedMemories(shownBank());
    if (savesettings())
        return;
    // The window goes: what it could not store is said now, or never.
    QStringList numbers;
    for (int n : changed)
        numbers << QString::number(n);
    Prompter::instance().message(
        QStringLiteral("%1: the memories changed in this window were not stored (%2):\r\n%3")
            .arg(windowTitle(), numbers.isEmpty() ? QStringLiteral("bank name") : QStringLiteral("memory ") + numbers.join(QStringLiteral(", ")),
                 memoryDb_->error()),
        QString(), QMessageBox::Ok, QMessageBox::Warning);
}

void RigWindowFrame::askOverwrite()
{
    // The callback receives the memory number, the stored copy and this window's copy, and it
    // agrees only on Yes. memoryDb_ is dereferenced without a check, so it must exist before this
    // is called.
    memoryDb_->overwriteQuestion = [this](int memNr, const MemoryBank::Memory& stored, const MemoryBank::Memory& mine) {
        return Prompter::instance().message(
                   QStringLiteral("Memory %1 was stored as %2 %3 by another window since this one showed it.\r\n"
                                  "Store this window's %4 %5 over it?")
                       .arg(memNr)
                       .arg(memoryCaption(stored.freq), stored.mode, memoryCaption(mine.freq), mine.mode),
                   windowTitle(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes;
    };
}

void RigWindowFrame::stepBank(bool up)
{
    const int b = CurrentBank;
    // Banks run from 0 to 18; down in bank 0 or up in bank 18 does nothing, not even clearing the
    // info line.
    if ((!up && b == 0) || (up && b == 18))
        return;
    // Families differ here: some clear the info line, the others hide the properties frame.
    if (memoryTraits().stepClearsInfo)
        lblInfo_->clear();
    else
        hideProperties();
    if (!memoryDb_ || !memoryDb_->isOpen()) {
        if (memoryDb_)
            lblInfo_->setText(memoryDb_->error());
        return;
    }
    const int next = up ? b + 1 : b - 1;
    // A bank that never reached the buttons is not written back.
    auto shown = bankShown_ ? memoryDb_->step(shownBank(), next) : memoryDb_->read(next);
    if (!shown) {
        lblInfo_->setText(memoryDb_->error());
        return;
    }
    showBank(*shown);
    // The database's notice is shown only after a successful step, and only when it is not empty.
    if (!memoryDb_->notice().isEmpty())
        lblInfo_->setText(memoryDb_->notice());
}

// --- the buttons -----------------------------------------------------------

void RigWindowFrame::showMemoryInfo(int index)
{
    // Memory number = button index + bank × 12; button 5 in bank 2 is memory 29. shownRemarks_ is
    // kept for the pop-up, the comment dialogs and the properties, and it is empty when there is
    // no database or no remark.
    const int n = index + CurrentBank * 12;
    shownRemarks_ = memoryDb_ ? memoryDb_->remarks(n) : std::nullopt;
    if (shownRemarks_)
        lblInfo_->setText(QStringLiteral("Mem. %1 %2").arg(n).arg(*shownRemarks_));
    else
        lblInfo_->setText(QStringLiteral("Mem.: %1").arg(n));
}

void RigWindowFrame::CustomFreq_Click(int index)
{
    const RigMemoryTraits& m = memoryTraits();
    QPushButton* b = CustomFreq_[index];
    // The order depends on the family: with infoBeforeEmptyCheck, even an empty button hides the
    // properties and shows its number; otherwise an empty button does nothing at all.
    if (m.infoBeforeEmptyCheck) {
        hideProperties();
        showMemoryInfo(index);
    }
    if (b->text().isEmpty())
        return;
    if (!m.infoBeforeEmptyCheck) {
        hideProperties();
        showMemoryInfo(index);
    }
    // A memory off the transverter's IF band, or no frequency, is not tuned.
    const auto rig = recallFrequency(captionFreq1(b->text()), transverterOffset_);
    if (!rig)
        return;
    // The rig is tuned to freq_, while the display shows freq_ plus the transverter offset, the
    // same sum that a drop on a button stores.
    freq_ = *rig;
    setVfoText(vfoDisplayText(freq_ + transverterOffset_));
    // The mode sent is the button's Tag; the traits' exactCase flag goes with it.
    sendMemory(*this, traits_, tagOf(b), m.exactCase);
}

void RigWindowFrame::CustomFreq_MouseUp(int index, const QPoint& globalPos)
{
    showMemoryInfo(index);
    const bool hasComment = shownRemarks_ && !shownRemarks_->isEmpty();
    const bool hasFreq = !CustomFreq_[index]->text().isEmpty();
    const RigMemoryTraits& m = memoryTraits();
    auto enable = [this](const char* name, bool on) {
        if (QAction* a = mnupopup_->findChild<QAction*>(QString::fromLatin1(name)))
            a->setEnabled(on);
    };
    // Add Comment is enabled only without a comment, and Edit and Delete Comment only with one.
    // Add Frequency is enabled only on an empty button, and Edit, Delete and Edit Mode only on a
    // filled one.
    enable("mnuPopupAddComment", !hasComment);
    enable("mnuPopupEditComment", hasComment);
    enable("mnuPopupDeleteComment", hasComment);
    enable("mnuCustomFrequency", !hasFreq);
    enable("mnuPopupEdit", hasFreq);
    enable("mnuPopupDelete", hasFreq);
    enable("mnuPopupEditMode", hasFreq);
    // Renaming and the properties frame are switched off in the small window (Windowtype 1).
    enable("mnuPopupRename", Windowtype != 1);
    enable(m.propertiesName, Windowtype != 1);
    // The pop-up's items fire later, so the button they belong to is remembered here as text.
    popupTag_ = QString::number(index);
    mnupopup_->popup(globalPos);
}

int RigWindowFrame::popupIndex() const
{
    bool ok = false;
    const int i = popupTag_.toInt(&ok);
    // Returns -1 unless the tag is an integer from 0 to 11, for example before any right-click has
    // set it; every item handler returns when it gets -1.
    return ok && i >= 0 && i < 12 ? i : -1;
}

// --- the pop-up items ------------------------------------------------------

void RigWindowFrame::addFrequency(bool edit)
{
    const int i = popupIndex();
    if (i < 0)
        return;
    QPushButton* b = CustomFreq_[i];
    const QString answer = edit ? Prompter::instance().input(QStringLiteral("Edit Frequency (MHz)"), {}, b->text())
                                : Prompter::instance().input(QStringLiteral("Enter Custom Frequency (MHz)"));
    // An empty answer changes nothing.
    if (answer.isEmpty())
        return;
    // Only a frequency above 0 is taken: a button of 0 or less would tune
    // nowhere and vanish at the next showing of the bank.
    const auto mhz = readFrequency(answer);
    if (!mhz || !(*mhz > 0)) {
        Prompter::instance().message(QStringLiteral("ENTER ONLY VALID FREQUENCY"));
        return;
    }
    // Only the caption changes; the Tag, and so the mode, stays, and nothing reaches the database
    // until savesettings.
    b->setText(memoryCaption(*mhz));
}

void RigWindowFrame::pasteFrequency()
{
    const int i = popupIndex();
    if (i < 0)
        return;
    QString text = QGuiApplication::clipboard()->text().trimmed();
    // Spaces are dropped anywhere in the clipboard text, not only at its ends, before the number
    // is read.
    text.remove(QLatin1Char(' '));
    const auto mhz = readFrequency(text);
    if (!mhz || !(*mhz > 0)) {
        Prompter::instance().message(QStringLiteral("NOT VALID FREQUENCY"));
        return;
    }
    CustomFreq_[i]->setText(memoryCaption(*mhz));
}

void RigWindowFrame::deleteFrequency()
{
    const int i = popupIndex();
    if (i < 0)
        return;
    // The caption and the mode are cleared only on Yes, but the info line is refreshed for the
    // button whatever the answer.
    if (Prompter::instance().message(QStringLiteral("Delete Frequency"), {}, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        == QMessageBox::Yes) {
        CustomFreq_[i]->setText(QString());
        setTag(CustomFreq_[i], QString());
    }
    showMemoryInfo(i);
}

void RigWindowFrame::editMode()
{
    const int i = popupIndex();
    if (i < 0)
        return;
    QPushButton* b = CustomFreq_[i];
    const QString answer =
        Prompter::instance().input(QStringLiteral("Edit Mode for this frequency"), {}, tagOf(b));
    if (answer.isEmpty())
        return;
    const bool exact = memoryTraits().exactCase;
    // Without exactCase any spelling such as "ssb" counts. With a readable caption, SSB becomes
    // LSB below 14 MHz and USB from 14 up: 7.000 gives LSB and 14.250 gives USB.
    const bool ssb = exact ? answer == QLatin1String("SSB")
                           : answer.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0;
    const auto mhz = readFrequency(b->text());
    QString mode = answer;
    if (ssb && mhz)
        mode = *mhz < 14 ? QStringLiteral("LSB") : QStringLiteral("USB");
    // A mode the rig database cannot hold would make every later store of
    // this bank fail.
    if (memoryDb_ && !memoryDb_->modeFits(mode)) {
        Prompter::instance().message(
            QStringLiteral("Mode \"%1\" is longer than %2 characters").arg(mode).arg(memoryDb_->modeWidth()));
        return;
    }
    setTag(b, mode);
}

// Only the buttons are cleared; the comments stored in the database are left as they are.
void RigWindowFrame::clearAll()
{
    if (Prompter::instance().message(QStringLiteral("Clear All"), {}, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    for (QPushButton* b : CustomFreq_) {
        b->setText(QString());
        setTag(b, QString());
    }
}

void RigWindowFrame::resetAll()
{
    // On Yes every button takes its row of kResetAll, caption and mode alike.
    if (Prompter::instance().message(QStringLiteral("Reset Default Frequencies?"), {},
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes) {
        for (int i = 0; i < 12; ++i) {
            CustomFreq_[i]->setText(QString::fromLatin1(kResetAll[i].caption));
            setTag(CustomFreq_[i], QString::fromLatin1(kResetAll[i].mode));
        }
    }
    // Whatever the answer, the captions follow the system's separator.
    for (QPushButton* b : CustomFreq_)
        b->setText(inSystemSeparator(b->text()));
}

void RigWindowFrame::addComment(bool edit)
{
    const int i = popupIndex();
    if (i < 0)
        return;
    const int n = i + CurrentBank * 12;
    const QString answer =
        (edit ? Prompter::instance().input(QStringLiteral("Edit this Comment"), {}, shownRemarks_.value_or(QString()))
              : Prompter::instance().input(QStringLiteral("Add Comment for this Memory")))
            .left(kRemarksLength);
    bool stored = true;
    // An empty answer writes nothing and counts as stored.
    if (!answer.isEmpty())
        stored = memoryDb_ && memoryDb_->setRemarks(n, answer);
    // The info line is refreshed first, so the error written after it is not overwritten; with no
    // database nothing is stored and no error is shown.
    showMemoryInfo(i);
    if (!stored && memoryDb_)
        lblInfo_->setText(memoryDb_->error());
}

void RigWindowFrame::deleteComment()
{
    const int i = popupIndex();
    if (i < 0)
        return;
    const int n = i + CurrentBank * 12;
    bool stored = true;
    if (Prompter::instance().message(QStringLiteral("Delete Comment '%1'").arg(shownRemarks_.value_or(QString())),
                                     {}, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes)
        stored = memoryDb_ && memoryDb_->setRemarks(n, QString());
    showMemoryInfo(i);
    if (!stored && memoryDb_)
        lblInfo_->setText(memoryDb_->error());
}

void RigWindowFrame::renameBank()
{
    // The answer is trimmed, and an empty name is refused with a message.
    const QString answer = Prompter::instance()
                               .input(QStringLiteral("Rename Memory Bank: %1 ?").arg(CurrentBank), {},
                                      lblMemoryBank_->text())
                               .trimmed();
    if (answer.isEmpty()) {
        Prompter::instance().message(QStringLiteral("Bank label can NOT be empty"));
        return;
    }
    // The database fits the name before it is both shown and stored, so the label matches what
    // setBankName receives.
    lblMemoryBank_->setText(memoryDb_ ? memoryDb_->fitBankName(answer) : answer);
    if (memoryDb_ && !memoryDb_->setBankName(CurrentBank, lblMemoryBank_->text()))
        lblInfo_->setText(memoryDb_->error());
}

void RigWindowFrame::renameBankByLabel()
{
    // Unlike renameBank, the answer is not trimmed and an empty answer keeps the old name; the
    // current label is written to the database either way.
    const QString answer = Prompter::instance().input(QStringLiteral("Rename Memory Bank: %1 ?").arg(CurrentBank),
                                                      {}, lblMemoryBank_->text());
    if (!answer.isEmpty())
        lblMemoryBank_->setText(memoryDb_ ? memoryDb_->fitBankName(answer) : answer);
    if (memoryDb_ && !memoryDb_->setBankName(CurrentBank, lblMemoryBank_->text()))
        lblInfo_->setText(memoryDb_->error());
}

void RigWindowFrame::showProperties()
{
    const int i = popupIndex();
    if (i < 0)
        return;
    const int n = i + CurrentBank * 12;
    // Everything here comes from the button chosen by the last right-click and from the
    // shownRemarks_ read when it was pressed.
    Datalabel_[0]->setText(QStringLiteral("Memory #: %1").arg(n));
    Datalabel_[1]->setText(QStringLiteral("Bank #:%1").arg(CurrentBank));
    Datalabel_[2]->setText(QStringLiteral("Bank Name: %1").arg(lblMemoryBank_->text()));
    Datalabel_[3]->setText(QStringLiteral("Frequency: %1").arg(CustomFreq_[i]->text()));
    Datalabel_[4]->setText(QStringLiteral("Mode: %1").arg(tagOf(CustomFreq_[i])));
    Datalabel_[5]->setText(QStringLiteral("Comment: %1").arg(shownRemarks_.value_or(QString())));
    // The frame is resized to its new texts, then raised above the buttons it floats over.
    Propertiesframe_->adjustSize();
    Propertiesframe_->show();
    Propertiesframe_->raise();
}

// --- mouse: right button, drag from the display, drop on a button ---------

void RigWindowFrame::startVfoDrag()
{
    const RigMemoryTraits& m = memoryTraits();
    // The mode and frequency stay in this object, while the drag's data carries only the window
    // index. A drop therefore reads DragFreq and DragMode from here, which is why only this
    // window's buttons accept the drag.
    DragMode = txtMode_->text();
    if (m.dragPlaceholderUsb && DragMode.compare(QLatin1String("mode"), Qt::CaseInsensitive) == 0)
        DragMode = QStringLiteral("USB");
    DragFreq = freq_;
    auto* data = new QMimeData;
    // An empty text, so a drop into another program inserts nothing.
    data->setText(QString());
    data->setData(kVfoDragFormat, QByteArray::number(traits_.index));
    auto* drag = new QDrag(VFO_);
    drag->setMimeData(data);
    // exec returns when the drag ends, and the display's selection left by the drag is then reset.
    drag->exec(Qt::CopyAction);
    VFO_->deselect();
    VFO_->setCursorPosition(0);
}

bool RigWindowFrame::memoryEvent(QObject* watched, QEvent* e)
{
    if (watched == VFO_) {
        // Where the display's double-click does not cycle the size, it is swallowed here;
        // otherwise it goes back to eventFilter, which cycles.
        if (e->type() == QEvent::MouseButtonDblClick && !memoryTraits().vfoDoubleClickCycles) {
            VFO_->deselect();
            VFO_->setCursorPosition(0);
            return true;
        }
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            // Only a left-button press arms a drag; moving at least the system's drag distance
            // starts it.
            dragArmed_ = me->button() == Qt::LeftButton;
            dragFrom_ = me->position().toPoint();
        } else if (e->type() == QEvent::MouseButtonRelease) {
            dragArmed_ = false;
        } else if (e->type() == QEvent::MouseMove && dragArmed_) {
            auto* me = static_cast<QMouseEvent*>(e);
            if ((me->position().toPoint() - dragFrom_).manhattanLength() >= QApplication::startDragDistance()) {
                dragArmed_ = false;
                startVfoDrag();
                return true;
            }
        }
        // All other events on the display pass on, so the line edit keeps its own behaviour.
        return false;
    }
    for (int i = 0; i < 12; ++i) {
        if (watched != CustomFreq_[i])
            continue;
        switch (e->type()) {
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(e);
            // Only the right button opens the pop-up; a left release goes on and becomes the
            // button's click.
            if (me->button() != Qt::RightButton)
                return false;
            CustomFreq_MouseUp(i, me->globalPosition().toPoint());
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* de = static_cast<QDragMoveEvent*>(e);
            // Only a drag from this window's own display is taken.
            if (de->mimeData()->data(kVfoDragFormat) == QByteArray::number(traits_.index))
                de->acceptProposedAction();
            else
                de->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* de = static_cast<QDropEvent*>(e);
            if (de->mimeData()->data(kVfoDragFormat) != QByteArray::number(traits_.index)) {
                de->ignore();
                return true;
            }
            // The stored frequency is the one the display showed, the rig frequency plus the
            // transverter offset.
            CustomFreq_[i]->setText(memoryCaption(DragFreq + transverterOffset_));
            QString mode = DragMode;
            // A display still showing the placeholder "mode" is stored as USB.
            if (mode.compare(QLatin1String("mode"), Qt::CaseInsensitive) == 0)
                mode = QStringLiteral("USB");
            setTag(CustomFreq_[i], mode);
            de->acceptProposedAction();
            return true;
        }
        default: return false;
        }
    }
    if (watched == lblMemoryBank_ && e->type() == QEvent::MouseButtonDblClick) {
        renameBankByLabel();
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease
        && (watched == Propertiesframe_ || std::find(std::begin(Datalabel_), std::end(Datalabel_), watched) != std::end(Datalabel_))) {
        // A click on a data label always hides the frame, a click on the frame only with
        // frameClickHides; false lets the widget still receive the click.
        if (watched != Propertiesframe_ || memoryTraits().frameClickHides)
            hideProperties();
        return false;
    }
    return false;
}

} // namespace qv::rig
