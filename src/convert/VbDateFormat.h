#pragma once

#include <QString>

namespace qv {

// A VB date format ("dd/mm/yyyy hh:nn") in Qt's letters ("dd/MM/yyyy hh:mm"):
// "m" is the month and "n" the minute in the program's formats.
QString VbDateFormatToQt(const QString& vb);

} // namespace qv
