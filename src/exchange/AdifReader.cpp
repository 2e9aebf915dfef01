/*
 * Scans ADIF bytes through a buffer that grows in 256 KiB chunks. fill appends a chunk, ensure
 * repeats fill until enough bytes are in hand, and compact drops the consumed prefix. next does
 * all the parsing. Its first call skips a UTF-8 byte-order mark and collects header text up to
 * "<eoh>". Each later call returns one record at "<eor>", or End when the input runs out. A value
 * is taken by its declared byte length, then checked by tagStartIn for a tag inside it and by
 * checkedLength for text after it. open or setData must come before next.
 */
#include "exchange/AdifReader.h"

#include "settings/Cp1252.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

#include <cstring>

namespace qv {

namespace {

constexpr qsizetype kChunk = 256 * 1024;
// A "<" not closed by ">" within this many bytes is no tag (binary junk).
constexpr qsizetype kLongestTag = 200;
// The same cap parseLength applies; it matches the 5-digit limit in isFieldTag.
constexpr int kLongestValue = 32767;

bool isMark(const char* p, qsizetype n, const char* word)
{
    // "<eor>" / "<eoh>" in any letter case; p points at "<".
    if (n < 5 || p[0] != '<' || p[4] != '>')
        return false;
    for (int i = 1; i < 4; ++i) {
        // OR-ing 0x20 lower-cases an ASCII capital, so "<EoR>" matches the lower-case word. word
        // must be given in lower case.
        if ((p[i] | 0x20) != word[i - 1])
            return false;
    }
    return true;
}

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A well-formed field tag at p ("<NAME:12>" or "<NAME:12:T>"); n bytes are there.
bool isFieldTag(const char* p, qsizetype n)
{
    // Index 0 is the "<". Every step checks i < n first, so no byte past n is read. "<CALL:5>" and
    // "<CALL:5:S>" pass; "<CALL>", "<CALL:>" and "<CALL:123456>" fail.
    qsizetype i = 1;
    if (i >= n || !(isLetter(p[i]) || p[i] == '_'))
        return false;
    while (i < n && (isLetter(p[i]) || isDigit(p[i]) || p[i] == '_'))
        ++i;
    if (i >= n || p[i] != ':')
        return false;
    const qsizetype digits = ++i;
    while (i < n && isDigit(p[i]))
        ++i;
    // i == digits means no digit followed the colon.
    if (i == digits || i - digits > 5 || i >= n)
        return false;
    if (p[i] == ':') {
        ++i;
        if (i >= n || !isLetter(p[i]))
            return false;
        ++i;
    }
    return i < n && p[i] == '>';
}

QString cleanValue(const QByteArray& bytes)
{
    QByteArray b = bytes;
    // CR, LF and TAB are removed anywhere in the value, not only at its ends.
    b.replace('\r', QByteArray()).replace('\n', QByteArray()).replace('\t', QByteArray());
    return AdifReader::decode(b);
}

// The declared length: digits only, at most 32767; -1 otherwise.
int parseLength(const QByteArray& text)
{
    const QByteArray t = text.trimmed();
    // Rejecting more than 6 characters keeps n at most 999999, so the int cannot overflow. "12"
    // gives 12, while "-3", "1.5" and "40000" give -1.
    if (t.isEmpty() || t.size() > 6)
        return -1;
    int n = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n > kLongestValue ? -1 : n;
}

} // namespace

QString AdifRecord::value(const QString& name) const
{
    // Searching from the back makes the later of two same-named fields win.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->name.compare(name, Qt::CaseInsensitive) == 0)
            return it->value;
    }
    return {};
}

bool AdifRecord::has(const QString& name) const
{
    for (const AdifValue& f : fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList AdifRecord::names() const
{
    QStringList out;
    for (const AdifValue& f : fields)
        out << f.name;
    out << QStringLiteral("EOR");
    return out;
}

AdifReader::AdifReader() = default;
AdifReader::~AdifReader() = default;

bool AdifReader::open(const QString& path)
{
    // device_ and size_ change only when the open succeeds; a failed open leaves just error_ set.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        error_ = file->errorString();
        return false;
    }
    size_ = file->size();
    device_ = std::move(file);
    checkUtf16();
    return true;
}

void AdifReader::setData(const QByteArray& bytes)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    size_ = bytes.size();
    device_ = std::move(buffer);
    checkUtf16();
}

