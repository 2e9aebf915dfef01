/*
 * Keeps working copies of the entry window's four selector lists (bands, modes, power,
 * propagation) for the "Custom Lists" page. fill() copies each list from the entry window's combo
 * box, or from the saved configuration when that combo is not found. The ADD buttons run the
 * PickListRules add functions on those copies, and Delete or a right-click removes items. apply()
 * then writes every list back to the configuration and refills the entry window's combo boxes. A
 * single event filter turns Enter into ADD, handles removal and forces upper case in the mode and
 * propagation boxes.
 */
#include "mainwindow/options/ListsPage.h"

#include "convert/ModeTable.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/options/PickListRules.h"
#include "platform/Prompter.h"
#include "settings/UserConfig.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace qv {

namespace {

// The array order matches the Kind enum (Band, Mode, Power, Prop), so kind must be 0 to 3.
PickList& configList(int kind)
{
    EntryPickLists& l = userConfig().lists;
    PickList* lists[] = {&l.BandList, &l.ModeList, &l.PowerList, &l.Proplist};
    return *lists[kind];
}

// The entry window's chooser of a list (its combo box), when there is one.
QComboBox* entryList(LogMdi* frame, int kind)
{
    // These are the entry window's combo object names, in Kind order; nullptr is returned whenever
    // the frame, its entry link or that link's window is missing.
    static const char* const names[] = {"BandList", "ModeList", "PowerList", "Proplist"};
    if (!frame || !frame->logEntry() || !frame->logEntry()->window())
        return nullptr;
    return frame->logEntry()->window()->findChild<QComboBox*>(QLatin1String(names[kind]));
}

// Bundles the prompts that the add rules may raise: tell shows a plain message, and ask returns
// true only when the user answers Yes.
PickListTalk talk()
{
    PickListTalk t;
    t.tell = [](const QString& text) { Prompter::instance().message(text); };
    t.ask = [](const QString& text) {
        return Prompter::instance().message(text, QString(), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            == QMessageBox::Yes;
    };
    return t;
}

} // namespace

// Builds four columns on one grid. Each column has the list box in row 0, its entry box in row 1
// and its ADD button in row 2.
ListsPage::ListsPage(LogMdi* frame, QWidget* parent)
    : OptionsPage(QStringLiteral("Custom Lists"), frame, parent)
{
    auto* headline = new QLabel(QStringLiteral("ADD or DELETE Items in Custom Lists for LOG Selectors"), this);
    body_->addWidget(headline);
    auto* grid = new QGridLayout;
    body_->addLayout(grid);
    struct Spec {
        const char* list;
        const char* entry;
        const char* button;
        const char* caption;
        const char* tip;
    };
    const Spec specs[4] = {
        {"BandList", "cmbBand", "ADD1", "ADD &BAND", "Click to add, select from drop-down list, and click again to add"},
        {"ModeList", "Text2", "Command3", "ADD &MODE", "Click to add, enter text and click again to add"},
        {"POWERLIST", "Text3", "Command4", "ADD &PWR", "Click to add, enter text and click again to add"},
        {"PROPLIST", "Text4", "Command5", "ADD P&ROP.", "Click to add, enter text and click again to add"},
    };
    for (int k = 0; k < 4; ++k) {
        List& l = lists_[k];
        l.box = new QListWidget(this);
        l.box->setObjectName(QLatin1String(specs[k].list));
        // The box itself gets key events (Delete), while right-clicks arrive on its viewport, so
        // both are filtered.
        l.box->installEventFilter(this);
        l.box->viewport()->installEventFilter(this);
        l.box->setMinimumHeight(120);
        if (k == Band) {
            auto* c = new QComboBox(this);
            c->setEditable(true);
            c->addItems(bandChoices());
            // Index -1 leaves no band chosen, so the edit text starts empty and the first ADD
            // click only shows the box.
            c->setCurrentIndex(-1);
            c->setToolTip(QStringLiteral("Select Band from list and click ADD BAND"));
            c->lineEdit()->installEventFilter(this);
            // The keys come to the list box itself (its line is its focus
            // proxy), which hands them to its line past any filter of the line.
            c->installEventFilter(this);
            l.entry = c;
        } else if (k == Mode) {
            auto* c = new QComboBox(this);
            c->setEditable(true);
            c->addItems(ModeTable::instance().logModes());
            c->setCurrentIndex(-1);
            c->lineEdit()->installEventFilter(this);
            // The keys come to the list box itself (its line is its focus
            // proxy), which hands them to its line past any filter of the line.
            c->installEventFilter(this);
            l.entry = c;
        } else {
            auto* e = new QLineEdit(this);
            e->installEventFilter(this);
            l.entry = e;
        }
        l.entry->setObjectName(QLatin1String(specs[k].entry));
        // Kept in the layout while hidden, so showing it moves nothing.
        QSizePolicy keep = l.entry->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        l.entry->setSizePolicy(keep);
        l.entry->hide();
        l.add = new QPushButton(QString::fromLatin1(specs[k].caption), this);
        l.add->setObjectName(QLatin1String(specs[k].button));
        l.add->setToolTip(QString::fromLatin1(specs[k].tip));
        // k is captured by value, so each button adds to its own column after the loop has ended.
        connect(l.add, &QPushButton::clicked, this, [this, k] { addClicked(Kind(k)); });
        grid->addWidget(l.box, 0, k);
        grid->addWidget(l.entry, 1, k);
        grid->addWidget(l.add, 2, k);
    }
    auto* note = new QLabel(
        QStringLiteral("TO REMOVE ITEM from List:- Select and press (keyboard) delete key or select and right-click mouse button"),
        this);
    note->setWordWrap(true);
    body_->addWidget(note);
    body_->addStretch();
}

// A combo found in the entry window wins over the configuration, so unsaved changes made there are
// what the page shows.
void ListsPage::fill()
{
    const bool comma = userConfig().DecimalComma;
    for (int k = 0; k < 4; ++k) {
        List& l = lists_[k];
        QStringList items;
        int chosen = 0;
        if (QComboBox* c = entryList(frame_, k)) {
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
            chosen = c->currentIndex();
        } else {
            items = configList(k).items;
            chosen = configList(k).selected;
        }
        // A combo with no choice reports -1, which is kept here as 0.
        l.chosen = std::max(0, chosen);
        l.box->clear();
        for (const QString& item : items)
            l.box->addItem(k == Band ? bandInNotation(item, comma) : item);
    }
}

// Always succeeds, and failed is never touched.
bool ListsPage::apply(QStringList*)
{
    for (int k = 0; k < 4; ++k) {
        const List& l = lists_[k];
        PickList& list = configList(k);
        list.items.clear();
        for (int i = 0; i < l.box->count(); ++i)
            list.items << l.box->item(i)->text();
        // The choice follows the position, not the text.
        list.selected = list.items.size() > l.chosen ? l.chosen : (list.items.isEmpty() ? -1 : 0);
        list.text = list.selectedText();
        if (QComboBox* c = entryList(frame_, k)) {
            // Blocks the combo's signals, so clearing and refilling it does not fire the entry
            // window's change handlers once per step.
            const QSignalBlocker quiet(c);
            c->clear();
            c->addItems(list.items);
            c->setCurrentIndex(list.selected);
        }
    }
    return true;
}

QString ListsPage::entryText(Kind kind) const
{
    QWidget* w = lists_[kind].entry;
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    // Power and Prop entries are always QLineEdits by construction, so the cast holds.
    return static_cast<QLineEdit*>(w)->text();
}

void ListsPage::setEntryText(Kind kind, const QString& text)
{
    QWidget* w = lists_[kind].entry;
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Drops any chosen item first, so the new edit text is not tied to a list entry.
        c->setCurrentIndex(-1);
        c->setEditText(text);
    } else {
        static_cast<QLineEdit*>(w)->setText(text);
    }
}

