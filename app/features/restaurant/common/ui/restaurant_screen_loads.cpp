#include "features/restaurant/common/ui/restaurant_screen_loads.h"

#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"

#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

void loadSoon(QWidget *screen, WhenHidden hidden, std::function<void()> load)
{
    // The screen is the timer's context: a screen gone before the frame cancels the load.
    QTimer::singleShot(0, screen, [screen, load = std::move(load), hidden] {
        if (hidden == WhenHidden::load || screen->isVisible())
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
                                loadSoon(screen, WhenHidden::skip, load);
                            });
}

QWidget *makeLoadingPage(QWidget *parent, const QString &name)
{
    auto *page = new QWidget(parent);
    if (!name.isEmpty())
        page->setObjectName(name);
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    column->addWidget(new ProgressRing(32, 3.0, QColor(), page), 0, Qt::AlignCenter);
    column->addStretch(1);
    return page;
}

QToolButton *addRefreshButton(AppBar *bar, const QString &name)
{
    return bar->addButton({.objectName = name,
                           .icon = LineIcon::refresh,
                           .toolTip = u"Refresh"_s,
                           .mutedWhenDisabled = true});
}

} // namespace kelvra
