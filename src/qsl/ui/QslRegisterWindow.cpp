/*
 * Shows one QSL register, either the card list or the manager list, chosen by a RegisterKind whose
 * descriptions drive the size, boxes, toolbar texts, column widths and file titles. open() creates
 * a RegisterStore on the QSL database and a QslRegisterModel over it, builds the widgets, then
 * loads the rows through Getstatus, which also sets the count label and the current row. Choosing
 * a row copies its cells into the boxes and swaps ADD NEW for EDIT. Cell edits in the grid come
 * back through the model's writeCell hook. rowChangeSeen_ is cleared around the code's own row
 * moves so that reloads do not refill the boxes.
 */
#include "qsl/ui/QslRegisterWindow.h"

#include "platform/Say.h"
#include "qsl/databases/ManagerSearch.h"
#include "qsl/databases/QslDatabase.h"
#include "qsl/databases/QslRegisterModel.h"
#include "qsl/databases/RegisterStore.h"

#include "convert/DecimalText.h"
#include "convert/SystemHelp.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// The card register is recognised only by its object name "frmQSL"; every other kind takes the
// manager paths in this file.
bool isCards(const RegisterKind& k)
{
    return QLatin1String(k.objectName) == QLatin1String("frmQSL");
}

} // namespace

// The sort keys start from the kind's first and second key. WA_DeleteOnClose deletes the window
// once it closes, after closeEvent has emitted unloaded.
QslRegisterWindow::QslRegisterWindow(const RegisterKind& kind, QslRegisterServices services, QWidget* parent)
    : QWidget(parent), kind_(kind), s_(std::move(services))
{
    setObjectName(QString::fromLatin1(kind.objectName));
    setWindowTitle(QString::fromLatin1(kind.caption));
    setAttribute(Qt::WA_DeleteOnClose);
    first_ = QString::fromLatin1(kind.firstKey);
    second_ = QString::fromLatin1(kind.secondKey);
}

QslRegisterWindow::~QslRegisterWindow() = default;

// Returns false, with a message and nothing built, when there is no database path or the store
// cannot be opened; the caller should not show the window then.
bool QslRegisterWindow::open(bool fromMenu)
{
    const QString path = qslDatabasePath();
    if (path.isEmpty()) {
        say(qslDatabaseMissingText());
        return false;
    }
    try {
        store_ = std::make_unique<RegisterStore>(kind_, path);
    } catch (const QvError& e) {
        say(qslDatabaseMissingText() + QStringLiteral("\r\n") + e.description());
        return false;
    }
    // The model must exist before build(), which hands it to the grid and sets its writeCell hook.
    model_ = new QslRegisterModel(*store_, this);
    build();
    // Cleared so that the first row selected by Getstatus does not fill the boxes.
    rowChangeSeen_ = false;
    Getstatus(QString(), first_, second_);
    if (search_) {
        const QStringList fields = store_->fields();
        // The three field boxes start on fields 0, 1 and 3, capped at the last field. With two
        // fields the third box starts on index 1; with none the cap is -1, which leaves it
        // unselected.
        const int start[3] = {0, 1, 3};
        for (int i = 0; i < 3; ++i) {
            fieldBox_[i]->addItems(fields);
            fieldBox_[i]->setCurrentIndex(std::min<int>(start[i], int(fields.size()) - 1));
        }
    }
    // From the menu the boxes stay empty and ADD NEW shows. For cards opened otherwise, the boxes
    // take the entry window's QSO, and the first box takes the picked country, in capitals, when
    // that QSO has none.
    if (fromMenu) {
        if (fromLog_)
            fromLog_->hide();
        offerAdd(true);
    } else if (isCards(kind_)) {
        getQSLInfo();
        if (s_.entryQso && s_.entryQso().country.isEmpty() && s_.pickCountry)
            texts_[0]->setText(s_.pickCountry().toUpper());
    }
    return true;
}

