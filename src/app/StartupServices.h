#pragma once

#include "mainwindow/LogMdi.h"
#include "mainwindow/StartForm.h"

namespace qv {

// The other subsystems' parts of the start-up, wired together for the program.
StartForm::Services startupServices();
LogMdi::Services frameServices();

} // namespace qv
