#pragma once

#include "platform/db/Database.h"
#include "registers/vhf/GridSquareFilter.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace qv {

class AwardGridModel;
class GridSquareMap;
struct GridQsoKey;

// frmVHF, "GRID LOCATOR DATABASE": the log's grid-square register VHF.MDB
// under one shared filter (field, band, mode, propagation, confirmation): the
// rows (DBGrid2, editable), the fields holding rows (DBGrid1) and the square
// or field map (VHFGRID); with the query frame, the most-wanted frame, Find
// QSO, export, print, the map export and the summary.
class VhfWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        std::function<QString()> registerPath;    // the log's VHF.MDB, empty when missing
        std::function<QString()> registerFolder;  // where it should be, for the message
        std::function<QString()> bandText;        // the log window's frequency box
        std::function<QString()> bandListText;    // the log window's band list
        std::function<bool()> includeHF;          // "&Include HF" ticked
        // Finds the row's QSO in the log and shows it; false when not found.
        std::function<bool(const GridQsoKey&)> findQso;
        std::function<void()> openSummary;
        // The dynamic map: loaded, and the highlight export (squares, caption).
        std::function<bool()> mapLoaded;
        std::function<void(const QStringList& squares, const QString& caption)> exportToMap;
    };

    explicit VhfWindow(Links links, QWidget* parent = nullptr);
    ~VhfWindow() override;

    // The opening: false (after telling the operator) when VHF.MDB is missing
    // or cannot be opened; the window is then not shown.
    bool open();

    GridSquareFilter& filter() { return filter_; }
    AwardGridModel* rows() const { return rows_; }
    GridSquareMap* map() const { return map_; }
    QTableView* DBGrid2() const { return dbGrid2_; }
    QTableView* DBGrid1() const { return dbGrid1_; }
    QTableView* VHFGRID() const { return mapView_; }
    QLabel* infoLabel() const { return infoLabel_; }
    QLabel* Label8() const { return label8_; }
    QAction* button(int n) const;
    QStringList mwdSquares() const;

    void Getdata(const QString& filter);
    void GetFieldsList(const QString& filter);
    void FindLocator(const QString& text);
    void Toolbar1_ButtonClick(int n);
    void chooseBand(const QString& text);
    void chooseMode(const QString& text);
    void chooseProp(const QString& text);
    void fieldListRowChanged(int row);
    void headerClicked(int column);
    void mapClicked(int row, int column);
    void mapDoubleClicked(int row, int column);
    void deleteCurrentRow();
    void findQsoInLog();
    void generateSql();
    void executeSql();
    void ExportToMap();
    // "Mapping" enabled while the dynamic map's page is loaded.
    void refreshMapButton();
    void GenerateMWD();
    // Offers a square to the most-wanted list (a click on the map while the frame is shown).
    void offerSquare(const QString& square);

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildSearchFrame();
    QWidget* buildMwdFrame();
    void getbandModes();
    void setcolumns();
    void redrawMap(bool withFields = true);
    void fillSquaresFromRows();
    void fillFieldsFromList();
    void filterRefresh();
    void showRows();
    void gridContextMenu(const QPoint& at);
    void mapContextMenu(const QPoint& at);
    void openMwdFrame();
    void AddtoList(const QString& square);
    int distanceTo(const QString& square) const;

    Links links_;
    DatabasePtr db_;
    QString path_;
    GridSquareFilter filter_;
    QString FindSquare = QStringLiteral("*");
    bool FieldListArmed = false;
    int CurrentColumn = 0;
    QString quote_[3];
    QString joiner2_ = QStringLiteral(" AND "), joiner3_ = QStringLiteral(" AND ");

    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    QComboBox* comboBand_ = nullptr;
    QComboBox* comboMode_ = nullptr;
    QComboBox* comboProp_ = nullptr;
    QTableView* dbGrid1_ = nullptr;
    QStandardItemModel* fieldList_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QTableView* dbGrid2_ = nullptr;
    AwardGridModel* rows_ = nullptr;
    QStandardItemModel* queryRows_ = nullptr;
    QTableView* mapView_ = nullptr;
    GridSquareMap* map_ = nullptr;
    QLabel* infoLabel_ = nullptr;
    QLabel* label8_ = nullptr;

    QFrame* searchFrame_ = nullptr;
    QComboBox* field_[3] = {nullptr, nullptr, nullptr};
    QLineEdit* strSearch_[3] = {nullptr, nullptr, nullptr};
    QPushButton* andOr2_ = nullptr;
    QPushButton* andOr3_ = nullptr;
    QPlainTextEdit* sqlText_ = nullptr;

    QGroupBox* mwdFrame_ = nullptr;
    QLineEdit* txtBandExport_ = nullptr;
    QLineEdit* txtCall_ = nullptr;
    QLineEdit* txtLocator_ = nullptr;
    QLineEdit* txtEmail_ = nullptr;
    QLineEdit* txtRadiusLand_ = nullptr;
    QLineEdit* txtRadiusSea_ = nullptr;
    QLineEdit* txtRadiusDXCC_ = nullptr;
    QListWidget* locList_ = nullptr;
    QLabel* lblNumberAdded_ = nullptr;
    QLabel* lblDistance_ = nullptr;
    QLineEdit* txtMWDFilename_ = nullptr;
};

} // namespace qv
