#include "win32/win32_platform.h"

#include "resources/resource.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <dwmapi.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <io.h>
#include <iostream>

namespace kelvra::win32 {
namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;

constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

} // namespace

void attachParentConsoleOrOpenDebugConsole()
{
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::IsDebuggerPresent())
        openDebugConsole();
}

void openDebugConsole()
{
    if (!::AllocConsole())
        return;
    FILE *reopened = nullptr;
    if (::freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        ::_dup2(::_fileno(stdout), 1);
    if (::freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        ::_dup2(::_fileno(stdout), 2);
    // The iostreams follow the reopened C files. Qt's own messages go through stderr, so
    // there is nothing further to resynchronise.
    std::ios::sync_with_stdio();
}

bool initializeCom()
{
    // S_FALSE (already initialised on this thread) still has to be balanced.
    return SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

void uninitializeCom()
{
    ::CoUninitialize();
}

std::string toUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int needed = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0,
                                             nullptr, nullptr);
    // 0: not valid UTF-16; 1: only the terminator.
    if (needed <= 1)
        return {};
    std::string result(static_cast<size_t>(needed - 1), '\0');
    const int written = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text,
                                              static_cast<int>(std::wcslen(text)), result.data(),
                                              needed - 1, nullptr, nullptr);
    if (written == 0)
        return {};
    return result;
}

std::vector<std::string> commandLineArgumentsUtf8()
{
    int count = 0;
    wchar_t **split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!split)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(toUtf8(split[i]));
    ::LocalFree(split);
    return arguments;
}

std::optional<bool> systemUsesLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status = ::RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue,
                                          RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value != 0;
}

void applySystemTheme(void *window)
{
    const std::optional<bool> light = systemUsesLightTheme();
    if (!light || !window)
        return;
    const BOOL dark = *light ? FALSE : TRUE;
    ::DwmSetWindowAttribute(static_cast<HWND>(window), kImmersiveDarkModeAttribute, &dark,
                            sizeof(dark));
}

bool handleColorizationChanged(const void *message)
{
    const auto *msg = static_cast<const MSG *>(message);
    if (!msg || msg->message != WM_DWMCOLORIZATIONCOLORCHANGED)
        return false;
    applySystemTheme(msg->hwnd);
    return true;
}

void applyProgramIcon(void *window)
{
    if (!window)
        return;
    const HINSTANCE module = ::GetModuleHandleW(nullptr);
    // Shared handles: the system owns them, so they are never destroyed here.
    const auto load = [module](int widthMetric, int heightMetric) {
        return static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(IDI_APP_ICON), IMAGE_ICON,
                                               ::GetSystemMetrics(widthMetric),
                                               ::GetSystemMetrics(heightMetric), LR_SHARED));
    };
    const HWND hwnd = static_cast<HWND>(window);
    if (const HICON big = load(SM_CXICON, SM_CYICON))
        ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (const HICON small = load(SM_CXSMICON, SM_CYSMICON))
        ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

} // namespace kelvra::win32
