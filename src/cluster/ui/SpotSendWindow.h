#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class LogMdi;

// The spot window DXSPOTFORM ("Send to DXCluster"): a spot made from the QSO
// being entered, or a free query, sent through the cluster's host link.
class SpotSendWindow : public QDialog {
    Q_OBJECT
public:
    explicit SpotSendWindow(LogMdi* frame, QWidget* parent = nullptr);

    // Sends a text through the host the cluster uses; the caption tells a failure.
    void sendToHost(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    void vhfFormat();
    void send();
    void query();
    void newSpot();

    LogMdi* frame_;
    QLineEdit* spotText1_;
    QLineEdit* spotText2_;
    QLineEdit* spotText3_;
    QLineEdit* spotText4_;
    QLineEdit* txtQuery_;
    QPushButton* sendButton_;
    QPushButton* vhfButton_;
    double logMHz_ = 0;
};

// F9 in the log-entry window (modeless) and the frame's spot button (modal).
void showSpotSendWindow(LogMdi& frame, bool modal);

} // namespace qv
