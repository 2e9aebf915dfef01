/*
 * Moves text from the send box to the keyer in whole words. feedStep takes the next blank-ended
 * word, expands it and appends it to the buffer, and characterStep hands the buffer out one
 * character at a time. stop, continueAfter and restartLoop reset the shared 1-based positions.
 */
#include "station/winkey/KeyerFeed.h"

namespace qv::winkey {

KeyerFeed::LoopStart KeyerFeed::feedStep(const Context& c)
{
    LoopStart loop = LoopStart::None;
    // The loop restarts only once every word has been taken and the buffer has drained.
    if (c.loop && buffer_.isEmpty() && c.sendBox.size() <= wordStart_) {
        if (c.pauseBeforeLoop) {
            loop = LoopStart::AfterPause;
        } else {
            restartLoop();
            sentCount_ = 0;
            loop = LoopStart::Now;
        }
    }
    if (buffer_.size() >= 3 || c.sendBox.isEmpty())
        return loop;
    // wordStart_ is 1-based, so minus one gives the index to search from, and the word taken keeps
    // its blank. With "CQ DE " and wordStart_ 1, the blank is at 2, wordEnd_ becomes 3, the word
    // is "CQ ", sentCount_ grows by 3 and wordStart_ becomes 4.
    const int blank = c.sendBox.indexOf(QLatin1Char(' '), wordStart_ - 1);
    if (blank < 0 || c.sendBox.size() <= wordStart_)
        return loop;
    wordEnd_ = blank + 1;
    currentWord_ = c.sendBox.mid(wordStart_ - 1, wordEnd_ - wordStart_ + 1);
    // sentCount_ counts send-box characters, before expansion.
    sentCount_ += int(currentWord_.size());
    currentWord_ = c.expand ? c.expand(currentWord_) : currentWord_;
    buffer_ += currentWord_;
    wordStart_ = wordEnd_ + 1;
    wordEnd_ = wordStart_;
    return loop;
}

std::optional<QChar> KeyerFeed::characterStep()
{
    if (buffer_.isEmpty())
        return std::nullopt;
    const QChar c = buffer_.at(0);
    buffer_.remove(0, 1);
    return c;
}

void KeyerFeed::stop(bool pause)
{
    if (pause)
        return;
    buffer_.clear();
    currentWord_.clear();
    wordEnd_ = 0;
    wordStart_ = 1;
    sentCount_ = 0;
}

void KeyerFeed::restartLoop()
{
    wordEnd_ = 0;
    wordStart_ = 1;
}

void KeyerFeed::putBack(const QString& characters) { buffer_.prepend(characters); }

void KeyerFeed::continueAfter(int boxLength)
{
    buffer_.clear();
    currentWord_.clear();
    wordEnd_ = 0;
    wordStart_ = boxLength;
    sentCount_ = 0;
}

} // namespace qv::winkey
