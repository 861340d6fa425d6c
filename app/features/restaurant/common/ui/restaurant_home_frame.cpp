#include "features/restaurant/common/ui/restaurant_home_frame.h"

#include <QtWidgets/QWidget>

namespace kelvra {

void showRestaurantHomeDestination(QWidget *page, const QString &key)
{
    for (QWidget *w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto *home = dynamic_cast<RestaurantHomeFrame *>(w);
        if (!home || !home->showsDestinations())
            continue;
        home->showDestination(key);
        return;
    }
}

} // namespace kelvra
