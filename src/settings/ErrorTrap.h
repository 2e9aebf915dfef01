#pragma once

#include "platform/QvError.h"

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>

namespace qv {

// The program's one error trap. A procedure that can fail arms a trap with its
// label ("Func_FileExists", "LOGFORM_sub_SaveQSO_"), moves its step counter as it
// goes, and runs its body through run(). A failure is written to the error log
// with the label and step (only while error logging is on, unless the trap is
// told to log always) and the caller carries on or returns as it chooses.
class ErrorTrap {
public:
    explicit ErrorTrap(QString label) : label_(std::move(label)) {}

    // Steps are texts so an inserted step can be "811" between 8 and 9.
    void step(const QString& s) { step_ = s; }
    void step(int s) { step_ = QString::number(s); }
    const QString& currentStep() const { return step_; }

    // Log even while error logging is off (for failures the operator must never lose).
    ErrorTrap& alwaysLog() { always_ = true; return *this; }

    // Runs body; returns true when it finished without error.
    bool run(const std::function<void()>& body);

    bool failed() const { return failed_; }
    double errorNumber() const { return number_; }
    const QString& errorDescription() const { return description_; }
    QString fullLabel() const { return label_ + step_; }

    // Records a failure found without an exception (a call that returned false).
    void fail(double number, const QString& description);

private:
    QString label_;
    QString step_;
    bool always_ = false;
    bool failed_ = false;
    double number_ = 0;
    QString description_;
};

} // namespace qv
