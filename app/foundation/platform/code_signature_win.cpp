#include "foundation/platform/code_signature.h"

#ifdef _WIN32

#include <windows.h>

#include <softpub.h>
#include <wintrust.h>

// MSVC and clang-cl link the import library from here, so the build needs no extra entry.
#ifdef _MSC_VER
#pragma comment(lib, "wintrust")
#endif

namespace kelvra::win32 {

bool hasTrustedSignature(const wchar_t *path)
{
    if (path == nullptr || *path == L'\0')
        return false;

    WINTRUST_FILE_INFO file = {};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path;

    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    // The verify call keeps state that only the close call releases.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    return status == ERROR_SUCCESS;
}

} // namespace kelvra::win32

#endif