void ListsPage::addClicked(Kind kind)
{
    List& l = lists_[kind];
    // The first click shows the entry box; with text in it the click goes on to add it.
    if (!l.entry->isVisible()) {
        l.entry->show();
        l.entry->setFocus();
        // With an empty box the first click stops here. If the box already held text, the same
        // click goes on to add it.
        if (entryText(kind).trimmed().isEmpty())
            return;
    }
    QStringList items;
    for (int i = 0; i < l.box->count(); ++i)
        items << l.box->item(i)->text();
    PickListAdd r;
    switch (kind) {
    case Band:
        // Only band and power rules are told about DecimalComma or given prompts in this way.
        // Propagation is added with no prompts at all.
        r = addBand(items, entryText(kind), userConfig().DecimalComma, talk());
        break;
    case Mode:
        r = addMode(items, entryText(kind), talk());
        break;
    case Power:
        r = addPower(items, entryText(kind), talk());
        break;
    case Prop:
        r = addProp(items, entryText(kind));
        break;
    }
    // The box is rebuilt from items only when the rule reports an addition. The entry text is set
    // from the rule's result in every case.
    if (r.added) {
        l.box->clear();
        l.box->addItems(items);
    }
    setEntryText(kind, r.entryText);
    // Focus returns to the band and mode choosers, so several values can be added in a row.
    if (kind == Band || kind == Mode)
        l.entry->setFocus();
}

