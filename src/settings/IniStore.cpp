/*
 * Holds a settings-style file as an ordered list of sections, each with its keys and remarks.
 * parse cuts the text into lines, and parseLine splits off each remark and adds a section or a key
 * to the last section. value, findSection and findKey search it without regard to case, and
 * setValue edits it. render writes it back in Windows-1252 with CRLF. Index 0 is always the
 * nameless section, because clear leaves one empty section in place.
 */
#include "settings/IniStore.h"

#include "platform/QvError.h"

#include "settings/Cp1252.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {

// The error number used when a section or key limit is exceeded.
constexpr double kSubscriptOutOfRange = 9;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Stored texts are never null, so a null result can mean "absent".
QString stored(const QString& s)
{
    // Turns a null QString into an empty one, so value() can return null to mean "not found".
    return s.isNull() ? QStringLiteral("") : s;
}

void trimTrailingBlanks(QString& s)
{
    qsizetype n = s.size();
    // Only blanks are dropped; a trailing tab stays part of the value.
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
}

bool onlyBlanks(const QString& s)
{
    for (QChar c : s) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

IniStore::IniStore(QString remarkMarker, int maxNamedSections)
    : marker_(std::move(remarkMarker)), maxNamed_(maxNamedSections)
{
    // Creates the nameless section at index 0, which sectionCount() leaves out and render never
    // heads with a section line.
    clear();
}

void IniStore::clear()
{
    sections_.clear();
    sections_.emplace_back();
}

int IniStore::addSection(const QString& name, const QString& remark)
{
    // The check comes before the push, so with a limit of 200 the 201st named section throws and
    // the store keeps the first 200.
    if (sectionCount() >= maxNamed_) {
        throw QvError(kSubscriptOutOfRange,
                      QStringLiteral("Subscript out of range: more than %1 sections, section [%2] not stored")
                          .arg(maxNamed_)
                          .arg(name));
    }
    IniSection s;
    s.Name = stored(name);
    s.Remark = stored(remark);
    sections_.push_back(std::move(s));
    // The new section's index: with 3 named sections it is stored at vector index 4 and 4 is
    // returned.
    return sectionCount();
}

void IniStore::addKey(IniSection& s, IniKey key)
{
    // MaxKeys is 501, so the 502nd key of a section throws and the key is dropped.
    if (s.KeyCount() >= MaxKeys) {
        throw QvError(kSubscriptOutOfRange,
                      QStringLiteral("Subscript out of range: more than %1 keys in section [%2], key %3 not stored")
                          .arg(MaxKeys)
                          .arg(s.Name, key.Key));
    }
    s.Keys.push_back(std::move(key));
}

void IniStore::parse(const QString& text)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        parseLine(text.mid(start, end - start));
        // A CR directly followed by LF is taken as one break; a lone CR or LF ends the line alone.
        // A final break opens no empty line, because start then reaches n.
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
}

void IniStore::parseLine(QString line)
{
    QString remark;
    const qsizetype at = line.indexOf(marker_);
    // Everything from the first marker on, marker included, is the remark. A marker inside a value
    // therefore cuts the value.
    if (at >= 0) {
        remark = line.mid(at);
        line.truncate(at);
    }
    trimTrailingBlanks(line);

    if (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1Char(']'));
        // Needs a "]" somewhere after the "[". "[]" gives a section with an empty name; "[abc"
        // without "]" falls through to the key test.
        if (close > 0) {
            addSection(line.mid(1, close - 1), remark);
            return;
        }
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return; // blank line, remark-only line or a line without meaning
    IniKey key;
    // The key is everything before the first "="; leading blanks stay in it, and the value may
    // hold further "=" signs.
    key.Key = stored(line.left(eq));
    key.Value = stored(line.mid(eq + 1));
    key.Remark = stored(remark);
    // Keys go to the last section read so far, which is why a file's lines before its first
    // section join the section before them.
    addKey(sections_.back(), std::move(key));
}

