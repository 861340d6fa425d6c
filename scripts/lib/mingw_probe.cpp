// Linked against the host's Win32 layer by mingw_check.sh to prove that every function it
// declares resolves against the Windows import libraries. Not meant to be run.

#include "win32/win32_platform.h"

#include <cstdio>

int main(int argc, char **)
{
    namespace w = kelvra::win32;
    // Only called when asked, so the linker keeps every reference without the probe doing
    // anything when started by accident.
    if (argc < 2)
        return 0;
    w::attachParentConsoleOrOpenDebugConsole();
    w::openDebugConsole();
    const bool com = w::initializeCom();
    const auto arguments = w::commandLineArgumentsUtf8();
    const std::string empty = w::toUtf8(nullptr);
    const auto light = w::systemUsesLightTheme();
    w::applySystemTheme(nullptr);
    w::applyProgramIcon(nullptr);
    const bool handled = w::handleColorizationChanged(nullptr);
    if (com)
        w::uninitializeCom();
    std::printf("%zu %zu %d %d\n", arguments.size(), empty.size(), light.value_or(true), handled);
    return 0;
}
