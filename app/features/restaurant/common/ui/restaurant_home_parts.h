#pragma once
// What the offline room adds to the restaurant home: the bar shown while the device is
// offline and the account menu's offline cash line. The offline room puts them in at
// static-initialisation time (as the screen modules register), so the home names no other
// room's widgets; a part not put in is not shown.

#include <functional>

class QWidget;

namespace kelvra {

class ProviderContainer;
struct AccountMenuOptions;

struct RestaurantHomeParts {
    // The offline bar, made under `parent` (which may be null).
    std::function<QWidget *(ProviderContainer &container, QWidget *parent)> offlineBanner;
    // Puts the offline cash line into the menu's extra items, for as long as `owner` lives.
    std::function<void(AccountMenuOptions &options, ProviderContainer &container, QWidget *owner)>
        addOfflineMenuEntry;
};

// The parts put in so far; function-local, so static initialisers of other files find it made.
RestaurantHomeParts &restaurantHomeParts();

// Made at static-initialisation time by the room that owns a part, for the program's life:
// puts it in.
class RestaurantHomePart {
public:
    explicit RestaurantHomePart(const std::function<void(RestaurantHomeParts &parts)> &put);
};

} // namespace kelvra
