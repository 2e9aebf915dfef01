/*
 * Shows one table of the user award register in a grid, with a toolbar for filters, export, print
 * and finding a QSO in the log. open resolves the table and its fields, then calls
 * loadConfiguration, getData and enableFilters in that order. This order matters because filtering
 * and the default sort depend on the Configure row's compare field and its Allow_Checking flag.
 * The Configure frame edits that row through apply. apply saves the row only after userTableFaults
 * confirms the table has the five QSO fields with suitable types. filter_, sortField_ and fields_
 * are shared so that a header click can rerun the last query in a new order.
 */
#include "awards/user/UserAwardWindow.h"

#include "awards/AwardRegister.h"
#include "awards/windows/RegisterGridOutput.h"
#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/ProgramFolder.h"
#include "platform/GrowInArea.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// Builds a readable list of what keeps the table from being auto-checked; an empty string means
// nothing does. A width of 0 is taken as "no width given" and passes. Callsign needs width 15 or
// more and Mode needs 10 or more. For example, a Callsign VARCHAR(10) with no Band, Mode or
// Confirmed yields a length fault and then "Missing Fields: Band  Mode  Confirmed".
QString userTableFaults(const QString& path, const QString& table)
{
    auto db = Database::open(path, Database::Mode::ReadOnly);
    QString faults;
    QStringList found;
    for (const Database::Column& c : db->columns(db->tableName(table))) {
        const QString type = c.type.toUpper();
        // VARCHAR and TEXT both count as text, whatever width follows.
        const bool text = type.startsWith(QLatin1String("VARCHAR")) || type.startsWith(QLatin1String("TEXT"));
        if (c.name.compare(QLatin1String("Callsign"), Qt::CaseInsensitive) == 0) {
            found << QStringLiteral("Callsign");
            if (!text)
                faults += QStringLiteral("Field: 'Callsign' incorrect data type - requires Text:: ");
            else if (c.width > 0 && c.width <= 14)
                faults += QStringLiteral("Field: 'Callsign' incorrect field length ( %1) - requires 15>:: ").arg(c.width);
        } else if (c.name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) {
            found << QStringLiteral("Date");
            if (!type.startsWith(QLatin1String("DATE")))
                faults += QStringLiteral("Field: 'Date' incorrect data type - requires date :: ");
        } else if (c.name.compare(QLatin1String("Band"), Qt::CaseInsensitive) == 0) {
            found << QStringLiteral("Band");
            // Band must be exactly DOUBLE or REAL. A type such as "DOUBLE PRECISION" does not
            // pass.
            if (type != QLatin1String("DOUBLE") && type != QLatin1String("REAL"))
                faults += QStringLiteral("Field: 'Band' incorrect data type - requires numeric double :: ");
        } else if (c.name.compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0) {
            found << QStringLiteral("Mode");
            if (!text)
                faults += QStringLiteral("Field: 'Mode' incorrect data type - requires text:: ");
            else if (c.width > 0 && c.width <= 9)
                faults += QStringLiteral("Field: 'Mode' incorrect field length ( %1 ) - requires >8 : ").arg(c.width);
        } else if (c.name.compare(QLatin1String("Confirmed"), Qt::CaseInsensitive) == 0) {
            found << QStringLiteral("Confirmed");
            if (!c.isYesNo())
                faults += QStringLiteral("Field: 'Confirmed' incorrect data type - requires Boolean :: ");
        }
    }
    // Fewer than five matches means some field is absent. Each missing field is listed on a new
    // line, in the fixed order used here.
    if (found.size() < 5) {
        QStringList missing;
        for (const char* f : {"Callsign", "Date", "Band", "Mode", "Confirmed"})
            if (!found.contains(QLatin1String(f)))
                missing << QString::fromLatin1(f);
        faults += QStringLiteral("\r\n Missing Fields: ") + missing.join(QStringLiteral("  "));
    }
    return faults;
}

