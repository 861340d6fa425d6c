#include "features/restaurant/menu/state/menu_dialog_text.h"

using namespace Qt::StringLiterals;

namespace kelvra {

QString menuHumanError(const std::optional<QString> &text)
{
    if (!text)
        return u"Save failed"_s;
    QString shown = *text;
    const QString prefix = u"Exception: "_s;
    const qsizetype at = shown.indexOf(prefix);
    if (at >= 0)
        shown.remove(at, prefix.size());
    return shown;
}

QString menuRestaurantChangedText()
{
    return u"Restaurant changed. Save cancelled."_s;
}

QString menuRestaurantChangedWhileSavingText()
{
    return u"Restaurant changed while saving."_s;
}

} // namespace kelvra
