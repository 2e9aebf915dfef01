#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace qv::winkey {

// The feed from the send box to the keyer: whole words (a blank behind them)
// are taken, expanded and queued in the local buffer while it holds fewer than
// three characters; the keyer gets one character at a time. Positions are
// 1-based as the send box counts them. No timers here: the window's ticks and
// the keyer's idle status call the steps.
class KeyerFeed {
public:
    // What one feed step needs of the window.
    struct Context {
        QString sendBox;
        bool loop = false;             // "Loop (Beacon Mode)"
        bool pauseBeforeLoop = false;
        std::function<QString(const QString& word)> expand;
    };
    enum class LoopStart { None, Now, AfterPause };

    // One feed step; says whether a loop restarts (after the pause the caller
    // runs restartLoop()).
    LoopStart feedStep(const Context& c);
    // One character step: the next character to write, if any.
    std::optional<QChar> characterStep();
    // allSTOP(stop True): unless pause, the buffer and positions are dropped.
    void stop(bool pause);
    void restartLoop();
    // "Send Immediate" released: the feed goes on after the text keyed at once.
    void continueAfter(int boxLength);
    // Characters taken from the feed that did not leave go back to its front.
    void putBack(const QString& characters);

    int wordStart() const { return wordStart_; }
    int sentCount() const { return sentCount_; }
    const QString& buffer() const { return buffer_; }

private:
    int wordStart_ = 1;
    int wordEnd_ = 0;
    int sentCount_ = 0;
    QString currentWord_;
    QString buffer_;
};

} // namespace qv::winkey
