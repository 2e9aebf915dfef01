#pragma once

// Choosing from an entry list as an operator does it: the list takes the
// focus, then the arrow keys move the choice (typed letters are not for lists).
#include <QComboBox>
#include <QTest>

namespace qv::test {

inline bool pickByArrows(QComboBox* list, const QString& text)
{
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->count() && list->currentText() != text; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    return list->currentText() == text;
}

} // namespace qv::test
