#pragma once
// When a restaurant screen loads its holder: after the frame that first shows it, and again
// after the chosen restaurant changes to another one, which brings a new holder. Either load
// runs only while the screen is shown (a board built before it is shown may ask to load all
// the same), and not once it is gone.

#include "foundation/state/subscription.h"

#include <QtCore/QString>

#include <functional>

class QToolButton;
class QWidget;

namespace kelvra {

class AppBar;
class ProviderContainer;

// Whether a queued load still runs for a screen that is not shown when its turn comes.
enum class WhenHidden { skip, load };
// Runs `load` from the event loop, after the frame that builds `screen`, while the screen is
// there; with `skip`, only if it is shown by then.
void loadSoon(QWidget *screen, WhenHidden hidden, std::function<void()> load);
// Runs `load` as loadSoon with `skip` does after each change of the chosen restaurant to another
// one, for as long as the subscription is kept.
[[nodiscard]] Subscription reloadOnRestaurantChange(ProviderContainer &container, QWidget *screen,
                                                    std::function<void()> load);

// The page a screen shows while it loads: the busy ring in its middle, a child of `parent`
// (the stack it goes in), named `name` when one is given.
QWidget *makeLoadingPage(QWidget *parent, const QString &name = QString());

// The app bar's refresh button, named `name` and greyed while a load holds it disabled.
QToolButton *addRefreshButton(AppBar *bar, const QString &name);

} // namespace kelvra
