#pragma once
// The two pickers of the new order screen that ask the backend, without their widgets: the
// product search (300 ms after the last key, at the order's location) and the shipping rates
// for one destination (asked once). An answer that arrives after the picker is gone is
// dropped.

#include "data/models/product_model.h"
#include "data/models/shipping_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ClockTimer;
class ProviderContainer;

class NewOrderProductSearch {
public:
    NewOrderProductSearch(ProviderContainer &container, Clock &clock,
                          std::optional<QString> locationId);
    ~NewOrderProductSearch();
    NewOrderProductSearch(const NewOrderProductSearch &) = delete;
    NewOrderProductSearch &operator=(const NewOrderProductSearch &) = delete;

    std::function<void()> onChanged;

    // Every change restarts the 300 ms pause.
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    const QList<ProductModel> &results() const { return m_results; }
    bool isBusy() const { return m_busy; }
    // Shown over an empty list: "Start typing to find products." or "No matches.".
    QString emptyText() const;
    // Blank text empties the list without asking; a failure keeps the previous list.
    QCoro::Task<> search(QString text);

private:
    void changed();

    ProviderContainer &m_container;
    std::optional<QString> m_locationId;
    std::unique_ptr<ClockTimer> m_timer;
    QString m_text;
    QList<ProductModel> m_results;
    bool m_busy = false;
    TaskScope m_tasks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class NewOrderShippingQuote {
public:
    enum class Phase { loading, failed, loaded };

    NewOrderShippingQuote(ProviderContainer &container, QString countryCode,
                          std::optional<QString> provinceCode, double orderTotal);
    ~NewOrderShippingQuote();
    NewOrderShippingQuote(const NewOrderShippingQuote &) = delete;
    NewOrderShippingQuote &operator=(const NewOrderShippingQuote &) = delete;

    std::function<void()> onChanged;

    // Asks once; a second call does nothing.
    void start();
    Phase phase() const { return m_phase; }
    const QList<ShippingRate> &rates() const { return m_rates; }
    const QString &error() const { return m_error; }
    // "Destination: MV · K"
    QString destinationText() const;

private:
    QCoro::Task<> load();

    ProviderContainer &m_container;
    QString m_countryCode;
    std::optional<QString> m_provinceCode;
    double m_orderTotal = 0;
    bool m_started = false;
    Phase m_phase = Phase::loading;
    QList<ShippingRate> m_rates;
    QString m_error;
    TaskScope m_tasks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// "MVR 12.50", or "Free" for 0 and below.
QString newOrderShippingPriceText(std::int64_t cents, const QString &currency);

} // namespace kelvra
