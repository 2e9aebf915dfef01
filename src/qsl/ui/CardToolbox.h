#pragma once

#include "qsl/cards/CardDesign.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace qv {

class CardDesignWindow;

// frmToolbox ("Toolbox"): the card designer's commands on its toolbar
// (Toolbar1_Button1 to 12) and the frames for the card's size and for the
// label or picture being edited. It works on the Design Window it serves.
class CardToolbox : public QWidget {
    Q_OBJECT
public:
    explicit CardToolbox(CardDesignWindow* card, QWidget* parent = nullptr);
    ~CardToolbox() override;

    // The Toolbox's load: the card size applied, the bitmap holder made, then
    // the remembered design opened (or asked for).
    void open();
    void Toolbar1_ButtonClick(int button);

    void newQSL();
    void defaultText();
    void NewLabel();
    void newPicture();
    void changebackcolour();
    void preview();
    void SaveToPicture();
    void CreateNew();
    void EnableToolbar(bool enable);
    void Loadfile();
    // 1 written (or nothing to write), 0 the operator stopped it, -1 the file
    // could not be written (told; the design stays unsaved).
    int Savefile();
    void PrintQSLCard();
    void editLabel(int index);
    void editPicture(int index);
    void applyCardSize();
    // Another window of the frame took the focus: the property frames go and
    // the Toolbox is its toolbar again.
    void focusLost();

    // The operator's name, callsign and locator for the standard texts.
    std::function<CardOperator()> operatorValues;
    bool CardPrinterChosen = false;
    int PrintOrientation = 1;
    QAction* button(int n) const;

Q_SIGNALS:
    // The Toolbox changed its height (a frame shown or hidden).
    void resized();

private:
    void build();
    void showFrame(QGroupBox* frame);
    // The Toolbox becomes the frame's active window (an edit's focus).
    void takeFocus();
    void labelTextEdited(const QString& text);
    void pictureSizeEdited();
    void tell(const QString& text);
    int editedIndex(QGroupBox* frame) const;

    QPointer<CardDesignWindow> card_;
    QToolBar* toolbar_ = nullptr;
    QList<QAction*> buttons_;
    QCheckBox* check1_ = nullptr;
    QGroupBox* frameCardSize_ = nullptr;
    QGroupBox* frameLabel_ = nullptr;
    QGroupBox* framePicture_ = nullptr;
    QLineEdit* txtCardX_ = nullptr;
    QLineEdit* txtCardY_ = nullptr;
    QLineEdit* frameLabelText_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QPushButton* command13_ = nullptr;
    QPushButton* command2_ = nullptr;
    QLineEdit* framePictureX_ = nullptr;
    QLineEdit* framePictureY_ = nullptr;
    QWidget* bmpSave_ = nullptr;   // frmBMPSave, the hidden bitmap holder
    QLabel* bmpPicture_ = nullptr;
    QString lastDesignName_;
    bool filling_ = false;
};

} // namespace qv
