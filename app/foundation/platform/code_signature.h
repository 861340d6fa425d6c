#pragma once
// Authenticode check of a file through WinVerifyTrust, without Qt so it can be compile-checked
// with the cross compiler. Windows only.

#ifdef _WIN32

namespace kelvra::win32 {

// True when the file's signature is valid, unrevoked and chains to a trusted root. Shows no
// user interface.
bool hasTrustedSignature(const wchar_t *path);

} // namespace kelvra::win32

#endif
