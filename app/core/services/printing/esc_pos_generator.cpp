#include "core/services/printing/esc_pos_generator.h"

#include <algorithm>

namespace kelvra {

QByteArray EscPosGenerator::generateText(const QString &text, PosAlign align) const
{
    QByteArray bytes;
    bytes += initialize();
    bytes += setAlign(align);
    bytes += encodeText(text);
    bytes += feed();
    bytes += cut();
    return bytes;
}

QByteArray EscPosGenerator::openCashDrawer() const
{
    return QByteArray("\x1B\x70\x00\x19\xFA\x1B\x70\x01\x19\xFA", 10);
}

QByteArray EscPosGenerator::initialize()
{
    return QByteArray("\x1B\x40", 2);
}

QByteArray EscPosGenerator::setAlign(PosAlign align)
{
    QByteArray bytes("\x1B\x61", 2);
    bytes += static_cast<char>(align);
    return bytes;
}

QByteArray EscPosGenerator::encodeText(const QString &text)
{
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 0xFF; });
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const bool keep = latin1 || unit < 0x80;
        bytes[i] = keep ? static_cast<char>(unit) : '?';
    }
    return bytes;
}

QByteArray EscPosGenerator::feed()
{
    return QByteArray("\n\n\n", 3);
}

QByteArray EscPosGenerator::cut()
{
    return QByteArray("\x1D\x56\x00", 3);
}

} // namespace kelvra
