#include "features/restaurant/orders/state/restaurant_customer_picker_controller.h"

#include "features/restaurant/orders/state/restaurant_customer_book.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantCustomerPickerController::RestaurantCustomerPickerController(
    ProviderContainer &container, QString initialSearch, std::function<void()> changed)
    : m_container(container)
    , m_changed(std::move(changed))
    , m_search(std::move(initialSearch))
{}

RestaurantCustomerPickerController::~RestaurantCustomerPickerController() = default;

std::optional<QString> RestaurantCustomerPickerController::emptyText() const
{
    if (!m_rows.isEmpty() || m_loading)
        return std::nullopt;
    return m_error ? u"Customer list unavailable"_s : u"No customers found"_s;
}

void RestaurantCustomerPickerController::searchChanged(const QString &text)
{
    if (m_closed)
        return;
    m_search = text;
    // An answer still on its way belongs to the old text.
    ++m_serial;
    if (!m_debounce)
        m_debounce = m_container.read(clockProvider)->createTimer();
    m_debounce->start(kSearchDelay, false, [this] {
        if (!m_closed)
            load(false);
    });
}

void RestaurantCustomerPickerController::submitSearch()
{
    if (m_debounce)
        m_debounce->stop();
    load(false);
}

void RestaurantCustomerPickerController::load(bool more)
{
    if (m_closed)
        return;
    const int serial = ++m_serial;
    const int page = more ? m_currentPage + 1 : 1;
    m_loading = true;
    m_error.reset();
    if (m_changed)
        m_changed();
    m_tasks.start(runLoad(serial, page, more), u"[Restaurant] customer page"_s);
}

QCoro::Task<> RestaurantCustomerPickerController::runLoad(int serial, int page, bool more)
{
    const TaskScope::Token open = m_tasks.token();
    try {
        auto listing = listRestaurantCustomers(m_container, kPageSize, m_search.trimmed(), page);
        RestaurantCustomerPage answer = co_await std::move(listing);
        if (!open || m_closed || serial != m_serial)
            co_return;
        if (more)
            m_rows.append(answer.customers);
        else
            m_rows = std::move(answer.customers);
        m_currentPage = page;
        m_lastPage = answer.lastPage;
        m_loading = false;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!open || m_closed || serial != m_serial)
            co_return;
        m_error = restaurantCustomerErrorText(failure);
        m_loading = false;
    }
    if (m_changed)
        m_changed();
}

void RestaurantCustomerPickerController::close()
{
    m_closed = true;
    m_debounce.reset();
}

CreateRestaurantCustomerForm::Fields
CreateRestaurantCustomerForm::initialFields(const QString &name, const QString &phone,
                                            const QString &email)
{
    static const QRegularExpression space(u"\\s+"_s);
    const QStringList words = name.trimmed().split(space, Qt::SkipEmptyParts);
    Fields fields;
    fields.firstName = words.isEmpty() ? QString() : words.first();
    fields.lastName = words.mid(1).join(QLatin1Char(' '));
    fields.phone = phone;
    fields.email = email;
    return fields;
}

QMap<CreateRestaurantCustomerForm::Field, QString>
CreateRestaurantCustomerForm::validate(const Fields &fields)
{
    static const QRegularExpression emailPattern(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    QMap<Field, QString> errors;
    if (fields.firstName.trimmed().isEmpty())
        errors.insert(Field::firstName, u"Required"_s);
    const QString email = fields.email.trimmed();
    if (!email.isEmpty() && !emailPattern.match(email).hasMatch())
        errors.insert(Field::email, u"Enter a valid email"_s);
    return errors;
}

Json CreateRestaurantCustomerForm::body(const Fields &fields)
{
    Json body = Json::object();
    body["first_name"] = fields.firstName.trimmed().toStdString();
    body["last_name"] = fields.lastName.trimmed().toStdString();
    if (!fields.phone.trimmed().isEmpty())
        body["phone"] = fields.phone.trimmed().toStdString();
    if (!fields.email.trimmed().isEmpty())
        body["email"] = fields.email.trimmed().toStdString();
    return body;
}

} // namespace kelvra
