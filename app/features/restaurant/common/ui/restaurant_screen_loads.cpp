#include "features/restaurant/common/ui/restaurant_screen_loads.h"

#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

#include <optional>
#include <utility>

namespace kelvra {

void loadOnceShown(QWidget *screen, std::function<void()> load)
{
    // The screen is the timer's context: a screen gone before the frame cancels the load.
    QTimer::singleShot(0, screen, [screen, load = std::move(load)] {
        if (screen->isVisible())
            load();
    });
}

Subscription reloadOnRestaurantChange(ProviderContainer &container, QWidget *screen,
                                      std::function<void()> load)
{
    return container.listen(selectedRestaurantIdProvider,
                            [screen, load = std::move(load)](const std::optional<QString> *previous,
                                                             const std::optional<QString> &next) {
                                if (previous && *previous == next)
                                    return;
                                loadOnceShown(screen, load);
                            });
}

} // namespace kelvra
