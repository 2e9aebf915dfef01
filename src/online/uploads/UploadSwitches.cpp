/*
 * Handles clicks on the real-time upload switch items and asks for the secrets a switched-on
 * service lacks. A click finds its item in a fixed table, sets the help page, and shows or hides
 * the message line with that service's caption. When the switch went on, it calls the service's
 * prompt. The prompts share ask, which shows a masked three-line question, stores a non-empty
 * answer through setOnlineSecret, and otherwise turns the switch back off through the setSwitch
 * callback. Club Log is only told what is missing and is never asked.
 */
#include "online/uploads/UploadSwitches.h"

#include "entry/EntryContext.h"
#include "online/uploads/MessageLine.h"
#include "online/uploads/OnlineSettings.h"
#include "platform/Prompter.h"

namespace qv {

// setSwitch_ is kept so that ask can clear the switch's check mark when no secret is given.
UploadSwitches::UploadSwitches(MessageLine& line, std::function<void(const QString&, bool)> setSwitch)
    : line_(line)
    , setSwitch_(std::move(setSwitch))
{
}

void UploadSwitches::clicked(const QString& menu, bool nowOn)
{
    struct Item {
        const char* menu;
        const char* help;
        const char* text;
    };
    // Items are matched on their exact menu name. A name not in the table matches nothing, and the
    // click changes nothing.
    static const Item items[] = {
        {"mnueQSLRealTimeUpload", "hlp_logging_realtime_eqsl.aspx", "eQSL Auto Upload enabled"},
        {"mnuCLRealTimeUpload", "hlp_logging_realtime_clublog.aspx", "Club Log Auto Upload enabled"},
        {"mnuHRDLOGRealTimeUpload", "hlp_logging_realtime_hrdlog.aspx", "HRDLog Auto Upload enabled"},
        {"mnuHAMQTHLogRealTimeUpload", nullptr, "HamQTH Log Auto Upload enabled"},
        {"mnuQRZLOGRealTimeUpload", "hlp_logging_realtime_qrzlog.aspx", "QRZ Log Auto Upload enabled"},
        {"mnuQSLDeskRealTimeUpload", nullptr, "QSL Desk Auto Upload enabled"},
    };
    for (const Item& it : items) {
        if (menu != QLatin1String(it.menu))
            continue;
        // Items with no help page leave HelpPage as it was. The page is set whether the switch
        // went on or off.
        if (it.help)
            logContext().HelpPage = QString::fromLatin1(it.help);
        line_.setCaption(QString::fromLatin1(it.text));
        line_.setVisible(nowOn);
        // Turning a switch off only hides the line, after its caption has been set. No question is
        // asked.
        if (!nowOn)
            return;
        using namespace onlinesecrets;
        // The eQSL and Club Log prompts are called every time because each checks its own secrets.
        // The other three are called only while their secret is empty. QSL Desk has no prompt.
        if (menu == QLatin1String("mnueQSLRealTimeUpload"))
            PrompteQSLMessage();
        else if (menu == QLatin1String("mnuCLRealTimeUpload"))
            PromptCLMessage();
        else if (menu == QLatin1String("mnuHRDLOGRealTimeUpload") && onlineSecret(HrdLogCode).isEmpty())
            PromptHRDLogMessage();
        else if (menu == QLatin1String("mnuHAMQTHLogRealTimeUpload") && onlineSecret(HamQthPassword).isEmpty())
            PromptHamQTHLogMessage();
        else if (menu == QLatin1String("mnuQRZLOGRealTimeUpload") && onlineSecret(QrzLogKey).isEmpty())
            PromptQRZLogMessage();
        return;
    }
}

void UploadSwitches::ask(const QString& l1, const QString& l2, const QString& l3, const QString& title,
                         const char* secretKey, const char* menu)
{
    bool ok = false;
    // The three lines are joined with CR LF into one prompt.
    const QString answer = Prompter::instance().secretInput(l1 + QStringLiteral("\r\n") + l2 + QStringLiteral("\r\n") + l3, title, &ok);
    // The answer is kept only when the box returned ok, the text is non-empty and the store
    // reports success. Cancel, an empty answer or a failed store all fall through to turn the
    // switch off.
    if (ok && !answer.isEmpty() && setOnlineSecret(secretKey, answer))
        return;
    setSwitch_(QString::fromLatin1(menu), false);
}

void UploadSwitches::PrompteQSLMessage()
{
    // With a password already stored, nothing is asked and the switch stays on.
    if (!onlineSecret(onlinesecrets::EqslPassword).isEmpty())
        return;
    ask(QStringLiteral("Enter eQSL Password "), QStringLiteral("for eQSL User Name: ") + onlineSetting(onlinekeys::EqslUser),
        QStringLiteral("Enter Nothing to Cancel eQSL Upload"), QStringLiteral("eQSL Real Time upload QSO Data"),
        onlinesecrets::EqslPassword, "mnueQSLRealTimeUpload");
}

void UploadSwitches::PromptHRDLogMessage()
{
    ask(QStringLiteral("Enter Code "), QStringLiteral("for HRDLog Callsign: ") + onlineSetting(onlinekeys::HrdLogCallsign),
        QStringLiteral("Enter Nothing to Cancel HRDLog Upload"), QStringLiteral("HRDLog Real Time upload QSO Data"),
        onlinesecrets::HrdLogCode, "mnuHRDLOGRealTimeUpload");
}

void UploadSwitches::PromptQRZLogMessage()
{
    ask(QStringLiteral("Enter Key "), QStringLiteral(" for QRZ Log Callsign: ") + onlineSetting(onlinekeys::QrzLogCallsign),
        QStringLiteral("Enter Nothing to Cancel QRZ Log Upload"), QStringLiteral("QRZ Log Real Time upload QSO Data"),
        onlinesecrets::QrzLogKey, "mnuQRZLOGRealTimeUpload");
}

void UploadSwitches::PromptHamQTHLogMessage()
{
    ask(QStringLiteral("Enter Password "), QStringLiteral("for HamQTH Log Callsign: ") + onlineSetting(onlinekeys::HamQthCallsign),
        QStringLiteral("Enter Nothing to Cancel HamQTH Log Upload"), QStringLiteral("HamQTH Log Real Time upload QSO Data"),
        onlinesecrets::HamQthPassword, "mnuHAMQTHLogRealTimeUpload");
}

void UploadSwitches::PromptCLMessage()
{
    QString missing;
    if (onlineSecret(onlinesecrets::ClubLogPassword).isEmpty())
        missing = QStringLiteral(" Password");
    // This check runs second and overwrites the first. With both missing, only " registered email
    // address" is reported.
    if (onlineSetting(onlinekeys::ClubLogEmail).isEmpty())
        missing = QStringLiteral(" registered email address");
    // Only a message is shown: the Club Log switch stays on either way.
    if (!missing.isEmpty())
        Prompter::instance().message(QStringLiteral("Missing ") + missing
                                     + QStringLiteral(" Menu/Options/Settings/Real Time Upload"));
}

} // namespace qv
