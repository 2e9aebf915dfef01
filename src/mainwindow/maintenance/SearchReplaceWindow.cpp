/*
 * Lets the operator pick a field of the open log or of the search page's result, type a search
 * text and a replacement, and write the replacement into the QSOs found. Command1_Click runs
 * confirmRun's checks and questions first, then run. run scans the shown model's rows with
 * searchreplace::matches, asks whether to replace all or one, collects the rows found and hands
 * them to searchreplace::writeReplacements. dataset_ picks the model (0 the log, 1 the search
 * page), and getDataset must run before a search so that the grid and the field list match it.
 * After each run the log is told its rows changed, and the search page's copy gets the values
 * written.
 */
#include "mainwindow/maintenance/SearchReplaceWindow.h"

#include "convert/ModeConversions.h"
#include "convert/SystemHelp.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/SearchPage.h"
#include "mainwindow/SearchSet.h"
#include "mainwindow/maintenance/SearchReplace.h"
#include "platform/LineEnds.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace qv {

namespace sr = searchreplace;

namespace {
const QString kTitle = QStringLiteral("Log Search and Replace");

// True only when the operator answers Yes; No and closing the box both count as no.
bool yes(const QString& text, const QString& title = kTitle)
{
    return Prompter::instance().message(text, title, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::Yes;
}
void tell(const QString& text) { Prompter::instance().message(text, kTitle); }
} // namespace

// Builds the row of controls above the grid and starts on the log (dataset 0), which fills the
// field list and sets the replacement's length limit.
SearchReplaceWindow::SearchReplaceWindow(LogEntryLink* entry, SearchPage* search, QWidget* parent)
    : QWidget(parent), entry_(entry), search_(search)
{
    setObjectName(QStringLiteral("frmSearchandReplace"));
    setWindowTitle(QStringLiteral("LOG SEARCH AND REPLACE"));
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    txtSearchFor_ = new QLineEdit(this);
    txtSearchFor_->setObjectName(QStringLiteral("txtSearchFor"));
    txtReplaceWith_ = new QLineEdit(this);
    txtReplaceWith_->setObjectName(QStringLiteral("txtReplaceWith"));
    auto* search1 = new QPushButton(QStringLiteral("&SEARCH"), this);
    search1->setObjectName(QStringLiteral("Command1"));
    auto* toggle = new QPushButton(QStringLiteral("Toggle Dataset"), this);
    toggle->setObjectName(QStringLiteral("Command2"));
    DBGrid1_ = new QTableView(this);
    DBGrid1_->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is only for looking and picking; every change goes through a replace run.
    DBGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* grid = new QGridLayout(this);
    grid->addWidget(label("Label1", "FROM FIELD:"), 0, 0);
    grid->addWidget(Combo1_, 0, 1);
    grid->addWidget(label("Label2", "REPLACE TEXT:"), 0, 2);
    grid->addWidget(txtSearchFor_, 0, 3);
    grid->addWidget(label("Label3", "WITH"), 0, 4);
    grid->addWidget(txtReplaceWith_, 0, 5);
    grid->addWidget(search1, 0, 6);
    grid->addWidget(toggle, 0, 7);
    grid->addWidget(DBGrid1_, 1, 0, 1, 8);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(1, 1);
    // Sizes are kept in twips and turned into pixels.
    resize(Twips::toPixels(11835), Twips::toPixels(6000));

    connect(search1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(toggle, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Combo1_, &QComboBox::activated, this, [this] { Combo1_Click(); });
    // Double-clicking a cell copies its shown text into the search box and selects its column's
    // field in the list, so that value can be searched for at once.
    connect(DBGrid1_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        txtSearchFor_->setText(index.data(Qt::DisplayRole).toString());
        Combo1_->setCurrentText(model()->headerData(index.column(), Qt::Horizontal).toString());
    });
    getDataset(0);
}

QAbstractItemModel* SearchReplaceWindow::model() const
{
    // Falls back to the log's model when there is no search page; either may give null, which
    // callers check.
    if (dataset_ == 1 && search_)
        return search_->searchSet();
    return entry_ ? entry_->logModel() : nullptr;
}

int SearchReplaceWindow::column(const QString& field) const
{
    QAbstractItemModel* m = model();
    // Columns are found by header text without regard to case; the result is -1 when the model is
    // null or has no such header.
    for (int c = 0; m && c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void SearchReplaceWindow::getDataset(int which)
{
    // Set before model() is asked, since model() reads it.
    dataset_ = which;
    QAbstractItemModel* m = model();
    DBGrid1_->setModel(m);
    DBGrid1_->resizeColumnsToContents();
    Combo1_->clear();
    for (int c = 0; m && c < m->columnCount(); ++c)
        Combo1_->addItem(m->headerData(c, Qt::Horizontal).toString());
    // The first field is selected when there is any; Combo1_Click then sets the replacement's
    // limit for it.
    Combo1_->setCurrentIndex(Combo1_->count() > 0 ? 0 : -1);
    Combo1_Click();
}

void SearchReplaceWindow::Command2_Click()
{
    // Switching to the search page needs at least one record there; switching back to the log is
    // always allowed.
    if (dataset_ == 0 && (!search_ || !search_->searchSet() || search_->searchSet()->recordCount() == 0)) {
        tell(QStringLiteral("No records in Search Page"));
        return;
    }
    getDataset(dataset_ == 0 ? 1 : 0);
}

void SearchReplaceWindow::Combo1_Click()
{
    const int limit = sr::CheckFieldLength(Combo1_->currentText());
    // A limit of 0 means none, so the edit's own largest length is used instead.
    txtReplaceWith_->setMaxLength(limit > 0 ? limit : 32767);
    // Text already typed that is too long for the newly picked field is cut: 15 characters in a
    // 12-character field keep the first 12.
    if (limit > 0 && txtReplaceWith_->text().size() > limit) {
        tell(QStringLiteral("DATA EXCEEDING FIELD LENGTH"));
        txtReplaceWith_->setText(txtReplaceWith_->text().left(limit));
    }
}

bool SearchReplaceWindow::confirmRun(const QString& field, const QString& search, const QString& replacement)
{
    // '*' finds every value, so Callsign and STime are refused outright and any other field needs
    // an extra Yes before the checks below.
    if (search == QLatin1String("*")) {
        if (sr::isField(field, "Callsign") || sr::isField(field, "STime")) {
            tell(QStringLiteral("YOU CAN NOT DELETE ") + field + QStringLiteral(" WITH THIS METHOD!"));
            return false;
        }
        if (!yes(QStringLiteral("Using '*' You will Delete/Replace ALL existing Values ") + search + QStringLiteral(" in field ")
                 + field + kCrLf + QStringLiteral("With This value ") + kCrLf
                 + QStringLiteral("ARE YOU SURE YOU WANT TO DO THIS?")))
            return false;
    }
    // The compare ignores case, so "ssb" to "SSB" counts as the same value and is refused.
    if (search.compare(replacement, Qt::CaseInsensitive) == 0) {
        tell(QStringLiteral("YOU MUST ENTER DIFFERENT VALUES FOR SEARCH AND REPLACE"));
        txtReplaceWith_->setFocus();
        return false;
    }
    // Only a warning; the run goes on.
    if (search == QLatin1String(" "))
        tell(QStringLiteral("Replacing a space character is NOT A GOOD IDEA in some fields!"));
    if (sr::isField(field, "QSONo")) {
        tell(QStringLiteral("YOU ARE NOT ALLOWED TO CHANGE THE VALUE OF THE 'QSONO' FIELD"));
        return false;
    }
    // Shared question for the fields below; its first line names the field.
    const QString common = QStringLiteral("You are about to modify the data in the ") + field + QStringLiteral(" field") + kCrLf
        + QStringLiteral("Any changes may affect the relationship with the Ancillary databases (DXCC/WAZ etc)") + kCrLf
        + QStringLiteral("Do you wish to continue?");
    // Tells why, puts the cursor back in the replacement box and stops the run.
    auto refuse = [this](const QString& text) {
        tell(text);
        txtReplaceWith_->setFocus();
        return false;
    };
    if (sr::isField(field, "Mode")) {
        if (replacement.isEmpty())
            return refuse(QStringLiteral("YOU MUST HAVE A VALUE FOR THE 'MODE' FIELD"));
        // Keeps all of common after its first line break, under a first line of its own.
        return yes(QStringLiteral("You are about to modify the data in the Mode field") + common.mid(common.indexOf(kCrLf)));
    }
    if (sr::isField(field, "Band") || sr::isField(field, "Callsign") || sr::isField(field, "Code")) {
        if (replacement.isEmpty())
            return refuse(QStringLiteral("YOU MUST HAVE A VALUE FOR THE '") + field + QStringLiteral("' FIELD"));
        // Band and Code need a numeric replacement, and the search text must be numeric too unless
        // it is empty or '*'. For example "14,2" passes through number(), while "abc" is refused.
        // Callsign only needs a value.
        if (!sr::isField(field, "Callsign") && (!sr::number(replacement) || (!search.isEmpty() && search != QLatin1String("*") && !sr::number(search))))
            return refuse(QStringLiteral("YOU MUST ENTER A NUMERIC VALUE FOR THE '") + field + QStringLiteral("' FIELD"));
        return yes(common);
    }
    if (sr::isField(field, "Date")) {
        // Same shape as the numeric check: the replacement must read as a date, and so must the
        // search text unless it is empty or '*'.
        if (!sr::date(replacement) || (!search.isEmpty() && search != QLatin1String("*") && !sr::date(search)))
            return refuse(QStringLiteral("Not a Valid Date"));
        return yes(common);
    }
    if (sr::isField(field, "Remarks") || sr::isField(field, "User")) {
        if (!yes(QStringLiteral("You are about to modify the data in the ") + field + QStringLiteral(" field") + kCrLf
                 + QStringLiteral("ANY matching text of the ") + field + QStringLiteral(" field will be changed") + kCrLf
                 + QStringLiteral("Do you wish to continue?")))
            return false;
        // A search text under 5 characters can occur inside longer texts, so a second question,
        // without a title, is asked.
        if (search.size() < 5
            && !yes(QStringLiteral("Are you sure that the text string you are replacing in ") + field
                        + QStringLiteral(" field with the value ") + search + QStringLiteral(" is what you want to do")
                        + QStringLiteral(" ANY text anywhere in the ") + field + QStringLiteral(" field containing ") + search
                        + QStringLiteral(" will be replaced") + QStringLiteral(" THERE IS NO UNDO OPTION - ARE YOU SURE YOU WANT TO DO THIS?"),
                    QString()))
            return false;
    }
    // Fields with no rule above go on without a question here; run still asks before anything is
    // written.
    return true;
}

void SearchReplaceWindow::Command1_Click()
{
    const QString field = Combo1_->currentText();
    const QString search = txtSearchFor_->text();
    const QString replacement = txtReplaceWith_->text();
    // Nothing runs without a selected field.
    if (field.isEmpty() || !confirmRun(field, search, replacement))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString told;
    try {
        // An empty result means the operator cancelled, and nothing is told.
        told = run(field, search, replacement);
    } catch (const QvError& e) {
        // A failed run is logged and shown as FAILED; the cursor is restored below in both cases.
        ErrorLog(QStringLiteral("frmSearchandReplace_Command1"), e.number(), e.description());
        told = QStringLiteral("FAILED");
    }
    QApplication::restoreOverrideCursor();
    if (!told.isEmpty())
        tell(told);
}

QString SearchReplaceWindow::run(const QString& field, const QString& search, const QString& replacement)
{
    QAbstractItemModel* m = model();
    const int fieldColumn = column(field);
    const int qsoColumn = column(QStringLiteral("QSONo"));
    std::shared_ptr<Database> db = entry_ ? entry_->logDatabase() : nullptr;
    // Any missing piece is reported as error 3265, which Command1_Click logs.
    if (!m || fieldColumn < 0 || qsoColumn < 0 || !db)
        throw QvError(3265, QStringLiteral("Item not found in this collection."));
    // The field and table names come from the log itself.
    const QString table = db->tableName(entry_->logTableName());
    Database::Column target;
    bool known = false;
    // The column to write is taken from the stored table by name, without regard to case, and
    // passed on to writeReplacements.
    for (const Database::Column& c : db->columns(table))
        if (c.name.compare(field, Qt::CaseInsensitive) == 0) {
            target = c;
            known = true;
        }
    if (!known)
        throw QvError(3265, QStringLiteral("Item not found in this collection."));
    // The log's field read in one pass where the log can (a cell at a time,
    // a large log takes seconds); the search page's rows through its model.
    const std::optional<QVariantList> values = dataset_ == 0 ? entry_->logColumnValues(fieldColumn) : std::nullopt;
    const auto valueAt = [&](int r) { return values ? values->at(r) : m->index(r, fieldColumn).data(Qt::EditRole); };
    const int rowCount = values ? int(values->size()) : m->rowCount();
    // Returns the first matching row at or after from, or -1.
    auto next = [&](int from) {
        for (int r = from; r < rowCount; ++r)
            if (sr::matches(field, search, replacement, valueAt(r)))
                return r;
        return -1;
    };
    // The first match is found before asking, so NOTHING FOUND is told without a question.
    int row = next(0);
    if (row < 0)
        return QStringLiteral("NOTHING FOUND");
    const auto all = Prompter::instance().message(
        QStringLiteral("Do you wish to replace all values found in this field?") + kCrLf + kCrLf + QStringLiteral(" YES = Replace ALL '")
            + search + QStringLiteral("' values found with new value '") + replacement + QStringLiteral("'") + kCrLf
            + QStringLiteral(" NO =  Replace '") + search + QStringLiteral("' value with new value '") + replacement
            + QStringLiteral("' in this record only") + kCrLf + QStringLiteral(" CANCEL = Do not replace any values - QUIT") + kCrLf
            + QStringLiteral(" YOU CAN NOT UNDO 'REPLACE'"),
        QStringLiteral("CONFIRM REPLACE"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
    // Cancel, or closing the box, returns an empty message, so nothing is written or told.
    if (all != QMessageBox::Yes && all != QMessageBox::No)
        return {};
    if (sr::oneQsoOnly(field, search, replacement))
        tell(QStringLiteral("N.B. You can only change ONE callsign at a time") + kCrLf
             + QStringLiteral(" and changing a callsign will not change any already added to external databases"));
    // A replacement limited to one QSO takes only the first row found, even after Yes.
    const bool everyOne = all == QMessageBox::Yes && !sr::oneQsoOnly(field, search, replacement);
    SearchSet* set = dataset_ == 1 && search_ ? search_->searchSet() : nullptr;
    // The rows found first, with their values and QSO numbers, then written: a
    // value the run changes is not found again, and the grid's rows are not
    // read again between writes (each write makes the log's rows be read anew).
    std::optional<QVariantList> qsoNos;
    // QSO numbers are also read in one pass when all rows are to be written, but only if that
    // column is as long as the field's; otherwise each number is read from its cell.
    if (values && everyOne)
        if ((qsoNos = entry_->logColumnValues(qsoColumn)) && qsoNos->size() != values->size())
            qsoNos.reset();
    QList<sr::Found> found;
    // With everyOne the scan goes on after each row found; otherwise only the first row is taken.
    for (; row >= 0; row = everyOne ? next(row + 1) : -1)
        found.push_back({row, valueAt(row), qsoNos ? qsoNos->at(row) : m->index(row, qsoColumn).data(Qt::EditRole)});
    const sr::Written written = sr::writeReplacements(*db, table, target, search, replacement, found);
    // The search page holds its own copy of the rows, so each written value is put into it; the
    // log's rows are read anew through logRowsChanged.
    if (set)
        for (const auto& [r, v] : written.rows)
            set->setStoredValue(r, fieldColumn, v);
    entry_->logRowsChanged();
    return sr::writtenText(written, everyOne);
}

void SearchReplaceWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens this window's help page instead of going to the widget.
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
