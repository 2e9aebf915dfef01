#include "rig/links/cat/TextCatLink.h"

namespace qv::rig {

TextCatLink::TextCatLink(QObject* parent) : QObject(parent)
{
    connect(&line_, &SerialLine::opened, this, [this](bool ok, const QString& error) {
        opening_ = false;
        open_ = ok;
        Q_EMIT opened(ok, error);
    });
    connect(&line_, &SerialLine::lost, this, [this](const QString& error) {
        open_ = false;
        opening_ = false;
        answerTimer_.stop();
        pending_.clear();
        pendingKinds_ = 0;
        splitter_.reset();
        Q_EMIT lost(error);
    });
    connect(&line_, &SerialLine::received, this, &TextCatLink::receive);
    // Bytes were lost in a flood: what waits does not join what follows.
    connect(&line_, &SerialLine::skipped, this, [this] { splitter_.reset(); });
    connect(&line_, &SerialLine::asked, this, [this] {
        if (!answerTimer_.isActive())
            answerTimer_.start(kAnswerTimeoutMs);
    });
    answerTimer_.setSingleShot(true);
    connect(&answerTimer_, &QTimer::timeout, this, [this] {
        if (!open_)
            return;
        silent_ = true;
        Q_EMIT noAnswer();
    });
}

void TextCatLink::setCommport(const SerialSettings& settings)
{
    answerTimer_.stop();
    silent_ = false;
    open_ = false;
    opening_ = true;
    pending_.clear();
    pendingKinds_ = 0;
    splitter_.reset();
    line_.open(settings);
}

void TextCatLink::closePort()
{
    answerTimer_.stop();
    silent_ = false;
    open_ = false;
    opening_ = false;
    pending_.clear();
    pendingKinds_ = 0;
    line_.close();
}

void TextCatLink::beginSequence() { ++sequenceDepth_; }

void TextCatLink::endSequence()
{
    if (sequenceDepth_ > 0 && --sequenceDepth_ == 0)
        flush();
}

void TextCatLink::flush()
{
    if (sequenceDepth_ > 0 || pending_.empty())
        return;
    line_.send(pending_, pendingKinds_ ? pendingKinds_ : LineKind::Other);
    pending_.clear();
    pendingKinds_ = 0;
}

void TextCatLink::command(const QString& text, bool asks, unsigned kind)
{
    if (!canSend())
        return;
    const QByteArray bytes = text.toLatin1() + ';';
    if (traffic_)
        Q_EMIT traffic(QStringLiteral("> ") + QString::fromLatin1(bytes) + QLatin1Char('\n'));
    pending_.push_back({bytes, 0, asks});
    pendingKinds_ |= kind;
    flush();
}

void TextCatLink::pause(int ms)
{
    if (!canSend() || ms <= 0)
        return;
    pending_.push_back({QByteArray(), ms});
    flush();
}

void TextCatLink::heard()
{
    answerTimer_.stop();
    if (silent_) {
        silent_ = false;
        Q_EMIT answered();
    }
}

void TextCatLink::receive(const QByteArray& bytes)
{
    const QStringList replies = splitter_.feed(bytes);
    if (splitter_.takeDropped())
        Q_EMIT garbage();
    for (const QString& r : replies) {
        if (traffic_)
            Q_EMIT traffic(r + QStringLiteral(";\n"));
        Q_EMIT reply(r);
    }
}

} // namespace qv::rig
