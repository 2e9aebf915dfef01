#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>

class QMenu;

namespace qv {

class CardDesignWindow;
class CardToolbox;
struct CardRemote;
class LogForm;
class LogMdi;
class ManagerLookupWindow;
class QslRegisterWindow;
struct RegisterKind;

// The QSL subsystem in the running frame: its menu entries (Database > QSL >
// View, MANAGER > Integral and GoWin), the entry window's ways in (the answer
// to "Update QSL Database?", the manager steps of Enter, the QSL-sent box's
// right button) and the windows they open.
class QslProgram : public QObject {
    Q_OBJECT
public:
    explicit QslProgram(LogMdi& frame);
    ~QslProgram() override;

    static QslProgram* current();

    // frmQSL or frmManager; fromMenu: with empty boxes.
    QslRegisterWindow* openRegister(const RegisterKind& kind, bool fromMenu);
    // frmPrintQSL, the label window (one at a time).
    class PrintQslWindow* openPrintQsl();
    // The card designer: frmCardDesign with frmToolbox ("&QSLCard Designer").
    CardDesignWindow* openCardDesigner();
    // The instant card of the entry window's QSO (the frame's toolbar button 8).
    CardDesignWindow* showInstantCard();
    CardDesignWindow* cardWindow() const;
    CardToolbox* cardToolbox() const;
    // frmManagerlookup with the list chosen (0 the log's table, 1 GoWin).
    ManagerLookupWindow* openLookup(int source);
    int ManagerLookupSource = 0;
    // The callbook window's search ("&Lookup" of the manager look-up).
    std::function<void(const QString& call)> callbookSearch;

    // frmPopQSLUpdate's two bulk routines (Yes/No asked first).
    void MarkQSLToSend(const QString& callsign, const QString& method);
    void MarkALLasSent(const QString& callsign, const QString& method);
    // The pop-up menu of the QSL-sent box (built on first use).
    QMenu* sentMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The new windows the two openings show (nullptr: none opens).
    QslRegisterWindow* makeRegister(const RegisterKind& kind, bool fromMenu);
    class PrintQslWindow* makePrintQsl();
    LogForm* entryWindow() const;
    void showSentMenu(LogForm* f);
    void markShownQso(const QString& method);
    void bulk(const QString& callsign, const QString& method, bool unsentOnly);
    void focusEntry();
    CardDesignWindow* newCardWindow();
    // RemoteRS of the instant card: the log's QSO the entry window shows.
    CardRemote entryLogRemote();
    // The entry window and the log page show a card's mark written to the log.
    void showCardMark(LogForm& f, const QVariant& qsoNo, const QString& mark);

    LogMdi& frame_;
    QPointer<QMenu> sentMenu_;
};

} // namespace qv
