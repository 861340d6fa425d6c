#include "services/printing/receipt_codes.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

namespace kelvra::receipt_codes {

std::optional<std::vector<bool>> code128Modules(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    try {
        // Width 0 asks for one pixel per module.
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128)
                                            .setMargin(0)
                                            .encode(text.toStdWString(), 0, 1);
        std::vector<bool> modules(static_cast<size_t>(matrix.width()));
        for (int x = 0; x < matrix.width(); ++x)
            modules[static_cast<size_t>(x)] = matrix.get(x, 0);
        return modules;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<QrModules> qrModules(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    try {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                            .setMargin(0)
                                            .setEncoding(ZXing::CharacterSet::UTF8)
                                            .encode(text.toStdWString(), 0, 0);
        if (matrix.width() != matrix.height() || matrix.width() == 0)
            return std::nullopt;
        QrModules qr;
        qr.size = matrix.width();
        qr.dark.resize(static_cast<size_t>(qr.size) * qr.size);
        for (int y = 0; y < qr.size; ++y) {
            for (int x = 0; x < qr.size; ++x)
                qr.dark[static_cast<size_t>(y) * qr.size + x] = matrix.get(x, y);
        }
        return qr;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace kelvra::receipt_codes
