#pragma once
// The vendor sheet's form and the vendor writes: the entries a sheet starts with, the payload
// (blank optional fields left out), one create key per sheet opening, and the save and delete
// that refresh the vendor list and the vendor pickers.

#include "data/models/expense_model.h"
#include "features/expenses/state/expense_setting_writes.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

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
    const QString &createKey() const { return m_createKey; }

    // "name", the optional fields not blank, then "is_active".
    Json payload(const Entries &entries) const;

private:
    std::optional<QString> m_id;
    Entries m_start;
    QString m_createKey;
};

QCoro::Task<ExpenseSettingOutcome> saveExpenseVendor(ProviderContainer &container,
                                                     std::optional<QString> id, Json payload,
                                                     QString createKey);
QCoro::Task<ExpenseSettingOutcome> deleteExpenseVendor(ProviderContainer &container, QString id);

} // namespace kelvra
