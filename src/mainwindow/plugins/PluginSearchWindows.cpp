/*
 * Builds the two plug-in search windows. The search window lists the searches by category, shows
 * up to four typed values, fills the search's SQL and hands it to the result window's SetDatabase.
 * The result window translates that statement from Jet's dialect, runs it read-only and loads the
 * rows into a PluginRowsModel. When editing is allowed and the rows trace back to one table, it
 * gives the model a writeCell that writes each edited cell back to its row. The two windows never
 * own each other: the Show/Hide, Hide and Editor buttons call std::function members that whoever
 * opens the windows sets.
 */
#include "mainwindow/plugins/PluginSearchWindows.h"

#include "convert/SystemHelp.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/plugins/PluginEdits.h"
#include "mainwindow/plugins/PluginRowsModel.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/ReadOnlyQuery.h"
#include "settings/ErrorLog.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {
// Column widths of the result grid by field name, in twips.
int columnTwips(const QString& field)
{
    // Each entry lists field names separated by spaces that share one width. The first entry
    // holding the field, compared without case, wins; for example "freq" gives 700 twips, and a
    // field in no entry gives 900.
    struct Width {
        const char* names;
        int twips;
    } widths[] = {
        {"Callsign User", 1200}, {"Stime ETime QSONo Code ID QTF Mark DXCC QRV Continent", 600}, {"Date", 1000},
        {"Band Freq MHz QSLIn QSLOut", 700}, {"Mode Pwr Prop CQZ ITUZ PLEN TIMEOFFSET", 500},
        {"ReportIn ReportOut", 850}, {"remarks", 2500}, {"Info", 3000}, {"QRA Service", 900}, {"Ant", 1500},
        {"Country", 2200}, {"PX", 650}, {"Capital", 1700},
    };
    for (const Width& w : widths)
        if (QString::fromLatin1(w.names).split(QLatin1Char(' ')).contains(field, Qt::CaseInsensitive))
            return w.twips;
    return 900;
}

// Wide enough for a long text, not so wide that one remark hides the rest.
constexpr int kPluginColumnMaxPixels = 600;
} // namespace

PlugSearchResultWindow::PlugSearchResultWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPlugSearchResult"));
    setWindowTitle(QStringLiteral("Database Custom Search"));
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* showHide = toolbar->addAction(QStringLiteral("Show/Hide"));
    showHide->setObjectName(QStringLiteral("Toolbar1_Button2"));
    export_ = toolbar->addAction(QStringLiteral("Export"));
    export_->setObjectName(QStringLiteral("Toolbar1_Button4"));
    print_ = toolbar->addAction(QStringLiteral("Print"));
    print_->setObjectName(QStringLiteral("Toolbar1_Button6"));
    connect(showHide, &QAction::triggered, this, [this] {
        if (toggleSearchWindow)
            toggleSearchWindow();
    });
    connect(export_, &QAction::triggered, this, [this] { exportRows(); });
    connect(print_, &QAction::triggered, this, [this] { printRows(); });

    model_ = new PluginRowsModel(this);
    lblEditing_ = new QLabel(this);
    lblEditing_->setObjectName(QStringLiteral("lblEditing"));
    lblEditing_->setWordWrap(true);
    lblEditing_->hide();
    dbgrid1_ = new QTableView(this);
    dbgrid1_->setObjectName(QStringLiteral("dbgrid1"));
    dbgrid1_->setModel(model_);
    // Only the cells of an editable result open an editor (the model's flags).
    dbgrid1_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    dbgrid1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A double-click hands the grid to CopyGridRow. On an editable result, the same double-click
    // also opens the cell's editor through the edit triggers.
    connect(dbgrid1_, &QTableView::doubleClicked, this, [this] { CopyGridRow(dbgrid1_); });
    lblRecordsFound_ = new QLabel(QStringLiteral("Records Found: 0"), this);
    lblRecordsFound_->setObjectName(QStringLiteral("lblRecordsFound"));
    txtinfobar_ = new QLineEdit(this);
    txtinfobar_->setObjectName(QStringLiteral("txtinfobar"));
    txtinfobar_->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(lblEditing_);
    layout->addWidget(dbgrid1_, 1);
    layout->addWidget(lblRecordsFound_);
    layout->addWidget(txtinfobar_);
    resize(Twips::toPixels(11000), Twips::toPixels(5000));
}

