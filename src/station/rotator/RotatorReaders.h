#pragma once

#include "station/rotator/RotatorControllers.h"

#include <QString>

namespace qv::rotator {

// What one received character made of a reply.
struct ReplyOutcome {
    enum class Kind { Nothing, Position, Failed };
    Kind kind = Kind::Nothing;
    QString position;       // the text for the position box
    double value = 0;       // where the needle goes
    // The indicators: from the turning test (GS-232, DCU-1, Rotor-EZ) or the
    // busy field (ProSisTel).
    bool turning = false;
    int error = 0;          // Failed: the error number
};

// Moving or still: a position more than 2 degrees from the reference counts as
// moving; after six such replies the reference follows the position, so a rotor
// that stopped shows still within seven replies.
class TurnWatch {
public:
    bool turning(double position);
    int reference() const { return reference_; }

private:
    int reference_ = 0;
    int count_ = 0;
};

// A reply reader: one per controller type and window, fed one character at a
// time. The collected text is capped: a controller that floods without its
// terminator loses the flood, never the window's memory.
class ReplyReader {
public:
    static constexpr int kMaxReply = 256;

    explicit ReplyReader(ReplyKind kind) : kind_(kind) {}
    ReplyOutcome take(char c);
    const QString& collected() const { return collected_; }
    ReplyKind kind() const { return kind_; }

private:
    void append(char c);
    ReplyOutcome gs232a();
    ReplyOutcome gs232b();
    ReplyOutcome dcu();
    ReplyOutcome prosistel();
    ReplyOutcome shown(const QString& text, double value);

    ReplyKind kind_;
    QString collected_;
    bool handled_ = false;
    TurnWatch watch_;
};

// The leading number of a text (blanks skipped), as the position value; none
// when the text does not begin with one.
bool leadingNumber(const QString& text, double* value, QString* digits = nullptr);

} // namespace qv::rotator
