#include "foundation/platform/raw_print_spooler.h"

#include <algorithm>
#include <cctype>

namespace kelvra::spooler {

namespace {

constexpr std::string_view kRawDevicePrefix = "\\\\.\\";

std::string_view spoolerTrimmed(std::string_view text)
{
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string spoolerUpper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::string_view withoutDevicePrefix(std::string_view text)
{
    if (text.substr(0, kRawDevicePrefix.size()) == kRawDevicePrefix)
        text.remove_prefix(kRawDevicePrefix.size());
    return text;
}

} // namespace

bool looksLikePortName(std::string_view text)
{
    const std::string upper = spoolerUpper(text);
    for (std::string_view prefix : {"USB", "LPT", "COM", "DOT4"}) {
        if (upper.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string_view digits = std::string_view(upper).substr(prefix.size());
        return !digits.empty() && digits.size() <= 3 &&
               std::all_of(digits.begin(), digits.end(),
                           [](unsigned char c) { return std::isdigit(c) != 0; });
    }
    return false;
}

bool portMatches(std::string_view portText, std::string_view portName)
{
    const std::string wanted = spoolerUpper(portName);
    while (true) {
        const std::size_t comma = portText.find(',');
        const std::string_view piece = spoolerTrimmed(portText.substr(0, comma));
        if (!piece.empty() && spoolerUpper(piece) == wanted)
            return true;
        if (comma == std::string_view::npos)
            return false;
        portText.remove_prefix(comma + 1);
    }
}

std::optional<std::string> rawDevicePathFor(std::string_view target)
{
    const std::string_view name = withoutDevicePrefix(spoolerTrimmed(target));
    if (!looksLikePortName(name))
        return std::nullopt;
    return std::string(kRawDevicePrefix) + std::string(name);
}

std::optional<std::string> resolvePrinterName(Spooler &spooler, std::string_view name)
{
    const std::string_view bare = withoutDevicePrefix(spoolerTrimmed(name));
    if (bare.empty())
        return std::nullopt;
    if (!looksLikePortName(bare))
        return std::string(bare);
    for (const PrinterQueue &queue : spooler.enumPrinters()) {
        if (!queue.name.empty() && portMatches(queue.port, bare))
            return queue.name;
    }
    return std::nullopt;
}

bool sendRawBytesToWindowsPrinter(Spooler &spooler, std::string_view printerName,
                                  const std::string &bytes,
                                  const std::function<void()> &onWriteStarted)
{
    const std::optional<std::string> queue = resolvePrinterName(spooler, printerName);
    if (!queue || queue->empty())
        return false;
    Spooler::Handle printer = spooler.openPrinter(*queue);
    if (!printer)
        return false;
    struct Closer {
        Spooler &spooler;
        Spooler::Handle printer;
        ~Closer() { spooler.closePrinter(printer); }
    } closer{spooler, printer};
    if (!spooler.startDoc(printer, kRawJobDocumentName, "RAW"))
        return false;
    struct DocEnder {
        Spooler &spooler;
        Spooler::Handle printer;
        ~DocEnder() { spooler.endDoc(printer); }
    } docEnder{spooler, printer};
    if (!spooler.startPage(printer))
        return false;
    struct PageEnder {
        Spooler &spooler;
        Spooler::Handle printer;
        ~PageEnder() { spooler.endPage(printer); }
    } pageEnder{spooler, printer};
    if (onWriteStarted)
        onWriteStarted();
    std::size_t written = 0;
    const bool accepted = spooler.writePrinter(printer, bytes.data(), bytes.size(), written);
    return accepted && written == bytes.size();
}

std::vector<PrinterQueue> listWindowsPrinters(Spooler &spooler)
{
    std::vector<PrinterQueue> queues = spooler.enumPrinters();
    std::erase_if(queues, [](const PrinterQueue &queue) { return queue.name.empty(); });
    return queues;
}

} // namespace kelvra::spooler
