#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace qv {

class PrefixInformation;
class PrefixSearchWindow;

// frmPrefixInformation ("Prefix Database Information"): mirrors the values of
// prefixInformation() and forwards the operator's clicks to it.
class PrefixInformationWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrefixInformationWindow(QWidget* parent = nullptr);

    std::function<void()> openHelp; // F1: help page "hlp_prefix_overview.aspx"
    // The call tester was opened from "CALL TESTER": its owner places it and
    // gives it the log-entry window's fields.
    std::function<void(PrefixSearchWindow& tester)> callTesterOpened;

    // The window's load (settings, country file, captions), once; the frame runs
    // it at start-up so the chosen resolver is in use before the window is seen.
    void load();
    PrefixSearchWindow* callTester() const { return callTester_; }

    static QString helpPage() { return QStringLiteral("hlp_prefix_overview.aspx"); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    PrefixInformation& model_;
    QGroupBox* frame2_;
    QGroupBox* frame1_;
    QGroupBox* frame3_;
    QLabel* lblVersion_;
    QLabel* lblDateUpdated_;
    QLabel* lblUpdateNumber_;
    QLabel* lblMasterEntries_;
    QLabel* lblUserEntries_;
    QLabel* lblEntries_;
    QLabel* lblPrefixCount_;
    QLabel* lblExceptionCount_;
    QLabel* lblZoneExceptionCount_;
    QLabel* lblInfo_;
    QLineEdit* txtFileDate_;
    QLineEdit* txtKey_;
    QLineEdit* txtUrl_;
    QPushButton* command3_;
    QPushButton* command2_;
    QCheckBox* chk_;
    QRadioButton* zip_;
    QRadioButton* gz_;
    QTimer* timer1_;
    QPointer<PrefixSearchWindow> callTester_;
    bool refreshing_ = false;
    bool loaded_ = false;
};

} // namespace qv
