#include "features/inventory/state/receive_stock_form_model.h"

#include "foundation/state/ref.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "session/session_context.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr auto kReceiptDot = u" · ";
// The most one received line may hold, as the history reads it.
constexpr double kMaxReceivedLineQuantity = 1'000'000'000;
// A typed quantity is kept to the billionth a line's value is worked out in.
constexpr int kReceivedQuantityDecimals = 9;

TypedDecimal typedReceivedQuantity(const QString &typed)
{
    return readTypedDecimal(typed, {.decimals = kReceivedQuantityDecimals,
                                    .maxWhole = qint64(kMaxReceivedLineQuantity)});
}

std::optional<double> positiveReceivedQuantity(const QString &typed)
{
    const std::optional<qint64> scaled = typedReceivedQuantity(typed).scaled;
    if (!scaled || *scaled <= 0)
        return std::nullopt;
    return typedDecimalToReal(*scaled, kReceivedQuantityDecimals);
}

std::optional<QString> receiptTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

bool receiptHasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

QString receiptOrDash(const std::optional<QString> &text)
{
    return receiptHasText(text) ? *text : u"-"_s;
}

QString receiptMicrosText(std::int64_t micros)
{
    return formatTrimmedDecimal(field::microsToReal(micros));
}

// A line's value is kept exact, in units of a millionth of a unit cost times a billionth of a
// quantity, so a receipt's lines add up before the one rounding to the cent.
using ReceiptValue = __int128;
constexpr ReceiptValue kQuantityScale = 1'000'000'000;
constexpr ReceiptValue kValuePerCent = ReceiptValue(field::kMicrosPerUnit / 100) * kQuantityScale;
constexpr ReceiptValue kMaxReceiptValue = ReceiptValue(kMaxMoneyCents) * kValuePerCent;
constexpr std::int64_t kMaxMicros = kMaxMoneyCents * (field::kMicrosPerUnit / 100);

ReceiptValue clampedValue(ReceiptValue value)
{
    return std::clamp(value, -kMaxReceiptValue, kMaxReceiptValue);
}

// The quantity in billionths, from the digits of its shortest form (the typed text); beyond
// nine decimals is too small to move a cent.
ReceiptValue quantityBillionths(double quantity)
{
    const QString text = QString::number(std::abs(quantity), 'f', QLocale::FloatingPointShortest);
    ReceiptValue whole = 0;
    ReceiptValue fraction = 0;
    int digits = 0;
    bool afterPoint = false;
    for (const QChar ch : text) {
        if (ch == u'.') {
            afterPoint = true;
        } else if (ch >= u'0' && ch <= u'9') {
            if (!afterPoint)
                whole = whole * 10 + (ch.unicode() - '0');
            else if (digits < 9) {
                fraction = fraction * 10 + (ch.unicode() - '0');
                ++digits;
            }
        }
    }
    for (; digits < 9; ++digits)
        fraction *= 10;
    const ReceiptValue billionths = whole * kQuantityScale + fraction;
    return quantity < 0 ? -billionths : billionths;
}

ReceiptValue lineValue(const receive_form::DraftLine &line)
{
    if (!line.unitCostMicros || !std::isfinite(line.quantity))
        return 0;
    // Both held to what a line may hold, so the product stays far inside the wide integer.
    const std::int64_t micros = std::clamp(*line.unitCostMicros, -kMaxMicros, kMaxMicros);
    const double quantity =
        std::clamp(line.quantity, -kMaxReceivedLineQuantity, kMaxReceivedLineQuantity);
    return clampedValue(ReceiptValue(micros) * quantityBillionths(quantity));
}

// Half away from zero, once.
std::int64_t centsOfValue(ReceiptValue value)
{
    const ReceiptValue whole = value / kValuePerCent;
    const ReceiptValue rest = value % kValuePerCent;
    ReceiptValue cents = whole;
    if (rest * 2 >= kValuePerCent)
        cents += 1;
    else if (rest * 2 <= -kValuePerCent)
        cents -= 1;
    return std::int64_t(std::clamp<ReceiptValue>(cents, -kMaxMoneyCents, kMaxMoneyCents));
}

} // namespace

