#pragma once

#include "rig/links/cat/ReplySplitter.h"
#include "rig/links/serial/SerialLink.h"

namespace qv::rig {

// The line side of a radio that speaks ";"-terminated text commands (Kenwood,
// Elecraft, the newer Yaesu radios): commands and pauses out through a serial
// line on its own thread, received text cut into replies, each handed to the
// window in order on the user-interface thread. Commands given between
// beginSequence and endSequence leave the port as one unit.
class TextCatLink : public SerialLink {
    Q_OBJECT
public:
    explicit TextCatLink(QObject* parent = nullptr);

    // One command; the terminator ";" is added. `asks`: the radio answers it.
    // `kind`: what it does, so a newer tune or poll replaces one still waiting.
    void command(const QString& text, bool asks = false, unsigned kind = LineKind::Other);

    void receive(const QByteArray& bytes) override;

Q_SIGNALS:
    void reply(const QString& text);

protected:
    void resetReceiver() override { splitter_.reset(); }

private:
    ReplySplitter splitter_;
};

} // namespace qv::rig
