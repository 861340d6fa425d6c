#pragma once
// What a page shown inside the restaurant home may ask of the home without naming it: the
// home is found among the page's parents by this face.

#include <QtCore/QString>

class QWidget;

namespace kelvra {

class RestaurantHomeFrame {
public:
    virtual ~RestaurantHomeFrame() = default;

    // False while the home shows its plain face, without destinations.
    virtual bool showsDestinations() const = 0;
    // Shows the destination `key` when the home offers it; false when it does not.
    virtual bool showDestination(const QString &key) = 0;
};

// Shows the home's destination `key` when `page` is shown inside the home and the home offers
// it; nothing otherwise.
void showRestaurantHomeDestination(QWidget *page, const QString &key);

} // namespace kelvra