void QslRegisterWindow::build()
{
    resize(Twips::toPixels(kind_.widthTwips), Twips::toPixels(kind_.heightTwips));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    const bool cards = isCards(kind_);
    struct Def {
        int n;
        const char* text;
        const char* tip;
    };
    // The numbers 2 to 10 go into the action names and are the codes Toolbar1_ButtonClick switches
    // on.
    const Def defs[] = {
        {2, "Find", cards ? "Find the card's QSO in the log" : "Find the manager's QSO in the log"},
        {4, "New", cards ? "New card" : "New manager"},
        {6, cards ? "Search" : "Search", cards ? "Search (not available yet)" : "Show or hide the search"},
        {8, "Export", "Export the list to a text file"},
        {10, "Print", "Print the list"},
    };
    for (const Def& d : defs) {
        QAction* a = toolbar_->addAction(QString::fromLatin1(d.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.n));
        a->setToolTip(QString::fromLatin1(d.tip));
        connect(a, &QAction::triggered, this, [this, n = d.n] { Toolbar1_ButtonClick(n); });
    }
    toolbar_->addSeparator();
    count_ = new QLabel(QString::fromLatin1(kind_.countStart), toolbar_);
    count_->setObjectName(QString::fromLatin1(kind_.countLabel));
    toolbar_->addWidget(count_);
    layout->addWidget(toolbar_);

    auto* body = new QHBoxLayout;
    auto* left = new QWidget(this);
    // The box column is the kind's grid offset in twips, converted to pixels, less 8 pixels.
    left->setFixedWidth(Twips::toPixels(kind_.gridLeftTwips) - 8);
    auto* boxes = new QGridLayout(left);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setVerticalSpacing(2);
    int row = 0;
    // One widget is made per box, in the kind's order: checks go to checks_ and the rest to
    // texts_. showRow, boxTexts and boxChecks rely on this order. labelOf_ maps each box to the
    // widget that turns red on focus; a check box is its own label.
    for (const RegisterKind::Box& b : kind_.boxes) {
        if (b.type == RegisterKind::BoxType::Check) {
            auto* c = new QCheckBox(QString::fromLatin1(b.label), left);
            c->setObjectName(QString::fromLatin1(b.name));
            c->installEventFilter(this);
            labelOf_.insert(c, c);
            boxes->addWidget(c, row++, 0, 1, 2);
            checks_ << c;
            continue;
        }
        auto* e = new QLineEdit(left);
        e->setObjectName(QString::fromLatin1(b.name));
        e->installEventFilter(this);
        // Typed text is turned into capitals and the cursor put back. textEdited is not emitted by
        // setText, so this does not call itself again.
        if (b.upper)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                if (t != t.toUpper()) {
                    const int at = e->cursorPosition();
                    e->setText(t.toUpper());
                    e->setCursorPosition(at);
                }
            });
        // A box with an empty label spans both columns.
        if (*b.label) {
            auto* l = new QLabel(QString::fromLatin1(b.label), left);
            l->setObjectName(QString::fromLatin1(b.labelName));
            l->setBuddy(e);
            labelOf_.insert(e, l);
            boxes->addWidget(l, row, 0);
            boxes->addWidget(e, row++, 1);
        } else {
            boxes->addWidget(e, row++, 0, 1, 2);
        }
        texts_ << e;
    }
    add_ = new QPushButton(QStringLiteral("&ADD NEW"), left);
    add_->setObjectName(QStringLiteral("Command3"));
    edit_ = new QPushButton(QStringLiteral("&EDIT"), left);
    edit_->setObjectName(QStringLiteral("Command2"));
    connect(add_, &QPushButton::clicked, this, &QslRegisterWindow::addNew);
    connect(edit_, &QPushButton::clicked, this, &QslRegisterWindow::edit);
    // ADD NEW and EDIT share one cell; offerAdd shows only one of them at a time.
    boxes->addWidget(add_, row, 0, 1, 2);
    boxes->addWidget(edit_, row++, 0, 1, 2);
    if (kind_.updateFromLog) {
        fromLog_ = new QPushButton(QStringLiteral("&Update from LOG"), left);
        fromLog_->setObjectName(QStringLiteral("Command1"));
        connect(fromLog_, &QPushButton::clicked, this, &QslRegisterWindow::updateFromLog);
        boxes->addWidget(fromLog_, row++, 0, 1, 2);
    }
    boxes->setRowStretch(row, 1);
    body->addWidget(left);

    auto* right = new QVBoxLayout;
    // The search panel exists only for kinds that have one, and stays hidden until toolbar button
    // 6 is pressed.
    if (kind_.searchPanel) {
        search_ = buildSearchPanel();
        search_->hide();
        right->addWidget(search_);
    }
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // A cell is edited with the edit key or by clicking an already selected cell; the result is
    // stored through writeCell.
    grid_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->installEventFilter(this);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { rowChanged(now.row()); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &QslRegisterWindow::headingClicked);
    connect(grid_, &QTableView::doubleClicked, this, [this] { CopyGridRow(grid_); });
    // The model calls this hook for each cell edit; the window converts and stores the value.
    model_->writeCell = [this](int r, int c, const QString& t) { return writeCell(r, c, t); };
    right->addWidget(grid_, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);
}

