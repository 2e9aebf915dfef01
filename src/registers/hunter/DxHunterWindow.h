#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace qv {

// frmDXHunter, "DX Hunter": up to six tracked callsigns, one per tab button;
// the chosen one's QSOs charted per HF band and mode class. A callsign is
// typed onto a tab (right button) or dropped on it from the log page.
class DxHunterWindow : public QWidget {
    Q_OBJECT
public:
    DxHunterWindow(const QString& logDatabasePath, const QString& logTable, QWidget* parent = nullptr);
    ~DxHunterWindow() override;

    QPushButton* CallButtons(int index) const { return tabs_[index]; }
    QTableWidget* MSFlexGrid1() const { return grid_; }
    QString currentCallsign() const { return current_; }

    void Getdata(const QString& callsign);

Q_SIGNALS:
    void unloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void drawchart();
    void choose(int tab);
    void askForCallsign(int tab);
    void boldOnly(int tab);

    QString path_;
    QString table_;
    QString current_;
    QPushButton* tabs_[6] = {};
    QTableWidget* grid_ = nullptr;
};

} // namespace qv
