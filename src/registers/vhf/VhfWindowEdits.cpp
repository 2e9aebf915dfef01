/*
 * Handles the row work started from the rows grid and the search frame: deleting one row, finding
 * the current row's QSO in the log, and building and running a query statement. deleteCurrentRow
 * and findQsoInLog act only while DBGrid2 shows rows_; after executeSql swaps the grid to
 * queryRows_, both return at once.
 */
#include "registers/vhf/VhfWindow.h"

#include "awards/AwardGridModel.h"
#include "callsign/LocatorStation.h"
#include "convert/SameText.h"
#include "entry/popups/PopMenu.h"
#include "platform/Prompter.h"
#include "platform/QvError.h"
#include "platform/db/ReadOnlyQuery.h"
#include "registers/map/MapLink.h"
#include "registers/vhf/GridQsoFinder.h"
#include "registers/vhf/GridQueryBuilder.h"
#include "registers/vhf/GridSquareMap.h"
#include "settings/ErrorTrap.h"
#include "settings/UserConfig.h"

#include <QSet>

#include <algorithm>

namespace qv {

void VhfWindow::deleteCurrentRow()
{
    if (dbGrid2_->model() != rows_)
        return;
    // Selected cells are reduced to distinct rows, so several cells of one row still count as one.
    QSet<int> rowsPicked;
    for (const QModelIndex& i : dbGrid2_->selectionModel()->selectedIndexes())
        rowsPicked.insert(i.row());
    if (rowsPicked.size() > 1) {
        Prompter::instance().message(QStringLiteral("Error 6159 Multiple deletion NOT allowed"));
        return;
    }
    const int row = dbGrid2_->currentIndex().row();
    // A current row outside the model's records is ignored without a message.
    if (row < 0 || row >= rows_->recordCount())
        return;
    if (Prompter::instance().message(QStringLiteral("Delete this entry from Grid Locator database\r"
                                                    "This entry will NOT be deleted from LOG"),
                                     QStringLiteral("Delete?"), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // The deletion runs inside an ErrorTrap; on failure the trap's description is shown and the
    // map is left as it was.
    ErrorTrap trap(QStringLiteral("frmVHF_DBGrid2_Delete"));
    if (!trap.run([&] { rows_->deleteRow(row); })) {
        Prompter::instance().message(QStringLiteral("The entry could not be deleted: ") + trap.errorDescription(),
                                     QStringLiteral("Delete?"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    redrawMap();
}

void VhfWindow::findQsoInLog()
{
    const QModelIndex current = dbGrid2_->currentIndex();
    if (!current.isValid() || dbGrid2_->model() != rows_)
        return;
    const int r = current.row();
    GridQsoKey key;
    key.callsign = rows_->value(r, QStringLiteral("Callsign")).toString();
    // Only the first ten characters are parsed as an ISO date; an empty callsign or a date that
    // will not parse ends the lookup with no message.
    key.date = QDate::fromString(rows_->value(r, QStringLiteral("Date")).toString().left(10), Qt::ISODate);
    key.locator = rows_->value(r, QStringLiteral("Locator")).toString();
    key.band = rows_->value(r, QStringLiteral("Band")).toDouble();
    key.mode = rows_->value(r, QStringLiteral("Mode")).toString();
    if (key.callsign.isEmpty() || !key.date.isValid())
        return;
    // A missing findQso link is reported the same way as a QSO that is not found.
    if (!links_.findQso || !links_.findQso(key)) {
        Prompter::instance().message(QStringLiteral("NOT FOUND IN LOG"));
        return;
    }
    showNormal();
}

void VhfWindow::generateSql()
{
    const GridQueryTerm t1{field_[0]->currentText(), strSearch_[0]->text()};
    const GridQueryTerm t2{field_[1]->currentText(), strSearch_[1]->text()};
    const GridQueryTerm t3{field_[2]->currentText(), strSearch_[2]->text()};
    const QString sql = buildGridQuery(t1, t2, t3, joiner2_, joiner3_);
    // An empty result from the builder leaves the previous statement in the box.
    if (!sql.isEmpty())
        sqlText_->setPlainText(sql);
}

void VhfWindow::executeSql()
{
    try {
        // Runs whatever the box holds against the file at path_. runJet throws before queryRows_
        // is cleared, so a failed query leaves the grid as it was.
        ReadOnlyQuery query(path_);
        const QueryRows result = query.runJet(sqlText_->toPlainText());
        queryRows_->clear();
        queryRows_->setHorizontalHeaderLabels(result.fields);
        for (const QVariantList& row : result.rows) {
            QList<QStandardItem*> items;
            for (int c = 0; c < row.size(); ++c) {
                const QString field = result.fields.value(c);
                QString text = row.at(c).toString();
                // Confirmation columns read Yes for non-zero, No for zero and blank for null; Date
                // values keep only their first ten characters.
                if (sameText(field, "Confirmed") || sameText(field, "eConfirmed"))
                    text = row.at(c).isNull() ? QString() : (row.at(c).toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
                else if (sameText(field, "Date"))
                    text = text.left(10);
                auto* item = new QStandardItem(text);
                item->setEditable(false);
                items << item;
            }
            queryRows_->appendRow(items);
        }
        // From here the grid shows the read-only results, and the rows_ handlers stay idle.
        dbGrid2_->setModel(queryRows_);
        setcolumns();
        infoLabel_->setText(QStringLiteral("User Search / Query"));
        infoLabel_->setToolTip(QString());
    } catch (const QvError& e) {
        // The error text goes to the tooltip so the label stays short.
        infoLabel_->setText(QStringLiteral("error"));
        infoLabel_->setToolTip(e.description());
    }
}

} // namespace qv
