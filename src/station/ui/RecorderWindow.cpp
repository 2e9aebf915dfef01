/*
 * Builds the recorder window over a Recorder object it owns and turns buttons, Enter keys, a timer
 * and the Recorder's signals into calls on that object. A fresh file in the Output folder is
 * opened at load and after every Save. Open closes the current file and loads a chosen one. A
 * half-second timer shows the position, statusUpdate moves the progress bar and stops everything
 * at the maximum time, and refreshMode() redraws the mode label after each action. The maximum
 * time is read from the settings store under RLength at load and written back on close.
 * installRecorder wires a menu command that keeps one window per frame.
 */
#include "station/ui/RecorderWindow.h"

#include "convert/SystemHelp.h"
#include "convert/WindowForms.h"
#include "mainwindow/LogMdi.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"
#include "station/recorder/Recorder.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace qv {

using recorder::Recorder;

namespace {

QString outputFolder()
{
    return ProgramFolder::path(QStringLiteral("Output"));
}

QString newRecordingName()
{
    return Recorder::newFileName(outputFolder(), QDateTime::currentDateTime());
}

QString wholeSeconds(qint64 ms)
{
    // Rounds half up: 1499 ms gives "1" and 1500 ms gives "2".
    return QString::number((ms + 500) / 1000);
}

QToolButton* barButton(const char* name, QStyle::StandardPixmap icon, const char* tip, QWidget* owner)
{
    auto* b = new QToolButton(owner);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(owner->style()->standardIcon(icon));
    b->setToolTip(QString::fromLatin1(tip));
    // With autoRaise off, the button's frame is drawn even when the mouse is elsewhere.
    b->setAutoRaise(false);
    return b;
}

} // namespace

