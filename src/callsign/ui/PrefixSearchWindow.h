#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

// The call tester window (PrefixSearch, "CALL TESTER Utility"): one callsign at
// one date through the Club Log resolver. The logic is CallTester's.
class PrefixSearchWindow : public QWidget {
    Q_OBJECT
public:
    // What a double click in the callsign box takes from the log-entry window:
    // CallsignText, the QSO date and the start time STimeText.
    struct EntryFields {
        QString callsign;
        QDate date;
        QString startTime;
    };

    explicit PrefixSearchWindow(QWidget* parent = nullptr);

    // The window only opens while Data/cty.xml exists; otherwise nullptr.
    static PrefixSearchWindow* open(QWidget* parent = nullptr);

    std::function<EntryFields()> entryFields;
    std::function<void()> openHelp; // F1

    void getresult();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setDateAndTest(const QString& text);

    QLineEdit* text2_;
    QLineEdit* text3_;
    QPlainTextEdit* text1_;
};

} // namespace qv
