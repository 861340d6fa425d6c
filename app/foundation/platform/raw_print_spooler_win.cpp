// The Windows spooler (winspool, wide-character calls). Every buffer is owned by a standard
// container, so each path releases what it took.

#include "foundation/platform/raw_print_spooler.h"

#include <windows.h>
#include <winspool.h>

#include <memory>

namespace kelvra::spooler {

namespace {

std::wstring winSpoolerWide(const std::string &text)
{
    if (text.empty())
        return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            size);
    return wide;
}

std::string winSpoolerUtf8(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(size - 1));
    return utf8;
}

class WinSpooler final : public Spooler {
public:
    std::vector<PrinterQueue> enumPrinters() override
    {
        const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
        DWORD needed = 0;
        DWORD returned = 0;
        EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &returned);
        if (needed == 0)
            return {};
        std::vector<BYTE> buffer(needed);
        if (!EnumPrintersW(flags, nullptr, 2, buffer.data(), needed, &needed, &returned) ||
            returned == 0)
            return {};
        const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
        std::vector<PrinterQueue> queues;
        for (DWORD i = 0; i < returned; ++i) {
            PrinterQueue queue{winSpoolerUtf8(info[i].pPrinterName),
                               winSpoolerUtf8(info[i].pPortName)};
            if (!queue.name.empty())
                queues.push_back(std::move(queue));
        }
        return queues;
    }

    Handle openPrinter(const std::string &name) override
    {
        std::wstring wide = winSpoolerWide(name);
        HANDLE printer = nullptr;
        if (!OpenPrinterW(wide.data(), &printer, nullptr))
            return nullptr;
        return printer;
    }

    bool startDoc(Handle printer, const char *documentName, const char *dataType) override
    {
        std::wstring document = winSpoolerWide(documentName);
        std::wstring type = winSpoolerWide(dataType);
        DOC_INFO_1W info{};
        info.pDocName = document.data();
        info.pOutputFile = nullptr;
        info.pDatatype = type.data();
        return StartDocPrinterW(static_cast<HANDLE>(printer), 1, reinterpret_cast<LPBYTE>(&info)) !=
               0;
    }

    bool startPage(Handle printer) override
    {
        return StartPagePrinter(static_cast<HANDLE>(printer)) != 0;
    }

    bool writePrinter(Handle printer, const char *data, std::size_t length,
                      std::size_t &written) override
    {
        // The spooler takes a writable buffer of exactly the job's length.
        std::vector<char> buffer(data, data + length);
        DWORD count = 0;
        const BOOL ok = WritePrinter(static_cast<HANDLE>(printer), buffer.data(),
                                     static_cast<DWORD>(length), &count);
        written = count;
        return ok != 0;
    }

    void endPage(Handle printer) override { EndPagePrinter(static_cast<HANDLE>(printer)); }
    void endDoc(Handle printer) override { EndDocPrinter(static_cast<HANDLE>(printer)); }
    void closePrinter(Handle printer) override { ClosePrinter(static_cast<HANDLE>(printer)); }

    bool writeExistingDevice(const std::string &path, const std::string &bytes,
                             std::string &error) override
    {
        const std::wstring wide = winSpoolerWide(path);
        HANDLE device = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (device == INVALID_HANDLE_VALUE) {
            error = "cannot open " + path + " (error " + std::to_string(GetLastError()) + ")";
            return false;
        }
        const std::unique_ptr<void, decltype(&CloseHandle)> closer(device, &CloseHandle);
        std::size_t offset = 0;
        while (offset < bytes.size()) {
            DWORD count = 0;
            const DWORD chunk = static_cast<DWORD>(bytes.size() - offset);
            if (!WriteFile(device, bytes.data() + offset, chunk, &count, nullptr) || count == 0) {
                error =
                    "write to " + path + " failed (error " + std::to_string(GetLastError()) + ")";
                return false;
            }
            offset += count;
        }
        FlushFileBuffers(device);
        return true;
    }
};

} // namespace

Spooler &systemSpooler()
{
    static WinSpooler spooler;
    return spooler;
}

} // namespace kelvra::spooler