// Qt::Window makes this a top-level window even with a parent. WA_DeleteOnClose deletes it on
// close, and recorder_, as its child, goes with it.
RecorderWindow::RecorderWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmRecorder"));
    setWindowTitle(QStringLiteral("Recorder"));
    setAttribute(Qt::WA_DeleteOnClose);
    recorder_ = new Recorder(this);

    auto* grid = new QGridLayout(this);
    // The recorder's own button bar.
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    auto* mm = new QWidget(this);
    mm->setObjectName(QStringLiteral("MMControl1"));
    mm->setLayout(bar);
    bar->setContentsMargins(0, 0, 0, 0);
    prevButton_ = barButton("cmdPrev", QStyle::SP_MediaSkipBackward, "Back to the start", mm);
    playButton_ = barButton("cmdPlay", QStyle::SP_MediaPlay, "Play (Enter)", mm);
    recordButton_ = barButton("cmdRecord", QStyle::SP_DialogYesButton, "Record (Alt+Enter)", mm);
    recordButton_->setText(QStringLiteral("Rec"));
    recordButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    stopButton_ = barButton("cmdStop", QStyle::SP_MediaStop, "Stop", mm);
    for (QToolButton* b : {prevButton_, playButton_, recordButton_, stopButton_})
        bar->addWidget(b);
    bar->addStretch();
    grid->addWidget(mm, 0, 0, 1, 2);
    ModeLabel_ = new QLabel(QStringLiteral("IDLE"), this);
    ModeLabel_->setObjectName(QStringLiteral("ModeLabel"));
    QFont bold = ModeLabel_->font();
    bold.setBold(true);
    ModeLabel_->setFont(bold);
    ModeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(ModeLabel_, 0, 2, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("File:"), this), 1, 0);
    FileLabel_ = new QLabel(this);
    FileLabel_->setObjectName(QStringLiteral("FileLabel"));
    FileLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(FileLabel_, 1, 1, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("File Running Time (secs.):"), this), 2, 0, 1, 2);
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    Text1_->setFocusPolicy(Qt::NoFocus);
    Text1_->setMaximumWidth(Twips::toPixels(700));
    grid->addWidget(Text1_, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Max. Rec.Time (secs.)"), this), 3, 0, 1, 2);
    txtRecordTime_ = new QLineEdit(this);
    txtRecordTime_->setObjectName(QStringLiteral("txtRecordTime"));
    txtRecordTime_->setMaximumWidth(Twips::toPixels(700));
    grid->addWidget(txtRecordTime_, 3, 2);

    ProgressBar1_ = new QProgressBar(this);
    ProgressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1_->setTextVisible(false);
    // A 0 to 0 range draws a busy bar until a file length or the maximum time gives a real
    // maximum.
    ProgressBar1_->setRange(0, 0);
    ProgressBar1_->setMaximumHeight(Twips::toPixels(250));
    grid->addWidget(ProgressBar1_, 4, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    Command2_ = new QPushButton(QStringLiteral("Open"), this);
    Command2_->setObjectName(QStringLiteral("Command2"));
    Command1_ = new QPushButton(QStringLiteral("&Save"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setAutoDefault(false);
    Command2_->setAutoDefault(false);
    buttons->addWidget(Command2_);
    buttons->addWidget(Command1_);
    auto* hint = new QLabel(QStringLiteral("(Enter) Play/Stop     ( Alt+Enter) Record"), this);
    hint->setObjectName(QStringLiteral("lblKeys"));
    buttons->addWidget(hint, 1);
    grid->addLayout(buttons, 5, 0, 1, 4);
    noSound_ = new QLabel(this);
    noSound_->setObjectName(QStringLiteral("lblNoSound"));
    noSound_->hide();
    grid->addWidget(noSound_, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(500);
    // The timer runs only between a start signal and a stop, showing the position rounded to
    // seconds.
    connect(Timer1_, &QTimer::timeout, this, [this] { Text1_->setText(wholeSeconds(recorder_->positionMs())); });

    connect(recorder_, &Recorder::playStarted, this, &RecorderWindow::onPlayStarted);
    connect(recorder_, &Recorder::recordStarted, this, &RecorderWindow::onRecordStarted);
    connect(recorder_, &Recorder::statusUpdate, this, &RecorderWindow::onStatusUpdate);
    connect(recorder_, &Recorder::failed, this, &RecorderWindow::tell);
    connect(prevButton_, &QToolButton::clicked, this, [this] {
        recorder_->prev();
        refreshMode();
    });
    connect(playButton_, &QToolButton::clicked, this, [this] {
        recorder_->play();
        refreshMode();
    });
    connect(recordButton_, &QToolButton::clicked, this, [this] {
        recorder_->record();
        refreshMode();
    });
    connect(stopButton_, &QToolButton::clicked, this, &RecorderWindow::onStopButton);
    connect(txtRecordTime_, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        // Only 10 to 120 seconds change the bar: "60" gives a maximum of 60000 ms. "5", "200" or
        // text that is not a number leave the maximum as it was.
        if (ok && n > 9 && n < 121)
            ProgressBar1_->setMaximum(n * 1000);
    });
    connect(Command1_, &QPushButton::clicked, this, &RecorderWindow::Command1_Click);
    connect(Command2_, &QPushButton::clicked, this, &RecorderWindow::Command2_Click);

    // The dialog proposes only the file part of the proposed name, inside the given folder. The
    // member is public, so it can be replaced, and Command2_Click treats an empty function as a
    // cancel.
    chooseFile = [this](const QString& title, const QString& folder, const QString& filter, const QString& proposed) {
        return QFileDialog::getOpenFileName(this, title, QDir(folder).filePath(QFileInfo(proposed).fileName()), filter);
    };

    // The window sees every key first, whichever box has the focus.
    installEventFilter(this);
    // Only the children that exist at this point get the filter. A widget added later would not
    // pass its keys through it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The window is never smaller than its layout needs, nor than 6500 by 3050 twips.
    resize(qMax(sizeHint().width(), Twips::toPixels(6500)), qMax(sizeHint().height(), Twips::toPixels(3050)));
    // Runs last, once every signal is wired, so setting the record time reaches the progress bar
    // through textChanged.
    Form_Load();
}

RecorderWindow::~RecorderWindow()
{
    // A take still running ends here, written whole, without telling a window
    // that is going away.
    recorder_->disconnect(this);
    // Runs before the QWidget destructor deletes recorder_ and the child widgets.
    recorder_->stop();
}

void RecorderWindow::tell(const QString& text)
{
    Prompter::instance().message(text, QStringLiteral("Recorder"), QMessageBox::Ok, QMessageBox::Warning);
}

void RecorderWindow::Form_Load()
{
    // The record time is set after openNew, so a valid stored time replaces the maximum that
    // showOpened took from the file length. An empty stored value gives 60 seconds.
    openNew();
    const QString length = GetINIValue(QStringLiteral("RLength"), QStringLiteral("RECORDER"));
    txtRecordTime_->setText(length.isEmpty() ? QStringLiteral("60") : length);
}

void RecorderWindow::openNew()
{
    recorder_->open(newRecordingName());
    showOpened();
}

void RecorderWindow::showOpened()
{
    const qint64 length = recorder_->lengthMs();
    Text1_->setText(wholeSeconds(length));
    // A length of 0 or 1 ms leaves the maximum as it is, so a new empty file does not collapse the
    // bar.
    if (length > 1)
        ProgressBar1_->setMaximum(int(length));
    refreshMode();
    // The label shows the bare file name only while a file is open. The tooltip always holds the
    // full path with native separators.
    FileLabel_->setText(recorder_->isOpen() ? QFileInfo(recorder_->fileName()).fileName() : QString());
    FileLabel_->setToolTip(QDir::toNativeSeparators(recorder_->fileName()));
}

void RecorderWindow::refreshMode()
{
    const QString text = recorder_->modeText();
    ModeLabel_->setText(text);
    QPalette p = ModeLabel_->palette();
    p.setColor(QPalette::WindowText, text == QLatin1String("RECORDING") ? QColor(Qt::red) : QColor(Qt::black));
    ModeLabel_->setPalette(p);
    // Any mode other than NotReady counts as ready. The warning line shows only when no sound
    // device is available.
    const bool ready = recorder_->mode() != Recorder::NotReady;
    if (!ready)
        noSound_->setText(QStringLiteral("No sound device: start PulseAudio to record and play."));
    noSound_->setVisible(!ready);
    // The line shown takes its room.
    if (!ready && height() < sizeHint().height())
        resize(width(), sizeHint().height());
}

int RecorderWindow::maxSeconds() const
{
    // Returns 0 when the text is not a whole number.
    return txtRecordTime_->text().trimmed().toInt();
}

void RecorderWindow::onPlayStarted()
{
    ProgressBar1_->setValue(int(recorder_->positionMs()));
    Timer1_->start();
    // QProgressBar ignores a value outside its range, so the position is set again once the
    // maximum has become the file length.
    if (recorder_->lengthMs() > 0) {
        ProgressBar1_->setMaximum(int(recorder_->lengthMs()));
        ProgressBar1_->setValue(int(recorder_->positionMs()));
    }
}

void RecorderWindow::onRecordStarted()
{
    Timer1_->start();
    const int n = maxSeconds();
    // The same 10 to 120 second rule as the text box applies. Outside it, the bar keeps its
    // maximum.
    if (n > 9 && n < 121)
        ProgressBar1_->setMaximum(n * 1000);
}

void RecorderWindow::onStatusUpdate()
{
    // If stop() or prev() below cause another statusUpdate, the nested call returns at once.
    if (inStatus_)
        return;
    inStatus_ = true;
    const qint64 position = recorder_->positionMs();
    const bool running = recorder_->mode() == Recorder::Playing || recorder_->mode() == Recorder::Recording;
    // With 60 seconds set, a position of 60012 ms while playing or recording stops the take. In
    // any other mode the position only moves the bar.
    if (running && position >= qint64(maxSeconds()) * 1000) {
        // The maximum time: stop and back to the start.
        ProgressBar1_->setMaximum(int(position));
        ProgressBar1_->setValue(ProgressBar1_->maximum());
        recorder_->stop();
        recorder_->prev();
        Timer1_->stop();
        Text1_->setText(wholeSeconds(recorder_->lengthMs()));
    } else {
        ProgressBar1_->setValue(int(position));
    }
    refreshMode();
    inStatus_ = false;
}

void RecorderWindow::onStopButton()
{
    // Rewinds, then stops, then shows the whole file length.
    recorder_->prev();
    recorder_->stop();
    Timer1_->stop();
    Text1_->setText(wholeSeconds(recorder_->lengthMs()));
    refreshMode();
}

void RecorderWindow::enterKey(bool alt)
{
    const QString mode = recorder_->modeText();
    const bool running = mode == QLatin1String("PLAYING") || mode == QLatin1String("RECORDING");
    // Alt+Enter stops only a recording, while Enter stops either playing or recording. Anything
    // else falls to the else branch. For example, Alt+Enter while playing stops, rewinds and
    // starts recording.
    if (alt ? mode == QLatin1String("RECORDING") : running) {
        recorder_->stop();
        recorder_->prev();
        Timer1_->stop();
        Text1_->setText(wholeSeconds(recorder_->lengthMs()));
    } else {
        recorder_->stop();
        recorder_->prev();
        // The check comes after stopping and rewinding. A NotReady recorder gets a warning instead
        // of a start.
        if (recorder_->mode() == Recorder::NotReady)
            tell(QStringLiteral("No sound device: the sound server (PulseAudio) is not running or has no input, so nothing can be recorded or played."));
        else if (alt)
            recorder_->record();
        else
            recorder_->play();
    }
    refreshMode();
}

bool RecorderWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            // Returning true consumes the key, so F1 and Enter never reach the focused box or
            // button.
            getHelp(QStringLiteral("hlp_tools_recorder.aspx"));
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enterKey(key->modifiers() & Qt::AltModifier);
            return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Enter and F1 are the window's own, before any shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RecorderWindow::Command1_Click()
{
    // The timer and the take stop before the dialog, so a complete file is saved.
    Timer1_->stop();
    recorder_->stop();
    const QString current = recorder_->fileName();
    const QString chosen = Prompter::instance().saveFile(QStringLiteral("Save Recording (.wav) file"),
        QStringLiteral("audio (*.wav)"), QStringLiteral("wav"), current);
    if (!chosen.isEmpty()) {
        QString error;
        FileLabel_->setText(QFileInfo(chosen).fileName());
        // The label takes the chosen name first. A failed saveAs reports the recorder's error
        // text.
        if (!recorder_->saveAs(chosen, &error))
            tell(error);
    } else {
        // Cancelled: the recording stays under its own name.
        recorder_->close();
    }
    // The next recording goes to a new file.
    openNew();
}

void RecorderWindow::Command2_Click()
{
    Timer1_->stop();
    recorder_->stop();
    recorder_->close();
    // An empty chooseFile counts the same as a cancelled dialog.
    const QString chosen = chooseFile ? chooseFile(QStringLiteral("Load Recording (.wav) file"), outputFolder(),
                                                   QStringLiteral("(*.wav)"), newRecordingName())
                                      : QString();
    // After a cancel, no file is open: the current one was closed above.
    if (chosen.isEmpty()) {
        FileLabel_->clear();
        refreshMode();
        return;
    }
    FileLabel_->setText(QFileInfo(chosen).fileName());
    if (!recorder_->open(chosen)) {
        FileLabel_->clear();
        refreshMode();
        return;
    }
    showOpened();
    // A newly loaded file starts with the bar at its beginning.
    ProgressBar1_->setValue(0);
}

void RecorderWindow::closeEvent(QCloseEvent* event)
{
    recorder_->stop();
    // The raw text is stored untrimmed, and Form_Load reads it back as RLength on the next load.
    SetINIValue(txtRecordTime_->text(), QStringLiteral("RLength"), QStringLiteral("RECORDER"));
    recorder_->close();
    QWidget::closeEvent(event);
}

void installRecorder(LogMdi& frame)
{
    // QPointer makes the command do nothing once the frame is gone.
    QPointer<LogMdi> owner(&frame);
    frame.setCommand(QStringLiteral("mnuRecorder"), [owner] {
        if (!owner)
            return;
        // An existing direct child named frmRecorder is reused, so each frame has at most one
        // recorder window.
        auto* w = owner->findChild<RecorderWindow*>(QStringLiteral("frmRecorder"), Qt::FindDirectChildrenOnly);
        if (!w) {
            w = new RecorderWindow(owner);
            owner->registerLoaded(w);
            // The window is registered and centred only when it is created. Later opens keep its
            // place.
            CenterForm(w);
        }
        w->show();
        w->raise();
        w->activateWindow();
    });
}

} // namespace qv