// Three rows of field box, value box and hint. Rows two and three get a button that toggles
// between AND and OR; join_[0] stays null, which generateSql reads as AND.
QWidget* QslRegisterWindow::buildSearchPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("searchFrame"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    auto* head = new QLabel(QStringLiteral("SEARCH - QUERY QSL MANAGER DATABASE"), panel);
    g->addWidget(head, 0, 0, 1, 3);
    auto* example = new QLabel(QStringLiteral("example"), panel);
    g->addWidget(example, 0, 3);
    for (int i = 0; i < 3; ++i) {
        const int r = i + 1;
        if (i > 0) {
            join_[i] = new QPushButton(QStringLiteral("AND"), panel);
            join_[i]->setObjectName(QStringLiteral("ANDOR%1").arg(i + 1));
            connect(join_[i], &QPushButton::clicked, this, [b = join_[i]] {
                b->setText(b->text() == QLatin1String("AND") ? QStringLiteral("OR") : QStringLiteral("AND"));
            });
            g->addWidget(join_[i], r, 0);
        }
        fieldBox_[i] = new QComboBox(panel);
        fieldBox_[i]->setObjectName(QStringLiteral("Field%1").arg(i + 1));
        // The field names, filled in once the register is open, are read whole.
        fieldBox_[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        valueBox_[i] = new QLineEdit(panel);
        valueBox_[i]->setObjectName(QStringLiteral("strSearch%1").arg(i + 1));
        hint_[i] = new QLabel(panel);
        hint_[i]->setObjectName(QStringLiteral("info%1").arg(i + 1));
        // Each hint label follows its field box, showing managerSearchHint for the chosen field.
        connect(fieldBox_[i], &QComboBox::currentTextChanged, hint_[i],
                [h = hint_[i]](const QString& f) { h->setText(managerSearchHint(f)); });
        g->addWidget(fieldBox_[i], r, 1);
        g->addWidget(valueBox_[i], r, 2);
        g->addWidget(hint_[i], r, 3);
    }
    sqlText_ = new QLineEdit(panel);
    sqlText_->setObjectName(QStringLiteral("sqlText"));
    g->addWidget(sqlText_, 4, 0, 1, 4);
    auto* gen = new QPushButton(QStringLiteral("&GENERATE SQL"), panel);
    gen->setObjectName(QStringLiteral("SearchButton"));
    auto* run = new QPushButton(QStringLiteral("&EXECUTE"), panel);
    run->setObjectName(QStringLiteral("ExecuteButton"));
    connect(gen, &QPushButton::clicked, this, &QslRegisterWindow::generateSql);
    connect(run, &QPushButton::clicked, this, &QslRegisterWindow::execute);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(gen);
    buttons->addWidget(run);
    buttons->addStretch(1);
    g->addLayout(buttons, 5, 0, 1, 4);
    g->setColumnStretch(2, 1);
    return panel;
}

// Widths come from the kind in twips and are set only for columns present in both the kind and the
// model.
void QslRegisterWindow::setColumns()
{
    // The set widths, widened where a heading would not be readable.
    for (int c = 0; c < int(kind_.widths.size()) && c < model_->columnCount(); ++c)
        grid_->setColumnWidth(c, std::max(Twips::toPixels(kind_.widths[size_t(c)]),
                                          grid_->horizontalHeader()->sectionSizeHint(c)));
}

// Loads the store with an optional SQL text and two sort keys. If the load fails, nothing else
// changes: the manager register shows "ERROR IN SQL" and logs when logging is on, and the card
// register stays silent. source_ is kept only on success, so later reloads reuse the last query
// that worked.
void QslRegisterWindow::Getstatus(const QString& operatorSql, const QString& firstKey, const QString& secondKey)
{
    const bool cards = isCards(kind_);
    try {
        store_->load(operatorSql, firstKey, secondKey);
    } catch (const QvError& e) {
        if (!cards) {
            count_->setText(QStringLiteral("ERROR IN SQL"));
            if (ErrorLoggingOn())
                ErrorLog(objectName() + QStringLiteral("_Sub_GetStatus"), e.number(), e.description());
        }
        return;
    }
    source_ = operatorSql;
    // Which columns show as Yes/No and as dates follows the kind's boxes.
    model_->yesNoColumns.clear();
    model_->dateColumns.clear();
    // A check box marks its column as Yes/No and a date box marks its column as a date, by the
    // box's position.
    for (const RegisterKind::Box& b : kind_.boxes) {
        if (b.type == RegisterKind::BoxType::Check)
            model_->yesNoColumns << b.position;
        if (b.type == RegisterKind::BoxType::Date)
            model_->dateColumns << b.position;
    }
    model_->reset();
    setColumns();
    const int n = store_->rowCount();
    // Cards select the last row and show the keys joined. With first "Call" and second ", Date"
    // the label ends "Sorted by Call, Date".
    if (cards) {
        if (n > 0)
            grid_->setCurrentIndex(model_->index(n - 1, 0));
        count_->setText(QStringLiteral("List:  %1  QSL Sorted by ").arg(n) + firstKey + secondKey);
        return;
    }
    if (n == 0) {
        count_->setText(QStringLiteral("Records:  0"));
        return;
    }
    count_->setText(QStringLiteral("Records:  %1").arg(n));
    // Managers select the row whose Manager matches the text given by managerFromRemarks, or an
    // empty text when there is no such service.
    const QString manager = s_.managerFromRemarks ? s_.managerFromRemarks() : QString();
    if (const int r = store_->findRow(QStringLiteral("Manager"), manager); r >= 0)
        grid_->setCurrentIndex(model_->index(r, 0));
}

// A column outside the field list gives an empty name and does nothing.
void QslRegisterWindow::headingClicked(int column)
{
    const QString field = store_->fields().value(column);
    if (field.isEmpty())
        return;
    // The clicked field becomes the first key and the old first key becomes the second. With first
    // "Call", clicking "Date" sorts by "Date, Call"; any older second key is dropped.
    if (kind_.headingKeepsPreviousKey) {
        second_ = QStringLiteral(", ") + first_;
        first_ = field;
        Getstatus(source_, first_, second_);
        return;
    }
    // The manager list is sorted by the heading alone; the count stays.
    first_ = field;
    // first_ is changed even when this load fails; failures are ignored, and the model is not
    // reset then.
    try {
        store_->load(source_, field, QString());
    } catch (const QvError&) {
        return;
    }
    model_->reset();
    setColumns();
}

// Walks the boxes in the kind's order with separate indexes into checks_ and texts_. A check is
// ticked only when its cell reads YES, in any case.
void QslRegisterWindow::showRow(int row)
{
    int ti = 0, ci = 0;
    for (const RegisterKind::Box& b : kind_.boxes) {
        const QString t = model_->text(row, b.position);
        if (b.type == RegisterKind::BoxType::Check)
            checks_[ci++]->setChecked(t.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0);
        else
            texts_[ti++]->setText(t);
    }
}

// Skips the one change after rowChangeSeen_ was cleared, and any change to no row (-1), then
// re-arms the flag.
void QslRegisterWindow::rowChanged(int row)
{
    if (rowChangeSeen_ && row >= 0) {
        showRow(row);
        offerAdd(false);
    }
    rowChangeSeen_ = true;
}

void QslRegisterWindow::offerAdd(bool add)
{
    add_->setVisible(add);
    edit_->setVisible(!add);
}

void QslRegisterWindow::ClearText()
{
    for (QLineEdit* e : texts_)
        e->clear();
    for (QCheckBox* c : checks_)
        c->setChecked(false);
}

// Fills the boxes in order from the entry window's QSO, as many as both lists hold, and shows ADD
// NEW.
void QslRegisterWindow::getQSLInfo()
{
    if (!s_.entryQso || !isCards(kind_))
        return;
    const QStringList t = cardBoxTexts(s_.entryQso());
    for (int i = 0; i < texts_.size() && i < t.size(); ++i)
        texts_[i]->setText(t[i]);
    offerAdd(true);
}

QStringList QslRegisterWindow::boxTexts() const
{
    QStringList out;
    for (QLineEdit* e : texts_)
        out << e->text().trimmed();
    return out;
}

QList<bool> QslRegisterWindow::boxChecks() const
{
    QList<bool> out;
    for (QCheckBox* c : checks_)
        out << c->isChecked();
    return out;
}

// Shows the error number and text, and logs them under the window's name plus the label when
// logging is on.
void QslRegisterWindow::failed(const QString& label, double number, const QString& description)
{
    say(QStringLiteral("Error ") + QString::number(number) + QStringLiteral(" ") + description);
    if (ErrorLoggingOn())
        ErrorLog(objectName() + label, number, description);
}

// The second box must not be empty. If the kind has fewer than two text boxes, texts_.value gives
// a null pointer.
void QslRegisterWindow::addNew()
{
    // The callsign for a card, the manager's call for a manager.
    QLineEdit* required = texts_.value(1);
    if (required->text().trimmed().isEmpty()) {
        required->setFocus();
        return;
    }
    try {
        // After the reload the new record is found by its id. Selecting it fills the boxes and
        // shows EDIT, so the mode and the boxes are reset afterwards, ready for the next entry.
        const qint64 id = store_->add(boxValues(kind_, boxTexts(), boxChecks()));
        Getstatus(source_, first_, second_);
        if (const int r = store_->rowOf(id); r >= 0)
            grid_->setCurrentIndex(model_->index(r, 0));
    } catch (const QvError& e) {
        failed(QStringLiteral("_Sub_UpdateText"), e.number(), e.description());
        return;
    }
    offerAdd(true);
    ClearText();
    texts_[0]->setFocus();
}

// Needs the second box filled and a current row that has an id; otherwise it does nothing.
void QslRegisterWindow::edit()
{
    const int row = grid_->currentIndex().row();
    if (texts_.value(1)->text().trimmed().isEmpty() || row < 0 || store_->rowId(row) < 0)
        return;
    const qint64 id = store_->rowId(row);
    try {
        store_->update(id, boxValues(kind_, boxTexts(), boxChecks()));
        store_->reload();
        model_->reset();
        setColumns();
        if (const int r = store_->rowOf(id); r >= 0) {
            // The row is reselected without refilling the boxes; the boxes are then cleared and
            // EDIT stays shown.
            const bool seen = rowChangeSeen_;
            rowChangeSeen_ = false;
            grid_->setCurrentIndex(model_->index(r, 0));
            rowChangeSeen_ = seen;
        }
    } catch (const QvError& e) {
        failed(QStringLiteral("_Sub_UpdateText"), e.number(), e.description());
        return;
    }
    ClearText();
}

// Stores the boxes as a new record without checking the required box. Selecting the last row fills
// the boxes from it, and they are cleared at the end.
void QslRegisterWindow::updateFromLog()
{
    try {
        store_->add(boxValues(kind_, boxTexts(), boxChecks()));
        Getstatus(source_, first_, second_);
        if (store_->rowCount() > 0)
            grid_->setCurrentIndex(model_->index(store_->rowCount() - 1, 0));
    } catch (const QvError& e) {
        failed(QStringLiteral("_Sub_UpdateText"), e.number(), e.description());
        return;
    }
    fromLog_->hide();
    edit_->show();
    ClearText();
}

// Returns false only when the row has no id. Otherwise it returns true, even after a failed write,
// because the grid is always reloaded from the store.
bool QslRegisterWindow::writeCell(int row, int column, const QString& text)
{
    const qint64 id = store_->rowId(row);
    if (id < 0)
        return false;
    const QString t = text.trimmed();
    QVariant v;
    bool ok = true;
    // The text is converted by column type. Empty gives null. Date columns must parse. Yes/No
    // columns accept YES, NO, -1, 0, 1, TRUE and FALSE, with YES, -1, 1 and TRUE meaning true:
    // "no" stores false and "maybe" fails. Column 3 of the card list must read as a decimal.
    if (t.isEmpty()) {
        v = QVariant();
    } else if (model_->dateColumns.contains(column)) {
        const QDate d = registerDate(t);
        ok = d.isValid();
        v = d;
    } else if (model_->yesNoColumns.contains(column)) {
        const QString u = t.toUpper();
        ok = u == QLatin1String("YES") || u == QLatin1String("NO") || u == QLatin1String("-1") || u == QLatin1String("0")
            || u == QLatin1String("1") || u == QLatin1String("TRUE") || u == QLatin1String("FALSE");
        v = u == QLatin1String("YES") || u == QLatin1String("-1") || u == QLatin1String("1") || u == QLatin1String("TRUE");
    } else if (isCards(kind_) && column == 3) {
        const auto mhz = ReadDecimal(t);
        ok = mhz.has_value();
        v = mhz.value_or(0);
    } else {
        v = t;
    }
    try {
        // A failed conversion is thrown so that the same handler reports it. The handler then
        // tries to null the cell and ignores any error from that.
        if (!ok)
            throw QvError(16389, t);
        store_->setValue(id, column, v);
    } catch (const QvError&) {
        say(QStringLiteral("Data too long for field or wrong data type "));
        try {
            store_->setValue(id, column, QVariant());
        } catch (const QvError&) {
        }
    }
    // The reload and the reselection of the same cell, found by id, must not refill the boxes; the
    // flag is restored afterwards.
    const bool seen = rowChangeSeen_;
    rowChangeSeen_ = false;
    try {
        store_->reload();
    } catch (const QvError&) {
    }
    model_->reset();
    setColumns();
    if (const int r = store_->rowOf(id); r >= 0)
        grid_->setCurrentIndex(model_->index(r, column));
    rowChangeSeen_ = seen;
    return true;
}

// Deletes by the current row's id and reloads without refilling the boxes. The boxes are cleared
// whether or not the delete worked.
void QslRegisterWindow::deleteCurrentRow()
{
    const int row = grid_->currentIndex().row();
    if (row < 0 || store_->rowId(row) < 0)
        return;
    try {
        store_->remove(store_->rowId(row));
        const bool seen = rowChangeSeen_;
        rowChangeSeen_ = false;
        store_->reload();
        model_->reset();
        setColumns();
        rowChangeSeen_ = seen;
    } catch (const QvError& e) {
        failed(QStringLiteral("_DBGrid1_Delete"), e.number(), e.description());
    }
    ClearText();
}

void QslRegisterWindow::Toolbar1_ButtonClick(int button)
{
    switch (button) {
    case 2:
        findQso();
        break;
    // New: hides "Update from LOG", shows ADD NEW, and empties the boxes for typing.
    case 4:
        if (fromLog_)
            fromLog_->hide();
        offerAdd(true);
        ClearText();
        texts_[0]->setFocus();
        break;
    case 6:
        if (search_)
            search_->setVisible(!search_->isVisible());
        else
            say(QStringLiteral("This option not available yet"));
        break;
    case 8:
        exportList();
        break;
    case 10:
        printList();
        break;
    default:
        break;
    }
}

// Needs the showLogQso service and a callsign: the second box for cards, the first for managers.
// Errors thrown in the lambda, such as an unreadable date or band, are handled by the ErrorTrap.
void QslRegisterWindow::findQso()
{
    if (!s_.showLogQso)
        return;
    const bool cards = isCards(kind_);
    const QString call = texts_[cards ? 1 : 0]->text().trimmed();
    if (call.isEmpty())
        return;
    ErrorTrap trap(objectName() + QStringLiteral("_CL_Toolbar 2"));
    bool found = false;
    trap.run([&] {
        // Cards are first matched on call, day, band and mode. If that fails, the search is
        // retried on call and day among QSOs whose QSLIn is not empty.
        if (cards) {
            const QDate date = registerDate(texts_[2]->text());
            const auto band = ReadDecimal(texts_[3]->text());
            if (!date.isValid() || !band)
                throw QvError(13, QStringLiteral("Type mismatch"));
            const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
            found = s_.showLogQso(QStringLiteral("jet_like(Callsign, ?) AND substr(\"Date\", 1, 10) = ? AND Band = ?"
                                                 " AND jet_like(Mode, ?)"),
                                  {call, day, *band, texts_[4]->text().trimmed()});
            if (!found) {
                say(call + QStringLiteral(" NOT FOUND IN LOG - SEARCHING WITH REDUCED PARAMETERS"));
                found = s_.showLogQso(QStringLiteral("jet_like(Callsign, ?) AND substr(\"Date\", 1, 10) = ?"
                                                     " AND COALESCE(QSLIn, '') <> ''"),
                                      {call, day});
                if (!found)
                    say(call + QStringLiteral(" NOT FOUND IN LOG"));
            }
            return;
        }
        // Managers are first matched on a call whose Remarks contain QSL followed by the manager's
        // call, then on the call alone.
        found = s_.showLogQso(QStringLiteral("jet_like(Callsign, ?) AND jet_like(Remarks, ?)"),
                              {call, QString(QStringLiteral("*QSL*") + texts_[1]->text().trimmed() + QStringLiteral("*"))});
        if (!found)
            found = s_.showLogQso(QStringLiteral("jet_like(Callsign, ?)"), {call});
        if (!found)
            say(QStringLiteral("NOT FOUND IN LOG"));
    });
    // When a QSO was shown, a minimised or maximised sub-window of this register is restored to
    // normal size.
    if (found)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->showNormal();
}

void QslRegisterWindow::exportList()
{
    const bool cards = isCards(kind_);
    const int n = store_->rowCount();
    // An empty card list stops with a message; an empty manager list still goes on to the
    // question.
    if (cards && n < 1) {
        say(QStringLiteral("Nothing to export"));
        return;
    }
    if (askYesNo(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), QString::fromLatin1(kind_.exportTitle)) != QMessageBox::Yes)
        return;
    // The text file holds the whole list, whichever row is current.
    const bool seen = rowChangeSeen_;
    // The first row is selected without filling the boxes, and setGridTag gets the row count
    // before PrintToFile writes the grid.
    rowChangeSeen_ = false;
    if (n > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
    rowChangeSeen_ = seen;
    setGridTag(grid_, n);
    QString title = QString::fromLatin1(kind_.exportFile);
    PrintToFile(grid_, title);
}

void QslRegisterWindow::printList()
{
    // The question comes before the count check, so an empty list is reported only after the user
    // says Yes.
    if (askYesNo(QString::fromLatin1(kind_.printQuestion) + startup::printPromptText(), QStringLiteral("PRINTING")) != QMessageBox::Yes)
        return;
    const int n = store_->rowCount();
    if (n < 1) {
        say(isCards(kind_) ? QStringLiteral("NOTHING TO PRINT!") : QStringLiteral("Nothing to export"));
        return;
    }
    const bool seen = rowChangeSeen_;
    rowChangeSeen_ = false;
    grid_->setCurrentIndex(model_->index(0, 0));
    rowChangeSeen_ = seen;
    setGridTag(grid_, n);
    QString title = QString::fromLatin1(kind_.printTitle);
    // A print title with %1 takes the operator's callsign there.
    if (title.contains(QLatin1String("%1")))
        title = title.arg(userConfig().identity.OperatorCallsign);
    GridPrint job(QString::fromLatin1(kind_.exportFile));
    // Stops without printing when begin() returns false.
    if (!job.begin(this, true))
        return;
    job.PrintHeader(grid_, title);
    job.PrintGrid(grid_);
}

void QslRegisterWindow::generateSql()
{
    if (!search_)
        return;
    std::array<ManagerSearchRow, 3> rows;
    for (int i = 0; i < 3; ++i) {
        rows[size_t(i)].field = fieldBox_[i]->currentText();
        rows[size_t(i)].value = valueBox_[i]->text();
        rows[size_t(i)].orJoin = join_[i] && join_[i]->text() == QLatin1String("OR");
    }
    // An empty result leaves the SQL box holding its previous text.
    const QString sql = generateManagerSql(rows);
    if (!sql.isEmpty())
        sqlText_->setText(sql);
}

void QslRegisterWindow::execute()
{
    // The query is run as typed. If it fails, Getstatus leaves the rows and the remembered query
    // unchanged.
    if (sqlText_ && !sqlText_->text().trimmed().isEmpty())
        Getstatus(sqlText_->text(), first_, second_);
}

void QslRegisterWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the kind's help page.
    if (event->key() == Qt::Key_F1) {
        getHelp(QString::fromLatin1(kind_.helpPage));
        return;
    }
    QWidget::keyPressEvent(event);
}

