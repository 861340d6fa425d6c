#pragma once
// What the back office's customer list shows of the list holder's rows: the screen's filter,
// the count badge, the row's initials, order count and credit chip, the display currency,
// and the export of the customer book. Widget-free, so the screen stays a thin mirror.

#include "data/models/customer_model.h"
#include "data/models/reports/report_export.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>

namespace kelvra {

class AuthState;
class ProviderContainer;

// The screen's own filter of the rows already loaded; only `marketing` reaches the export.
enum class CustomerListFilter { all, withCredit, marketing };

// `withCredit` keeps the customers with a credit account: a credit limit above 0 (in cents).
bool customerListFilterKeeps(CustomerListFilter filter, const CustomerModel &customer);
// The rows that pass, in the holder's order (`all` hands back the list itself).
PagedRows<CustomerModel> visibleCustomers(const PagedRows<CustomerModel> &customers,
                                          CustomerListFilter filter);

// "12 of 340" while fewer rows are visible than the total, "340" otherwise, empty for none.
QString customerCountBadge(qsizetype visible, std::int64_t total);

// The avatar's letters: the first of the first and of the last name; without names the first
// character of the e-mail, else of the phone, else "?"; upper-cased, at most two.
QString customerListInitials(const CustomerModel &customer);
// "0 orders", "1 order", "2 orders".
QString customerOrdersText(std::int64_t count);

// An amount cut short: "2.5M" from a million, "1.0k" from a thousand, "800" below.
QString customerShortAmount(double amount);
// "800 / 1.0k MVR".
QString customerCreditChipText(double used, double limit, const QString &currency);
// How full the account is: above the limit, at three quarters or more, or below.
enum class CustomerCreditLevel { normal, nearLimit, overLimit };
CustomerCreditLevel customerCreditLevel(double used, double limit);

// The selected store's currency code, "MVR" without one.
QString customerListCurrency(const AuthState &auth);

// The store's customer book as the server makes the file ("csv" or "pdf"); the Marketing
// filter asks for the customers who accept marketing, the other filters for everyone.
QCoro::Task<ReportExportBytes> exportCustomerList(ProviderContainer &container,
                                                  CustomerListFilter filter, QString format);

} // namespace kelvra
