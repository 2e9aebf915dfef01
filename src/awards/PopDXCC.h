#pragma once

#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

class QTextEdit;

namespace qv {

// One line of the worked-before pop-up.
struct PopSlot {
    double band = 0;
    QString mode;
    bool confirmed = false;
    bool eConfirmed = false;
    QString country;
};

// What DXCCheckall2 shows for an entity's slots (in band order): the text of
// up to three parts "caption|column 1|column 2", and the size in twips.
struct PopContent {
    QString text;
    double height = 1500;
    double width = 3450;
};
PopContent popDxccContent(const QString& country, const QList<PopSlot>& slots);

// The pop-up window frmPopDXCC: caption, two columns, and a 15 s auto-close.
class PopDxccWindow : public QWidget {
    Q_OBJECT
public:
    explicit PopDxccWindow(QWidget* parent = nullptr);
    ~PopDxccWindow() override;

    // ShowPopDXCC
    void showText(const QString& text, double heightTwips, double widthTwips, bool autoClose);

    QString column(int index) const;
    bool columnVisible(int index) const;
    QTimer* Timer1() const { return timer_; }

    // The screen area the pop-up is not to cover (the entry window's boxes);
    // it is shown beside it.
    std::function<QRect()> keepClearOf;
    // The next showing stands beside this screen area (the spot double-clicked
    // in a cluster window) instead.
    void besideOnce(const QRect& anchor) { besideOnce_ = anchor; }

    // The program's one pop-up (made on first use, owned by parent).
    static PopDxccWindow* shared(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The size a column's text needs, frame included.
    QSize columnSize(int index) const;
    // Sizes the window to its rows (at least the given twips, at most the screen).
    void fitToRows(double widthTwips, double heightTwips);

    bool sizedToRows_ = false;
    QRect besideOnce_;
    QTextEdit* columns_[2];
    QTimer* timer_;
};

// DXCCheckall2: reads the entity's slots from the log's DXCC register and shows
// the pop-up; caller "LOG" keeps it open (entry window), others close after 15 s.
void DXCCheckall2(int code, const QString& country, const QString& caller, QWidget* parent = nullptr);

} // namespace qv
