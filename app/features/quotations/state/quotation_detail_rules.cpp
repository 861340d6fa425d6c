#include "features/quotations/state/quotation_detail_rules.h"

#include "foundation/utils/file_save.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool quotationDetailAboveZero(const std::optional<qint64> &cents)
{
    return cents && *cents > 0;
}

} // namespace

QList<QuotationFact> quotationHeaderFacts(const QuotationModel &quotation)
{
    const QString currency = quotationCurrency(quotation);
    QList<QuotationFact> facts{
        {u"Issued"_s, formatQuotationDate(quotation.issueDate())},
        {u"Valid until"_s, formatQuotationDate(quotation.validUntil())},
        {u"Total"_s, formatQuotationMoneyCents(quotation.totalCents(), currency)},
    };
    if (quotation.requiresApproval())
        facts.append({u"Requires approval"_s, u"Yes"_s});
    if (quotation.convertedOrderId())
        facts.append(
            {quotation.isPartiallyConverted() ? u"Partially converted"_s : u"Converted to order"_s,
             *quotation.convertedOrderId()});
    return facts;
}

QStringList quotationCustomerLines(const QuotationModel &quotation)
{
    QStringList lines{hasText(quotation.customerName()) ? *quotation.customerName() : u"Walk-in"_s};
    if (hasText(quotation.customerEmail()))
        lines << *quotation.customerEmail();
    if (hasText(quotation.customerPhone()))
        lines << *quotation.customerPhone();
    return lines;
}

QString quotationQuantityText(double quantity)
{
    QString text = QString::number(quantity, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == u"-0"_s)
        text = u"0"_s;
    return text;
}

QString quotationLineSubtitle(const QuotationItemModel &item, const QString &currency)
{
    QStringList parts;
    if (hasText(item.variantTitle()) && *item.variantTitle() != u"Default Title"_s)
        parts << *item.variantTitle();
    if (hasText(item.sku()))
        parts << u"SKU "_s + *item.sku();
    const QString price = formatQuotationMoneyCents(item.unitPriceCents(), currency);
    if (item.soldByWeight()) {
        const QString unit = hasText(item.weightUnit()) ? *item.weightUnit() : u"kg"_s;
        parts << formatWeight(item.quantity(), unit) + u" \u00d7 "_s + price;
    } else {
        parts << quotationQuantityText(item.quantity()) + u" \u00d7 "_s + price;
    }
    return parts.join(u" \u2022 "_s);
}

QList<QuotationTotalsRow> quotationTotalsRows(const QuotationModel &quotation)
{
    const QString currency = quotationCurrency(quotation);
    const auto money = [&currency](qint64 cents) {
        return formatQuotationMoneyCents(cents, currency);
    };
    QList<QuotationTotalsRow> rows{{u"Subtotal"_s, money(quotation.subtotalCents())}};
    if (quotationDetailAboveZero(quotation.totalDiscountCents()))
        rows.append({u"Discount"_s, u"- "_s + money(quotation.totalDiscountCents())});
    if (quotationDetailAboveZero(quotation.couponDiscountCents()))
        rows.append({u"Coupon "_s + quotation.couponCode().value_or(QString()),
                     u"- "_s + money(*quotation.couponDiscountCents())});
    rows.append({u"Tax"_s, money(quotation.totalTaxCents())});
    rows.append({u"Total"_s, money(quotation.totalCents()), true});
    if (quotationDetailAboveZero(quotation.paidAmountCents())) {
        rows.append({u"Paid"_s, money(*quotation.paidAmountCents())});
        rows.append({u"Balance due"_s, money(quotation.balanceDueCents().value_or(0))});
    }
    return rows;
}

QString quotationActivityTitle(const QuotationActivityEntry &entry)
{
    return entry.title;
}

QString quotationActivitySubtitle(const QuotationActivityEntry &entry)
{
    return entry.at;
}

QString quotationPdfFileName(const QString &quotationNumber)
{
    // A separator in the number would otherwise cut it down to its last part.
    QString base = quotationNumber;
    base.replace(u'/', u'_');
    base.replace(u'\\', u'_');
    return cleanFileName(base, {}, u"quotation"_s) + u".pdf"_s;
}

} // namespace kelvra
