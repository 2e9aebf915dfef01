#pragma once

#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;

namespace qv {

// The country information window frmPopUp. The opener writes the data labels,
// lblInfo and lblClublog's visibility, then shows it. A click on the window or
// the loss of activation closes it for good (it deletes itself), so the next
// look-up always starts from a fresh window with the design texts.
class PopUpWindow : public QWidget {
    Q_OBJECT
public:
    // A fresh window owned by the main window, centred on the screen, not shown yet.
    static PopUpWindow* create(QWidget* owner);

    // A label by its name (lblInfo, dataCountry ... dataQTF, lblClublog).
    QLabel* label(const QString& name) const;
    void setText(const QString& name, const QString& text);

    // Shows it modeless in front and asks for the activation it closes on losing.
    void popUp();

protected:
    explicit PopUpWindow(QWidget* owner);
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool wasActive_ = false;
};

// The beacon text window frmPopBeacons: one word-wrapped label txtBeaconData; the
// window fits itself to the text and closes when it loses activation. Shown modally.
class PopBeaconsWindow : public QDialog {
    Q_OBJECT
public:
    explicit PopBeaconsWindow(QWidget* owner = nullptr);

    // The label's caption; the label grows downwards with the text and the window
    // takes the label's height + 750 twips.
    void setBeaconText(const QString& text);
    QLabel* txtBeaconData() const { return label_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* label_;
    bool wasActive_ = false;
};

// The warning window frmWarning of cluster window 1: label lblWarning sized by
// the length of its text, button "OK" that closes it. Modeless.
class WarningWindow : public QWidget {
    Q_OBJECT
public:
    explicit WarningWindow(QWidget* owner = nullptr);

    // The caption of lblWarning: its height becomes 5 twips a character, the
    // window's the label's + 1500 twips, the OK button's top the label's + 500.
    void setWarning(const QString& text);
    QLabel* lblWarning() const { return label_; }
    QPushButton* Command1() const { return ok_; }

private:
    QLabel* label_;
    QPushButton* ok_;
};

// The duplicate question frmDuplicatePop ("DUPLICATE - ALLOW?", YES / NO), asked
// modally by the callsign Enter road. Loading it clears DuplicateAllowed; YES
// sets it; NO and the window's close box leave it False.
class DuplicatePopWindow : public QDialog {
    Q_OBJECT
public:
    explicit DuplicatePopWindow(QWidget* owner = nullptr);
};

// The last answer of frmDuplicatePop; it keeps it until the window is loaded again.
bool& DuplicateAllowed();

// Loads frmDuplicatePop, shows it modally and returns DuplicateAllowed.
bool askDuplicateAllowed(QWidget* owner);

} // namespace qv
