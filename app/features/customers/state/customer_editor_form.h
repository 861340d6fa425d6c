#pragma once
// The back office's customer editor without its widgets: the start values taken from the
// customer (the server's copy, so a save does not undo a change made elsewhere since the list
// was read), the checks, the tags, the approval a protected change needs, and the write.
//
// An edit sends only what the user changed: changing only the note sends only the note, and a
// protected field left as it was is not sent even by a holder of "customers:write", so a
// save never puts back a value someone else has changed meanwhile. A cleared email or phone
// is not sent (the server keeps it); a cleared name or note is sent as "".
//
// A creation keeps one request id from the editor's opening until the server answers it for
// certain, so a creation whose answer was lost (or that was put off) is answered by the
// server's first one, not made twice; after a refusal (a duplicate, a validation error) the
// next save is a new creation under a new id. The approval token is never kept here: it goes
// only into the write it is given to.

#include "data/api/endpoints/customers_api.h"
#include "data/models/customer_model.h"
#include "data/models/order_custom_field_model.h"
#include "data/repositories/customer_repository.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace kelvra {

class ProviderContainer;

inline constexpr const char *kCustomerEditorApprovalTitle = "Manager approval required";

// What the user may write without approval.
struct CustomerEditorRights {
    bool powerFields = false; // "customers:write"
    bool creditLimit = false; // "customers:credit_limit"
};

class CustomerEditorForm {
public:
    // None: a new customer.
    explicit CustomerEditorForm(std::optional<QString> customerId = std::nullopt);

    bool isNew() const { return !m_customerId.has_value(); }
    const std::optional<QString> &customerId() const { return m_customerId; }
    // The creation's request id: made with the form, new after a definite refusal.
    const QString &requestId() const { return m_requestId; }
    // After a failed creation: an uncertain outcome keeps the request id for the retry, any
    // other failure ends it.
    void creationFailed(std::exception_ptr failure);

    // The editor's copy of the customer (edit mode): every field starts from it. Later calls
    // (an address change) replace the customer but keep what was typed.
    void start(const CustomerModel &customer);
    // Replaces the customer the address card shows; typed values stay.
    void setCustomer(const CustomerModel &customer) { m_customer = customer; }
    const std::optional<CustomerModel> &customer() const { return m_customer; }
    // The definitions in server order; a field's text starts from the customer's value (none
    // for a select field whose value is not one of its options).
    void setDefinitions(QList<OrderCustomFieldModel> definitions);
    const QList<OrderCustomFieldModel> &definitions() const { return m_definitions; }

    QString firstName;
    QString lastName;
    QString email;
    QString phone;
    QString note;
    QString streetAddress; // a new customer only
    QString creditLimitText;
    bool acceptsMarketing = false;
    bool taxExempt = false;

    QString customText(const QString &key) const { return m_customTexts.value(key); }
    void setCustomText(const QString &key, const QString &text) { m_customTexts[key] = text; }

    // Tags: trimmed; an empty text or one already there (exact) adds nothing.
    const QStringList &tags() const { return m_tags; }
    bool addTag(const QString &text);
    // Removes every tag equal to `tag`.
    void removeTag(const QString &tag);

    // Field checks: a message under the field, or none.
    static std::optional<QString> emailError(const QString &text);
    std::optional<QString> customFieldError(const OrderCustomFieldModel &definition) const;
    bool fieldsValid() const;
    // The form-wide checks Save makes before any approval: the message, or none.
    std::optional<QString> saveRefusal() const;
    // The new limit, when one is typed and valid.
    std::optional<double> newCreditLimit() const;

    bool tagsChanged() const;
    bool taxExemptChanged() const;
    // The permissions the approval must grant; empty: no approval needed.
    QStringList missingPermissions(const CustomerEditorRights &rights) const;
    static QString approvalTitle() { return QString::fromLatin1(kCustomerEditorApprovalTitle); }
    static QString approvalMessage();
    QString approvalReason() const;
    // The sidebar's "Manager approval" text; none when the user needs no approval at all.
    static std::optional<QString> approvalHint(const CustomerEditorRights &rights);

    // The write of an edit: only what changed; the protected fields when changed and allowed
    // (held, or `elevatedToken` given).
    CustomerWrite updateWrite(const CustomerEditorRights &rights,
                              std::optional<QString> elevatedToken) const;
    // The creation, under the form's request id.
    NewCustomer newCustomer(const CustomerEditorRights &rights,
                            std::optional<QString> elevatedToken) const;

    // What a failed save shows: a duplicate's or refusal's message, else "Failed to save: "
    // and the failure's text form.
    static QString saveFailureText(std::exception_ptr failure);

    // The server's copy of the customer while online (the device's offline).
    static QCoro::Task<CustomerModel> loadCustomer(ProviderContainer &container, QString id);
    // The store's extra customer fields; none when they cannot be read.
    static QCoro::Task<QList<OrderCustomFieldModel>> loadDefinitions(ProviderContainer &container);

private:
    Json customFieldsJson() const;
    bool customFieldsChanged() const;
    bool sendsPowerFields(const CustomerEditorRights &rights,
                          const std::optional<QString> &elevatedToken) const;

    std::optional<QString> m_customerId;
    QString m_requestId;
    std::optional<CustomerModel> m_customer;
    // The customer as the form started: what "changed" is measured against.
    std::optional<CustomerModel> m_start;
    QList<OrderCustomFieldModel> m_definitions;
    QHash<QString, QString> m_customTexts;
    // The texts each custom field started with.
    QHash<QString, QString> m_startCustomTexts;
    QStringList m_tags;
};

// The addresses card: the default address first, the others in their stored order. The
// default is the customer's default address (by id) where it has one, so an address added as
// default outranks the former default whose own flag a merged copy may still hold; each
// address's flag is set to match.
QList<CustomerAddress> customerAddressesDefaultFirst(const CustomerModel &customer);
// The delete question's text; a default address adds the line about the promotion.
QString customerAddressDeleteMessage(bool isDefault);
// What an address typed in the address dialog sends.
AddressWrite customerAddressWrite(const CustomerAddress &typed);

} // namespace kelvra
