#pragma once
// The service order details dialog without its widgets: its ten fields (labels, limits, which
// are required), the start values taken from earlier details, the linked customer and the
// restaurant's own area, the checks run on confirm, and the map it answers. The phone look-up
// beside it proposes customers 350 ms after typing pauses, on the clock; a latest-load ticket
// taken at every phone change and every customer choice drops older answers.

#include "data/models/restaurant/restaurant_customer_record.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/orders/state/service_order_details.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ClockTimer;
class ProviderContainer;

class ServiceOrderDetailsForm {
public:
    using Texts = QMap<QString, QString>;

    // The ten field keys in the order of the table they come from.
    static const QStringList &fieldKeys();
    static const QStringList &addressKeys();
    static QString fieldLabel(const QString &key);
    // The label with " *" when the field is required.
    static QString shownLabel(const QString &key, bool delivery);
    static int maxLength(const QString &key);
    static bool isRequired(const QString &key, bool delivery);
    static bool isDelivery(RestaurantOrderType type)
    {
        return type == RestaurantOrderType::delivery;
    }
    static QString title(RestaurantOrderType type);

    struct Start {
        Texts texts;
        std::optional<RestaurantCustomerRecord> customer;
        std::optional<QDateTime> scheduledAt;
        bool regionExpanded = false;
    };
    static Start start(const std::optional<QString> &countryCode, const Json &regionDefaults,
                       const ServiceOrderDetails &initialDetails,
                       const std::optional<RestaurantCustomerRecord> &customer);

    // "Required", "Must be N characters or fewer", "Enter a valid email address", or none.
    static std::optional<QString> validate(const QString &key, const QString &value, bool delivery);
    // Every shown field's message.
    static QMap<QString, QString> validateAll(const Texts &texts, bool delivery);

    // The linked customer, the non-empty contact fields, the schedule, and for a delivery the
    // address (its non-empty fields) and the instructions.
    static ServiceOrderDetailsAnswer result(bool delivery, const Texts &texts,
                                            const std::optional<RestaurantCustomerRecord> &customer,
                                            const std::optional<QDateTime> &scheduledAt);
    // Local time without an offset, seconds and milliseconds zero.
    static QString scheduledAtText(const QDateTime &at);
    // City, state and postal code joined by " · ", else "City, region and postal code".
    static QString regionSubtitle(const QString &city, const QString &state, const QString &zip);
    // "guest_name", "guest_phone" and "guest_email" as a linked customer fills them.
    static Texts contactOf(const RestaurantCustomerRecord &customer);
};

class ServiceOrderPhoneLookup {
public:
    static constexpr std::chrono::milliseconds kDelay{350};
    static constexpr int kPageSize = 5;

    static QString failureText()
    {
        return QStringLiteral("Customer lookup unavailable. Retry or continue as guest.");
    }

    // `container` outlives the look-up; `changed` runs after every change shown.
    ServiceOrderPhoneLookup(ProviderContainer &container, std::function<void()> changed);
    ~ServiceOrderPhoneLookup();
    ServiceOrderPhoneLookup(const ServiceOrderPhoneLookup &) = delete;
    ServiceOrderPhoneLookup &operator=(const ServiceOrderPhoneLookup &) = delete;

    const QList<RestaurantCustomerRecord> &matches() const { return m_matches; }
    bool searching() const { return m_searching; }
    const std::optional<QString> &error() const { return m_error; }

    // Every change of the contact phone. A linked customer is never replaced by typing: the
    // look-up only runs for a guest order and a trimmed phone longer than 2 characters.
    void phoneChanged(const QString &phone, bool customerLinked);
    // A customer was chosen or the order went back to a guest: back to idle.
    void reset();
    void close();

private:
    void clearShown();
    QCoro::Task<> findMatches(QString phone, LatestLoad::Ticket ticket);

    ProviderContainer &m_container;
    std::function<void()> m_changed;
    QList<RestaurantCustomerRecord> m_matches;
    bool m_searching = false;
    std::optional<QString> m_error;
    LatestLoad m_loads;
    bool m_closed = false;
    std::unique_ptr<ClockTimer> m_timer;
    TaskScope m_tasks;
};

} // namespace kelvra
