#pragma once

#include "exchange/cabrillo/CabrilloLines.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class QToolBar;

namespace qv {

class CabrilloGridModel;
class ExportTable;

// What the Cabrillo export needs of the open log (or of a search result).
struct CabrilloServices {
    std::function<std::unique_ptr<ExportTable>()> source; // a private copy of what to export, nullptr when none
    std::function<QString()> databasePath;     // the log database, for the column widths
    std::function<QString()> logTableName;
    std::function<bool()> lockExchange;        // the entry window's "Lock exchange" box
};

// frmCabrilloExport: the whole data set as a Cabrillo contest log in Output,
// named after the contest callsign and the contest, with the header of the
// contest database; the VHF DX report also goes to the clipboard.
class CabrilloExportForm : public QWidget {
    Q_OBJECT
public:
    explicit CabrilloExportForm(CabrilloServices services, QWidget* parent = nullptr);
    ~CabrilloExportForm() override;

    void generateHeader(const QString& contest);
    void opendatafile();
    void setcombo1();
    void writecabrillofile(bool withHeader);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void getfieldLengths();
    // The export is over: the buttons back, its outcome shown in lblDone.
    void finishExport(const QString& outcome);
    // What the window found or an export did, said whole in lblDone.
    void showOutcome(const QString& words);
    CabrilloStation station() const;
    QString contestDatabasePath() const;

    CabrilloServices s_;
    std::unique_ptr<ExportTable> data_;
    std::vector<int> FieldLengths;
    bool ExportInProgress = false;
    bool stop_ = false;
    bool inHeader_ = false;
    std::vector<bool> buttonsBefore_;

    QToolBar* Toolbar1 = nullptr;
    std::vector<QAction*> buttons_; // Toolbar1_Button1 .. 5
    QComboBox* Combo1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QAction* progressAction_ = nullptr;
    QLabel* lblContestName = nullptr;
    QLabel* lblDone = nullptr; // what the window found or the last export did, whole
    QPlainTextEdit* txtCabrilloHeader = nullptr;
    QTableView* DBGrid1 = nullptr;
    CabrilloGridModel* model_ = nullptr;
    QGroupBox* fraStation = nullptr;
    QLineEdit* txtCallsign = nullptr;
    QLineEdit* txtBaseInfo = nullptr;
    QLineEdit* txtExchangeFixed = nullptr;
    QPlainTextEdit* Text1 = nullptr;
};

} // namespace qv