namespace receive_form {

std::int64_t DraftLine::totalCents() const
{
    return centsOfValue(lineValue(*this));
}

QString unitOf(const std::optional<QString> &unit)
{
    return receiptHasText(unit) ? *unit : u"units"_s;
}

std::optional<QString> differingSellingUnit(const std::optional<QString> &stockUnit,
                                            const std::optional<QString> &sellingUnit)
{
    if (!receiptHasText(sellingUnit) || sellingUnit == stockUnit)
        return std::nullopt;
    return sellingUnit;
}

QString storeCurrency(const SessionContext &session)
{
    if (session.selectedStore() && session.selectedStore()->currency()) {
        const QString code = session.selectedStore()->currency()->trimmed();
        if (!code.isEmpty())
            return code;
    }
    return QString::fromLatin1(kDefaultCurrency);
}

namespace {

QString moneyTextOf(double amount, const QString &currency)
{
    static const QRegularExpression letters(u"^[A-Za-z]{2,5}$"_s);
    return currency + (letters.match(currency).hasMatch() ? u" "_s : QString()) +
           formatGroupedDecimal(amount);
}

} // namespace

QString moneyText(std::int64_t cents, const QString &currency)
{
    return moneyTextOf(centsToDouble(cents), currency);
}

QString microsMoneyText(std::int64_t micros, const QString &currency)
{
    return moneyTextOf(field::microsToReal(micros), currency);
}

QString lineSubtitle(const DraftLine &line, const QString &currency)
{
    QStringList parts;
    if (!line.variantTitle.isEmpty())
        parts << line.variantTitle;
    if (receiptHasText(line.sku))
        parts << u"SKU "_s + *line.sku;
    const QString unit = unitOf(line.stockUnitCode);
    parts << u"Qty "_s + formatTrimmedDecimal(line.quantity) + u' ' + unit;
    if (const auto selling = differingSellingUnit(line.stockUnitCode, line.sellingUnitCode))
        parts << u"Sold in "_s + *selling;
    if (line.unitCostMicros) {
        parts << u"Unit "_s + microsMoneyText(*line.unitCostMicros, currency) + u'/' + unit;
        parts << u"Total "_s + moneyText(line.totalCents(), currency);
    }
    if (line.batchNumber)
        parts << u"Batch "_s + *line.batchNumber;
    if (line.expirationDate)
        parts << u"Exp "_s + *line.expirationDate;
    return parts.join(kReceiptDot);
}

QString quantityText(const QList<DraftLine> &lines)
{
    if (lines.isEmpty())
        return u"0 base units"_s;
    double sum = 0;
    bool shared = true;
    const QString first = unitOf(lines.front().stockUnitCode);
    for (const DraftLine &line : lines) {
        sum += line.quantity;
        shared = shared && unitOf(line.stockUnitCode) == first;
    }
    return formatTrimmedDecimal(sum) + (shared ? u' ' + first : u" base units"_s);
}

std::int64_t totalCostCents(const QList<DraftLine> &lines)
{
    ReceiptValue total = 0;
    // Held to the shop's range at every step, like every line total.
    for (const DraftLine &line : lines)
        total = clampedValue(total + lineValue(line));
    return centsOfValue(total);
}

std::optional<double> lineQuantity(const QString &typed)
{
    return positiveReceivedQuantity(typed);
}

std::optional<std::int64_t> lineUnitCost(const QString &typed)
{
    // No sign, as the cost input takes it: "-0" is no cost either.
    const QString text = typed.trimmed();
    if (!isUnitCostTyping(text))
        return std::nullopt;
    return readTypedDecimal(text, typedUnitCostRule()).scaled;
}

bool isUnitCostTyping(const QString &text)
{
    static const QRegularExpression pattern(uR"(^\d*\.?\d{0,6}$)"_s);
    return pattern.match(text).hasMatch();
}

QString unitCostInputText(std::int64_t micros)
{
    QString text =
        QString::number(field::microsToReal(micros), 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

QString costPriceInputText(std::int64_t cents)
{
    return unitCostInputText(cents * (field::kMicrosPerUnit / 100));
}

QString quantityInputText(double quantity)
{
    return formatTrimmedDecimal(quantity);
}

QString costingMethodText(const std::optional<QString> &method)
{
    const QString name = method.value_or(QString());
    if (name == u"standard"_s)
        return u"Manual variant cost is used as a fallback for inventory valuation."_s;
    if (name == u"wac"_s)
        return u"Updates the average cost on receipt (WAC pricing)."_s;
    if (name == u"batch_specific"_s)
        return u"Recorded on the batch. Batch cost is authoritative for margin."_s;
    return u"Costing method is not reported by the server; verify settings before relying on "
           u"cost behavior."_s;
}

std::optional<QString> lineProblem(const LineInput &input)
{
    const TypedDecimal quantity = typedReceivedQuantity(input.quantity);
    if (!quantity.scaled)
        return u"Quantity: "_s + quantity.problem;
    if (*quantity.scaled <= 0)
        return u"Enter a quantity above 0."_s;
    if (input.unitCost.trimmed().isEmpty())
        return std::nullopt;
    const TypedDecimal cost = readTypedDecimal(input.unitCost, typedUnitCostRule());
    if (!cost.scaled)
        return u"Unit cost: "_s + cost.problem;
    if (!lineUnitCost(input.unitCost))
        return u"Unit cost: Enter 0 or more."_s;
    return std::nullopt;
}

std::optional<DraftLine> lineFrom(const LineInput &input,
                                  const std::optional<PickedVariant> &picked,
                                  const std::optional<DraftLine> &editing)
{
    const std::optional<double> quantity = lineQuantity(input.quantity);
    if (!quantity || (!picked && !editing) || lineProblem(input))
        return std::nullopt;
    DraftLine line;
    if (editing) {
        line = *editing;
    } else {
        line.variantId = picked->variantId;
        line.productTitle = picked->productTitle;
        line.variantTitle = picked->variantTitle;
        line.sku = picked->sku;
        line.stockUnitCode = picked->stockUnitCode;
        line.sellingUnitCode = picked->sellingUnitCode;
        line.imageUrl = picked->imageUrl;
        line.imageUrls = picked->imageUrls;
    }
    line.quantity = *quantity;
    line.unitCostMicros = lineUnitCost(input.unitCost);
    line.batchNumber = receiptTrimmedOrNone(input.batchNumber);
    line.lotNumber = receiptTrimmedOrNone(input.lotNumber);
    line.expirationDate = receiptTrimmedOrNone(input.expirationDate);
    return line;
}

ReceiveStockRequest receiveRequest(const QString &locationId, const ReceiptHeader &header,
                                   const QList<DraftLine> &lines)
{
    QList<ReceiveStockLine> items;
    items.reserve(lines.size());
    for (const DraftLine &line : lines)
        items << ReceiveStockLine({.variantId = line.variantId,
                                   .quantity = line.quantity,
                                   .unitCostMicros = line.unitCostMicros,
                                   .batchNumber = line.batchNumber,
                                   .lotNumber = line.lotNumber,
                                   .expirationDate = line.expirationDate});
    std::optional<QString> date;
    if (header.receivedDate && header.receivedDate->isValid())
        date = header.receivedDate->toString(u"yyyy-MM-dd"_s);
    return ReceiveStockRequest({.locationId = locationId,
                                .supplierName = receiptTrimmedOrNone(header.supplier),
                                .purchaseOrderNumber = receiptTrimmedOrNone(header.purchaseOrder),
                                .receivedDate = date,
                                .notes = receiptTrimmedOrNone(header.notes),
                                .items = items});
}

QString receivedText(const ReceiveStockResponse &response)
{
    return u"Received "_s + formatTrimmedDecimal(response.totalQuantity()) + u" units across "_s +
           QString::number(response.totalLines()) + u" lines"_s;
}

} // namespace receive_form

namespace receipt_history {

QString rowTitle(const StockReceiptEntry &entry)
{
    if (receiptHasText(entry.productTitle()))
        return *entry.productTitle();
    if (receiptHasText(entry.variantTitle()))
        return *entry.variantTitle();
    return entry.variantId();
}

QString rowSubtitle(const StockReceiptEntry &entry)
{
    QStringList parts;
    if (receiptHasText(entry.locationName()))
        parts << *entry.locationName();
    if (receiptHasText(entry.variantSku()))
        parts << u"SKU "_s + *entry.variantSku();
    const QString quantity = formatTrimmedDecimal(entry.quantity());
    if (entry.enteredQuantity()) {
        parts << u"Received "_s + formatTrimmedDecimal(*entry.enteredQuantity()) + u' ' +
                     entry.enteredUnit().value_or(QString()) + u" ("_s + quantity + u' ' +
                     (receiptHasText(entry.baseUnit()) ? *entry.baseUnit() : u"base units"_s) +
                     u')';
    } else {
        parts << u"Qty "_s + quantity;
    }
    if (entry.packMultiplier() && *entry.packMultiplier() > 1)
        parts << u"Pack × "_s + formatTrimmedDecimal(*entry.packMultiplier());
    const bool snapshot = entry.costSnapshotAvailable();
    if (entry.unitCostMicros()) {
        QString part = (snapshot ? u"Unit cost"_s : u"Legacy batch cost"_s) + u' ' +
                       receiptMicrosText(*entry.unitCostMicros());
        if (receiptHasText(entry.baseUnit()))
            part += u'/' + *entry.baseUnit();
        parts << part;
    }
    if (entry.totalCostMicros())
        parts << (snapshot ? u"Receipt total cost"_s : u"Legacy estimated cost total"_s) + u' ' +
                     receiptMicrosText(*entry.totalCostMicros());
    if (receiptHasText(entry.batchNumber()))
        parts << u"Batch "_s + *entry.batchNumber();
    if (receiptHasText(entry.supplierName()))
        parts << *entry.supplierName();
    if (receiptHasText(entry.purchaseOrderNumber()))
        parts << u"PO "_s + *entry.purchaseOrderNumber();
    if (entry.user() && receiptHasText(entry.user()->name()))
        parts << u"By "_s + *entry.user()->name();
    for (const ReceiptRelocation &relocation : entry.relocations())
        parts << u"Moved "_s + formatTrimmedDecimal(relocation.quantity()) + u" to "_s +
                     (receiptHasText(relocation.toLocationName()) ? *relocation.toLocationName()
                                                                  : u"another location"_s);
    return parts.join(kReceiptDot);
}

QString rowTrailing(const StockReceiptEntry &entry)
{
    if (receiptHasText(entry.receivedDate()))
        return *entry.receivedDate();
    return entry.createdAt().value_or(QString());
}

QString detailTitle(const StockReceiptEntry &entry)
{
    return receiptHasText(entry.productTitle()) ? *entry.productTitle() : u"Stock receipt"_s;
}

QString detailText(const StockReceiptEntry &entry)
{
    const QString quantity = formatTrimmedDecimal(entry.quantity());
    const bool snapshot = entry.costSnapshotAvailable();
    QStringList lines;
    lines << u"Location: "_s + receiptOrDash(entry.locationName());
    lines << u"SKU: "_s + receiptOrDash(entry.variantSku());
    lines << u"Received quantity: "_s +
                 (entry.enteredQuantity() ? formatTrimmedDecimal(*entry.enteredQuantity())
                                          : quantity) +
                 u' ' + entry.enteredUnit().value_or(QString());
    lines << u"Base quantity: "_s + quantity + u' ' +
                 (receiptHasText(entry.baseUnit()) ? *entry.baseUnit() : u"base units"_s);
    if (entry.packMultiplier())
        lines << u"Pack multiplier: "_s + formatTrimmedDecimal(*entry.packMultiplier());
    if (receiptHasText(entry.receivedVariantId()))
        lines << u"Received variant: "_s + *entry.receivedVariantId();
    if (entry.unitCostMicros())
        lines << (snapshot ? u"Receipt unit cost"_s
                           : u"Legacy batch cost (not a receipt snapshot)"_s) +
                     u" per "_s +
                     (receiptHasText(entry.baseUnit()) ? *entry.baseUnit() : u"base unit"_s) +
                     u": "_s + receiptMicrosText(*entry.unitCostMicros());
    if (entry.totalCostMicros())
        lines << (snapshot ? u"Receipt total cost"_s : u"Legacy estimated cost total"_s) + u": "_s +
                     receiptMicrosText(*entry.totalCostMicros());
    lines << u"Batch: "_s + receiptOrDash(entry.batchNumber());
    lines << u"Supplier: "_s + receiptOrDash(entry.supplierName());
    lines << u"PO: "_s + receiptOrDash(entry.purchaseOrderNumber());
    lines << u"Received date: "_s + receiptOrDash(entry.receivedDate());
    lines << u"Received by: "_s +
                 receiptOrDash(entry.user() ? entry.user()->name() : std::optional<QString>());
    lines << u"Recorded: "_s + receiptOrDash(entry.createdAt());
    if (!entry.relocations().isEmpty()) {
        lines << QString() << u"Location corrections:"_s;
        for (const ReceiptRelocation &relocation : entry.relocations())
            lines << u"• "_s + formatTrimmedDecimal(relocation.quantity()) + u" moved to "_s +
                         (receiptHasText(relocation.toLocationName()) ? *relocation.toLocationName()
                                                                      : relocation.toLocationId()) +
                         u" ("_s + receiptOrDash(relocation.createdAt()) + u')';
        lines << u"Still movable: "_s + formatTrimmedDecimal(entry.relocatableQuantity());
    }
    return lines.join(u'\n');
}

bool Selection::contains(const QString &receiptId) const
{
    for (const StockReceiptEntry &entry : m_entries) {
        if (entry.id() == receiptId)
            return true;
    }
    return false;
}

void Selection::toggle(const StockReceiptEntry &entry)
{
    for (qsizetype at = 0; at < m_entries.size(); ++at) {
        if (m_entries[at].id() == entry.id()) {
            m_entries.removeAt(at);
            return;
        }
    }
    m_entries << entry;
}

void Selection::renewFrom(const QList<StockReceiptEntry> &page)
{
    QList<StockReceiptEntry> renewed;
    for (const StockReceiptEntry &ticked : std::as_const(m_entries)) {
        for (const StockReceiptEntry &read : page) {
            if (read.id() == ticked.id() && read.canRelocate())
                renewed << read;
        }
    }
    m_entries = std::move(renewed);
}

QList<LocationModel> relocationCandidates(const QList<LocationModel> &locations,
                                          const std::optional<QString> &from)
{
    QList<LocationModel> candidates;
    for (const LocationModel &location : locations) {
        if (location.isActive() && location.id() != from.value_or(QString()))
            candidates << location;
    }
    return candidates;
}

std::variant<RelocationRequest, QString>
relocationRequest(const std::optional<LocationModel> &destination,
                  const QList<StockReceiptEntry> &entries, const QStringList &typedQuantities,
                  const QString &reason)
{
    if (!destination)
        return u"Choose the location where the stock actually is."_s;
    RelocationRequest request{
        destination->id(), destination->name(), {}, receiptTrimmedOrNone(reason)};
    for (qsizetype at = 0; at < entries.size(); ++at) {
        const StockReceiptEntry &entry = entries[at];
        const std::optional<double> value = positiveReceivedQuantity(typedQuantities.value(at));
        if (!value || *value > entry.relocatableQuantity()) {
            const QString who =
                receiptHasText(entry.productTitle())
                    ? *entry.productTitle()
                    : (receiptHasText(entry.variantSku()) ? *entry.variantSku() : u"each line"_s);
            return u"Enter a quantity above zero and up to "_s +
                   formatTrimmedDecimal(entry.relocatableQuantity()) + u" for "_s + who + u'.';
        }
        request.quantities.append({entry.id(), *value});
    }
    return request;
}

QString relocationQuestion(const RelocationRequest &request,
                           const QList<StockReceiptEntry> &entries)
{
    double sum = 0;
    for (const auto &[id, quantity] : request.quantities)
        sum += quantity;
    const QString from = !entries.isEmpty() && receiptHasText(entries.front().locationName())
                             ? *entries.front().locationName()
                             : u"this location"_s;
    return u"Move "_s + formatTrimmedDecimal(sum) + u" units across "_s +
           QString::number(request.quantities.size()) + u" receipt line(s) from "_s + from +
           u" to "_s + request.toLocationName +
           u". Batches are kept and the original receipts stay in history with a linked "
           u"correction."_s;
}

void HeldRelocation::pageRead(Selection &selection,
                              const AsyncValue<PaginatedResult<StockReceiptEntry>> &page)
{
    if (figuresRead(page))
        selection.renewFrom(page.valueOrNull()->data());
}

} // namespace receipt_history

const Provider<bool> holdsInventoryWriteRightProvider(
    [](Ref &ref) {
        const SessionContext session = ref.watch(sessionContextProvider);
        return session.isAdmin() || session.hasPermission(u"inventory:write"_s);
    },
    ProviderOptions{u"holdsInventoryWriteRightProvider"_s});

} // namespace kelvra
