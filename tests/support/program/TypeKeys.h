#pragma once

// Text typed into a box as an operator types it: a click into the box, its
// text selected with the keys, then the new text key by key.
#include <QLineEdit>
#include <QTest>

namespace qv::test {

// A click into the box, its text selected with the keys and typed over.
inline void typeOver(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(box, char(c.unicode()));
        else   // a key whose character is not ASCII, as a keyboard layout gives it
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace qv::test
