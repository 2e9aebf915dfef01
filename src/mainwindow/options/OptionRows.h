#pragma once

#include "settings/UserConfig.h"

#include <QString>

#include <vector>

namespace qv {

// One plain option of the options dialog as data: the control that shows it,
// the settings key that keeps it between runs, its value when the key is
// missing, and when a change acts. Options with rules of their own (selector
// lists, rotator, zone boxes, ...) are their page's code.
enum class OptionControl { Check, Text, Secret, Choice };
enum class OptionActs { AtOnce, OnOk };

struct OptionRow {
    const char* tab;
    const char* group;          // caption of the frame around it ("" for none)
    const char* control;        // objectName
    const char* caption;
    OptionControl kind;
    const char* section;
    const char* key;            // for a Secret: the secret store's entry
    const char* defaultValue;
    OptionActs acts;
    // The running value in the user configuration; without one the stored
    // key itself is the value the program reads.
    bool LogOptions::*flag = nullptr;
    QString LogOptions::*text = nullptr;
    const char* choices = nullptr;   // Choice: the entries, "|" between them
};

const std::vector<OptionRow>& optionRows();

// The value a row shows: "-1"/"0" for a check box, "True"/"False" for a chooser
// over a switch, the text otherwise (addresses with "/").
QString optionValue(const OptionRow& row);
// Takes the value into the running configuration and the settings store.
// False when the secret store refused a secret.
bool setOptionValue(const OptionRow& row, const QString& value);

} // namespace qv
