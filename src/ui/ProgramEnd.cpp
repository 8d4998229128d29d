// SPDX-License-Identifier: MIT
#include "ui/ProgramEnd.h"

#include <QGuiApplication>
#include <QLatin1String>

#include <cstdio>
#include <cstdlib>

namespace qdv::ui {

// Passes status through, except on Wayland, where it ends the process without running destructors
// or atexit handlers.
int endProgram(int status) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return status;
    // _Exit need not write out buffered C streams, so they are flushed first.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace qdv::ui
