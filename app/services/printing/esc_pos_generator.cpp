#include "services/printing/esc_pos_generator.h"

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
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        // Any other control byte would reach the printer as a command (ESC, GS, DLE...): a
        // name or note from a server must not cut, kick the drawer or switch code pages.
        const bool control = unit < 0x20 || (unit >= 0x7F && unit < 0xA0);
        if (control && unit != u'\n')
            continue;
        const bool keep = latin1 || unit < 0x80;
        bytes += keep ? static_cast<char>(unit) : '?';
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
