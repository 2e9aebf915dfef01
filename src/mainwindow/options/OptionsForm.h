#pragma once

#include <QDialog>

#include <vector>

class QPushButton;
class QTabWidget;

namespace qv {

class LogMdi;
class OptionsPage;

// The options dialog "Options and Settings" (Options > "Settin&gs"): the one
// place where the operator edits the program's configuration, one tab per
// concern. It works on the running configuration: some controls act at once
// (CANCEL leaves what they did), the rest are taken over by OK or Save, which
// also write Quorvane.ini so nothing the operator set is lost in a crash.
class OptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit OptionsForm(LogMdi* frame, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return tabs_; }

    // OK and Save: every page's values checked first (a refused one is shown
    // with its reason and nothing is taken), then taken into the running
    // configuration and written. False when something was refused or not written.
    bool commit();

Q_SIGNALS:
    // The configuration was taken over (OK or Save).
    void committed();

private:
    void Command2_Click();   // OK
    void Command6_Click();   // Save
    void rebuildCaption();

    LogMdi* frame_;
    QTabWidget* tabs_;
    std::vector<OptionsPage*> pages_;
};

} // namespace qv