QString IniStore::value(const QString& key, const QString& section) const
{
    for (const IniSection& s : sections_) {
        // Sections without keys are skipped, so a duplicate section further on can still supply
        // the key.
        if (s.Keys.empty() || !sameName(s.Name, section))
            continue;
        for (const IniKey& k : s.Keys) {
            if (sameName(k.Key, key))
                return k.Value;
        }
    }
    return QString();
}

int IniStore::findSection(const QString& name) const
{
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (sameName(sections_[i].Name, name))
            return static_cast<int>(i);
    }
    return -1;
}

int IniStore::findKey(int section, const QString& key) const
{
    // Accepts 0 (the nameless section) up to sectionCount(), matching the vector's valid indexes.
    if (section < 0 || section > sectionCount())
        return -1;
    const auto& keys = sections_[static_cast<size_t>(section)].Keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (sameName(keys[i].Key, key))
            return static_cast<int>(i);
    }
    return -1;
}

void IniStore::setValue(const QString& value, const QString& key, const QString& section, const QString& remark)
{
    // The file is line by line: a line break would start a line of its own on the
    // next read (a second [USER] section, say), "=" would end the key early and a
    // key opening with "[" would read as a section.
    auto breaks = [](const QString& t) {
        return t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n'));
    };
    if (breaks(value) || breaks(key) || breaks(section) || breaks(remark))
        throw QvError(5, QStringLiteral("Invalid procedure call or argument: a setting may not hold a line break (")
                             + section + QStringLiteral(" / ") + key.left(40) + QLatin1Char(')'));
    // A key with "=" would split at the wrong point on reading, a key opening with "[" would parse
    // as a section, and "]" in a section name would end the name early.
    if (key.contains(QLatin1Char('=')) || key.trimmed().startsWith(QLatin1Char('['))
        || section.contains(QLatin1Char(']')))
        throw QvError(5, QStringLiteral("Invalid procedure call or argument: the setting name ") + section
                             + QStringLiteral(" / ") + key.left(40) + QStringLiteral(" cannot be stored"));
    int s = findSection(section);
    if (s < 0)
        s = addSection(section, QString());
    IniSection& sec = sections_[static_cast<size_t>(s)];
    int k = findKey(s, key);
    if (k < 0) {
        IniKey fresh;
        fresh.Key = stored(key);
        fresh.Value = QStringLiteral("");
        fresh.Remark = QStringLiteral("");
        addKey(sec, std::move(fresh));
        // The fresh key was appended, so it is the last one.
        k = sec.KeyCount() - 1;
    }
    IniKey& target = sec.Keys[static_cast<size_t>(k)];
    target.Value = stored(value);
    // An empty remark leaves the stored remark unchanged, so a value can be changed without losing
    // its remark.
    if (!remark.isEmpty())
        target.Remark = remark;
}

QString IniStore::withRemark(const QString& text, const QString& remark)
{
    // This also covers an empty remark, which leaves just one trailing blank after the text.
    if (onlyBlanks(remark))
        return text + QLatin1Char(' ') + remark;
    const qsizetype len = text.size();
    // Text of 10 characters gets 30 blanks, so the remark starts at index 40 (column 41). Text of
    // 35 characters gets 5. Text of 50 characters also gets 5, putting the remark at index 55.
    const qsizetype pad = len <= 35 ? 40 - len : 5;
    return text + QString(pad, QLatin1Char(' ')) + remark;
}

QByteArray IniStore::render(const QStringList& header) const
{
    QString out;
    const QString crlf = QStringLiteral("\r\n");
    for (const QString& line : header)
        out += line + crlf;
    for (size_t i = 0; i < sections_.size(); ++i) {
        const IniSection& s = sections_[i];
        // Each section, the nameless one included, is preceded by a line holding one blank.
        out += QStringLiteral(" ") + crlf;
        if (i != 0)
            out += withRemark(QLatin1Char('[') + s.Name + QLatin1Char(']'), s.Remark) + crlf;
        for (const IniKey& k : s.Keys)
            out += withRemark(k.Key + QLatin1Char('=') + k.Value, k.Remark) + crlf;
    }
    return toCp1252(out);
}

} // namespace qv
