// SPDX-License-Identifier: MIT
#pragma once

namespace qdv::ui {

// The last step of a main(), once every window and everything the program
// writes is gone, while the application object still exists. On Wayland
// it ends the process at once: Qt 6.4's Wayland client can deadlock while
// it disconnects (its event thread waits for a read that never comes), and
// the process would linger with no window. Elsewhere it returns status for
// main() to return.
int endProgram(int status);

} // namespace qdv::ui
