#pragma once

// The rows of the window layout gate: each window-opening row of the
// reachability table (../data/menu_built.txt) as the cases the gate runs, in
// both states of the frame, with the names the runs go by.
#include "../ReachTable.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace qv::gate {

// One run of a row: the row, and whether another child window of the frame
// is maximised when it is chosen.
struct GateCase {
    test::ReachRow row;
    bool maximisedChild = false;
};

void PrintTo(const GateCase& c, std::ostream* os);

// The rows about the start itself ("start/..."): the frame as the start-up
// leaves it ("start/Frame"); a window the start opens for an operator whose
// settings keep it open ("start/Open", its "with" settings), looked at as the
// start leaves it, or with "after <entry>" the window that entry then opens
// beside it; and the program quit and started again N times ("start/RestartN"),
// the frame and its windows of their own standing where they stood.
bool isStartRow(const test::ReachRow& r);
bool isFrameRow(const test::ReachRow& r);
int restartsOf(const test::ReachRow& r);

// The row for the frame as the start-up leaves it, then every row that opens
// something to look at; each in both states (a restart's rows in the normal
// one only: they look at the frame and its own windows, not at the children).
std::vector<GateCase> layoutCases();

std::string rowName(const ::testing::TestParamInfo<GateCase>& info);

// The window each entry names in its row, for the rows that come after it.
QString windowOfEntry(const QString& entry);

} // namespace qv::gate
