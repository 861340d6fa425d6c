#include "data/models/printing/paper_width.h"

namespace kelvra {

QString paperWidthName(PaperWidth width)
{
    return width == PaperWidth::mm58 ? QStringLiteral("mm58") : QStringLiteral("mm80");
}

std::optional<PaperWidth> paperWidthFromName(const QString &name)
{
    if (name == u"mm58")
        return PaperWidth::mm58;
    if (name == u"mm80")
        return PaperWidth::mm80;
    return std::nullopt;
}

} // namespace kelvra
