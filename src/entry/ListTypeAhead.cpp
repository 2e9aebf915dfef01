/*
 * Pick-list type-ahead: typeAheadPick finds the entry for the keys typed so far, textPastList
 * turns keys that begin no entry into text for the following box, and ListTypeAhead::add gathers
 * the keys of one run per list.
 */
#include "entry/ListTypeAhead.h"

#include <QApplication>
#include <QRegularExpression>

namespace qv {

int typeAheadPick(const QStringList& entries, int current, const QString& typed)
{
    if (typed.isEmpty())
        return -1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).compare(typed, Qt::CaseInsensitive) == 0)
            return i;
    if (current >= 0 && current < entries.size() && entries.at(current).startsWith(typed, Qt::CaseInsensitive))
        return current;
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).startsWith(typed, Qt::CaseInsensitive))
            return i;
    return -1;
}

QString textPastList(const QString& typed, bool numberBox, int maxLength)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]*[.,]?[0-9]*$"));
    QString text = typed.trimmed().toUpper();
    // "14,250" passes; "." or "14.2.5" gives empty text, since at least one digit is needed.
    if (numberBox && (!number.match(text).hasMatch() || !text.contains(QRegularExpression(QStringLiteral("[0-9]")))))
        return {};
    if (maxLength > 0 && text.size() > maxLength)
        text.truncate(maxLength);
    return text;
}

QString ListTypeAhead::add(const void* list, const QString& key)
{
    // restart() sets list_ to null, so the next key starts a new run.
    const bool goesOn = list == list_ && since_.isValid() && since_.elapsed() <= QApplication::keyboardInputInterval();
    typed_ = goesOn ? typed_ + key : key;
    list_ = list;
    since_.restart();
    return typed_;
}

} // namespace qv
