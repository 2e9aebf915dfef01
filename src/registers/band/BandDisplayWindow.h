#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QTableWidget;

namespace qv {

// frmBandDisplay, "DXCC BAND DISPLAY": a floating window of the main frame
// showing how one DXCC entity was worked on each band (rows) and mode
// (columns). The band set and the mode columns are fixed when it loads; a
// click on a cell lists the entity's QSOs behind it on the search page.
class BandDisplayWindow : public QWidget {
    Q_OBJECT
public:
    struct Links {
        // The log's DXCC.MDB, empty when the log has none.
        std::function<QString()> registerPath;
        // Loads the File Maintenance window (a register of an old layout).
        std::function<void()> openFileMaintenance;
    };

    // The band set is BandDisplayMode's (0 to 8) at the time of the load.
    BandDisplayWindow(int bandDisplayMode, Links links, QWidget* owner);
    ~BandDisplayWindow() override;

    void GetdataBandDisplay(int code);
    int currentCode() const { return code_; }
    QTableWidget* MSFlexGrid1() const { return grid_; }
    const QStringList& bands() const { return bands_; }
    const QStringList& modes() const { return modes_; }

Q_SIGNALS:
    void unloaded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setupMapDisplay(int option);
    void fitCaption();
    int widestCaptionRoom() const;   // -1 without a register yet
    void clearMarks();
    void gridClicked(int row, int column);

    Links links_;
    QTableWidget* grid_ = nullptr;
    QStringList bands_;
    QStringList modes_;
    int code_ = 0;
    // The widest entity caption's room, read once from the register; -1
    // while there is no register to read.
    int captionWidth_ = -1;
};

} // namespace qv
