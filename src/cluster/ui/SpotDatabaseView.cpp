/*
 * Shows the Cluster table of the spot database in a read-only grid backed by a QSqlQueryModel,
 * with a count line and EXPORT and DELETE buttons above it. Every listing passes through
 * loadSpots, which remembers its condition, bound values and order so refresh can repeat it.
 * Getdata builds the all-spots order from the clicked column and the one clicked before it.
 * Double-clicks on CALL or INFO cells become signals for the owning window, and export and print
 * both work from the grid as last loaded.
 */
#include "cluster/ui/SpotDatabaseView.h"
#include "convert/WindowWheel.h"

#include "cluster/options/ClusterOptions.h"
#include "cluster/store/ClusterDatabase.h"
#include "mainwindow/GridOutput.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/Twips.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

SpotDatabaseView::SpotDatabaseView(ClusterDatabase* db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("ClusterDatabaseView"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    listing_ = new QLabel(this);
    listing_->setObjectName(QStringLiteral("Label7"));
    auto* del = new QPushButton(QStringLiteral("DELETE"), this);
    del->setObjectName(QStringLiteral("Command2"));
    del->setToolTip(QStringLiteral("DELETE All Entries in DXCluster Database"));
    auto* exportButton = new QPushButton(QStringLiteral("EXPORT"), this);
    exportButton->setObjectName(QStringLiteral("cmdExport"));
    exportButton->setToolTip(QStringLiteral("Export DXCluster Database (CSV)"));
    row->addWidget(listing_, 1);
    row->addWidget(exportButton);
    row->addWidget(del);
    v->addLayout(row);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Clustergrid"));
    WheelOneRowPerNotch(grid_);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    model_ = new QSqlQueryModel(this);
    grid_->setModel(model_);
    v->addWidget(grid_, 1);
    // A header click sorts by that column; the previous order breaks ties.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Entries follow the SELECT's column order, so a header section index is also the field's
        // index; any other section is ignored.
        static const char* const fields[] = {"Freq", "Call", "Info", "Time", "Date", "Spotter"};
        if (column < 0 || column >= 6)
            return;
        const QString field = QLatin1String(fields[column]);
        // Only a change of column moves the old field into the tie-break, so a second click on the
        // same header keeps the order as it was. Example: from Date with ", Time", a click on CALL
        // gives "Call, Date, rowid"; a later click on DATE gives "Date, Call, rowid".
        if (field != sortField_)
            tieBreak_ = QStringLiteral(", ") + sortField_;
        sortField_ = field;
        Getdata(QStringLiteral("ALL"));
    });
    connect(grid_, &QTableView::doubleClicked, this, &SpotDatabaseView::doubleClicked);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportDatabase(); });
    connect(del, &QPushButton::clicked, this, &SpotDatabaseView::deleteAll);
    // The first listing uses the initial field and tie-break, so it is ordered by Date, Time,
    // rowid.
    Getdata(QStringLiteral("ALL"));
}

