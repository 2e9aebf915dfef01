/*
 * Cuts a byte stream at each ";" and keeps the unfinished tail across feed calls. After an
 * over-long tail, discarding_ skips everything up to the next ";", and dropped_ stays set until
 * takeDropped reads and clears it.
 */
#include "rig/links/cat/ReplySplitter.h"

namespace qv::rig {

QStringList ReplySplitter::feed(const QByteArray& bytes)
{
    QStringList out;
    for (char c : bytes) {
        if (c == ';') {
            if (!discarding_ && !tail_.isEmpty())
                out << QString::fromLatin1(tail_);
            tail_.clear();
            discarding_ = false;
            continue;
        }
        if (discarding_)
            continue;
        tail_.append(c);
        // On the 257th byte without a ";", the tail is thrown away.
        if (tail_.size() > kMaxTail) {
            tail_.clear();
            discarding_ = true;
            dropped_ = true;
        }
    }
    return out;
}

void ReplySplitter::reset()
{
    // dropped_ is kept, so a drop is still reported after a reset.
    tail_.clear();
    discarding_ = false;
}

bool ReplySplitter::takeDropped()
{
    const bool d = dropped_;
    dropped_ = false;
    return d;
}

} // namespace qv::rig
