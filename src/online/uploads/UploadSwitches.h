#pragma once

#include <QString>

#include <functional>

namespace qv {

class MessageLine;

// The six switch items under Options > "Real Time Upload" and the questions that
// ask for a missing password, code or key. Answers go to the secret store only,
// and the question boxes mask what is typed.
class UploadSwitches {
public:
    // setSwitch changes a menu check mark (used to turn a switch off again).
    UploadSwitches(MessageLine& line, std::function<void(const QString& menu, bool on)> setSwitch);

    // A switch item was clicked; its mark has already flipped to nowOn.
    void clicked(const QString& menu, bool nowOn);

    void PrompteQSLMessage();
    void PromptHRDLogMessage();
    void PromptQRZLogMessage();
    void PromptHamQTHLogMessage();
    void PromptCLMessage();

private:
    // One question: three prompt lines; a non-empty answer is stored under
    // secretKey, an empty one (or Cancel) turns the menu's switch off.
    void ask(const QString& l1, const QString& l2, const QString& l3, const QString& title, const char* secretKey,
             const char* menu);

    MessageLine& line_;
    std::function<void(const QString&, bool)> setSwitch_;
};

} // namespace qv
