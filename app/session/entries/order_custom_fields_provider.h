#pragma once
// The till's order fields: the store's definitions (loaded once they bring at least one), the
// values the cashier entered and their errors, and the "note_attributes" an online order sends.
// The entry lives with the session so values survive leaving and reopening the payment screen.

#include "data/models/order_custom_field_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace kelvra {

class PosApi;

class OrderCustomFieldsNotifier : public Notifier<OrderCustomFieldsState> {
public:
    explicit OrderCustomFieldsNotifier(std::shared_ptr<PosApi> api);

    // Never fails: a failed load ends in errorMessage and is tried again on the next call.
    QCoro::Task<> loadFields();
    // Stores the value (an empty text too) and clears that field's error.
    void setValue(const QString &key, const QString &value);
    // Throws AppException "Field not found: <key>" for a key no definition has.
    void validateField(const QString &key);
    // Replaces the errors with those of the till fields; true when there are none.
    bool validateAll();
    // After every completed sale: values and errors go, definitions stay.
    void clearValues();

private:
    std::shared_ptr<PosApi> m_api;
};

// Tagged store-scoped: the definitions are the selected store's.
extern const NotifierProvider<OrderCustomFieldsNotifier> orderCustomFieldsProvider;
// toNoteAttributes() of the current state.
extern const Provider<Json> noteAttributesProvider;

} // namespace kelvra
