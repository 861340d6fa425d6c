#include "features/products/state/variant_stock_form.h"

#include "data/repositories/location_repository.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/entries/location_repository_provider.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <cmath>
#include <coroutine>

using namespace Qt::StringLiterals;

namespace kelvra {

QString variantCurrencyLabel(const SessionContext &session)
{
    if (const std::optional<StoreModel> &store = session.selectedStore()) {
        if (store->currencySymbol() && !store->currencySymbol()->isEmpty())
            return *store->currencySymbol();
        if (store->currency() && !store->currency()->isEmpty())
            return *store->currency();
    }
    return QString::fromLatin1(kDefaultCurrency);
}

QString variantMetaLine(const VariantModel &variant, const QString &currency)
{
    QStringList parts;
    parts << currency + u' ' + formatAmountCents(variant.priceCents());
    parts << (variant.inventoryPolicy() == u"continue"_s ? u"Oversell allowed"_s
                                                         : u"Stops at zero"_s);
    if (variant.soldByUnit() || variant.soldByWeight()) {
        QString unit = u"By unit"_s;
        const std::optional<qint64> unitPrice =
            variant.unitPriceCents() ? variant.unitPriceCents() : variant.weightUnitPriceCents();
        if (unitPrice)
            unit += u" • "_s + formatAmountCents(*unitPrice) + u'/' + variant.effectivePriceUnit();
        parts << unit;
    }
    if (variant.sku() && !variant.sku()->isEmpty())
        parts << u"SKU "_s + *variant.sku();
    if (variant.barcode() && !variant.barcode()->isEmpty())
        parts << u"Barcode "_s + *variant.barcode();
    return parts.join(u"  •  "_s);
}

double variantTotalAvailable(const ProductLocationStock &stock, const QString &variantId)
{
    double total = 0;
    for (const auto &[locationId, levels] : stock) {
        const auto found = levels.constFind(variantId);
        if (found != levels.constEnd())
            total += found->available().toDouble();
    }
    return total;
}

QString stockFigureText(double value)
{
    if (!std::isfinite(value))
        return u"0"_s;
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 12);
}

StockChipLook stockChipLook(std::optional<double> total, bool loading, bool failed)
{
    if (loading)
        return {StockChipKind::checking, u"Checking stock…"_s};
    if (failed || !total)
        return {StockChipKind::unavailable, u"Stock unavailable"_s};
    if (*total <= 0)
        return {StockChipKind::outOfStock, u"Out of stock"_s};
    if (*total < 5)
        return {StockChipKind::low, u"Low stock · "_s + stockFigureText(*total)};
    return {StockChipKind::inStock, stockFigureText(*total) + u" in stock"_s};
}

QList<VariantPositionWrite> variantReorderWrites(int oldIndex, int newIndex,
                                                 const QStringList &variantIds)
{
    if (oldIndex < newIndex)
        newIndex -= 1;
    const int count = static_cast<int>(variantIds.size());
    if (oldIndex == newIndex || oldIndex < 0 || oldIndex >= count || newIndex < 0 ||
        newIndex >= count)
        return {};
    QStringList moved = variantIds;
    moved.move(oldIndex, newIndex);
    QList<VariantPositionWrite> writes;
    for (int position = std::min(oldIndex, newIndex); position <= std::max(oldIndex, newIndex);
         ++position)
        writes.append({moved[position], position});
    return writes;
}

StockAdjustForm::StockAdjustForm(QString variantId, QString locationId, double onHand)
    : m_variantId(std::move(variantId))
    , m_locationId(std::move(locationId))
    , m_onHand(onHand)
{}

std::optional<double> StockAdjustForm::entered() const
{
    // To the millionth a stock figure is shown in, signed for an adjustment.
    constexpr int decimals = 6;
    TypedDecimalRule rule = typedQuantityRule(decimals);
    rule.allowNegative = true;
    const std::optional<qint64> scaled = readTypedDecimal(quantityText, rule).scaled;
    if (!scaled)
        return std::nullopt;
    return typedDecimalToReal(*scaled, decimals);
}

double StockAdjustForm::preview() const
{
    const std::optional<double> value = entered();
    if (!value)
        return m_onHand;
    return mode == StockMutationMode::set ? *value : m_onHand + *value;
}

bool StockAdjustForm::canSubmit() const
{
    const std::optional<double> value = entered();
    if (!value)
        return false;
    if (mode == StockMutationMode::set ? *value < 0 : *value == 0)
        return false;
    return preview() >= 0;
}

void StockAdjustForm::bump(int step)
{
    const double next = entered().value_or(0) + step;
    quantityText = stockFigureText(next);
}

InventoryQuantityAction StockAdjustForm::action()
{
    InventoryQuantityChange change{m_variantId,  entered().value_or(0), reason,
                                   m_locationId, std::nullopt,          m_onHand};
    QString key = m_key.sending(change);
    m_sent = change;
    return InventoryQuantityAction{std::move(change), std::move(key)};
}

void StockAdjustForm::failed(std::exception_ptr error)
{
    if (!m_sent || keepsWriteKey(error))
        return;
    m_key.refused(*m_sent);
}

QCoro::Task<InventoryMutationResult>
submitStockChange(ProviderContainer &container, StockMutationMode mode,
                  InventoryQuantityAction action, QString productId, std::function<void()> written)
{
    auto controller = container.notifier(inventoryMutationControllerProvider);
    auto repository = container.read(locationRepositoryProvider);
    const std::optional<QString> locationId = action.change.locationId;
    auto writing = mode == StockMutationMode::set ? controller->setQuantity(std::move(action))
                                                  : controller->adjustQuantity(std::move(action));
    const InventoryMutationResult result = co_await std::move(writing);
    if (written)
        written();
    if (locationId) {
        auto reading = repository->getInventoryLevels(*locationId, true, true, productId);
        co_await std::move(reading);
    }
    reloadProductStock(container, productId);
    co_return result;
}

void reloadProductStock(ProviderContainer &container, const QString &productId)
{
    container.invalidate(productLocationInventoryProvider(productId));
}

} // namespace kelvra
