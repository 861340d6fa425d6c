#pragma once
// The customer picker without its widgets: the search text waits 300 ms on the clock after the
// last keystroke, pages of 50 are loaded and appended by "Load More", and a request serial
// raised by every load and every keystroke drops answers that arrive late. The creation
// dialog's form sits beside it: the name split, the checks and the body it posts.

#include "data/models/restaurant/restaurant_customer_record.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ClockTimer;
class ProviderContainer;

class RestaurantCustomerPickerController {
public:
    static constexpr std::chrono::milliseconds kSearchDelay{300};
    static constexpr int kPageSize = 50;

    // `container` outlives the controller; `changed` runs after every change shown.
    RestaurantCustomerPickerController(ProviderContainer &container, QString initialSearch,
                                       std::function<void()> changed);
    ~RestaurantCustomerPickerController();
    RestaurantCustomerPickerController(const RestaurantCustomerPickerController &) = delete;
    RestaurantCustomerPickerController &
    operator=(const RestaurantCustomerPickerController &) = delete;

    const QString &search() const { return m_search; }
    bool loading() const { return m_loading; }
    const std::optional<QString> &error() const { return m_error; }
    const QList<RestaurantCustomerRecord> &rows() const { return m_rows; }
    int currentPage() const { return m_currentPage; }
    int lastPage() const { return m_lastPage; }
    bool showsLoadMore() const { return m_currentPage < m_lastPage; }
    // "No customers found", "Customer list unavailable", or none while there is a list.
    std::optional<QString> emptyText() const;

    // Every change of the search field.
    void searchChanged(const QString &text);
    // Enter in the search field: page 1 at once.
    void submitSearch();
    // The first load, "Retry" (page 1) and "Load More" (the next page, appended).
    void load(bool more = false);
    // Nothing changes after this; the waiting search is dropped.
    void close();

    // The row's second line: its non-empty "phone" and "email" joined by " - ".
    static QString rowDetails(const RestaurantCustomerRecord &customer)
    {
        return customer.contactLine;
    }

    TaskScope &tasks() { return m_tasks; }

private:
    QCoro::Task<> runLoad(int serial, int page, bool more);

    ProviderContainer &m_container;
    std::function<void()> m_changed;
    QString m_search;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<RestaurantCustomerRecord> m_rows;
    int m_currentPage = 1;
    int m_lastPage = 1;
    int m_serial = 0;
    bool m_closed = false;
    std::unique_ptr<ClockTimer> m_debounce;
    TaskScope m_tasks;
};

class CreateRestaurantCustomerForm {
public:
    struct Fields {
        QString firstName;
        QString lastName;
        QString phone;
        QString email;
    };
    enum class Field { firstName, lastName, phone, email };

    static constexpr int kNameLimit = 100;
    static constexpr int kPhoneLimit = 20;
    static constexpr int kEmailLimit = 255;

    // The trimmed name split at runs of white space: the first word, then the rest joined by
    // single spaces. Phone and e-mail as passed in.
    static Fields initialFields(const QString &name, const QString &phone, const QString &email);
    // The message of each invalid field.
    static QMap<Field, QString> validate(const Fields &fields);
    // "first_name" and "last_name" always, "phone" and "email" when not empty; all trimmed.
    static Json body(const Fields &fields);
};

} // namespace kelvra
