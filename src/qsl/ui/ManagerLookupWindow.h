#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qv {

// frmManagerlookup: who handles the QSL cards of a callsign, from the log's own
// manager table (source 0) or the QSL-manager list (source 1, GoWin).
class ManagerLookupWindow : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // The log-entry window's callsign box.
        std::function<QString()> entryCallsign;
        // The callbook window's search for a callsign ("&Lookup").
        std::function<void(const QString&)> callbookLookup;
        // The list (0 or 1) the main menu chose last (ManagerLookupSource).
        std::function<int()> source;
    };
    explicit ManagerLookupWindow(Services services, QWidget* parent = nullptr);

    void gofinduserManager(const QString& callsign);
    void parseGowin(const QString& answer);
    void Command1_Click();   // &Search
    void Command2_Click();   // &Lookup
    // The caption and help page of the source chosen now.
    void takeSource();

    QLineEdit* Text1() const { return text1_; }
    QPlainTextEdit* Text2() const { return text2_; }
    QPushButton* lookupButton() const { return lookup_; }

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Services s_;
    QLineEdit* text1_;
    QPlainTextEdit* text2_;
    QPushButton* search_;
    QPushButton* lookup_;
    QString lookupTag_;
    QString helpPage_;
};

// The answer text for a manager of the log's table, as the window shows it.
QString managerAnswerText(const struct ManagerInfo& info);

} // namespace qv
