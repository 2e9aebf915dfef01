/*
 * Gives the program's windows one shared drag hand-over record.
 */
#include "mainwindow/DragHandOver.h"

namespace qv {

DragHandOver& dragHandOver()
{
    // Made on the first call; every later call returns this same object.
    static DragHandOver h;
    return h;
}

} // namespace qv
