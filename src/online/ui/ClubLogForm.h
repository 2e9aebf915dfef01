#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

struct ClubLogStatusView;
struct SyncReply;

// frmClubLog, "Club Log QSO Status": on which bands and in which mode groups
// the operator's callsign stands in another station's Club Log log. A double
// click on the grid lists the operator's own QSOs with that station.
class ClubLogForm : public QWidget {
    Q_OBJECT
public:
    explicit ClubLogForm(QWidget* parent = nullptr);

    // What the callsign pop-up does: an empty call shows the window with an
    // empty DX box; a call fills the boxes (DX and the operator's own) and asks.
    void lookUp(const QString& call);

    void BuildDisplay();
    // The reply text of Club Log's log search; empty (and why in *error) when
    // no reply came.
    QString ClubLogGetJSON(const QString& myCall, const QString& dxCall, QString* error = nullptr);
    void parseJSON(const QString& reply);
    void getClubLogData(const QString& call);

    // The request (tests point it elsewhere); the current settings unless set.
    std::function<SyncReply(const QString& myCall, const QString& dxCall)> request;

    QLineEdit* txtDXCallsign = nullptr;
    QLineEdit* txtMyCallsign = nullptr;
    QPushButton* Command1 = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ask();
    // Shows the search's reply, or why there is none.
    void answered(const SyncReply& r);
    void gridDoubleClicked();
    int asking_ = 0;
    void showView(const ClubLogStatusView& view);
    // The first showing puts it below the frame's menu bar and toolbar.
    void showPlaced();
    bool placed_ = false;
};

} // namespace qv