void AdifReader::checkUtf16()
{
    // peek does not consume, so these bytes are still read by next.
    const QByteArray start = device_->peek(64);
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF")) {
        utf16_ = true;
    } else {
        // Text of ASCII characters in UTF-16: every other byte is NUL.
        int pairs = 0, halfZero = 0;
        // A pair counts when exactly one of its two bytes is NUL. "<\0E\0O\0H\0" gives 4 of 4
        // pairs, above the three-quarters needed; plain ASCII gives 0.
        for (qsizetype i = 0; i + 1 < start.size(); i += 2, ++pairs)
            halfZero += (start.at(i) == 0) != (start.at(i + 1) == 0) ? 1 : 0;
        utf16_ = pairs >= 4 && halfZero * 4 >= pairs * 3;
    }
    // Once utf16_ is set, every call to next returns Error.
    if (utf16_)
        error_ = QStringLiteral("the file is UTF-16 text");
}

qsizetype AdifReader::tagStartIn(qsizetype from, qsizetype to)
{
    // Offsets are from pos_: ensure() may move the buffer.
    for (qsizetype at = from; at < to;) {
        // ensure can call compact, which moves the data and resets pos_. Offsets from pos_ stay
        // valid, so base is recomputed each pass.
        const char* base = buf_.constData() + pos_;
        const void* hit = std::memchr(base + at, '<', size_t(to - at));
        if (!hit)
            return -1;
        at = static_cast<const char*>(hit) - base;
        // Makes up to 200 bytes after the candidate "<" available, so a tag near the end of the
        // buffer is judged whole.
        ensure(at + kLongestTag);
        const char* p = buf_.constData() + pos_ + at;
        const qsizetype n = std::min(buf_.size() - pos_ - at, kLongestTag);
        if (isMark(p, n, "eor") || isMark(p, n, "eoh") || isFieldTag(p, n))
            return at;
        // A "<" that starts no tag is skipped, and the search goes on one byte later.
        ++at;
    }
    return -1;
}

qsizetype AdifReader::utf8Span(qsizetype count)
{
    // A UTF-8 character takes at most 4 bytes.
    ensure(count * 4);
    const auto* p = reinterpret_cast<const unsigned char*>(buf_.constData() + pos_);
    const qsizetype n = buf_.size() - pos_;
    qsizetype i = 0;
    for (qsizetype c = 0; c < count; ++c) {
        if (i >= n)
            return -1;
        const unsigned char lead = p[i];
        // The number of continuation bytes comes from the lead byte: 0 for 0xxxxxxx, 1 for
        // 110xxxxx, 2 for 1110xxxx, 3 for 11110xxx. A stray continuation byte or 0xF8 and above
        // gives -1. "é" is C3 A9, so more is 1 and the character takes 2 bytes.
        const int more = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        // A sequence that is not wholly in the buffer counts as not UTF-8.
        if (more < 0 || i + more >= n)
            return -1;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return -1;
        }
        i += more + 1;
    }
    return i;
}

QString AdifReader::decode(const QByteArray& bytes)
{
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Bytes all below 0x80 read the same in Latin-1 as in ASCII, so no decoder is needed.
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // A value with any UTF-8 error is decoded as Windows-1252 as a whole, never partly each way.
    return fromCp1252(bytes);
}

bool AdifReader::fill()
{
    if (eof_ || !device_)
        return false;
    // Compacting before growing keeps the buffer near one chunk plus the unread tail.
    compact();
    const qsizetype old = buf_.size();
    buf_.resize(old + kChunk);
    const qint64 got = device_->read(buf_.data() + old, kChunk);
    // After a read error, eof_ stops all later reads, and next reports Error once its loop ends.
    if (got < 0) {
        buf_.resize(old);
        readError_ = true;
        eof_ = true;
        error_ = device_->errorString();
        return false;
    }
    buf_.resize(old + got);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    return true;
}

bool AdifReader::ensure(qsizetype count)
{
    while (buf_.size() - pos_ < count) {
        // The result says whether count bytes are there even after the input ends. Callers that
        // must go on with fewer bytes use the shortfall as a sign.
        if (!fill())
            return buf_.size() - pos_ >= count;
    }
    return true;
}

