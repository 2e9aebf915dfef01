/*
 * Builds and drives the note pad window. It has a toolbar of four actions, a row with the picture
 * and the shown note's day, a row that switches between the SKED date box and the FIND search box,
 * the note text and a Cancel button. The window holds one note id at a time in note_. Each move to
 * another note first writes the edited text back through saveText, then loads the new note with
 * showNote. searchState_ carries a FIND across presses, and closeEvent settles the last note,
 * dropping it when empty.
 */
#include "mainwindow/notes/NotePadWindow.h"

#include "convert/SystemHelp.h"
#include "mainwindow/notes/NotePadStore.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {
QString nativeFolder(const QString& rel)
{
    return ProgramFolder::shown(rel);
}
} // namespace

QString NotePadWindow::missingFileText()
{
    return QStringLiteral("File Missing:-  ") + nativeFolder(QStringLiteral("Logs/NotePad.MDB"));
}

NotePadWindow::NotePadWindow(std::unique_ptr<NotePadStore> store, const QDate& day, QWidget* parent)
    : QWidget(parent), store_(std::move(store))
{
    setObjectName(QStringLiteral("NotePad"));
    setWindowTitle(QStringLiteral("                   Note Pad"));

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const char* captions[] = {"OK - DONE", "SKED", "FIND", "DELETE"};
    for (int i = 0; i < 4; ++i) {
        QAction* a = toolbar->addAction(QString::fromLatin1(captions[i]));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(i + 1));
        a->setToolTip(QString::fromLatin1(captions[i]));
    }
    // Actions are connected by position, so the captions above must stay in the order OK, SKED,
    // FIND, DELETE.
    connect(toolbar->actions().at(0), &QAction::triggered, this, [this] { okDone(); });
    connect(toolbar->actions().at(1), &QAction::triggered, this, [this] { sked(); });
    connect(toolbar->actions().at(2), &QAction::triggered, this, [this] { find(); });
    connect(toolbar->actions().at(3), &QAction::triggered, this, [this] { deleteNote(); });

    // The note's day beside its picture.
    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    auto* pictureRow = new QHBoxLayout(picture1);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    auto* image = new QLabel(picture1);
    image->setObjectName(QStringLiteral("Image1"));
    const QString picture = ProgramFolder::path(QStringLiteral("PicSnd/Notes.png"));
    QPixmap pixmap;
    if (QFileInfo::exists(picture) && pixmap.load(picture)) {
        // The picture is scaled to 48 pixels high, keeping its proportions.
        image->setPixmap(pixmap.scaledToHeight(48, Qt::SmoothTransformation));
    } else {
        // The note pad opens without its picture.
        Prompter::instance().message(QStringLiteral("File Missing:-  ") + nativeFolder(QStringLiteral("PicSnd/Notes.png")));
        // A missing or unreadable picture is reported each time the window is built, and its label
        // is hidden.
        image->hide();
    }
    auto* label1 = new QLabel(QStringLiteral("Note for today"), picture1);
    label1->setObjectName(QStringLiteral("Label1"));
    Text2_ = new QLineEdit(picture1);
    Text2_->setObjectName(QStringLiteral("Text2"));
    Text2_->setReadOnly(true);
    pictureRow->addWidget(image);
    pictureRow->addWidget(label1);
    pictureRow->addWidget(Text2_, 1);

    Label3_ = new QLabel(this);
    Label3_->setObjectName(QStringLiteral("Label3"));
    SkedDateText_ = new QLineEdit(this);
    SkedDateText_->setObjectName(QStringLiteral("SkedDateText"));
    SkedDateText_->hide();
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->hide();
    Label4_ = new QLabel(this);
    Label4_->setObjectName(QStringLiteral("Label4"));
    // The status label is kept wide enough for its longest text plus 8 pixels, so the row does not
    // shift as the search status changes.
    Label4_->setMinimumWidth(Label4_->fontMetrics().horizontalAdvance(QStringLiteral("Finished Search")) + 8);
    auto* askRow = new QHBoxLayout;
    askRow->addWidget(Label3_);
    askRow->addWidget(SkedDateText_, 1);
    askRow->addWidget(txtSearch_, 1);
    askRow->addWidget(Label4_);

    Text1_ = new QPlainTextEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));

    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command4"));
    connect(cancel, &QPushButton::clicked, this, [this] { this->cancel(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(picture1);
    layout->addLayout(askRow);
    layout->addWidget(Text1_, 1);
    layout->addWidget(cancel, 0, Qt::AlignRight);

    connect(SkedDateText_, &QLineEdit::returnPressed, this, [this] { skedEntered(); });
    connect(txtSearch_, &QLineEdit::returnPressed, this, [this] {
        if (!txtSearch_->text().isEmpty())
            find();
    });
    // Any edit of the search text resets searchState_ to 0, so the next FIND starts again from the
    // first note.
    connect(txtSearch_, &QLineEdit::textChanged, this, [this](const QString& t) {
        Label4_->setText(t.isEmpty() ? QString() : QStringLiteral("Search"));
        searchState_ = 0;
    });

    // The window opens on the day's note, making an empty one when the day has none.
    showNote(store_->noteOrNew(day));
}

NotePadWindow::~NotePadWindow() = default;

void NotePadWindow::showNote(qint64 note)
{
    note_ = note;
    // A note id of -1 clears both boxes, as happens after the last note is deleted.
    Text1_->setPlainText(note >= 0 ? store_->text(note) : QString());
    Text2_->setText(note >= 0 ? store_->day(note).toString(Qt::ISODate) : QString());
}

void NotePadWindow::saveText()
{
    if (note_ < 0)
        return;
    const QString text = Text1_->toPlainText();
    // The text is written only when it differs from the stored text, so leaving an unchanged note
    // costs a read but no write.
    if (text != store_->text(note_))
        store_->setText(note_, text);
}

void NotePadWindow::getdate(const QDate& day)
{
    // Label3 toggles: a blank label gets the prompt, and a shown prompt is cleared.
    Label3_->setText(Label3_->text().isEmpty() ? QStringLiteral("Enter Date") : QString());
    ErrorTrap trap(QStringLiteral("NotePad-getdate"));
    // Saving before showNote keeps the edits to the current note; showNote replaces the text box
    // contents.
    trap.run([&] {
        saveText();
        showNote(store_->noteOrNew(day));
    });
    Text1_->setFocus();
    SkedDateText_->clear();
    SkedDateText_->hide();
}

void NotePadWindow::sked()
{
    Label4_->clear();
    txtSearch_->hide();
    Label3_->setText(QStringLiteral("Enter Date"));
    SkedDateText_->show();
    SkedDateText_->setFocus();
    // A valid day already in the box is taken at once. Otherwise the box waits for Return, which
    // skedEntered handles.
    const QDate day = parseNoteDay(SkedDateText_->text());
    if (day.isValid())
        getdate(day);
}

void NotePadWindow::skedEntered()
{
    if (SkedDateText_->text().isEmpty())
        return;
    // An unreadable day keeps the box open with its prompt, so the operator can correct it.
    const QDate day = parseNoteDay(SkedDateText_->text());
    if (day.isValid())
        getdate(day);
    else
        Label3_->setText(QStringLiteral("Enter Date"));
}

void NotePadWindow::find()
{
    Label4_->setText(QStringLiteral("Search"));
    findtext(txtSearch_->text());
}

void NotePadWindow::findtext(const QString& text)
{
    SkedDateText_->hide();
    Label3_->setText(QStringLiteral("Search For"));
    txtSearch_->show();
    txtSearch_->setFocus();
    if (text.isEmpty()) {
        Label4_->clear();
        return;
    }
    // State 3 means the last search found nothing more. The label keeps its final text until an
    // edit of the search text resets the state.
    if (searchState_ == 3) {
        Label4_->setText(QStringLiteral("Finished Search"));
        return;
    }
    Label4_->setText(QStringLiteral("Searching"));
    ErrorTrap trap(QStringLiteral("NotePad-findtext"));
    trap.run([&] {
        saveText();
        // State 0 searches from before the first note. State 1 continues after the note now shown,
        // which is the last match.
        const qint64 found = store_->findText(text, searchState_ == 0 ? -1 : note_);
        if (found < 0) {
            Label4_->setText(searchState_ == 1 ? QStringLiteral("Nothing Found") : QStringLiteral("Finished Search"));
            searchState_ = 3;
            return;
        }
        showNote(found);
        Label4_->setText(QStringLiteral("Found  (next?)"));
        searchState_ = 1;
    });
    Text1_->setVisible(true);
}

void NotePadWindow::deleteNote()
{
    ErrorTrap trap(QStringLiteral("NotePad-delete"));
    trap.run([&] {
        // With note_ already -1 nothing is removed. The first remaining note is then shown; an
        // empty table gives -1, which blanks the window.
        if (note_ >= 0)
            store_->remove(note_);
        note_ = -1;
        showNote(store_->firstNote());
    });
}

void NotePadWindow::okDone() { closeWindow(); }

void NotePadWindow::cancel() { closeWindow(); }

void NotePadWindow::closeWindow()
{
    // Inside the frame the window sits in an MDI sub-window, and that sub-window is what gets
    // closed.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void NotePadWindow::closeEvent(QCloseEvent* event)
{
    // No empty note is kept; a written one is stored.
    ErrorTrap trap(QStringLiteral("NotePad-close"));
    trap.alwaysLog().run([&] {
        if (note_ < 0)
            return;
        // Text of only whitespace counts as empty, so such a note is removed rather than kept.
        if (Text1_->toPlainText().trimmed().isEmpty())
            store_->remove(note_);
        else
            saveText();
        // Resetting note_ means a repeated close event does nothing more to the store.
        note_ = -1;
    });
    // Errors are shown, but they do not stop the window from closing.
    if (trap.failed())
        Prompter::instance().message(QStringLiteral("NOTE PAD ERROR") + QString::number(trap.errorNumber())
                                     + QStringLiteral(" : ") + trap.errorDescription());
    QWidget::closeEvent(event);
}

void NotePadWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this window's help page; other keys go on to QWidget.
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
