#pragma once

#include <QString>

#include <stdexcept>

namespace qv {

// An error raised inside a trapped procedure: the number is the one the program's
// callers test (Jet 3022, VB 70, ...), the description the text for the error log.
// It lives below the error trap so the data layer can raise it without reaching up.
class QvError : public std::runtime_error {
public:
    QvError(double number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    double number() const { return number_; }
    const QString& description() const { return description_; }

private:
    double number_;
    QString description_;
};

} // namespace qv
