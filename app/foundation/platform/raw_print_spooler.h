#pragma once
// Raw print jobs through the system's print spooler (winspool on Windows, CUPS elsewhere): a
// finished ESC/POS byte stream goes out as one job the driver does not render. Qt-free, so the
// Windows side is compile-checked by the cross build. Names and bytes are UTF-8 / raw.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra::spooler {

inline constexpr const char *kRawJobDocumentName = "Kelvra POS Receipt";

struct PrinterQueue {
    std::string name;
    std::string port;
    bool operator==(const PrinterQueue &) const = default;
};

// The spooler's own calls, one per step of a raw job. Handles are opaque; every opened one is
// closed by the caller.
class Spooler {
public:
    using Handle = void *;
    virtual ~Spooler() = default;
    virtual std::vector<PrinterQueue> enumPrinters() = 0;
    virtual Handle openPrinter(const std::string &name) = 0; // null on failure
    virtual bool startDoc(Handle printer, const char *documentName, const char *dataType) = 0;
    virtual bool startPage(Handle printer) = 0;
    virtual bool writePrinter(Handle printer, const char *data, std::size_t length,
                              std::size_t &written) = 0;
    virtual void endPage(Handle printer) = 0;
    virtual void endDoc(Handle printer) = 0;
    virtual void closePrinter(Handle printer) = 0;
    // Writes to an existing raw device ("\\.\USB004"); never creates or truncates a file.
    // False with `error` set when it cannot.
    virtual bool writeExistingDevice(const std::string &path, const std::string &bytes,
                                     std::string &error) = 0;
};

// This system's spooler; lives as long as the program.
Spooler &systemSpooler();

// A bare port name: USB, LPT, COM or DOT4 and one to three digits, any case. Device paths and
// anything with more after the digits are not ports, so they are never opened as devices.
bool looksLikePortName(std::string_view text);

// Whether a queue's port text (comma-separated) lists the port.
bool portMatches(std::string_view portText, std::string_view portName);

// "\\.\NAME" for a target that is a port, with or without that prefix; none otherwise.
std::optional<std::string> rawDevicePathFor(std::string_view target);

// The queue to open for a queue name, a port name or a device path; none when a port has no
// queue on it.
std::optional<std::string> resolvePrinterName(Spooler &spooler, std::string_view name);

// True only when the spooler took the whole byte array as one job. `onWriteStarted` runs at
// most once, right before the bytes are handed over. Every opened job, page and handle is
// ended and closed on every path, a throwing callback included.
bool sendRawBytesToWindowsPrinter(Spooler &spooler, std::string_view printerName,
                                  const std::string &bytes,
                                  const std::function<void()> &onWriteStarted = {});

// The installed queues, in the spooler's order, without nameless entries.
std::vector<PrinterQueue> listWindowsPrinters(Spooler &spooler);

} // namespace kelvra::spooler
