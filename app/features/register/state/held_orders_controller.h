#pragma once
// The hold dialog and the held orders sheet without their widgets: what they show, and the
// hold, load, delete and recall they run over the cart holder and the held orders
// repository. An answer that arrives after the controller is gone changes nothing.

#include "data/repositories/held_orders_repository.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ProviderContainer;

class HoldCartController {
public:
    // Makes the hold's Idempotency-Key: every retry from this dialog sends the same one, so a
    // hold that reached the server before its answer was lost is not parked twice.
    explicit HoldCartController(ProviderContainer &container);
    ~HoldCartController();

    // "Save this order to recall later. The cart has 5 item(s)."
    QString explanation() const;
    bool isSaving() const { return m_saving; }
    const QString &error() const { return m_error; }
    const QString &idempotencyKey() const { return m_key; }

    // Parks the cart under `name` (trimmed; blanks give none) and empties it: true once held.
    // A failure keeps the cart, sets the error and answers false.
    QCoro::Task<bool> hold(QString name);

    // Told after each change of the saving flag or the error.
    std::function<void()> onChanged;

private:
    void changed();

    ProviderContainer &m_container;
    QString m_key;
    bool m_saving = false;
    QString m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// "Just now", "5m ago", "3h ago", "2d ago", else the creation date as "3/11/2026".
QString heldOrderAgeText(const std::optional<QDateTime> &createdAt, const QDateTime &now);
// The order's name, or "Held Order".
QString heldOrderTitle(const HeldOrderData &order);
// "3 items • MVR 12.50".
QString heldOrderSummary(const HeldOrderData &order, const QString &currency);
QString heldOrderDeleteQuestion(const HeldOrderData &order);

class HeldOrdersSheetController {
public:
    HeldOrdersSheetController(ProviderContainer &container, Clock &clock);
    ~HeldOrdersSheetController();

    // Absent until the first load ends.
    const std::optional<QList<HeldOrderData>> &orders() const { return m_orders; }
    bool isLoading() const { return m_loading; }
    const QString &error() const { return m_error; }
    QString ageText(const HeldOrderData &order) const;

    // On opening, Refresh and Retry.
    QCoro::Task<> load();
    // Deletes, then reloads without waiting; throws the failure.
    QCoro::Task<> remove(HeldOrderData order);
    // Whether recalling would replace lines in the cart, and so asks first.
    bool recallReplacesLines() const;
    // The held order back in the cart (customer, code and note too), deleted first; throws
    // the failure with the cart as it was.
    QCoro::Task<> recall(HeldOrderData order);

    std::function<void()> onChanged;

private:
    void changed();

    ProviderContainer &m_container;
    Clock &m_clock;
    std::optional<QList<HeldOrderData>> m_orders;
    bool m_loading = true;
    QString m_error;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
