#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// The rules of the four ADD buttons of the selector lists, apart from the
// widgets: each works on the list's entries and the entry box's text, and asks
// or tells the operator through the two callbacks.
struct PickListTalk {
    std::function<void(const QString&)> tell;                 // a message
    std::function<bool(const QString&)> ask;                  // a Yes/No question: true for Yes
};

// What an ADD left in the entry box.
struct PickListAdd {
    bool added = false;
    QString entryText;   // the entry box's text afterwards
};

// The band chooser's entries (written with a point).
QStringList bandChoices();
// A band entry in the system's notation.
QString bandInNotation(QString text, bool decimalComma);

PickListAdd addBand(QStringList& items, const QString& typed, bool decimalComma, const PickListTalk& talk);
PickListAdd addMode(QStringList& items, const QString& typed, const PickListTalk& talk);
// A power that does not begin with a number above 0 is refused with a message.
PickListAdd addPower(QStringList& items, const QString& typed, const PickListTalk& talk);
PickListAdd addProp(QStringList& items, const QString& typed);

} // namespace qv
