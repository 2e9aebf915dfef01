/*
 * Builds and drives the editing surface for one label design. The constructor makes a borderless
 * line edit for each text line and each data field of the design. refresh copies the texts and
 * twip positions out of the design, and applyFonts styles and sizes every box from the settings'
 * font groups. Typing writes straight back into the referenced LabelDesign. Moving a box runs
 * through eventFilter (a double click starts it), mouseMoveEvent (the box follows the pointer) and
 * mousePressEvent (a left click calls drop), with grabMouse keeping the pointer's events on the
 * frame in between.
 */
#include "qsl/ui/LabelDesignEditor.h"

#include "qsl/labels/LabelSheet.h"

#include "platform/Twips.h"
#include "platform/WindowsColour.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>

namespace qv {

namespace {
// Background of text line box i; the data fields all share kFieldColour instead.
const QColor kLineColours[10] = {QColor(192, 255, 192), QColor(255, 255, 192), QColor(255, 255, 192),
                                 QColor(255, 255, 192), QColor(255, 255, 192), QColor(255, 255, 192),
                                 QColor(255, 255, 192), QColor(255, 192, 192), QColor(255, 192, 255),
                                 QColor(255, 255, 192)};
const QColor kFieldColour(192, 255, 255);

// Font groups index the settings' fonts from 1, so group g reads fonts[g - 1]. A size that is not
// a number, or is not above zero, falls back to 8 points: "abc" or "0" give 8, while "10" gives
// 10.
QFont groupFont(const LabelSettings& s, LabelFontGroup g)
{
    const LabelFont& f = s.fonts[size_t(int(g) - 1)];
    QFont font(f.name);
    bool ok = false;
    const double size = f.size.toDouble(&ok);
    font.setPointSizeF(ok && size > 0 ? size : 8);
    return font;
}
} // namespace

LabelDesignEditor::LabelDesignEditor(LabelDesign& design, const LabelSettings& settings, QWidget* parent)
    : QFrame(parent), design_(design), settings_(settings)
{
    // design.number counts from 1. The kind supplies the frame's object name and the name prefixes
    // of its boxes.
    const LabelDesignKind& kind = labelDesignKinds()[size_t(design.number - 1)];
    setObjectName(QString::fromLatin1(kind.frame));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMouseTracking(true);
    auto make = [this](const QString& name, const QColor& colour) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setFrame(false);
        e->setTextMargins(0, 0, 0, 0);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, colour);
        e->setPalette(pal);
        // The frame filters every box so that a double click can start a move instead of selecting
        // text.
        e->installEventFilter(this);
        e->setMouseTracking(true);
        return e;
    };
    for (int i = 0; i < 10; ++i) {
        QLineEdit* e = make(QStringLiteral("%1_%2").arg(QLatin1String(kind.textArray)).arg(i), kLineColours[i]);
        // A line edit stores the new text, widens the box to fit it and emits changed; the field
        // edits below store and refit without emitting.
        connect(e, &QLineEdit::textEdited, this, [this, e, i](const QString& t) {
            design_.lines[size_t(i)].text = t;
            fit(e, LabelFontGroup::Text);
            Q_EMIT changed();
        });
        lines_ << e;
    }
    for (int i = 0; i < int(design.fields.size()); ++i) {
        QLineEdit* e = make(QStringLiteral("%1_%2").arg(QLatin1String(kind.dataArray)).arg(i), kFieldColour);
        connect(e, &QLineEdit::textEdited, this, [this, e, i](const QString& t) {
            design_.fields[size_t(i)].text = t;
            fit(e, design_.fieldGroup(i));
        });
        fields_ << e;
    }
    // Runs once every box exists, so each one is filled, placed and styled from the start.
    refresh();
}

void LabelDesignEditor::setLabelSize(double widthMm, double heightMm)
{
    // Millimetres go to twips, through wholeTwips, and only then to pixels, so the frame's size
    // follows the same twip units as the element positions.
    setFixedSize(Twips::toPixels(wholeTwips(widthMm * TwipsPerMm)), Twips::toPixels(wholeTwips(heightMm * TwipsPerMm)));
}

void LabelDesignEditor::place(QLineEdit* box, const LabelElement& e)
{
    box->move(Twips::toPixels(e.left), Twips::toPixels(e.top));
}

void LabelDesignEditor::fit(QLineEdit* box, LabelFontGroup group)
{
    const QFontMetrics fm(box->font());
    // The width is the text's advance plus 45 twips and 2 pixels of slack; the height is one font
    // line plus 2 pixels.
    box->resize(fm.horizontalAdvance(box->text()) + Twips::toPixels(45) + 2, fm.height() + 2);
    (void)group;
}

