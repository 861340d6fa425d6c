#pragma once
// Every amount and date on a receipt goes through these, in the store's own receipt format
// (separators, currency position, date pattern) rather than the screen's.

#include "data/models/money.h"
#include "data/models/receipt/receipt_settings_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace kelvra {

class ReceiptFormatters {
public:
    // "MVR 1,234.50", or "1,234.50 MVR" when currency_position is "after".
    static QString currency(const QString &currencyCode, const ReceiptSettingsModel &settings,
                            double amount);
    static QString currency(const QString &currencyCode, const ReceiptSettingsModel &settings,
                            const Money &amount);
    // Two decimals with the store's separators; the sign is the amount's own, so -0.001
    // gives "-0.00".
    static QString number(const ReceiptSettingsModel &settings, double amount);
    // The date through the settings' date_format.
    static QString dateTime(const QDateTime &date, const ReceiptSettingsModel &settings);

private:
    // Y y m n d j H h i s A a become parts of the date; every other character is copied as it
    // is (there is no escape character).
    static QString formatPhpDate(const QDateTime &date, const QString &pattern);
};

} // namespace kelvra