UserAwardWindow::UserAwardWindow(QString table, EntryCore* entry, QWidget* parent)
    : QWidget(parent), table_(std::move(table)), entry_(entry)
{
    setObjectName(QStringLiteral("frmUser"));
    setWindowTitle(QStringLiteral("User ") + table_ + QStringLiteral(" Database"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Toolbar1"));
    // The numbers are the toolbar's button numbers: 2 and 8 are unused, and a separator goes
    // before 3 and 9. Each number becomes part of the object name that button() looks for.
    struct Def {
        int n;
        const char* text;
        const char* tip;
    } const defs[] = {{1, "Find", "Find QSO in Log"}, {3, "All", "All"}, {4, "Wkd", "Worked"},
                      {5, "QSL", "Confirmed"}, {6, "W/NC", "Worked/Not Confirmed"}, {7, "Want", "Wanted"},
                      {9, "Configure", "Configure"}, {10, "Export", "Export"}, {11, "Print", "Print"}};
    for (const Def& d : defs) {
        if (d.n == 3 || d.n == 9)
            bar->addSeparator();
        QAction* a = bar->addAction(QString::fromLatin1(d.text));
        a->setObjectName(QStringLiteral("Toolbar1_Button%1").arg(d.n));
        a->setToolTip(QString::fromLatin1(d.tip));
        // The number is captured by value, so every action passes its own number to the shared
        // handler.
        connect(a, &QAction::triggered, this, [this, n = d.n] { Toolbar1_ButtonClick(n); });
        buttons_ << a;
    }
    layout->addWidget(bar);
    frame2_ = new QGroupBox(QStringLiteral("Configure"), this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* conf = new QHBoxLayout(frame2_);
    auto* label = new QLabel(QStringLiteral("Compare Field"), frame2_);
    label->setObjectName(QStringLiteral("Label1"));
    searchField_ = new QComboBox(frame2_);
    searchField_->setObjectName(QStringLiteral("cmbSearchField"));
    // The longest field name of the table shows whole.
    searchField_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    allow_ = new QCheckBox(QStringLiteral("Allow Checking in this Database Table"), frame2_);
    allow_->setObjectName(QStringLiteral("Check1"));
    auto* applyButton = new QPushButton(QStringLiteral("APPLY"), frame2_);
    applyButton->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QStringLiteral("CANCEL"), frame2_);
    cancel->setObjectName(QStringLiteral("Command2"));
    conf->addWidget(label);
    conf->addWidget(searchField_);
    conf->addWidget(allow_);
    conf->addWidget(applyButton);
    conf->addWidget(cancel);
    layout->addWidget(frame2_);
    frame2_->hide();
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    // Cancel only hides the frame. Unsaved choices are discarded because the Configure button
    // reloads them from the register.
    connect(cancel, &QPushButton::clicked, frame2_, &QWidget::hide);
    model_ = new AwardGridModel(table_, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    layout->addWidget(grid_, 1);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("Label2"));
    layout->addWidget(status_);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { CopyGridRow(grid_); });
    // Only a header whose name is one of the table's fields re-sorts. The sort reruns the current
    // filter.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString f = model_->fieldNames().value(section);
        if (fields_.contains(f)) {
            sortField_ = f;
            getData(filter_);
        }
    });
    resize(733, 300);
}

int UserAwardWindow::widthShowingConfigure() const
{
    const QMargins m = layout()->contentsMargins();
    // The frame's preferred width plus the window layout's left and right margins.
    return frame2_->sizeHint().width() + m.left() + m.right();
}

void UserAwardWindow::widenForConfigure()
{
    // The Configure frame's captions and box read whole.
    widenWithinArea(this, widthShowingConfigure());
}

QAction* UserAwardWindow::button(int n) const
{
    // Returns nullptr for a number that has no action, such as 2 or 8.
    for (QAction* a : buttons_)
        if (a->objectName() == QStringLiteral("Toolbar1_Button%1").arg(n))
            return a;
    return nullptr;
}

bool UserAwardWindow::open()
{
    path_ = awardRegisterPath(QStringLiteral("USER.MDB"));
    // An empty path means the log folder has no register; the window is not usable and the caller
    // should not show it.
    if (path_.isEmpty()) {
        Prompter::instance().message(QStringLiteral("User.MDB database file not available in path ")
                                     + ProgramFolder::shown(QStringLiteral("Logs/") + logContext().LogFolderName));
        return false;
    }
    ErrorTrap trap(QStringLiteral("frmUser_Load"));
    const bool ok = trap.run([&] {
        auto db = Database::open(path_);
        // Replaces the requested name with the register's own spelling of the table. Every later
        // query and the title shown after this use that spelling.
        table_ = db->tableName(table_); // only a table the register has
        fields_ = db->columnNames(table_);
    });
    if (!ok) {
        Prompter::instance().message(QStringLiteral("User ") + table_ + QStringLiteral(" Database: ") + trap.errorDescription());
        return false;
    }
    loadConfiguration();
    getData(QStringLiteral("ALL"));
    enableFilters();
    // Opened wide enough for the Configure frame the toolbar shows.
    resize(std::max(width(), widthShowingConfigure()), height());
    return true;
}

