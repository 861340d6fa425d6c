#pragma once
// The host program's own Win32 calls, kept free of Qt so the cross-compile check can build
// them with mingw-w64. Elsewhere the stubs do nothing, except the argument list, which every
// platform needs.

#include <optional>
#include <string>
#include <vector>

namespace kelvra::win32 {

// Joins the console of the process that started us (a command prompt), so the application's
// output shows there. Without one, a console is opened only when a debugger is attached.
void attachParentConsoleOrOpenDebugConsole();

// Opens a console of our own and points stdout and stderr at it.
void openDebugConsole();

// COM for the main thread as a single-threaded apartment (file dialogs, printing and the
// shell need it). True when the apartment is ours to leave with uninitializeCom().
bool initializeCom();
void uninitializeCom();

// The command-line arguments after the program name, as UTF-8, in order. An argument that is
// not valid UTF-16 becomes an empty text so the count and order stay as given.
std::vector<std::string> commandLineArgumentsUtf8();

#ifdef _WIN32
// UTF-16 to UTF-8; null or invalid UTF-16 gives an empty text.
std::string toUtf8(const wchar_t *text);
#endif

// The user's "AppsUseLightTheme" setting; nullopt when it cannot be read.
std::optional<bool> systemUsesLightTheme();

// Makes the title bar of the window (an HWND) dark or light as the user's app theme says;
// an unreadable setting leaves it as it is.
void applySystemTheme(void *window);

// For a native message (a MSG): when it reports a colorization change, reapplies the theme
// to its window. True when the message was of that kind.
bool handleColorizationChanged(const void *message);

// Gives the window (an HWND) the program's icon resource, big and small.
void applyProgramIcon(void *window);

} // namespace kelvra::win32
