#pragma once
// A registered restaurant page shown over another as a full page, for the entries one room's
// page offers to another room's (the drawer from the payment sheet, the floor's setup).

#include "ui_common/router/screen_registry.h"

#include <QtCore/QString>

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;
class Router;

// Shows the registered `screen` as a full page over the caller; none while this build lacks
// the screen, so no entry leads nowhere.
std::function<void(QWidget *over)>
restaurantFullPageOpener(ProviderContainer &container, ScreenRegistry::ScreenFactory registered,
                         Router &router, const QString &screen);

} // namespace kelvra