void LabelDesignEditor::applyFonts()
{
    for (int i = 0; i < lines_.size(); ++i) {
        lines_[i]->setFont(groupFont(settings_, LabelFontGroup::Text));
        QPalette p = lines_[i]->palette();
        // Line boxes take the colour of the first font entry; each field below takes the entry of
        // its own group.
        p.setColor(QPalette::Text, colourFromWindowsNumber(settings_.fonts[0].colour));
        lines_[i]->setPalette(p);
        fit(lines_[i], LabelFontGroup::Text);
    }
    for (int i = 0; i < fields_.size(); ++i) {
        const LabelFontGroup g = design_.fieldGroup(i);
        fields_[i]->setFont(groupFont(settings_, g));
        QPalette p = fields_[i]->palette();
        p.setColor(QPalette::Text, colourFromWindowsNumber(settings_.fonts[size_t(int(g) - 1)].colour));
        fields_[i]->setPalette(p);
        fit(fields_[i], g);
    }
}

void LabelDesignEditor::refresh()
{
    for (int i = 0; i < lines_.size(); ++i) {
        lines_[i]->setText(design_.lines[size_t(i)].text);
        place(lines_[i], design_.lines[size_t(i)]);
    }
    for (int i = 0; i < fields_.size(); ++i) {
        fields_[i]->setText(design_.fields[size_t(i)].text);
        place(fields_[i], design_.fields[size_t(i)]);
    }
    applyFonts();
}

void LabelDesignEditor::showFifthRow(bool on)
{
    if (!design_.isMulti())
        return;
    // Also bounded by fields_.size(), so a design with fewer fields shows or hides only the ones
    // it has.
    for (int i = 21; i <= 25 && i < fields_.size(); ++i)
        fields_[i]->setVisible(on);
}

LabelElement* LabelDesignEditor::elementOf(QLineEdit* box, LabelFontGroup* group)
{
    // Lines are searched before fields. A box found in neither list gives null and leaves group
    // untouched.
    if (const int i = int(lines_.indexOf(box)); i >= 0) {
        if (group)
            *group = LabelFontGroup::Text;
        return &design_.lines[size_t(i)];
    }
    if (const int i = int(fields_.indexOf(box)); i >= 0) {
        if (group)
            *group = design_.fieldGroup(i);
        return &design_.fields[size_t(i)];
    }
    return nullptr;
}

void LabelDesignEditor::drop(const QPoint& at)
{
    // The drag state is cleared and the mouse released before anything else, so every early return
    // below still ends the move.
    QLineEdit* box = dragged_;
    dragged_ = nullptr;
    releaseMouse();
    LabelElement* e = elementOf(box);
    if (!e)
        return;
    // Put down on another box: it goes back where it was.
    for (QLineEdit* other : lines_ + fields_)
        if (other != box && other->isVisible() && other->geometry().contains(at)) {
            // The element was not changed, so this puts the box back at its stored place.
            place(box, *e);
            return;
        }
    // The new top-left is the pointer minus the offset grabbed inside the box. A box grabbed at
    // (10, 4) and dropped at (150, 60) lands at (140, 56) pixels, which are stored as twips.
    e->left = Twips::fromPixels(at.x() - grab_.x());
    e->top = Twips::fromPixels(at.y() - grab_.y());
    place(box, *e);
    // In multi designs, a dropped field 1 to 25 lines up its whole column and row; field 0 and the
    // text lines move alone.
    if (design_.isMulti())
        if (const int k = int(fields_.indexOf(box)); k >= 1 && k <= 25)
            align(k);
    Q_EMIT changed();
}

void LabelDesignEditor::align(int k)
{
    // The column (same place in its row of five) takes the left, the row the top.
    const int c = 1 + (k - 1) % 5;
    // Example: k = 13 gives c = 3 and r = 2, so fields 3, 8, 13, 18 and 23 take its left and
    // fields 11 to 15 take its top. This needs fields up to index 25.
    const int r = (k - 1) / 5;
    const LabelElement moved = design_.fields[size_t(k)];
    for (int i = c; i <= 25; i += 5)
        design_.fields[size_t(i)].left = moved.left;
    for (int i = 5 * r + 1; i <= 5 * r + 5; ++i)
        design_.fields[size_t(i)].top = moved.top;
    for (int i = 1; i <= 25; ++i)
        place(fields_[i], design_.fields[size_t(i)]);
}

bool LabelDesignEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        // The event position is relative to the box, which is what grab_ keeps. The double click
        // is consumed so the edit does not select a word.
        auto* m = static_cast<QMouseEvent*>(event);
        dragged_ = box;
        grab_ = m->position().toPoint();
        box->raise();
        // From here on the frame receives the mouse moves and presses, even over the boxes.
        grabMouse();
        return true;
    }
    return false;
}

void LabelDesignEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (dragged_)
        dragged_->move(event->position().toPoint() - grab_);
    QFrame::mouseMoveEvent(event);
}

void LabelDesignEditor::mousePressEvent(QMouseEvent* event)
{
    // Only a left click ends a move; other buttons go to QFrame and the box keeps following the
    // pointer.
    if (dragged_ && event->button() == Qt::LeftButton) {
        drop(event->position().toPoint());
        return;
    }
    QFrame::mousePressEvent(event);
}

} // namespace qv
