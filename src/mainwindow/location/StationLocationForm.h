#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolBar;

namespace qv {

class LogMdi;
struct StationLocationValues;

// "Station Location" (frmStationLocation): creates and edits the station
// location of each log table of the open log database, the station details
// (callsign, locator, IOTA, TQSL location, QSL Desk key) its QSOs are made
// under. Shown modeless, owned by the main window, while a log is open.
class StationLocationForm : public QWidget {
    Q_OBJECT
public:
    explicit StationLocationForm(LogMdi* frame, QWidget* parent = nullptr);

    // The log whose location is shown (Combo1's text).
    QString logShown() const;
    bool changed() const;

    // Savefile: writes the shown log's file; the loaded log's location takes
    // effect at once. False when nothing was written (told).
    bool Savefile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    bool getTableNames();
    void chooseLog(const QString& log);
    void Loadfile(const QString& path);
    void setinfo();
    void ClearText();
    void setChanged(bool on);
    void toggleEntityGrid();
    void entityChosen(int row);
    QString getFilename() const;
    StationLocationValues values() const;

    LogMdi* frame_;
    QToolBar* toolbar_;
    QComboBox* logs_;
    QFrame* frame1_;
    std::array<QLineEdit*, 20> boxes_{};
    QPushButton* save_;
    QLabel* notice_;
    QTableView* entities_;
    QStandardItemModel* entityModel_;
    bool filling_ = false;
};

} // namespace qv