void SpotDatabaseView::deleteAll()
{
    if (!db_)
        return;
    // Nothing is deleted unless the user answers Yes.
    if (Prompter::instance().message(QStringLiteral("YOU ARE ABOUT TO DELETE ALL ENTRIES IN THE DXCLUSTER DATABASE\r\n"
                                                    "THIS ACTION IS NOT REVERSABLE - DO YOU WISH TO CONTINUE?"),
                                     QStringLiteral("DELETE ENTRIES"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    try {
        db_->deleteAllSpots();
        // A Purge value of "0" is written to the CLUSTER settings only after a successful delete;
        // it is skipped when deleteAllSpots throws.
        SetINIValue(QStringLiteral("0"), QStringLiteral("Purge"), QStringLiteral("CLUSTER"));
    } catch (const QvError& e) {
        Prompter::instance().message(QStringLiteral("The spot database could not be emptied: ") + e.description(),
                                     QStringLiteral("DELETE ENTRIES"), QMessageBox::Ok, QMessageBox::Warning);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmDXCluster_Command2"), e.number(), e.description());
    }
    // The grid is reloaded whether or not the delete succeeded, and through Getdata, so any
    // condition from an earlier loadSpots is dropped.
    Getdata(QStringLiteral("ALL"));
}

void SpotDatabaseView::Getdata(const QString& which)
{
    // The argument has no effect: every call lists all spots.
    Q_UNUSED(which);
    // Rows of one minute keep their order of arrival.
    loadSpots(QString(), {}, sortField_ + tieBreak_ + QStringLiteral(", rowid"));
}

void SpotDatabaseView::refresh()
{
    loadSpots(where_, binds_, order_);
}

void SpotDatabaseView::loadSpots(const QString& where, const QVariantList& binds, const QString& order)
{
    if (!db_)
        return;
    // Stored before the query runs, so refresh repeats this request even when it failed.
    where_ = where;
    binds_ = binds;
    order_ = order;
    try {
        // Dates are kept ISO and shown day first; the values asked for are bound.
        QSqlQuery q(db_->database().connection());
        q.setForwardOnly(false);
        // The condition is pasted as raw SQL right after the table name, so a non-empty one must
        // bring its own WHERE keyword and use ? placeholders for the values in binds, in the same
        // order.
        q.prepare(QStringLiteral("SELECT Freq AS FREQ, Call AS CALL, Info AS INFO, Time AS TIME, "
                                 "strftime('%d/%m/%Y', Date) AS DATE, Spotter AS SPOTTER FROM Cluster ")
                  + where + QStringLiteral(" ORDER BY ") + order);
        for (const QVariant& b : binds)
            q.addBindValue(b);
        // On failure the model keeps its previous rows and the count line is not updated.
        if (!q.exec()) {
            if (ErrorLoggingOn())
                ErrorLog(QStringLiteral("frmDXCluster_Sub_Getdata"), 3001, q.lastError().text());
            return;
        }
        model_->setQuery(std::move(q));
        // QSqlQueryModel fetches in batches; all rows are fetched so rowCount, the grid tag and
        // the listing count cover the whole result.
        while (model_->canFetchMore())
            model_->fetchMore();
        setGridTag(grid_, model_->rowCount());
        listing_->setText(QStringLiteral("Listing :  %1  entries in DXCluster database").arg(model_->rowCount()));
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmDXCluster_Sub_Getdata"), e.number(), e.description());
    }
}

void SpotDatabaseView::applyColumns(const ClusterOptions& o)
{
    // Every one of the six columns gets at least 30 twips, whatever width the options hold.
    for (int c = 0; c < 6; ++c)
        grid_->setColumnWidth(c, Twips::toPixels(qMax(30.0, o.columnWidths[size_t(c)])));
    // The date column is at least 500 twips while "Show Date" is ticked.
    grid_->setColumnWidth(4, Twips::toPixels(qMax(500.0, o.columnWidths[4])));
    // Hidden after its width is set, so the width is kept for when Show Date is ticked again.
    grid_->setColumnHidden(4, !o.showDate);
}

void SpotDatabaseView::doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // A CALL cell sends the row's CALL, INFO, SPOTTER and FREQ values, in that signal argument
    // order.
    if (index.column() == 1) {
        const auto cell = [&](int column) { return model_->index(index.row(), column).data().toString(); };
        Q_EMIT callDoubleClicked(cell(1), cell(2), cell(5), cell(0));
    }
    if (index.column() == 2)
        Q_EMIT infoDoubleClicked(index.data().toString());
    // Any valid double-click, on any column, also copies the row through CopyGridRow.
    CopyGridRow(grid_);
}

void SpotDatabaseView::exportDatabase()
{
    Prompter& p = Prompter::instance();
    if (p.message(QStringLiteral("DO YOU WANT TO EXPORT DATA?"), QStringLiteral("EXPORT CLUSTER DATA"),
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    const int rows = model_->rowCount();
    // An empty listing is refused after the Yes answer, before anything is written.
    if (rows < 1) {
        p.message(QStringLiteral("Nothing to export"), QStringLiteral("EXPORT CLUSTER DATA"));
        return;
    }
    // The grid's tag is set to the row count and the first cell made current before the grid goes
    // to PrintToFile; printDatabase prepares the grid the same way.
    setGridTag(grid_, rows);
    grid_->setCurrentIndex(model_->index(0, 0));
    QString title = QStringLiteral("DXCLUSTER");
    PrintToFile(grid_, title);
}

void SpotDatabaseView::printDatabase()
{
    if (Prompter::instance().message(QStringLiteral("PRINT DX CLUSTER ") + startup::printPromptText(),
                                     QStringLiteral("PRINTING"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // Unlike export, there is no check for an empty listing here.
    setGridTag(grid_, model_->rowCount());
    grid_->setCurrentIndex(model_->index(0, 0));
    GridPrint job(QStringLiteral("DXCLUSTER"));
    // If the print job cannot begin, nothing is printed and no message is given.
    if (!job.begin(this, false))
        return;
    // The heading names the operator callsign from the user configuration.
    QString title = QStringLiteral("Quorvane DX Cluster Database of ") + userConfig().identity.OperatorCallsign;
    job.PrintHeader(grid_, title);
    job.PrintGrid(grid_);
}

} // namespace qv
