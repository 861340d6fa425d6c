#pragma once
// One stock adjustment of one menu item, without its dialog's widgets. The adjustment's
// request id is made once, before its first send, and kept with its quantity and reason while
// the outcome is open (no answer, a 408, a 5xx, an unreadable or unconfirming answer): a retry
// sends the very same request, so the server counts it once. Only a refusal (another 4xx)
// drops it, and the next submit reads the fields again under a new id. A confirmed
// adjustment reloads the back office's items. Once another restaurant is selected nothing
// more is sent: the item belongs to the one the adjustment was begun for.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// What is sent; the quantity is negative for a removal.
struct MenuStockAdjustmentRequest {
    MenuStockAdjustmentRequest(int quantity, QString reason, QString requestId)
        : quantity(quantity)
        , reason(std::move(reason))
        , requestId(std::move(requestId))
    {}

    int quantity;
    QString reason;
    QString requestId;

    bool operator==(const MenuStockAdjustmentRequest &) const = default;
};

enum class MenuStockAdjustmentStatus {
    confirmed,
    invalid,           // the fields do not make an adjustment: nothing was sent
    refused,           // the server said no: the request is dropped
    uncertain,         // it may have been applied: only the same request may be sent again
    busy,              // one is being sent: nothing was sent
    gone,              // the controller went meanwhile
    restaurantChanged, // another restaurant is selected: nothing was sent
};

class MenuStockAdjustmentController {
public:
    static constexpr int kMaxQuantity = 1'000'000'000;

    MenuStockAdjustmentController(ProviderContainer &container, QString itemId);
    ~MenuStockAdjustmentController();
    MenuStockAdjustmentController(const MenuStockAdjustmentController &) = delete;
    MenuStockAdjustmentController &operator=(const MenuStockAdjustmentController &) = delete;

    // Told after every change of what the dialog shows.
    std::function<void()> onChanged;

    const QString &itemId() const { return m_itemId; }
    const std::optional<MenuStockAdjustmentRequest> &pending() const { return m_pending; }
    bool isSubmitting() const { return m_submitting; }
    // The inputs are locked while a send runs or an open outcome waits for its retry, and for
    // good once the restaurant changed.
    bool isLocked() const { return m_submitting || m_pending.has_value() || m_restaurantChanged; }
    // Whether submit may send: not while a send runs, never after a restaurant change.
    bool canSubmit() const { return !m_submitting && !m_restaurantChanged; }
    bool restaurantChanged() const { return m_restaurantChanged; }
    const std::optional<QString> &error() const { return m_error; }
    // "Adjust stock", or "Retry same adjustment" while a request is pending.
    QString submitLabel() const;

    // Without a pending request the trimmed fields make a new one (negated with `remove`)
    // under a new id; with one, that one is sent again and the fields are not read.
    QCoro::Task<MenuStockAdjustmentStatus> submit(QString quantityText, QString reasonText,
                                                  bool remove);

    // A whole number (an optional sign, no decimals) from 1 to kMaxQuantity, else none.
    static std::optional<int> readQuantity(const QString &text);

    static QString invalidMessage()
    {
        return QStringLiteral("Enter a positive quantity and a reason.");
    }
    static QString rejectedMessage() { return QStringLiteral("Stock adjustment rejected."); }
    static QString retryHint()
    {
        return QStringLiteral("Retry the same adjustment, or check stock before leaving.");
    }
    static QString uncertainMessage()
    {
        return QStringLiteral("Adjustment result is uncertain. ") + retryHint();
    }
    static QString restaurantChangedMessage()
    {
        return QStringLiteral("Restaurant changed. Stock adjustment cancelled.");
    }

private:
    void changed();
    void restaurantSwitched();

    ProviderContainer &m_container;
    QString m_itemId;
    // The restaurant selected when the adjustment began.
    std::optional<QString> m_restaurantId;
    bool m_restaurantChanged = false;
    Subscription m_restaurantWatch;
    std::optional<MenuStockAdjustmentRequest> m_pending;
    bool m_submitting = false;
    std::optional<QString> m_error;
    TaskScope m_tasks;
};

} // namespace kelvra
