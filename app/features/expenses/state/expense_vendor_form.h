#pragma once
// The vendor sheet's form and the vendor writes: the entries a sheet starts with, what a save
// refuses (a blank legal name), the payload (blank optional fields left out), the key of the
// sheet's create, and the save and delete that refresh the vendor list and the vendor pickers.

#include "data/models/expense_model.h"
#include "features/expenses/state/expense_setting_writes.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

// The avatar's letter: the label's first character upper-cased, "?" for an empty label.
QString expenseVendorInitial(const VendorModel &vendor);
// The e-mail address, the phone and "inactive", those the vendor has, joined by " · ".
QString expenseVendorSubtitle(const VendorModel &vendor);

class ExpenseVendorForm {
public:
    explicit ExpenseVendorForm(std::optional<VendorModel> vendor);

    struct Entries {
        QString name;
        QString displayName;
        QString email;
        QString phone;
        QString taxNumber;
        QString notes;
        bool isActive = true;
    };
    const Entries &start() const { return m_start; }
    const std::optional<QString> &id() const { return m_id; }
    const std::shared_ptr<EditorWriteKey> &writeKey() const { return m_key; }

    // Why a save is refused, by the field the server names: "name" is "Required" when blank.
    static QList<FieldMessage> check(const Entries &entries);
    // "name", the optional fields not blank, then "is_active".
    Json payload(const Entries &entries) const;

private:
    std::optional<QString> m_id;
    Entries m_start;
    std::shared_ptr<EditorWriteKey> m_key;
};

// Creates the vendor under `key` or updates vendor `id`; on success the vendor list and the
// pickers read again.
QCoro::Task<ExpenseSettingOutcome> saveExpenseVendor(ProviderContainer &container,
                                                     std::optional<QString> id, Json payload,
                                                     std::shared_ptr<EditorWriteKey> key);
QCoro::Task<ExpenseSettingOutcome> deleteExpenseVendor(ProviderContainer &container, QString id);

} // namespace kelvra
