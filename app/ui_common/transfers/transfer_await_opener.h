#pragma once
// Where the till and the restaurant open the wait for a bank transfer. The transfers area puts
// its dialog here at start-up; without it the wait is not offered and a transfer goes ahead
// as confirmed by hand.

#include "data/models/incoming_transfer_model.h"
#include "data/models/money.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace kelvra {

class ProviderContainer;

// What the cashier chose: confirm without an alert, or the captured transfer accepted.
struct TransferAwaitChoice {
    enum class Kind { manual, matched };
    Kind kind = Kind::manual;
    std::optional<IncomingTransferModel> transfer = std::nullopt;
};

// Opens the wait over `over` for `amount` (its currency is the sale's); none when the cashier
// gave up ("Cancel", "Close").
using TransferAwaitShow = std::function<QCoro::Task<std::optional<TransferAwaitChoice>>(
    ProviderContainer &container, QWidget *over, Money amount, bool restaurant)>;

// Made at static-initialisation time by the file that builds the dialog.
class TransferAwaitRegistration {
public:
    explicit TransferAwaitRegistration(TransferAwaitShow show);
};

bool transferAwaitAvailable();
// The registered wait; "confirm manually" at once when there is none.
QCoro::Task<std::optional<TransferAwaitChoice>>
showTransferAwaitDialog(ProviderContainer &container, QWidget *over, Money amount,
                        bool restaurant = false);

} // namespace kelvra