void PlugSearchResultWindow::SetDatabase(const QString& file, const QString& jetSql, bool allowEditing)
{
    // The old callback and rows are cleared first, so a search that fails leaves an empty grid
    // that takes no edits.
    model_->writeCell = nullptr;
    model_->setRows({}, {});
    lblEditing_->hide();
    lblRecordsFound_->setText(QStringLiteral("Records Found: 0"));
    file_ = file;
    try {
        // Every failure below is thrown as a QvError, caught at the end, logged, and shown only as
        // the information line.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            throw QvError(3024, QStringLiteral("Could not find file '") + file + QStringLiteral("'."));
        // One read-only statement: a plug-in can neither change a file nor reach
        // another. Edits go through a connection of their own, one cell at a time.
        ReadOnlyQuery query(file);
        // The statement is translated before anything runs; a translation error becomes the logged
        // description.
        const jet::Translation translated = jet::translateSql(jetSql);
        if (!translated.ok())
            throw QvError(3075, translated.error);
        PluginResultShape shape;
        // Only a search allowed to edit is traced. The trace may rewrite the statement, so
        // shape.sql is what runs in both cases.
        if (allowEditing)
            shape = tracePluginRows(query, translated.sql);
        else
            shape.sql = translated.sql;
        QueryRows rows = query.run(shape.sql);
        QList<qlonglong> rowids;
        QList<QVariantList> list;
        list.reserve(qsizetype(rows.rows.size()));
        // An editable shape's statement returns the row number as its first column. Here it is
        // dropped from the field names and taken out of each row. For example, fields rowid, Call,
        // Band become Call, Band, with one row number kept per row, so model columns line up with
        // shape.origins.
        if (shape.editable) {
            rows.fields.removeFirst();
            rowids.reserve(qsizetype(rows.rows.size()));
        }
        for (QVariantList& r : rows.rows) {
            if (shape.editable)
                rowids << r.takeFirst().toLongLong();
            list << std::move(r);
        }
        model_->setRows(rows.fields, std::move(list), std::move(rowids));
        if (shape.editable)
            model_->writeCell = [this, shape](qlonglong rowid, int column, const QString& typed) {
                return writeCell(shape, rowid, column, typed);
            };
        if (allowEditing) {
            // With editing allowed, the label names the table edits go to, or gives the trace's
            // reason why the result cannot be edited.
            lblEditing_->setText(shape.editable ? QStringLiteral("Double-click a cell to change it: the change is written to ")
                                                      + shape.table + QStringLiteral(" at once.")
                                                : shape.why);
            lblEditing_->show();
        }
        // Each column at least its usual width, and wide enough for what it holds.
        dbgrid1_->resizeColumnsToContents();
        for (int c = 0; c < rows.fields.size(); ++c)
            dbgrid1_->setColumnWidth(c, std::max(Twips::toPixels(columnTwips(rows.fields.at(c))),
                                                 std::min(dbgrid1_->columnWidth(c), kPluginColumnMaxPixels)));
        lblRecordsFound_->setText(QStringLiteral("Records Found: ") + QString::number(model_->rowCount()));
        txtinfobar_->setText(QStringLiteral("Search Found : ") + QString::number(model_->rowCount()) + QStringLiteral(" Items"));
    } catch (const QvError& e) {
        ErrorLog(QStringLiteral("frmPlugSearchResult_Sub_SetDatabase"), e.number(), e.description());
        txtinfobar_->setText(QStringLiteral("ERROR in Search criteria or SQL"));
    }
    // Export and print follow the search's right to edit, even after a failure.
    export_->setEnabled(allowEditing);
    print_->setEnabled(allowEditing);
}

