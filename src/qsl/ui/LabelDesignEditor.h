#pragma once

#include "qsl/labels/LabelSettings.h"

#include <QFrame>

class QLineEdit;

namespace qv {

// One label design on its tab: the label's frame at screen scale with an edit
// box per text line and data field, where the box stands where it prints. A
// double click picks a box up, it follows the pointer, a click puts it down:
// its new place keeps the point where it was grabbed under the pointer.
class LabelDesignEditor : public QFrame {
    Q_OBJECT
public:
    LabelDesignEditor(LabelDesign& design, const LabelSettings& settings, QWidget* parent = nullptr);

    // The frame takes the label's size (millimetres).
    void setLabelSize(double widthMm, double heightMm);
    // Reads the design again (texts and places) and refits every box.
    void refresh();
    // Shows the font groups' fonts and colours.
    void applyFonts();
    QLineEdit* line(int i) const { return lines_.value(i); }
    QLineEdit* field(int i) const { return fields_.value(i); }
    // Design 8: fields 21 to 25 shown only for five QSOs a label.
    void showFifthRow(bool on);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place(QLineEdit* box, const LabelElement& e);
    void fit(QLineEdit* box, LabelFontGroup group);
    LabelElement* elementOf(QLineEdit* box, LabelFontGroup* group = nullptr);
    void drop(const QPoint& at);
    void align(int index);

    LabelDesign& design_;
    const LabelSettings& settings_;
    QList<QLineEdit*> lines_, fields_;
    QLineEdit* dragged_ = nullptr;
    QPoint grab_;   // where the box was grabbed, inside it
};

} // namespace qv