void UserAwardWindow::loadConfiguration()
{
    ErrorTrap trap(QStringLiteral("frmUser_Load"));
    trap.run([&] {
        auto db = Database::open(path_);
        searchField_->clear();
        searchField_->addItems(fields_);
        // The Configure row is matched with jet_like on Table_Name. When there is no row, one is
        // created holding just the name, with no compare field and checking off.
        auto rs = Recordset::openWhere(db, QStringLiteral("Configure"), QStringLiteral("jet_like(Table_Name, ?)"), {table_});
        if (rs->recordCount() == 0) {
            rs->addNew();
            rs->setValue(QStringLiteral("Table_Name"), table_);
            rs->update();
            frame2_->setTitle(QStringLiteral("Configure ") + table_ + QStringLiteral(" database"));
            searchField_->setCurrentIndex(-1);
            allow_->setChecked(false);
            return;
        }
        rs->moveFirst();
        // MatchFixedString ignores case. A stored field that the table no longer has gives -1, so
        // nothing is selected.
        searchField_->setCurrentIndex(searchField_->findText(rs->value(QStringLiteral("Compare_Field")).toString(),
                                                             Qt::MatchFixedString));
        allow_->setChecked(rs->value(QStringLiteral("Allow_Checking")).toInt() != 0);
    });
}

void UserAwardWindow::enableFilters()
{
    // Find and the five filter buttons follow the Allow Checking box; Configure, Export and Print
    // always stay enabled.
    for (int n : {1, 3, 4, 5, 6, 7})
        button(n)->setEnabled(allow_->isChecked());
}

void UserAwardWindow::getData(const QString& filter)
{
    // Saved so a later header click reruns the same filter.
    filter_ = filter;
    // The first query without a chosen sort uses the compare field. After that, sortField_ changes
    // only through header clicks.
    if (sortField_.isEmpty() && fields_.contains(searchField_->currentText()))
        sortField_ = searchField_->currentText();
    const QString t = Database::quoteIdentifier(table_);
    const QString order = sortField_.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + Database::quoteIdentifier(sortField_);
    QString where;
    // Matching ignores case. Any filter text outside the four named ones, such as "ALL", loads
    // every row and is labelled "All".
    const QString f = filter.toUpper();
    QString shown = QStringLiteral("All");
    if (f == QLatin1String("WORKED")) {
        where = QStringLiteral(" WHERE Callsign <> ''");
        shown = QStringLiteral("Worked");
    } else if (f == QLatin1String("CONFIRMED")) {
        where = QStringLiteral(" WHERE Callsign <> '' AND Confirmed <> 0");
        shown = QStringLiteral("Confirmed");
    } else if (f == QLatin1String("WORKED/NOT CONFIRMED")) {
        where = QStringLiteral(" WHERE Callsign <> '' AND Confirmed = 0");
        shown = QStringLiteral("Worked/Not Confirmed");
    } else if (f == QLatin1String("WANTED")) {
        where = QStringLiteral(" WHERE Callsign IS NULL");
        shown = QStringLiteral("Wanted");
    }
    // A filtered view is refused while checking is off, and the grid is left empty. "ALL" still
    // loads.
    if (!where.isEmpty() && !allow_->isChecked()) {
        model_->clear();
        status_->clear();
        return;
    }
    ErrorTrap trap(QStringLiteral("frmUser_Sub_GetData"));
    const bool ok = trap.run([&] {
        // rowid is selected ahead of the fields. It is a column of the model but not one of
        // fields_, so clicking its header does not re-sort.
        model_->load(Database::open(path_), QStringLiteral("SELECT rowid, * FROM ") + t + where + order, {});
        grid_->resizeColumnsToContents();
        status_->setText(shown + QStringLiteral(" from ") + table_ + QStringLiteral(" : ") + QString::number(model_->recordCount()));
    });
    if (!ok)
        status_->setText(QStringLiteral("Error in Search: ") + QString::number(int(trap.errorNumber())) + QLatin1Char(' ')
                         + trap.errorDescription());
}

