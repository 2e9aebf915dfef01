#pragma once

#include "online/callbooks/CallbookParse.h"

#include <QRect>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

class CallbookLookup;

// The callbook window: the callbook source for the whole program, the log-on of
// the chosen online callbook, a SEARCH for one call and the listing AddressList
// with the picture and biography buttons.
class QRZForm : public QWidget {
    Q_OBJECT
public:
    QRZForm(CallbookLookup& lookup, QWidget* parent = nullptr);

    // A look-up started elsewhere (the callsign box's Enter).
    void lookUp(const QString& callsign);
    QString listing() const;

    // The screen area the window is not to cover when it is shown (the entry
    // window's boxes); it then opens beside it.
    std::function<QRect()> keepClearOf;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sourceChanged();
    void apply();
    void search();
    void setButtons(const CallbookButtons& b);

    CallbookLookup& lookup_;
    QComboBox* source_;
    QLineEdit* callsign_;
    QLineEdit* logonCall_;
    QLineEdit* password_;
    QPushButton* search_;
    QPushButton* apply_;
    QPushButton* image_;
    QPushButton* bio_;
    QPlainTextEdit* addressList_;
};

} // namespace qv
