#pragma once

// The reachability table (data/menu_built.txt): one row for each menu entry and
// toolbar button that works on a first start, saying how the operator gets
// there, what it opens or does, and whether its window may scroll. The
// reachability test and the window layout test both walk it; a new window is
// one new row.
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <ostream>

namespace qv::test {

struct ReachRow {
    int line = 0;
    // The menus from the menu bar down to the entry, by objectName, the entry
    // last ("mnuTopFile/FilePrintlog"); "Toolbar1/Toolbar1_Button7" for a button.
    QStringList path;
    // What proves the entry works:
    //   window <objectName>   a window with that name opens or comes to the front
    //   panel <objectName>    that panel of the entry window is shown (an open
    //                         one is given the focus)
    //   clears <objectName>   that box of the entry window is emptied
    //   setting <SECTION/Key> the switch changes what the program stores there
    //   message <text>        the operator is told something containing the text
    //   file <glob>           a file of the program folder is written
    //   print <document>      the document is printed (to Output/<document>.pdf)
    //   toggles <objectName>  that window is hidden when shown and shown when
    //                         hidden (a second click puts it back)
    //   quit                  the program ends
    QString proof;
    QString target;
    // Empty: the window must fit. "scroll: <why>" for a window meant to scroll,
    // "allow: <fault>" for a known fault waiting for its owner.
    QString layout;
    // "after <objectName>" in a fourth cell: the entry is shown only once that
    // other entry has been chosen (a button that a switch shows); the tests
    // choose that one first, by mouse, and wait for the entry.
    QString after;
    // "after <objectName> then <control> <control> ...": the window that other
    // entry opens is set by mouse before the entry shows: its controls named
    // here are clicked in order (a tab widget's page by its tab), the way an
    // operator ticks a choice in a dialog and closes it with its OK button.
    QStringList afterClicks;
    // "after <the row's own entry>": the entry chosen, then the controls named
    // after "then" clicked in the window it opened (none named: the entry
    // chosen a second time); the proof is what happened from the first choice
    // on. A second row for one entry says what it opens that way.
    bool afterItself() const { return !after.isEmpty() && after == entry(); }
    // "with <SECTION/Key>=<value>": the entry is there only for an operator
    // whose settings say so; the tests store it before the program starts.
    QString withSection, withKey, withValue;

    QString entry() const { return path.isEmpty() ? QString() : path.last(); }
    bool opensWindow() const
    {
        return proof == QLatin1String("window") || proof == QLatin1String("panel") || proof == QLatin1String("print")
            || proof == QLatin1String("toggles");
    }
};

// The row as its table line says it, in test names and failure messages.
inline void PrintTo(const ReachRow& row, std::ostream* os)
{
    *os << row.path.join(QLatin1Char('/')).toStdString() << " | " << row.proof.toStdString() << ' '
        << row.target.toStdString();
}

// Rows of "path | proof target | layout", '#' starting a remark.
inline QList<ReachRow> readReachTable(const QString& file, QString* error = nullptr)
{
    QList<ReachRow> rows;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file + QStringLiteral(": ") + f.errorString();
        return rows;
    }
    int line = 0;
    while (!f.atEnd()) {
        ++line;
        QString text = QString::fromUtf8(f.readLine());
        if (const qsizetype hash = text.indexOf(QLatin1Char('#')); hash >= 0)
            text.truncate(hash);
        if (text.trimmed().isEmpty())
            continue;
        const QStringList cells = text.split(QLatin1Char('|'));
        ReachRow r;
        r.line = line;
        r.path = cells.value(0).trimmed().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const QString proof = cells.value(1).trimmed();
        const qsizetype space = proof.indexOf(QLatin1Char(' '));
        r.proof = space < 0 ? proof : proof.left(space);
        r.target = space < 0 ? QString() : proof.mid(space + 1).trimmed();
        r.layout = cells.value(2).trimmed();
        const QString after = cells.value(3).trimmed();
        if (after.startsWith(QLatin1String("after "))) {
            QStringList words = after.mid(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            r.after = words.value(0);
            if (words.size() > 1) {
                if (words.at(1) == QLatin1String("then") && words.size() > 2)
                    r.afterClicks = words.mid(2);
                else if (error && error->isEmpty())
                    *error = file + QStringLiteral(":") + QString::number(line)
                        + QStringLiteral(": the fourth cell is \"after <entry>\" or \"after <entry> then <control> ...\"");
            }
        } else if (after.startsWith(QLatin1String("with ")) && after.contains(QLatin1Char('/')) && after.contains(QLatin1Char('='))) {
            const QString setting = after.mid(5).trimmed();
            const qsizetype slash = setting.indexOf(QLatin1Char('/'));
            const qsizetype equals = setting.indexOf(QLatin1Char('='));
            r.withSection = setting.left(slash);
            r.withKey = setting.mid(slash + 1, equals - slash - 1);
            r.withValue = setting.mid(equals + 1);
        } else if (!after.isEmpty() && error && error->isEmpty()) {
            *error = file + QStringLiteral(":") + QString::number(line)
                + QStringLiteral(": the fourth cell is \"after <entry>\" or \"with <SECTION/Key>=<value>\"");
        }
        if (error && (r.path.size() < 2 || r.proof.isEmpty()) && error->isEmpty())
            *error = file + QStringLiteral(":") + QString::number(line) + QStringLiteral(": not a row");
        rows << r;
    }
    return rows;
}

// Names listed one a line in a plain list ("name  # why").
inline QStringList readNameList(const QString& file)
{
    QStringList names;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    while (!f.atEnd()) {
        const QString raw = QString::fromUtf8(f.readLine());
        const QString name = raw.left(raw.indexOf(QLatin1Char('#'))).trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace qv::test
