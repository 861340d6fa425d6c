#pragma once
// The last preparation printing problem of each order, as the kitchen ticket service leaves it.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <utility>

namespace kelvra {

// Order id to the text of its last preparation printing problem. Writers replace the whole map.
class RestaurantPreparationOrderErrorsNotifier final : public Notifier<QMap<QString, QString>> {
public:
    RestaurantPreparationOrderErrorsNotifier()
        : Notifier<QMap<QString, QString>>({})
    {}
    void set(QMap<QString, QString> errors) { setState(std::move(errors)); }
};

// Empty again whenever the selected store, the staff member or the backend kind changes.
extern const NotifierProvider<RestaurantPreparationOrderErrorsNotifier>
    restaurantPreparationOrderErrorsProvider;

} // namespace kelvra
