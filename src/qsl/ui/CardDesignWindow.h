#pragma once

#include "qsl/cards/CardDesign.h"
#include "qsl/cards/CardFill.h"
#include "qsl/cards/CardRemote.h"

#include <QHash>
#include <QPageLayout>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace qv {

class PrintTarget;

// What the card reaches of the rest of the program: the entry window's boxes
// and the frame's "Rover Mode" check mark. The QSOs the card is filled from
// (RemoteRS) are attached apart (attachRemote).
struct CardServices {
    // The entry window: whether it is adding a new QSO, its boxes, its QSL-sent box.
    std::function<bool()> entryAddingNew;
    std::function<CardQso()> entryQso;
    std::function<void(const QString& mark)> setEntryQslOut;
    std::function<bool()> roverMode;
};

// frmCardDesign, the Design Window: the card itself at print size. Labels are
// LabelBox_<n>, pictures ImageBox_<n>; ImageBox_0 is the background and holds
// the others. In the designer the boxes are dragged with the mouse and a right
// click edits one in the Toolbox; as the instant card of a QSO a right click
// prints it.
class CardDesignWindow : public QWidget {
    Q_OBJECT
public:
    explicit CardDesignWindow(CardServices services, QWidget* parent = nullptr);
    ~CardDesignWindow() override;

    CardDesign& design() { return design_; }
    // The widgets show the design again (after the model changed).
    void refresh();
    void setDesign(const CardDesign& design);
    // Unsaved changes of the design.
    bool QSLdatachanged = false;
    void changed() { QSLdatachanged = true; }

    // The window's load: the remembered design and, as the instant card, its
    // reading without a dialog and the switches.
    void load();
    void CreateNew();
    void LoadFileInstant();
    void GetVariables();
    void GetItems();
    void GetLogItems();
    void PrintInstantQSLCard();
    // Print view (true: no borders, empty data labels hidden) or edit view.
    void dropborders(bool printView);
    bool printView() const { return printView_; }
    bool instantMode() const;
    // RemoteRS: the QSOs the card is filled from, until detached.
    void attachRemote(CardRemote remote) { remote_ = std::move(remote); }
    void detachRemote() { remote_ = CardRemote(); }
    const CardRemote& remote() const { return remote_; }

    // The card printed as it shows, at its size in millimetres (a PDF in
    // Output without a printer, said so); the printer dialog only when asked
    // for. False, told, when it could not be printed or the dialog was cancelled.
    bool printCard(QPageLayout::Orientation orientation, bool askPrinter);
    // "Update Log Database?": Yes marks the stored QSO the card was filled
    // from, by its QSONo, by the rule given (nullopt: left as it is); only its
    // QSLOut is written. A card of no stored QSO, or a failure, is told.
    bool askAndMarkRemote(const std::function<std::optional<QString>(const QString& present)>& rule);
    // The QSO the card shows (nullopt: filled from none yet).
    const std::optional<CardQso>& cardQso() const { return cardQso_; }

    // Paints the card at its size in millimetres from the page's corner.
    void paintCard(PrintTarget& target);
    // The card as the screen shows it.
    QPixmap grabCard();
    // A picture file read for a box (tried twice); a null pixmap when it cannot be.
    static QPixmap readPicture(const QString& path);
    void setPicture(int index, const QPixmap& picture);
    QLabel* labelBox(int index) const;
    QLabel* imageBox(int index) const;
    QWidget* cardArea() const;
    void setCaption(const QString& caption);
    bool printerChosen = false;   // the instant card's CardPrinterChosen
    // The window was closed: its frame goes at the next turn of the event loop.
    bool isClosed() const { return closed_; }

Q_SIGNALS:
    void labelChosen(int index);
    void pictureChosen(int index);
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* makeBox(const QString& name);
    void tellNothingMarked();
    void applyLabel(QLabel* box, const CardLabel& l);
    void applyPicture(QLabel* box, int index, const CardPicture& p);
    void dropBox(QLabel* box, const QPoint& releaseInBox);
    bool fill(const CardDataTexts& texts, const CardQso& q);
    CardFillSettings fillSettings() const;

    CardServices s_;
    CardDesign design_;
    CardFillSettings switches_;
    bool printView_ = false;
    CardRemote remote_;
    std::optional<CardQso> cardQso_;
    QLabel* background_ = nullptr;
    QHash<int, QLabel*> labels_;
    QHash<int, QLabel*> pictures_;
    QHash<int, QPixmap> pixmaps_;
    QPointer<QLabel> dragged_;
    QPoint grip_;   // pixels within the dragged box
    QPoint pressAt_;
    bool closeRunning_ = false;   // the save question or dialog of a close is up
    bool closed_ = false;

public:
    // Set by the Toolbox: Savefile, run when closing with unsaved changes.
    std::function<bool()> saveDesign;
};

} // namespace qv
