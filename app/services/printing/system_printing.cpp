#include "services/printing/system_printing.h"

#include "foundation/state/ref.h"

namespace kelvra {

const Provider<std::shared_ptr<SystemPrinting>> systemPrintingProvider(
    [](Ref &) -> std::shared_ptr<SystemPrinting> { return std::make_shared<NoSystemPrinting>(); },
    ProviderOptions{QStringLiteral("systemPrintingProvider")});

const Provider<std::shared_ptr<ReceiptPrinterPort>> receiptPrinterPortProvider(
    [](Ref &) -> std::shared_ptr<ReceiptPrinterPort> {
        return std::make_shared<NoReceiptPrinter>();
    },
    ProviderOptions{QStringLiteral("receiptPrinterPortProvider")});

} // namespace kelvra
