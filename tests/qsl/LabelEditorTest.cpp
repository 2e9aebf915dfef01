// The label design editor with the mouse: a box picked up by a double click
// follows the pointer and is put down by a click, keeping the grabbed point.
#include "qsl/labels/LabelSettings.h"
#include "qsl/ui/LabelDesignEditor.h"

#include "platform/Twips.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

TEST(LabelDesignEditorMouse, ABoxMovesByThePointersWayAndOnlyOntoTheFrame)
{
    LabelSettings s;
    LabelDesign& d = s.designs[1];
    LabelDesignEditor editor(d, s);
    editor.setLabelSize(90, 45);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QLineEdit* line3 = editor.line(3);
    ASSERT_EQ(line3->objectName(), QStringLiteral("LabelText2_3"));
    const double left = d.lines[3].left, top = d.lines[3].top;
    // Grabbed 4 px into the box, moved 20 px (300 twips at 96 dpi) right, put down.
    const QPoint grab(4, 3);
    QTest::mouseDClick(line3, Qt::LeftButton, {}, grab);
    const QPoint from = line3->pos() + grab;
    const int step = Twips::toPixels(300);
    QTest::mouseMove(&editor, from + QPoint(step, 0));
    QTest::mousePress(&editor, Qt::LeftButton, {}, from + QPoint(step, 0));
    EXPECT_NEAR(d.lines[3].left, left + Twips::fromPixels(step), Twips::fromPixels(1));
    EXPECT_NEAR(d.lines[3].top, top, Twips::fromPixels(1));
    EXPECT_EQ(line3->pos(), QPoint(Twips::toPixels(d.lines[3].left), Twips::toPixels(d.lines[3].top)));

    // Put down on another box: it goes back where it was.
    const double before = d.lines[3].left;
    QTest::mouseDClick(line3, Qt::LeftButton, {}, grab);
    const QPoint onOther = editor.line(4)->geometry().center();
    QTest::mouseMove(&editor, onOther);
    QTest::mousePress(&editor, Qt::LeftButton, {}, onOther);
    EXPECT_EQ(d.lines[3].left, before);
}

TEST(LabelDesignEditorMouse, AMultiQsoFieldTakesItsColumnAndRowAlong)
{
    LabelSettings s;
    LabelDesign& d = s.designs[7];
    LabelDesignEditor editor(d, s);
    editor.setLabelSize(90, 45);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QLineEdit* f7 = editor.field(7);   // row 2, time column
    const QPoint grab(2, 2);
    QTest::mouseDClick(f7, Qt::LeftButton, {}, grab);
    const QPoint to = f7->pos() + grab + QPoint(Twips::toPixels(150), Twips::toPixels(60));
    QTest::mouseMove(&editor, to);
    QTest::mousePress(&editor, Qt::LeftButton, {}, to);
    for (int k : {2, 12, 17, 22})
        EXPECT_EQ(d.fields[size_t(k)].left, d.fields[7].left) << k;
    for (int k = 6; k <= 10; ++k)
        EXPECT_EQ(d.fields[size_t(k)].top, d.fields[7].top) << k;
    EXPECT_NE(d.fields[1].left, d.fields[7].left);   // field 1 is another column
}
