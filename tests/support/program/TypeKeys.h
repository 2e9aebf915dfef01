#pragma once

// Text typed into a box as an operator types it: a click into the box, its
// text selected with the keys, then the new text key by key.
#include <QLineEdit>
#include <QTest>

namespace qv::test {

// The text typed key by key into the widget with the keyboard; a character
// that is not ASCII comes as a keyboard layout gives it, with its text only.
inline void typeText(QWidget* keys, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(keys, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A click into the box, its text selected with the keys and typed over.
inline void typeOver(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    typeText(box, text);
}

} // namespace qv::test
