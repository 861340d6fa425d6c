// Off Windows there is no console to join, no COM and no native title bar to theme.

#include "win32/win32_platform.h"

#include <fstream>
#include <iterator>

namespace kelvra::win32 {

void attachParentConsoleOrOpenDebugConsole()
{}

void openDebugConsole()
{}

bool initializeCom()
{
    return false;
}

void uninitializeCom()
{}

std::vector<std::string> commandLineArgumentsUtf8()
{
    // The kernel's copy of argv: QApplication takes its own options out of argv, but the
    // application gets every argument as given, as on Windows.
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    using Bytes = std::istreambuf_iterator<char>;
    const std::string all{Bytes(file), Bytes()};
    std::vector<std::string> arguments;
    size_t start = 0;
    bool programName = true;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        if (!programName)
            arguments.push_back(all.substr(start, end - start));
        programName = false;
        start = end + 1;
    }
    return arguments;
}

std::optional<bool> systemUsesLightTheme()
{
    return std::nullopt;
}

void applySystemTheme(void *)
{}

bool handleColorizationChanged(const void *)
{
    return false;
}

void applyProgramIcon(void *)
{}

} // namespace kelvra::win32
