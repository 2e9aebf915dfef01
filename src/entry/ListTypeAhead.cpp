#include "entry/ListTypeAhead.h"

#include <QApplication>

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

QString ListTypeAhead::add(const void* list, const QString& key)
{
    const bool goesOn = list == list_ && since_.isValid() && since_.elapsed() <= QApplication::keyboardInputInterval();
    typed_ = goesOn ? typed_ + key : key;
    list_ = list;
    since_.restart();
    return typed_;
}

} // namespace qv
