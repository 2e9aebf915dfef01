#pragma once

#include <QByteArray>
#include <QStringList>

namespace qv::rig {

// Cuts the text a ";"-terminated radio sends into replies: every piece up to a
// ";" is one reply (empty pieces are dropped), the text after the last ";"
// waits for the rest. A tail that grows past kMaxTail without a ";" is no
// reply of any radio: it is dropped whole, up to and with the next ";".
class ReplySplitter {
public:
    static constexpr int kMaxTail = 256;

    QStringList feed(const QByteArray& bytes);
    void reset();
    QString tail() const { return QString::fromLatin1(tail_); }
    // Text was dropped (an over-long tail) since the last call.
    bool takeDropped();

private:
    QByteArray tail_;
    bool discarding_ = false;
    bool dropped_ = false;
};

} // namespace qv::rig
