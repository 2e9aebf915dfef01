#pragma once

// The reachability table (data/menu_built.txt): one row for each menu entry and
// toolbar button that works on a first start, saying how the operator gets
// there, what it opens or does, and whether its window may scroll. The
// reachability test and the window layout test both walk it; a new window is
// one new row.
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <ostream>

namespace qv::test {

// One fault of a window the layout test lets pass for now: the check that
// finds it, on which screens and in which state, and where.
//   allow: <check> [<width>x<height> ...] [maxchild|normal] [in <name>]: <fault>
// <check> is one of the layout test's checks (place, frame, top, behind,
// maximised, cut, overlap, text, grid, status, combo, edit, message, drawn);
// without a size or state it holds on every screen and in both states; "in
// <name>" narrows it to faults naming that window or control.
struct Allowance {
    QString check;
    QStringList sizes;
    int maximisedChild = -1;   // -1 either state, 0 normal, 1 with a maximised child
    QString in;
    QString fault;

    bool excuses(const QString& foundBy, const QString& size, bool withMaximisedChild, const QString& text) const
    {
        return foundBy == check && (sizes.isEmpty() || sizes.contains(size))
            && (maximisedChild < 0 || maximisedChild == int(withMaximisedChild))
            && (in.isEmpty() || text.contains(in));
    }
};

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
    // "allow: ..." (see Allowance) for a known fault waiting for its owner,
    // "behind: <why>" for a floating window meant to go behind the frame when
    // the operator clicks the frame; clauses apart with ";".
    QString layout;
    QList<Allowance> allowances;
    QString behind;
    bool scrolls() const { return layout.contains(QLatin1String("scroll:")); }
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
    // "with <SECTION/Key>=<value>, <SECTION/Key>=<value> ...": the entry is
    // there (or opens as the row says) only for an operator whose settings say
    // so; the tests store them before the program starts. "after ...; with
    // ..." gives both.
    struct Setting {
        QString section, key, value;
    };
    QList<Setting> with;
    // The settings as the cell writes them ("" for none).
    QString withText() const
    {
        QStringList out;
        for (const Setting& s : with)
            out << s.section + QLatin1Char('/') + s.key + QLatin1Char('=') + s.value;
        return out.join(QStringLiteral(", "));
    }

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

// The words of an "after" clause: blanks part them, but a value in double
// quotes keeps its blanks (ListPlugs="QSOs with a callsign").
inline QStringList splitControls(const QString& text)
{
    QStringList words;
    static const QRegularExpression word(QStringLiteral("[^\\s\"]*\"[^\"]*\"|\\S+"));
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured(0);
    return words;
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
        // Clauses stand apart by ";" before the next clause's word: a reason
        // may hold a ";" of its own.
        static const QRegularExpression clauses(QStringLiteral(";\\s*(?=(?:allow|behind|scroll):)"));
        for (const QString& raw : r.layout.split(clauses, Qt::SkipEmptyParts)) {
            const QString clause = raw.trimmed();
            if (clause.startsWith(QLatin1String("behind:"))) {
                r.behind = clause.mid(7).trimmed();
            } else if (clause.startsWith(QLatin1String("allow:"))) {
                const QString rest = clause.mid(6).trimmed();
                const qsizetype colon = rest.indexOf(QLatin1Char(':'));
                const QStringList terms = rest.left(colon < 0 ? rest.size() : colon).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                Allowance a;
                a.fault = colon < 0 ? QString() : rest.mid(colon + 1).trimmed();
                static const QRegularExpression size(QStringLiteral("^\\d+x\\d+$"));
                for (int i = 0; i < terms.size(); ++i) {
                    if (i == 0)
                        a.check = terms.at(i);
                    else if (size.match(terms.at(i)).hasMatch())
                        a.sizes << terms.at(i);
                    else if (terms.at(i) == QLatin1String("maxchild") || terms.at(i) == QLatin1String("normal"))
                        a.maximisedChild = terms.at(i) == QLatin1String("maxchild") ? 1 : 0;
                    else if (terms.at(i) == QLatin1String("in") && i + 1 < terms.size())
                        a.in = terms.at(++i);
                    else if (error && error->isEmpty())
                        *error = file + QStringLiteral(":") + QString::number(line) + QStringLiteral(": \"") + terms.at(i)
                            + QStringLiteral("\" in an allowance is no size, state or \"in <name>\"");
                }
                if ((a.check.isEmpty() || a.fault.isEmpty()) && error && error->isEmpty())
                    *error = file + QStringLiteral(":") + QString::number(line)
                        + QStringLiteral(": an allowance is \"allow: <check> [size] [state] [in <name>]: <fault>\"");
                r.allowances << a;
            } else if (!clause.startsWith(QLatin1String("scroll:")) && error && error->isEmpty()) {
                *error = file + QStringLiteral(":") + QString::number(line) + QStringLiteral(": the layout cell holds scroll:, allow: or behind: clauses");
            }
        }
        // The fourth cell: an "after" clause, a "with" clause, or both apart by ";".
        const auto cellError = [&] {
            if (error && error->isEmpty())
                *error = file + QStringLiteral(":") + QString::number(line)
                    + QStringLiteral(": the fourth cell is \"after <entry> [then <control> ...]\" and/or "
                                     "\"with <SECTION/Key>=<value>, ...\", apart by \";\"");
        };
        for (const QString& raw : cells.value(3).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString clause = raw.trimmed();
            if (clause.startsWith(QLatin1String("after "))) {
                const QStringList words = splitControls(clause.mid(6));
                r.after = words.value(0);
                if (words.size() > 1) {
                    if (words.at(1) == QLatin1String("then") && words.size() > 2)
                        r.afterClicks = words.mid(2);
                    else
                        cellError();
                }
            } else if (clause.startsWith(QLatin1String("with "))) {
                for (const QString& one : clause.mid(5).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    const QString setting = one.trimmed();
                    const qsizetype slash = setting.indexOf(QLatin1Char('/'));
                    const qsizetype equals = setting.indexOf(QLatin1Char('='));
                    if (slash <= 0 || equals <= slash + 1) {
                        cellError();
                        continue;
                    }
                    r.with << ReachRow::Setting{setting.left(slash), setting.mid(slash + 1, equals - slash - 1),
                                                setting.mid(equals + 1)};
                }
            } else if (!clause.isEmpty()) {
                cellError();
            }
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
