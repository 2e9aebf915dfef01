#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;

namespace qv {

// One field of an ADIF record as the file holds it.
struct AdifValue {
    QString name;  // as written (compare without regard to case)
    QString value; // the data taken by the declared length, CR, LF and TAB removed
    QString type;  // the optional type letter, empty when none
};

// One record: its fields in file order. problems lists what was odd about the
// record's tags (a length that is not a number, text after a value) so the
// caller can tell the operator; the values are still sound. damage names the
// first field whose declared length ran into the next tag, past the record's
// end or past the end of the input: the record's values cannot be trusted.
struct AdifRecord {
    std::vector<AdifValue> fields;
    QStringList problems;
    QString damage;
    // Values whose declared length counted UTF-8 characters, not bytes, and
    // that were read whole all the same.
    int characterLengths = 0;
    // Where the record's text lies in the input, in bytes: from the end of the
    // mark before it to the end of its own "<eor>" (or of the input), so a
    // record the import refuses can be copied out as it was received.
    qint64 startOffset = 0;
    qint64 endOffset = 0;
    // The value of the last field of that name (the later one wins), empty when none.
    QString value(const QString& name) const;
    bool has(const QString& name) const;
    // Field names in order, "EOR" last (what the import window lists).
    QStringList names() const;
};

// Reads ADIF (.adi) text record by record from a file or from bytes (a datagram).
// The rules, which the import and the program links share:
// - Bytes are walked, not characters. A value is taken by its declared length in
//   bytes and scanning resumes after it, so a "<" inside a value never cuts it.
//   The bytes of a value are decoded as UTF-8 when they are valid UTF-8, else as
//   Windows-1252 (the code page ADIF files are written in).
// - "<eoh>" ends the header and "<eor>" a record, in any letter case; a mark
//   written with a length ("<eor:0>") is a field, not an end.
// - A length that is not a number, is negative or above 32767 takes the text up
//   to the next tag (noted in problems). A value that would run into the next
//   well-formed tag or over "<eor>" is cut before it and the record is marked
//   damaged; scanning resumes at that tag, so the records after it are sound.
// - A value followed by more text before the next tag, whose length fits when
//   counted in UTF-8 characters, is read whole that way (some programs count
//   characters); one that fits neither way is noted in problems.
// - Text before the first tag of a file that starts with other than "<" is the
//   header when an "<eoh>" follows; a file starting with "<" has no header.
// - A line feed in the header is shown as CR LF.
class AdifReader {
public:
    enum class Item { Header, Record, End, Error };

    AdifReader();
    ~AdifReader();
    AdifReader(const AdifReader&) = delete;
    AdifReader& operator=(const AdifReader&) = delete;

    // Opens a file for a pass; false (errorString() says why) when it cannot be read.
    bool open(const QString& path);
    // Reads from bytes held in memory (one datagram, a test's text).
    void setData(const QByteArray& bytes);

    // The next header or record; End when the input is used up, Error when reading
    // failed part way (a file that vanished or a read error).
    Item next();

    QString header() const { return header_; }
    bool headerFound() const { return headerFound_; }
    const AdifRecord& record() const { return record_; }
    // A record was cut off by the end of the input (no "<eor>" after its fields).
    bool truncatedTail() const { return truncatedTail_; }
    // The input is UTF-16 text (a byte-order mark or NUL bytes between ASCII
    // ones at its start): not ADIF's 8-bit text, and no tag will be found.
    bool utf16() const { return utf16_; }
    // Bytes from the start of the input up to the reader's position.
    qint64 bytesRead() const { return consumed_ + pos_; }
    qint64 size() const { return size_; }
    QString errorString() const { return error_; }

    // Every record of a text (one datagram or a small file held in memory).
    static std::vector<AdifRecord> readAll(const QByteArray& bytes);

    // Bytes as text: UTF-8 when valid, else Windows-1252.
    static QString decode(const QByteArray& bytes);

private:
    bool fill();                    // more bytes into buf_; false at end or error
    bool ensure(qsizetype count);   // at least count bytes from pos_, as far as the input goes
    void compact();
    void checkUtf16();
    // Where a well-formed tag or an end mark starts in [from, to), -1 when none.
    qsizetype tagStartIn(qsizetype from, qsizetype to);
    // The bytes of count UTF-8 characters from pos_, -1 when they are not UTF-8.
    qsizetype utf8Span(qsizetype count);
    // The bytes a value of a sound declared length takes: take, or the longer
    // span of length UTF-8 characters when only that ends before the next tag.
    qsizetype checkedLength(const QString& name, int length, qsizetype take, AdifRecord& record);

    std::unique_ptr<QIODevice> device_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    qint64 consumed_ = 0; // bytes before buf_ starts
    qint64 size_ = 0;
    bool eof_ = false;
    bool readError_ = false;
    bool started_ = false;
    bool headerFound_ = false;
    bool truncatedTail_ = false;
    bool utf16_ = false;
    QString header_;
    AdifRecord record_;
    QString error_;
};

} // namespace qv