void ListsPage::removeAsked(Kind kind, bool ask)
{
    QListWidget* box = lists_[kind].box;
    QListWidgetItem* item = box->currentItem();
    // Nothing is removed when no row is current or when the row's text is empty.
    if (!item || item->text().isEmpty())
        return;
    if (ask
        && Prompter::instance().message(QStringLiteral("Remove ") + item->text(), QString(),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
            != QMessageBox::Yes)
        return;
    // takeItem detaches the row from the box, and the delete frees it.
    delete box->takeItem(box->row(item));
}

bool ListsPage::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in an entry box adds its text and stays on the page: a line edit
    // passes Enter on, and the dialog would take it for OK and commit every
    // pending edit.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            for (int k = 0; k < 4; ++k) {
                QWidget* edit = lists_[k].entry;
                auto* combo = qobject_cast<QComboBox*>(edit);
                // An editable combo's keys may reach either the combo or its line edit, so both
                // count as the entry.
                if (edit && (watched == edit || (combo && watched == combo->lineEdit()))) {
                    addClicked(Kind(k));
                    return true;
                }
            }
    }
    for (int k = 0; k < 4; ++k) {
        if (!lists_[k].box)
            continue;   // still being built: its entry box sends events first
        if (watched == lists_[k].box) {
            // Delete removes without asking, while a right-click asks first.
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
                removeAsked(Kind(k), false);
                return true;
            }
        }
        if (watched == lists_[k].box->viewport()) {
            if (event->type() == QEvent::ContextMenu) {
                removeAsked(Kind(k), true);
                return true;
            }
        }
    }
    // Modes and propagation are typed in upper case.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* modeBox = qobject_cast<QComboBox*>(lists_[Mode].entry);
        // Keys sent to the mode combo are typed into its line edit, so the upper-case check uses
        // that line.
        if (modeBox && watched == modeBox)
            edit = modeBox->lineEdit();
        const bool upper = edit && ((modeBox && edit == modeBox->lineEdit()) || edit == lists_[Prop].entry);
        const QString text = key->text();
        // A key text that changes under toUpper holds lower case. Its upper-case form is inserted
        // and the original key is swallowed, while digits and symbols pass through unchanged.
        if (upper && !text.isEmpty() && text != text.toUpper()) {
            edit->insert(text.toUpper());
            return true;
        }
    }
    return OptionsPage::eventFilter(watched, event);
}

} // namespace qv