bool UserAwardWindow::apply()
{
    // A compare field is required before anything is checked or saved.
    if (searchField_->currentText().isEmpty()) {
        Prompter::instance().message(QStringLiteral("You must select Compare Field"));
        return false;
    }
    QString faults;
    ErrorTrap check(QStringLiteral("frmUser_Apply"));
    // If the check itself raises, its error text is shown as the fault, so the configuration is
    // not saved.
    if (!check.run([&] { faults = userTableFaults(path_, table_); }))
        faults = check.errorDescription();
    if (!faults.isEmpty()) {
        Prompter::instance().message(QStringLiteral("Quorvane can not auto-update this database table ' ") + table_
                                     + QStringLiteral(" ' \r\nCorrect the following errors \r\n") + faults);
        // A table that fails the check is left with checking off, and the filter buttons are
        // disabled to match, even if the box was unticked before.
        allow_->setChecked(false);
        enableFilters();
        return false;
    }
    ErrorTrap trap(QStringLiteral("frmUser_Apply"));
    const bool ok = trap.run([&] {
        auto rs = Recordset::openWhere(Database::open(path_), QStringLiteral("Configure"),
                                       QStringLiteral("jet_like(Table_Name, ?)"), {table_});
        // Writes to the existing Configure row when there is one, or adds a row otherwise, so each
        // table keeps a single row.
        if (rs->recordCount() == 0)
            rs->addNew();
        else {
            rs->moveFirst();
            rs->edit();
        }
        rs->setValue(QStringLiteral("Table_Name"), table_);
        rs->setValue(QStringLiteral("Compare_Field"), searchField_->currentText());
        rs->setValue(QStringLiteral("Allow_Checking"), allow_->isChecked());
        rs->update();
    });
    if (!ok) {
        Prompter::instance().message(QStringLiteral("CONFIGURATION NOT SAVED: ") + trap.errorDescription());
        return false;
    }
    enableFilters();
    frame2_->hide();
    return true;
}

void UserAwardWindow::Toolbar1_ButtonClick(int n)
{
    switch (n) {
    case 1: {
        // Find needs a selected row that has both a callsign and a valid date. Otherwise nothing
        // happens.
        const QModelIndex cur = grid_->currentIndex();
        if (!cur.isValid())
            return;
        const QString call = model_->value(cur.row(), QStringLiteral("Callsign")).toString();
        const QDate date = model_->value(cur.row(), QStringLiteral("Date")).toDate();
        if (call.isEmpty() || !date.isValid())
            return;
        // The callsign is matched with jet_like and the date only by its day, so a QSO at any time
        // on that day matches. The window is restored only when a QSO was found.
        if (findQsoInLog(entry_, {GridSql{QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ?"),
                                          {call, date.toString(QStringLiteral("yyyy-MM-dd"))}}}))
            showNormal();
        return;
    }
    case 3: getData(QStringLiteral("ALL")); return;
    case 4: getData(QStringLiteral("Worked")); return;
    case 5: getData(QStringLiteral("Confirmed")); return;
    case 6: getData(QStringLiteral("Worked/Not Confirmed")); return;
    case 7: getData(QStringLiteral("Wanted")); return;
    case 9:
        // Reloaded before showing, so the frame shows the saved values and not edits left from an
        // earlier cancel.
        loadConfiguration();
        frame2_->show();
        widenForConfigure();
        return;
    case 10:
        exportRegisterGrid(grid_, model_->recordCount(), QStringLiteral("EXPORT USER ") + table_ + QStringLiteral(" DATA"),
                           QStringLiteral("User ") + table_);
        return;
    case 11:
        printRegisterGrid(this, grid_, model_->recordCount(), QStringLiteral("User"), QStringLiteral("User ") + table_,
                          QStringLiteral("Quorvane User ") + table_ + QStringLiteral(" Database of ")
                              + userConfig().identity.OperatorCallsign);
        return;
    default:
        return;
    }
}

void UserAwardWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // unloaded is emitted only when the close was accepted.
    if (event->isAccepted())
        Q_EMIT unloaded();
}

} // namespace qv
