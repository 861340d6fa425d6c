#pragma once
// The sale's customer picker without its widgets: the search text and tabs, the create form
// with the store's extra customer fields and their checks, and the answer. Whoever is picked
// or created becomes the current cart's customer before the answer is given. Once closed it
// ignores whatever still arrives (a late field list, a creation that ends after the close).

#include "data/models/customer_model.h"
#include "data/models/order_custom_field_model.h"
#include "data/repositories/customer_repository.h"
#include "foundation/state/subscription.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

// First letters of the first and last name (each when there is one), upper-cased; with no
// names the e-mail's first letter; "?" when that is empty too.
QString customerInitials(const CustomerModel &customer);

// What one row of the customer list says.
struct CustomerRowView {
    QString customerId;
    QString initials;
    QString name;
    QString email;       // empty: no e-mail line
    QString phone;       // empty: no phone line
    QString tier;        // the loyalty tier, trimmed; empty: no badge
    QString ordersBadge; // "3 orders", empty below 1
};
CustomerRowView customerRowView(const CustomerSearchResult &entry);

enum class CustomerSearchTab { results, recent };
// Whom a pick is for: the register's sale (its cart takes the customer), or only the screen
// that opened the search (a back-office order): then the till's cart is never touched.
enum class CustomerPickFor { sale, caller };
enum class CustomerResultsView { prompt, searching, failed, empty, hits };

class CustomerSearchForm {
public:
    // Empties the shared search text, so no earlier query shows behind the empty field.
    explicit CustomerSearchForm(ProviderContainer &container,
                                CustomerPickFor pickFor = CustomerPickFor::sale);
    ~CustomerSearchForm();
    CustomerSearchForm(const CustomerSearchForm &) = delete;
    CustomerSearchForm &operator=(const CustomerSearchForm &) = delete;

    // After every change of what is shown.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }
    // Once, when the dialog is to close: the picked or created customer, or none.
    void setOnClosed(std::function<void(const std::optional<CustomerModel> &)> onClosed)
    {
        m_onClosed = std::move(onClosed);
    }

    // The sale's customer; none when the pick is for the caller.
    std::optional<CustomerModel> currentCustomer() const;

    // Search field and tabs.
    const QString &query() const { return m_query; }
    void setQuery(const QString &text);
    void clearQuery() { setQuery(QString()); }
    CustomerSearchTab tab() const { return m_tab; }
    void setTab(CustomerSearchTab tab);
    CustomerResultsView resultsView() const;
    QList<CustomerSearchResult> hits() const;
    // The failure's text form, while resultsView() is failed.
    QString searchFailure() const;
    QList<CustomerSearchResult> recent() const;

    // Picks an entry of either tab: recent list, the sale's cart (for a sale), close with it.
    void select(const CustomerSearchResult &entry);
    // Clears the sale's customer (for a sale) and closes without an answer.
    void removeCustomer();
    // The close button or a tap outside: nothing changes.
    void dismiss();
    bool isClosed() const { return m_closed; }

    // Create form. Switching keeps everything typed and every message.
    bool createFormShown() const { return m_createForm; }
    void showCreateForm();
    void backToSearch();

    // The field definitions, fetched once per opening; a failure leaves none, silently.
    QCoro::Task<> loadFields();
    bool fieldsLoading() const { return m_fieldsLoading; }
    const QList<OrderCustomFieldModel> &fields() const { return m_fields; }

    QString firstName;
    QString lastName;
    QString address;
    const QString &email() const { return m_email; }
    const QString &phone() const { return m_phone; }
    // Either clears the contact message: the banner falls back to the first field message.
    void setEmail(const QString &text);
    void setPhone(const QString &text);

    QString customText(const QString &key) const { return m_customTexts.value(key); }
    // Clears that field's message; the banner falls back to the first remaining one.
    void setCustomText(const QString &key, const QString &text);
    // Empty when the field has none.
    QString customError(const QString &key) const { return m_customErrors.value(key); }
    const std::optional<QString> &banner() const { return m_banner; }

    bool creating() const;
    bool canCreate() const { return !m_fieldsLoading && !creating(); }
    // "Loading fields...", "Creating..." or "Create Customer".
    QString createButtonText() const;
    // Checks the form and creates the customer; on success it is selected and the form
    // closes, else the banner says why. Nothing while the fields load or a creation runs.
    QCoro::Task<> create();

private:
    void watchSearch(bool on);
    void fallBackBanner();
    std::optional<QString> firstFieldError() const;
    void finish(const std::optional<CustomerModel> &answer);
    void changed();

    ProviderContainer &m_container;
    CustomerPickFor m_pickFor;
    std::function<void()> m_onChanged;
    std::function<void(const std::optional<CustomerModel> &)> m_onClosed;
    std::shared_ptr<bool> m_open = std::make_shared<bool>(true);
    bool m_closed = false;

    QString m_query;
    CustomerSearchTab m_tab = CustomerSearchTab::results;
    bool m_createForm = false;
    bool m_fieldsLoading = true;
    QList<OrderCustomFieldModel> m_fields;
    QString m_email;
    QString m_phone;
    QHash<QString, QString> m_customTexts;
    QHash<QString, QString> m_customErrors;
    std::optional<QString> m_banner;

    Subscription m_cartWatch;
    Subscription m_queryWatch;
    Subscription m_searchWatch;
    Subscription m_recentWatch;
    Subscription m_creationWatch;
};

} // namespace kelvra
