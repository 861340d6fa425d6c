#pragma once
// How every quotation screen writes a quotation's money and dates: the quotation's own
// currency code before the amount, and the day in one short form.

#include "data/models/quotation_model.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The quotation's currency code, "USD" when it has none.
QString quotationCurrency(const QuotationModel &quotation);
// "EUR 1,234.50": the code, a blank, thousands grouped with "," and two decimals. An amount
// that rounds to zero never shows a minus.
QString formatQuotationMoney(double amount, const QString &currency);
QString formatQuotationMoneyCents(qint64 cents, const QString &currency);

// A date text of the server: a bare day ("2026-12-13") is that day's start, a moment (ISO
// 8601, or with a blank before the time) is taken in local time; none when absent, empty or
// unreadable.
std::optional<QDateTime> parseQuotationDate(const std::optional<QString> &text);
// A day field of the server ("issue_date", "valid_until"): the calendar day its text starts
// with, whatever time and zone follow ("2027-01-12T00:00:00Z" is 12 January everywhere); none
// when absent, empty or unreadable.
std::optional<QDate> parseQuotationDay(const std::optional<QString> &text);
// "Dec 13, 2026"; "—" for none.
QString quotationDateText(const std::optional<QDate> &date);
// A day field of the server as "Dec 13, 2026"; "—" when absent or unreadable.
QString formatQuotationDate(const std::optional<QString> &text);

} // namespace kelvra
