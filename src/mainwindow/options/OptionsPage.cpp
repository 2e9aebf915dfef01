/*
 * Base for one options tab. It lays out the option table's rows for its tab as check boxes, line
 * edits or combo boxes in framed forms, and remembers each control together with its row. fill
 * writes each row's stored value into its control and apply reads the controls back and stores
 * them. Controls of rows marked to act at once also store their value on every change, but only
 * after setLoaded(true). Subclasses build their own controls on body_ and override fill, refused
 * and apply.
 */
#include "mainwindow/options/OptionsPage.h"

#include "mainwindow/options/OptionRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

namespace {
// Captions up to this many characters are never wrapped: a wrapped short
// caption is cut to its first line where the form gives it one line's height.
constexpr int kOneLineCaption = 40;
} // namespace

OptionsPage::OptionsPage(const QString& tab, LogMdi* frame, QWidget* parent)
    : QWidget(parent)
    , body_(new QVBoxLayout(this))
    , frame_(frame)
    , tab_(tab)
{
}

// Group boxes are stacked in the page's vertical body in call order; the caller gives each one its
// layout.
QGroupBox* OptionsPage::group(const QString& caption)
{
    auto* g = new QGroupBox(caption, this);
    body_->addWidget(g);
    return g;
}

QFormLayout* OptionsPage::groupForm(const QString& caption)
{
    // An empty caption means no frame: the form goes straight into the body.
    if (caption.isEmpty()) {
        auto* f = new QFormLayout;
        body_->addLayout(f);
        return f;
    }
    auto* f = new QFormLayout(group(caption));
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return f;
}

QCheckBox* OptionsPage::checkBox(const char* name, const QString& caption, QWidget* parent)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

void OptionsPage::addRows(const char* onlyGroup)
{
    QString current;
    QFormLayout* form = nullptr;
    for (const OptionRow& row : optionRows()) {
        // Rows of other tabs are skipped, and so are rows of other groups when onlyGroup is given;
        // both are compared by content.
        if (tab_ != QLatin1String(row.tab) || (onlyGroup && qstrcmp(onlyGroup, row.group) != 0))
            continue;
        // A new frame starts whenever the group caption differs from the previous kept row's. Rows
        // of one group must therefore be next to each other in the table to share a frame.
        if (!form || current != QLatin1String(row.group)) {
            current = QLatin1String(row.group);
            form = groupForm(current);
        }
        // Controls are parented to the group box, or to the page when the form has no frame.
        QWidget* parent = form->parentWidget() ? form->parentWidget() : this;
        QWidget* w = nullptr;
        switch (row.kind) {
        case OptionControl::Check: {
            auto* c = checkBox(row.control, QString::fromUtf8(row.caption), parent);
            form->addRow(c);
            // The lambda keeps a pointer to the table row itself. The value is sent as "-1" or
            // "0", the same form the row's stored value uses.
            connect(c, &QCheckBox::toggled, this, [this, r = &row, c] {
                if (loaded_ && r->acts == OptionActs::AtOnce)
                    setOptionValue(*r, c->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
            });
            w = c;
            break;
        }
        case OptionControl::Text:
        case OptionControl::Secret: {
            auto* e = new QLineEdit(parent);
            e->setObjectName(QLatin1String(row.control));
            if (row.kind == OptionControl::Secret)
                e->setEchoMode(QLineEdit::Password);
            auto* label = new QLabel(QString::fromUtf8(row.caption), parent);
            label->setBuddy(e);
            // A short caption stays on one line and whole; a long one wraps.
            label->setWordWrap(label->text().size() > kOneLineCaption);
            form->addRow(label, e);
            w = e;
            break;
        }
        case OptionControl::Choice: {
            auto* c = new QComboBox(parent);
            c->setObjectName(QLatin1String(row.control));
            // The entries come from the row's choices text split at "|", so "A|B" gives two
            // entries.
            c->addItems(QString::fromLatin1(row.choices).split(QLatin1Char('|')));
            auto* label = new QLabel(QString::fromUtf8(row.caption), parent);
            // Example: a 45-character caption wraps, while a 40-character one stays on one line.
            label->setWordWrap(label->text().size() > kOneLineCaption);
            form->addRow(label, c);
            connect(c, &QComboBox::currentTextChanged, this, [this, r = &row](const QString& t) {
                if (loaded_ && r->acts == OptionActs::AtOnce)
                    setOptionValue(*r, t);
            });
            w = c;
            break;
        }
        }
        // Every row added here gets a binding, in table order, which fill and apply walk.
        bindings_.push_back({&row, w});
    }
}

QString OptionsPage::readControl(const Binding& b) const
{
    if (auto* c = qobject_cast<QCheckBox*>(b.widget))
        return c->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    // Secrets are returned exactly as typed; other text is trimmed.
    if (auto* e = qobject_cast<QLineEdit*>(b.widget))
        return b.row->kind == OptionControl::Secret ? e->text() : e->text().trimmed();
    if (auto* c = qobject_cast<QComboBox*>(b.widget))
        return c->currentText();
    return {};
}

void OptionsPage::writeControl(const Binding& b, const QString& value)
{
    if (auto* c = qobject_cast<QCheckBox*>(b.widget))
        c->setChecked(value == QLatin1String("-1"));
    else if (auto* e = qobject_cast<QLineEdit*>(b.widget))
        e->setText(value);
    else if (auto* c = qobject_cast<QComboBox*>(b.widget)) {
        // MatchFixedString makes the lookup case-insensitive. A value not in the list selects the
        // first entry, while an empty value clears the selection.
        const int i = c->findText(value, Qt::MatchFixedString);
        c->setCurrentIndex(i >= 0 ? i : (value.isEmpty() ? -1 : 0));
    }
}

void OptionsPage::fill()
{
    for (const Binding& b : bindings_)
        writeControl(b, optionValue(*b.row));
}

QWidget* OptionsPage::refused(QString*) { return nullptr; }

bool OptionsPage::apply(QStringList* failed)
{
    bool ok = true;
    for (const Binding& b : bindings_) {
        // A secret whose control still equals the stored value is skipped below, so an untouched
        // password is not sent to the secret store again.
        const QString v = readControl(b);
        // A secret left as it was is not written again.
        if (b.row->kind == OptionControl::Secret && v == optionValue(*b.row))
            continue;
        // A failed row does not stop the rows after it. Its caption is appended to failed and the
        // result becomes false.
        if (!setOptionValue(*b.row, v)) {
            ok = false;
            if (failed)
                *failed << QLatin1String(b.row->caption);
        }
    }
    return ok;
}

} // namespace qv