void PlugSearchResultWindow::setLogEntry(LogEntryLink* entry)
{
    logEntry_ = entry;
}

std::optional<QVariant> PlugSearchResultWindow::writeCell(const PluginResultShape& shape, qlonglong rowid, int column,
                                                          const QString& typed)
{
    // A column outside the traced origins is refused without a message.
    if (column < 0 || column >= shape.origins.size())
        return std::nullopt;
    // The open log is written through its own connection, so the log page
    // and the entry window read the change; every other file through one of
    // the edit's own.
    const bool onLog = logEntry_ && !logEntry_->logDatabasePath().isEmpty()
                       && QFileInfo(logEntry_->logDatabasePath()).canonicalFilePath() == QFileInfo(file_).canonicalFilePath();
    PluginCellWritten written;
    // Errors are caught before the cursor is restored, so the wait cursor never stays set after a
    // failed write.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        std::shared_ptr<Database> db = onLog ? logEntry_->logDatabase() : Database::open(file_);
        if (!db)
            throw QvError(3024, QStringLiteral("No log is open"));
        written = writePluginCell(*db, {shape.table, shape.rowidName, rowid, shape.origins.at(column), typed}, onLog);
    } catch (const QvError& e) {
        written.refusal = e.description();
    }
    QApplication::restoreOverrideCursor();
    // On a refusal, the reason is logged and shown once the editor has closed. nullopt makes the
    // model keep and redisplay the value it had.
    if (!written.written()) {
        ErrorLog(QStringLiteral("frmPlugSearchResult_dbgrid1_Edit"), 0, written.refusal);
        tellLater(QStringLiteral("NOT CHANGED: ") + written.refusal + QStringLiteral("\r\nThe database keeps the value it had."),
                  QStringLiteral("EDIT NOT SAVED"));
        return std::nullopt;
    }
    // The log page is told about the change only when the edited table is the open log's own
    // table, compared without case.
    if (onLog && logEntry_ && shape.table.compare(logEntry_->logTableName(), Qt::CaseInsensitive) == 0)
        logEntry_->logRowsChanged();
    return written.stored;
}

void PlugSearchResultWindow::tellLater(const QString& text, const QString& title)
{
    // A zero-delay timer runs the message after control returns to the event loop, so the box does
    // not open while the grid's editor is still closing.
    QTimer::singleShot(0, this, [text, title] {
        Prompter::instance().message(text, title, QMessageBox::Ok, QMessageBox::Warning);
    });
}