void AdifReader::compact()
{
    // Bytes are only dropped once pos_ is at least half of the buffer, so each removal moves no
    // more than the part kept. consumed_ keeps bytesRead() counting from the start of the input.
    if (pos_ > 0 && pos_ >= buf_.size() / 2) {
        consumed_ += pos_;
        buf_.remove(0, pos_);
        pos_ = 0;
    }
}

AdifReader::Item AdifReader::next()
{
    if (!device_)
        return Item::End;
    if (utf16_)
        return Item::Error;
    AdifRecord current;
    QByteArray headerBytes;
    // Header text is gathered only on the first call. Any tag before "<eoh>" is also copied into
    // the header text, and the fields it added to current are dropped when Header is returned.
    const bool headerMode = !started_;
    bool inHeader = headerMode;
    if (!started_) {
        started_ = true;
        ensure(3);
        if (buf_.mid(pos_, 3) == "\xEF\xBB\xBF")
            pos_ += 3;
    }
    // Taken after the mark is skipped, so a record starts at the end of the previous mark.
    const qint64 recordStart = bytesRead();

    for (;;) {
        // The next "<".
        const char* base = buf_.constData();
        const void* hit = std::memchr(base + pos_, '<', size_t(buf_.size() - pos_));
        if (!hit) {
            // Plain text between tags is kept only while gathering the header; otherwise it is
            // skipped.
            if (inHeader)
                headerBytes.append(buf_.constData() + pos_, buf_.size() - pos_);
            pos_ = buf_.size();
            if (fill())
                continue;
            break; // end of input
        }
        const qsizetype lt = static_cast<const char*>(hit) - base;
        if (inHeader)
            headerBytes.append(base + pos_, lt - pos_);
        pos_ = lt;

        // The tag up to ">".
        ensure(kLongestTag);
        base = buf_.constData();
        const qsizetype avail = buf_.size() - pos_;
        const qsizetype span = std::min(avail, kLongestTag);
        const void* gt = std::memchr(base + pos_ + 1, '>', size_t(std::max<qsizetype>(0, span - 1)));
        const void* nextLt = std::memchr(base + pos_ + 1, '<', size_t(std::max<qsizetype>(0, span - 1)));
        // The "<" is plain text when no ">" comes within 200 bytes, or when another "<" comes
        // first. In "a<b<CALL:1>X" the first "<" is text.
        if (!gt || (nextLt && nextLt < gt)) {
            // A lone "<": plain text.
            if (inHeader)
                headerBytes.append('<');
            ++pos_;
            continue;
        }
        const qsizetype close = static_cast<const char*>(gt) - base;
        const QByteArray tag = buf_.mid(pos_ + 1, close - pos_ - 1);
        if (inHeader)
            headerBytes.append(base + pos_, close + 1 - pos_);
        pos_ = close + 1;

        // A tag with no colon is a bare mark. "<eor:0>" has a colon and so goes down the field
        // path.
        const qsizetype colon = tag.indexOf(':');
        if (colon < 0) {
            const QByteArray word = tag.trimmed().toLower();
            if (word == "eoh" && headerMode && inHeader) {
                // Drop the "<eoh>" itself from the text shown.
                headerBytes.chop(tag.size() + 2);
                header_ = decode(headerBytes).replace(QLatin1String("\r\n"), QLatin1String("\n"))
                              .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
                headerFound_ = true;
                return Item::Header;
            }
            if (word == "eor") {
                if (current.fields.empty() && current.problems.isEmpty())
                    continue; // an end mark with nothing before it adds nothing
                record_ = std::move(current);
                record_.startOffset = recordStart;
                record_.endOffset = bytesRead();
                return Item::Record;
            }
            continue; // a bare tag we do not know
        }

        AdifValue field;
        // "CALL:5:S" gives name CALL, type S and length text "5".
        field.name = decode(tag.left(colon)).trimmed();
        QByteArray lengthText = tag.mid(colon + 1);
        const qsizetype colon2 = lengthText.indexOf(':');
        if (colon2 >= 0) {
            field.type = decode(lengthText.mid(colon2 + 1)).trimmed();
            lengthText.truncate(colon2);
        }
        const int length = parseLength(lengthText);
        QByteArray raw;
        if (length < 0) {
            // No usable length: take the text up to the next tag so the value
            // is not lost, and say so.
            ensure(kChunk / 4);
            const qsizetype to = buf_.indexOf('<', pos_);
            const qsizetype end = to < 0 ? buf_.size() : to;
            raw = buf_.mid(pos_, end - pos_).trimmed();
            if (inHeader)
                headerBytes.append(buf_.constData() + pos_, end - pos_);
            pos_ = end;
            current.problems << QStringLiteral("%1: bad length \"%2\"")
                                    .arg(field.name, decode(lengthText));
        } else if (length > 0) {
            const bool whole = ensure(length);
            qsizetype take = std::min<qsizetype>(length, buf_.size() - pos_);
            // A well-formed tag inside the declared span means the length is too long. For
            // "<CALL:10>K1ABC<eor>", the mark sits at offset 5, so take becomes 5 and damage reads
            // "runs past the record's end".
            const qsizetype tag = tagStartIn(0, take);
            if (tag >= 0) {
                // The length is wrong: the value stops where the next tag starts,
                // and the record is not to be trusted.
                take = tag;
                // Only the first damaged field is named.
                if (current.damage.isEmpty()) {
                    const bool end = isMark(buf_.constData() + pos_ + tag, buf_.size() - pos_ - tag, "eor");
                    current.damage = QStringLiteral("%1: length %2 runs %3")
                                         .arg(field.name)
                                         .arg(length)
                                         .arg(end ? QStringLiteral("past the record's end") : QStringLiteral("into the next tag"));
                }
            } else if (!whole) {
                if (current.damage.isEmpty())
                    current.damage = QStringLiteral("%1: length %2 runs past the end of the file").arg(field.name).arg(length);
            } else {
                // Reached only when the whole declared length is in hand and no tag lies inside
                // it.
                take = checkedLength(field.name, length, take, current);
            }
            raw = buf_.mid(pos_, take);
            if (inHeader)
                headerBytes.append(raw);
            pos_ += take;
        }
        field.value = cleanValue(raw);
        // A field with an empty name is dropped, but its value bytes have already been consumed.
        if (!field.name.isEmpty())
            current.fields.push_back(std::move(field));
    }

    // On a read error, a half-read record is not kept.
    if (readError_)
        return Item::Error;
    // Fields left with no "<eor>" after them still become record_, but End is returned, so a
    // caller must check truncatedTail() to see them.
    if (!current.fields.empty()) {
        truncatedTail_ = true;
        record_ = std::move(current);
        record_.startOffset = recordStart;
        record_.endOffset = bytesRead();
    }
    return Item::End;
}