bool QslRegisterWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // Delete on the grid removes the current row unless a persistent editor is open on it; other
    // grid keys pass on.
    if (w == grid_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Delete && !grid_->isPersistentEditorOpen(grid_->currentIndex())) {
            deleteCurrentRow();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // In a box, Return or Enter moves the focus to the next widget instead of reaching the
        // box.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F1) {
            getHelp(QString::fromLatin1(kind_.helpPage));
            return true;
        }
    }
    // The focused box's label turns red and goes back to the window's text colour when the focus
    // leaves.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (QWidget* label = labelOf_.value(w)) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, event->type() == QEvent::FocusIn ? QColor(Qt::red)
                                                                               : palette().color(QPalette::WindowText));
            label->setPalette(p);
        }
    }
    // For cards, double-clicking the first box fills it with the picked country in capitals.
    if (event->type() == QEvent::MouseButtonDblClick && w == texts_.value(0) && isCards(kind_) && s_.pickCountry) {
        texts_[0]->setText(s_.pickCountry().toUpper());
        return true;
    }
    return false;
}

void QslRegisterWindow::closeEvent(QCloseEvent* event)
{
    // unloaded is emitted before the close finishes; the window is then deleted because of
    // WA_DeleteOnClose.
    Q_EMIT unloaded();
    QWidget::closeEvent(event);
}

} // namespace qv
