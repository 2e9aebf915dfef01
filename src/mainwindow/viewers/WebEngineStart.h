#pragma once

namespace qv {

// Readies the embedded browser's engine before its first page is made. Chromium
// refuses to start its sandboxed helpers as root: only then (an operator who runs
// the program as root, a container build) is the sandbox turned off, unless the
// environment already says what to do. Normal users keep the sandbox.
void prepareWebEngine();

} // namespace qv