qsizetype AdifReader::checkedLength(const QString& name, int length, qsizetype take, AdifRecord& record)
{
    // What follows the value up to the next "<"; blanks between fields are usual.
    const qsizetype window = take + 3 * qsizetype(length) + 16;
    ensure(window);
    const char* base = buf_.constData() + pos_;
    const qsizetype limit = std::min(window, buf_.size() - pos_);
    const void* lt = std::memchr(base + take, '<', size_t(limit - take));
    const qsizetype gapEnd = lt ? static_cast<const char*>(lt) - base : limit;
    qsizetype firstText = take;
    while (firstText < gapEnd && isBlank(base[firstText]))
        ++firstText;
    // Only blanks up to the next "<", or up to the window's end, means the byte count stands.
    if (firstText == gapEnd)
        return take;
    // Counted in characters, the value may end right before the gap's blanks.
    const qsizetype span = utf8Span(length);
    // utf8Span's ensure may have moved the buffer.
    base = buf_.constData() + pos_;
    if (span > take && span <= gapEnd) {
        qsizetype rest = span;
        while (rest < gapEnd && isBlank(base[rest]))
            ++rest;
        if (rest == gapEnd) {
            ++record.characterLengths;
            return span;
        }
    }
    // The byte count is kept, and the extra text is passed over as plain text by next.
    record.problems << QStringLiteral("%1: text follows the declared length %2").arg(name).arg(length);
    return take;
}

std::vector<AdifRecord> AdifReader::readAll(const QByteArray& bytes)
{
    AdifReader reader;
    reader.setData(bytes);
    std::vector<AdifRecord> out;
    for (;;) {
        const Item item = reader.next();
        if (item == Item::Record)
            out.push_back(reader.record());
        else if (item != Item::Header)
            break;
    }
    return out;
}

} // namespace qv
