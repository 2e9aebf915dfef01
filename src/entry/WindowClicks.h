#pragma once

#include <QObject>

class QWidget;

namespace qv {

class EntryCore;

// The entry window's small mouse handlers: a double click on a field caption
// shows the info links of the callsign, a click on the notification hides it, a
// click on the country name opens the country's band chart, the small
// antenna button turns the antenna to 200 degrees, a double click on the
// callbook's box Text1 empties and hides it, and the hidden "Test" button shows
// the path calculator's check.
class WindowClicks : public QObject {
    Q_OBJECT
public:
    WindowClicks(QWidget* form, EntryCore& core);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void countryNameClicked();

    QWidget* form_;
    EntryCore& core_;
};

} // namespace qv
