/*
 * Runs the keyer's sending. Status reports from the link drive the four lamps and, on each idle
 * report, pull characters out of the feed. characterStep writes one character at once, and
 * keyAhead fills the link's waiting queue up to aheadDepth_. allSTOP starts or stops the timers
 * and returns characters that were queued but not sent. The buttons and the log window's calls
 * (sendMem, sendtext, stopAndClear) all go through these methods. Whether the window is sending is
 * kept only in Command1_'s caption.
 */
#include "station/ui/WinkeyWindow.h"
#include "station/ui/WinkeyWindowParts.h"

#include <algorithm>

namespace qv {

using namespace winkey;
using namespace winkeyui;

// The caption is the send state, so every setText on Command1_ in this file also switches
// sending() on or off.
bool WinkeyWindow::sending() const { return Command1_->text() == QLatin1String(kStop); }

void WinkeyWindow::blink(int lamp, const QColor& colour)
{
    // Only one lamp flashes at a time. A flash still running on another lamp is ended white before
    // this one takes over, and restarting flash_ gives the new lamp the full 300 ms.
    if (flashLamp_ >= 0 && flashLamp_ != lamp && flash_.isActive())
        paintLamp(lamps_[size_t(flashLamp_)], Qt::white);
    flashLamp_ = lamp;
    paintLamp(lamps_[size_t(lamp)], colour);
    flash_.start(300);
}

void WinkeyWindow::status(const Status& s)
{
    // Any report lights lamp 1 green, but only when no flash is running, so a burst of reports
    // does not keep restarting the timer.
    if (!flash_.isActive())
        blink(1, QColor(0, 255, 0));
    switch (s.kind) {
    case Status::Kind::Echo:
        txtReceive_->moveCursor(QTextCursor::End);
        txtReceive_->insertPlainText(s.echo);
        txtReceive_->verticalScrollBar()->setValue(txtReceive_->verticalScrollBar()->maximum());
        paintLamp(lamps_[0], Qt::white);
        break;
    case Status::Kind::Pot:
        // The pot reports an offset above the range's lowest speed: with txtPotMin_ at 12 and a
        // pot of 8, the box shows 20.
        txtCWSpeed_->setText(QString::number(s.pot + txtPotMin_->text().toInt()));
        break;
    case Status::Kind::Idle: {
        paintLamp(lamps_[2], Qt::white);
        // The send lamp goes white unless the next character is on its way
        // (then it stays red rather than flicker white and red again).
        bool keying = false;
        if (sending()) {
            feedStep();
            // The link has already sent a queued character from its own thread, so the window only
            // tops the queue up.
            if (s.keyedAhead) {
                keying = true;
                blink(0, QColor(255, 0, 0));
                keyAhead();
            } else if (characterStep()) {
                keying = true;
                // The keyer asked before the next character was there: it takes
                // them faster than this window hands them over, so more wait.
                aheadDepth_ = std::min(2 * aheadDepth_, kMostAhead);
                keyAhead();
            }
        }
        if (!keying)
            paintLamp(lamps_[0], Qt::white);
        break;
    }
    case Status::Kind::BreakIn:
        paintLamp(lamps_[3], QColor(0, 255, 0));
        break;
    case Status::Kind::Busy:
        paintLamp(lamps_[2], QColor(0, 255, 0));
        break;
    case Status::Kind::BusyBreakIn:
        paintLamp(lamps_[3], QColor(0, 255, 0));
        // The caption changes before allSTOP so that sending() is already false for anything it
        // triggers.
        Command1_->setText(n(kSend));
        allSTOP(true, false);
        break;
    case Status::Kind::Nothing:
        break;
    }
}

MacroSources WinkeyWindow::sources()
{
    // The log's values come first. The window's own boxes then override their fields, and without
    // entry_.sources every other field keeps its default.
    MacroSources s = entry_.sources ? entry_.sources() : MacroSources();
    s.userCallsign = txtUserCallsign_->text();
    s.dxCallsign = txtDXCallsign_->text();
    s.dxName = txtDXName_->text();
    s.rst = cmbRST_->currentText();
    s.takeCallsign = chkTakecallsign_->isChecked();
    s.speedSend = chkSpeedSend_->isChecked();
    s.speedSendSpeed = txtSpeedSend_->text().toInt();
    s.contestParameters = chkContest_->isChecked();
    s.abbreviate = chkAbreviateReports_->isChecked();
    return s;
}

void WinkeyWindow::feedStep()
{
    KeyerFeed::Context c;
    c.sendBox = txtSend_->text();
    c.loop = buttons_[5]->isChecked();
    c.pauseBeforeLoop = chkPauseBeforeLoop_->isChecked();
    c.expand = [this](const QString& word) {
        MacroSources s = sources();
        const QString out = ProcessSendString(word, s);
        // Expanding a word can take the DX callsign from the log, so the box is written back only
        // when it differs.
        if (txtDXCallsign_->text() != s.dxCallsign)
            txtDXCallsign_->setText(s.dxCallsign);
        return out;
    };
    // A running Timer1_ is not restarted, so a repeated loop start does not push the pause back.
    // The period is in seconds: "5" gives 5000 ms.
    if (feed_.feedStep(c) == KeyerFeed::LoopStart::AfterPause && !Timer1_.isActive())
        Timer1_.start(txtPausePeriod_->text().toInt() * 1000);
}

bool WinkeyWindow::characterStep()
{
    // With buttons_[4] checked nothing is paced here, because sendMem writes straight to the link.
    if (!link_.portOpen() || buttons_[4]->isChecked())
        return false;
    // The next character leaves now: the first one handed ahead, else the feed's.
    QByteArray ahead = link_.takeBack();
    // takeBack empties the link's queue. Its first byte leaves now and the rest go back in order:
    // "CQ " sends "C" and queues "Q ".
    QByteArray now = ahead.left(1);
    ahead.remove(0, 1);
    if (now.isEmpty())
        if (const std::optional<QChar> c = feed_.characterStep())
            now = QByteArray(1, char(c->unicode() & 0xFF));
    if (!now.isEmpty()) {
        link_.write(now);
        blink(0, QColor(255, 0, 0));
    }
    link_.keyAhead(ahead);
    keyAhead();
    return !now.isEmpty();
}

void WinkeyWindow::keyAhead()
{
    // Characters wait on the line for the keyer's next idle reports, so that
    // each report is answered at once from the line's own thread: two, more
    // for a keyer that asks faster than the window hands them over.
    if (!link_.portOpen() || buttons_[4]->isChecked() || !sending())
        return;
    // Filling stops at the depth or when the feed has nothing, even after refilling from the send
    // box.
    while (link_.ahead() < aheadDepth_) {
        if (feed_.buffer().isEmpty())
            feedStep();
        const std::optional<QChar> c = feed_.characterStep();
        if (!c)
            break;
        link_.keyAhead(QByteArray(1, char(c->unicode() & 0xFF)));
    }
}

void WinkeyWindow::allSTOP(bool stop, bool pause)
{
    // Starting means the feed is loaded, both timers run and the pink background marks the send
    // box as live.
    if (!stop) {
        feedStep();
        Timer4_.start();
        Timer5_.start();
        QPalette p = txtSend_->palette();
        p.setColor(QPalette::Base, kPink);
        txtSend_->setPalette(p);
        return;
    }
    Timer4_.stop();
    Timer5_.stop();
    Timer1_.stop();
    // Characters handed ahead that did not leave: back to the feed for a pause.
    const QByteArray ahead = link_.takeBack();
    if (pause)
        feed_.putBack(QString::fromLatin1(ahead));
    aheadDepth_ = kLeastAhead;
    feed_.stop(pause);
    txtSend_->setPalette(QPalette());
}

void WinkeyWindow::sendClicked()
{
    if (!link_.portOpen())
        return;
    if (!sending()) {
        allSTOP(false, false);
        Command1_->setText(n(kStop));
    } else {
        allSTOP(true, false);
        // Besides stopping the window, the keyer's own buffer is cleared and the pause button is
        // reset.
        link_.write(clearBuffer());
        Command1_->setText(n(kSend));
        Command3_->setText(n("&PAUSE"));
    }
    if (buttons_[4]->isChecked()) {
        txtSend_->setFocus();
        txtSend_->end(false);
    }
}

void WinkeyWindow::pauseClicked()
{
    if (!link_.portOpen())
        return;
    // As with Command1_, the caption holds the pause state.
    if (Command3_->text() == QLatin1String("&PAUSE")) {
        allSTOP(true, true);
        // Pausing writes this two-byte sequence with second byte 1. Continuing writes the same
        // first byte with 0.
        link_.write(QByteArray("\x06\x01", 2));
        Command3_->setText(n("&CONT."));
    } else {
        allSTOP(false, false);
        Command3_->setText(n("&PAUSE"));
        link_.write(QByteArray("\x06\x00", 2));
    }
}

void WinkeyWindow::sendMem(int number)
{
    // Memories are counted from 1 here: sendMem(1) reads txtMemory_[0], the box labelled M0.
    if (number < 1 || number > 12)
        return;
    const QString memory = txtMemory_[size_t(number - 1)]->text();
    QString box = txtSend_->text();
    // Each text is kept apart by single spaces: a box "CQ" with memory "TEST" becomes "CQ TEST ".
    if (!box.isEmpty() && !box.endsWith(QLatin1Char(' ')))
        box += QLatin1Char(' ');
    txtSend_->setText(box + memory + QLatin1Char(' '));
    txtSend_->end(false);
    // With immediate sending the expanded memory is also written to the keyer at once.
    if (buttons_[4]->isChecked() && link_.portOpen()) {
        MacroSources s = sources();
        link_.write((ProcessSendString(memory, s) + QLatin1Char(' ')).toLatin1());
    }
}

void WinkeyWindow::sendtext(const QString& text, int option)
{
    if (!link_.portOpen())
        return;
    Command1_->setText(n(kStop));
    allSTOP(false, false);
    MacroSources s = sources();
    link_.write(winkey::sendtext(text, option, s));
    if (txtDXCallsign_->text() != s.dxCallsign)
        txtDXCallsign_->setText(s.dxCallsign);
}

void WinkeyWindow::setDXCallsign(const QString& call) { txtDXCallsign_->setText(call.toUpper()); }
// Spaces are removed, so "5 9 9" selects "599".
void WinkeyWindow::setReport(const QString& report) { cmbRST_->setCurrentText(QString(report).remove(QLatin1Char(' '))); }

void WinkeyWindow::clearSendAndReceive()
{
    txtSend_->clear();
    txtReceive_->clear();
}

void WinkeyWindow::stopAndClear()
{
    // Does the same as a stop click, and also empties the send box and the DX call.
    allSTOP(true, false);
    link_.write(clearBuffer());
    txtSend_->clear();
    txtDXCallsign_->clear();
    Command1_->setText(n(kSend));
}

bool WinkeyWindow::contestMode() const { return buttons_[10]->isChecked(); }
// Only the three labelled contest boxes are readable; any other index gives an empty string.
QString WinkeyWindow::contestText(int i) const { return i >= 0 && i < 3 ? txtContest_[size_t(i)]->text() : QString(); }
bool WinkeyWindow::allowDuplicate() const { return chkAllowDuplicate_->isChecked(); }

} // namespace qv
