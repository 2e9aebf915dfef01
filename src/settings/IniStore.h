#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

// One key line of a settings-style file.
struct IniKey {
    QString Key;
    QString Value;
    QString Remark; // as it stood in the file, marker included, or empty
};

// One section: Name is the text between the brackets (empty for the nameless
// section that holds the key lines before the first section line).
struct IniSection {
    QString Name;
    QString Remark;
    std::vector<IniKey> Keys;
    int KeyCount() const { return static_cast<int>(Keys.size()); }
};

// The in-memory model shared by the settings file and the plug-in files: sections
// and keys in file order, duplicates kept, names compared without regard to case,
// values never interpreted. Index 0 is the nameless section; named sections are
// 1 to sectionCount(). A section holds at most MaxKeys keys and the store at most
// maxNamedSections() named sections; going past either throws QvError 9
// ("Subscript out of range") and leaves what was stored before in place.
class IniStore {
public:
    static constexpr int MaxKeys = 501;

    IniStore(QString remarkMarker, int maxNamedSections);

    // Drops every section and key.
    void clear();
    // Empties the nameless section's key list (each plug-in file load does).
    void clearNameless() { sections_[0].Keys.clear(); }

    int maxNamedSections() const { return maxNamed_; }
    void setMaxNamedSections(int n) { maxNamed_ = n; }

    int sectionCount() const { return static_cast<int>(sections_.size()) - 1; }
    const IniSection& section(int index) const { return sections_.at(static_cast<size_t>(index)); }

    // Reads the lines of text into the store. Key lines before the first section
    // line join the last section already in the store (the nameless one when there
    // is none). A line ends at a carriage return, a carriage return and line feed,
    // or a lone line feed (files edited on this system use those).
    void parse(const QString& text);
    void parseLine(QString line);

    // The value of the first matching key in any section of that name, in file
    // order; a null QString when there is none. Stored values are never null, so
    // isNull() tells an absent key from an empty one.
    QString value(const QString& key, const QString& section) const;
    int findSection(const QString& name) const;
    int findKey(int section, const QString& key) const;

    // Stores value under key in the first section of that name, adding the section
    // (at the end) or the key when missing; a non-empty remark replaces the key's.
    void setValue(const QString& value, const QString& key, const QString& section, const QString& remark);

    // The file text: the header lines, then for every section a line holding one
    // blank, the section line (not for the nameless section) and its key lines,
    // each with its remark in the remark column; CRLF line ends, Windows-1252.
    QByteArray render(const QStringList& header) const;

    // One section or key line with its remark: one blank when there is no remark,
    // else padding so the remark starts in column 41, or 5 blanks past column 35.
    static QString withRemark(const QString& text, const QString& remark);

private:
    int addSection(const QString& name, const QString& remark);
    void addKey(IniSection& s, IniKey key);

    QString marker_;
    int maxNamed_;
    std::vector<IniSection> sections_;
};

} // namespace qv