void PlugSearchResultWindow::exportRows()
{
    // Export checks for rows before asking. Print asks first and then checks.
    if (model_->rowCount() == 0) {
        Prompter::instance().message(QStringLiteral("Nothing to export"));
        return;
    }
    if (Prompter::instance().message(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), QStringLiteral("EXPORT CUSTOM SEARCH DATA"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // The first row is made current and the row count passed to setGridTag before the grid is
    // written out.
    dbgrid1_->setCurrentIndex(model_->index(0, 0));
    setGridTag(dbgrid1_, model_->rowCount());
    QString title = QStringLiteral("CUSTOM");
    PrintToFile(dbgrid1_, title);
}

void PlugSearchResultWindow::printRows()
{
    if (Prompter::instance().message(QStringLiteral("PRINT CUSTOM SEARCH ") + startupValues().PrintPromptText,
                                     QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    if (model_->rowCount() == 0) {
        Prompter::instance().message(QStringLiteral("NOTHING TO PRINT!"));
        return;
    }
    dbgrid1_->setCurrentIndex(model_->index(0, 0));
    setGridTag(dbgrid1_, model_->rowCount());
    QString title = QStringLiteral("Quorvane Custom search Databases of ") + userConfig().identity.OperatorCallsign;
    GridPrint job(QStringLiteral("CUSTOM"));
    // When begin fails, nothing is printed.
    if (!job.begin(this, false))
        return;
    job.PrintHeader(dbgrid1_, title);
    job.PrintGrid(dbgrid1_);
}

void PlugSearchResultWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

PluginSearchWindow::PluginSearchWindow(PlugSearchResultWindow* results, QString logDatabase, QString logFolder,
                                       QString logTable, QWidget* parent)
    : QWidget(parent), results_(results), logDatabase_(std::move(logDatabase)), logFolder_(std::move(logFolder)),
      logTable_(std::move(logTable))
{
    setObjectName(QStringLiteral("frmPluginSearch"));
    setWindowTitle(QStringLiteral("Plug-in Search"));
    ComboCat_ = new QComboBox(this);
    ComboCat_->setObjectName(QStringLiteral("ComboCat"));
    ListPlugs_ = new QListWidget(this);
    ListPlugs_->setObjectName(QStringLiteral("ListPlugs"));
    frame_ = new QGroupBox(QStringLiteral("Criteria for 'Plug-in'"), this);
    frame_->setObjectName(QStringLiteral("Frame1"));
    auto* boxes = new QGridLayout(frame_);
    // Four label and box pairs. Enter in any box runs the search just as the Search button does.
    for (int i = 0; i < 4; ++i) {
        lblInput_[size_t(i)] = new QLabel(QStringLiteral("Box Text %1:").arg(i + 1), frame_);
        lblInput_[size_t(i)]->setObjectName(QStringLiteral("lblInput_%1").arg(i));
        txtInput_[size_t(i)] = new QLineEdit(QStringLiteral("Box%1").arg(i + 1), frame_);
        txtInput_[size_t(i)]->setObjectName(QStringLiteral("txtInput_%1").arg(i));
        boxes->addWidget(lblInput_[size_t(i)], i, 0);
        boxes->addWidget(txtInput_[size_t(i)], i, 1);
        connect(txtInput_[size_t(i)], &QLineEdit::returnPressed, this, [this] { Command2_Click(); });
    }
    lblHelp_ = new QLabel(QStringLiteral("No Plugin Selected"), frame_);
    lblHelp_->setObjectName(QStringLiteral("lblHelp"));
    lblHelp_->setWordWrap(true);
    boxes->addWidget(lblHelp_, 4, 0, 1, 2);
    boxes->setRowStretch(5, 1);
    Command2_ = new QPushButton(QStringLiteral("Search"), this);
    Command2_->setObjectName(QStringLiteral("Command2"));
    auto* hide = new QPushButton(QStringLiteral("Hide"), this);
    hide->setObjectName(QStringLiteral("Command1"));
    auto* editor = new QPushButton(QStringLiteral("Editor"), this);
    editor->setObjectName(QStringLiteral("Command3"));
    connect(editor, &QPushButton::clicked, this, [this] {
        if (openEditor)
            openEditor();
    });
    auto* left = new QVBoxLayout;
    left->addWidget(ComboCat_);
    left->addWidget(ListPlugs_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command2_);
    buttons->addWidget(hide);
    buttons->addWidget(editor);
    auto* right = new QVBoxLayout;
    right->addWidget(frame_, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 2);
    resize(Twips::toPixels(9000), Twips::toPixels(4500));

    connect(ComboCat_, &QComboBox::activated, this, [this] { ComboCat_Click(); });
    connect(ListPlugs_, &QListWidget::currentRowChanged, this, [this] { ListPlugs_Click(); });
    connect(Command2_, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(hide, &QPushButton::clicked, this, [this] {
        if (hideWindow)
            hideWindow();
    });

    // Searches are loaded once, per window. The first category, "(General)", is selected and its
    // searches listed. The boxes stay hidden until a search is chosen.
    searches_ = InitialiseSearchPlugins();
    ComboCat_->addItems(pluginCategories(searches_));
    ComboCat_->setCurrentIndex(0);
    ComboCat_Click();
    for (int i = 0; i < 4; ++i) {
        lblInput_[size_t(i)]->hide();
        txtInput_[size_t(i)]->hide();
    }
}

void PluginSearchWindow::ComboCat_Click()
{
    // Clearing the list can report the row as -1; the row check in ListPlugs_Click returns at once
    // for that.
    ListPlugs_->clear();
    // listed_ holds the searches in the list's row order, which ListPlugs_Click and Command2_Click
    // rely on when they index by current row.
    listed_ = pluginsOf(searches_, ComboCat_->currentText());
    for (const PluginSearch& s : listed_)
        ListPlugs_->addItem(s.title);
}

void PluginSearchWindow::ListPlugs_Click()
{
    const int row = ListPlugs_->currentRow();
    if (row < 0 || row >= listed_.size())
        return;
    const PluginSearch& s = listed_.at(row);
    frame_->setTitle(QStringLiteral("Criteria for '") + s.title + QLatin1Char('\''));
    for (int i = 0; i < 4; ++i) {
        // A box is shown only when its title is not blank. Each box shown starts empty.
        const bool shown = !s.boxTitles[size_t(i)].trimmed().isEmpty();
        lblInput_[size_t(i)]->setVisible(shown);
        txtInput_[size_t(i)]->setVisible(shown);
        if (shown) {
            lblInput_[size_t(i)]->setText(s.boxTitles[size_t(i)]);
            txtInput_[size_t(i)]->clear();
        }
    }
    if (txtInput_[0]->isVisible())
        txtInput_[0]->setFocus();
    lblHelp_->setText(s.help);
    // A search flagged NoQuery cannot be run.
    Command2_->setEnabled(!s.noQuery);
}

void PluginSearchWindow::Command2_Click()
{
    const int row = ListPlugs_->currentRow();
    QString sql;
    QString error;
    if (row >= 0 && row < listed_.size()) {
        const PluginSearch& s = listed_.at(row);
        std::array<QString, 4> values;
        // Visibility goes with the values, so the markers of hidden boxes are left in the SQL
        // untouched.
        std::array<bool, 4> shown{};
        for (int i = 0; i < 4; ++i) {
            values[size_t(i)] = txtInput_[size_t(i)]->text();
            shown[size_t(i)] = txtInput_[size_t(i)]->isVisible();
        }
        // Only a LOG search gets the log table name. For any other search, a :TABLENAME: marker
        // fails as "No log is loaded".
        const bool onLog = s.database.compare(QLatin1String("LOG"), Qt::CaseInsensitive) == 0;
        sql = fillPluginSql(s.sql, values, shown, onLog ? logTable_ : QString(), &error);
        if (error.isEmpty()) {
            const QString file = getdatabasename(s.database, logDatabase_, logFolder_);
            const QString db = s.database.toUpper();
            // The prefix and beacon files are read-only references. A search on them may edit,
            // export and print only when its SQL reads FROM USERCALLSIGNS.
            const bool reference = db == QLatin1String("PREFIX") || db == QLatin1String("BEACON");
            const bool own = sql.contains(QLatin1String("FROM USERCALLSIGNS"), Qt::CaseInsensitive);
            results_->SetDatabase(file, sql, !reference || own);
            // The frame around the result window is shown too, as its X may have hidden it.
            if (auto* outer = results_->parentWidget())
                outer->show();
            results_->show();
            return;
        }
    }
    // Reached with no search selected or when filling the SQL failed.
    ErrorLog(QStringLiteral("frmPluginSearch_CL_CMD2"), 0, error.isEmpty() ? QStringLiteral("no search chosen") : error);
    // fillPluginSql returns an empty string on failure, so the message shows the error text.
    Prompter::instance().message(QStringLiteral("Error in Search Criteria: ") + QStringLiteral("\r\n") + (sql.isEmpty() ? error : sql));
}

void PluginSearchWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        getHelp(PlugSearchResultWindow::helpPage());
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qv
