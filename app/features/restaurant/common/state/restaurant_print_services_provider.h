#pragma once
// The session's entries of the restaurant's printing services that order entry calls: the
// preparation tickets of a send, the order documents, and the last preparation printing
// problem of each order.

#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <QtCore/QMap>
#include <QtCore/QString>

#include <memory>

namespace kelvra {

class RestaurantDocumentService;
class RestaurantPreparationPrintService;

// Store-scoped.
extern const Provider<std::shared_ptr<RestaurantPreparationPrintService>>
    restaurantPreparationPrintServiceProvider;
// App-lifetime: one document print at a time in the program; each call reads the session.
extern const Provider<std::shared_ptr<RestaurantDocumentService>> restaurantDocumentServiceProvider;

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
