#include "features/quotations/state/quotation_editor_form.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/quotations_repository.h"
#include "features/quotations/state/quotation_texts.h"
#include "features/quotations/state/quotations_provider.h"
#include "foundation/constants/path_segment.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "foundation/utils/text_utils.h"

#include <QtCore/QLocale>

#include <atomic>
#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr qint64 kQuotationValiditySeconds = kQuotationValidityDays * 24 * 60 * 60;

std::uint64_t nextQuotationLineKey()
{
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

// The filters keep the fields to digits and points; a loaded line may bring a sign. Figures are
// kept to the millionth, a blank price or discount is none.
constexpr int kQuotationTypedDecimals = 6;

TypedDecimal quotationTypedQuantity(const QString &text)
{
    return readTypedDecimal(
        text,
        {.decimals = kQuotationTypedDecimals, .allowNegative = true, .maxWhole = kMaxLineQuantity});
}

TypedDecimal quotationTypedAmount(const QString &text)
{
    return readTypedDecimal(text, {.decimals = kQuotationTypedDecimals,
                                   .allowNegative = true,
                                   .blankIsZero = true,
                                   .maxWhole = qint64(kMaxMoneyAmount)});
}

// For the request body: a figure that does not read is 0 there, and the checks refuse it
// before any save.
double quotationReal(const TypedDecimal &typed)
{
    return typedDecimalToReal(typed.scaled.value_or(0), kQuotationTypedDecimals);
}

std::optional<QString> quotationAmountError(const QString &text)
{
    const TypedDecimal typed = quotationTypedAmount(text);
    return typed.scaled ? std::nullopt : std::optional<QString>(typed.problem);
}

// Empty for 0, else two decimals ("12.50").
QString quotationMoneyText(double value)
{
    return value == 0 ? QString() : formatAmount(value);
}

} // namespace

QString trimDouble(double value)
{
    if (std::isfinite(value) && value == std::round(value)) {
        if (std::fabs(value) < 9.0e15)
            return QString::number(static_cast<qint64>(value));
        return QString::number(value, 'f', 0);
    }
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// ---- line -----------------------------------------------------------------------------------

QuotationLineDraft::QuotationLineDraft(const Start &start)
    : itemText(start.title)
    , skuText(start.sku)
    , quantityText(start.quantity == 0 ? QString() : trimDouble(start.quantity))
    , priceText(quotationMoneyText(start.unitPrice))
    , discountText(quotationMoneyText(start.discount))
    , noteText(start.note)
    , productId(start.productId)
    , variantId(start.variantId)
    , soldByWeight(start.soldByWeight)
    , weightUnit(start.weightUnit)
    , m_key(nextQuotationLineKey())
{}

QuotationLineDraft QuotationLineDraft::fromItem(const QuotationItemModel &item)
{
    Start start;
    start.title = item.title();
    start.sku = item.sku().value_or(QString());
    start.quantity = item.quantity();
    // The form edits typed numbers; the saved line's cents prefill them.
    start.unitPrice = centsToDouble(item.unitPriceCents());
    start.discount = centsToDouble(item.discountAmountCents());
    start.note = item.note().value_or(QString());
    start.productId = item.productId();
    start.variantId = item.variantId();
    start.soldByWeight = item.soldByWeight();
    start.weightUnit = item.weightUnit();
    return QuotationLineDraft(start);
}

double QuotationLineDraft::qty() const
{
    return quotationReal(quotationTypedQuantity(quantityText));
}

double QuotationLineDraft::price() const
{
    return quotationReal(quotationTypedAmount(priceText));
}

double QuotationLineDraft::disc() const
{
    return quotationReal(quotationTypedAmount(discountText));
}

void QuotationLineDraft::applyProduct(const ProductPickResult &result)
{
    itemText = result.title;
    skuText = result.sku.value_or(QString());
    priceText = formatAmountCents(result.unitPriceCents);
    productId = result.productId;
    variantId = result.variantId;
    soldByWeight = result.soldByWeight;
    weightUnit = result.weightUnit;
    if (quantityText.trimmed().isEmpty())
        quantityText = u"1"_s;
}

Json QuotationLineDraft::toJson() const
{
    Json line = Json::object();
    if (hasText(productId))
        line["product_id"] = json::fromQString(*productId);
    if (hasText(variantId))
        line["variant_id"] = json::fromQString(*variantId);
    line["title"] = json::fromQString(itemText.trimmed());
    if (const QString sku = skuText.trimmed(); !sku.isEmpty())
        line["sku"] = json::fromQString(sku);
    line["unit_price"] = price();
    line["quantity"] = qty();
    line["discount_amount"] = disc();
    if (soldByWeight) {
        line["sold_by_weight"] = true;
        if (hasText(weightUnit))
            line["weight_unit"] = json::fromQString(*weightUnit);
    }
    if (const QString lineNote = noteText.trimmed(); !lineNote.isEmpty())
        line["note"] = json::fromQString(lineNote);
    return line;
}

// ---- form -----------------------------------------------------------------------------------

QuotationEditorForm::QuotationEditorForm(std::optional<QString> id, const QDateTime &now)
    : issueDate(now.date())
    , validUntil(now.addSecs(kQuotationValiditySeconds).date())
    , m_id(std::move(id))
    , m_idempotencyKey(newIdempotencyKey())
{
    if (!m_id)
        addBlankLine();
}

QuotationEditorForm::~QuotationEditorForm() = default;

QString QuotationEditorForm::title() const
{
    if (!m_id)
        return u"New quotation"_s;
    if (!m_hydrated || !m_loaded)
        return u"Edit quotation"_s;
    return u"Edit "_s + m_loaded->quotationNumber();
}

QuotationLineDraft *QuotationEditorForm::line(std::uint64_t key)
{
    for (QuotationLineDraft &draft : m_lines) {
        if (draft.key() == key)
            return &draft;
    }
    return nullptr;
}

std::uint64_t QuotationEditorForm::addBlankLine()
{
    m_lines.append(QuotationLineDraft());
    return m_lines.last().key();
}

void QuotationEditorForm::removeLine(std::uint64_t key)
{
    if (!canRemoveLines())
        return;
    m_lines.removeIf([key](const QuotationLineDraft &draft) { return draft.key() == key; });
}

void QuotationEditorForm::hydrate(const QuotationModel &quotation)
{
    m_loaded = quotation;
    customerId = quotation.customerId();
    customerName = quotation.customerName().value_or(QString());
    customerEmail = quotation.customerEmail().value_or(QString());
    customerPhone = quotation.customerPhone().value_or(QString());
    note = quotation.note().value_or(QString());
    terms = quotation.terms().value_or(QString());
    if (const std::optional<QDate> issued = parseQuotationDay(quotation.issueDate()))
        issueDate = *issued;
    if (const std::optional<QDate> until = parseQuotationDay(quotation.validUntil()))
        validUntil = *until;
    discountType = quotation.discountType().value_or(u"percentage"_s);
    const Money discountValue = quotation.discountValue();
    discountValueText = discountValue.isZero() ? QString() : discountValue.amountText();
    m_lines.clear();
    for (const QuotationItemModel &item : quotation.items())
        m_lines.append(QuotationLineDraft::fromItem(item));
    if (m_lines.isEmpty())
        addBlankLine();
    m_hydrated = true;
}

std::optional<QString> QuotationEditorForm::customerNameError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Customer name is required"_s;
    return std::nullopt;
}

std::optional<QString> QuotationEditorForm::itemError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Required"_s;
    return std::nullopt;
}

std::optional<QString> QuotationEditorForm::quantityError(const QString &text)
{
    const TypedDecimal typed = quotationTypedQuantity(text);
    if (typed.refusal == TypedDecimalRefusal::tooManyDecimals ||
        typed.refusal == TypedDecimalRefusal::tooLarge)
        return typed.problem;
    if (!typed.scaled || *typed.scaled <= 0)
        return u"> 0"_s;
    return std::nullopt;
}

std::optional<QString> QuotationEditorForm::priceError(const QString &text)
{
    return quotationAmountError(text);
}

std::optional<QString> QuotationEditorForm::discountError(const QString &text)
{
    return quotationAmountError(text);
}

QuotationEditorErrors QuotationEditorForm::validate() const
{
    QuotationEditorErrors errors;
    errors.customerName = customerNameError(customerName);
    for (const QuotationLineDraft &draft : m_lines) {
        if (const std::optional<QString> error = itemError(draft.itemText))
            errors.item.insert(draft.key(), *error);
        if (const std::optional<QString> error = quantityError(draft.quantityText))
            errors.quantity.insert(draft.key(), *error);
        if (const std::optional<QString> error = priceError(draft.priceText))
            errors.price.insert(draft.key(), *error);
        if (const std::optional<QString> error = discountError(draft.discountText))
            errors.discount.insert(draft.key(), *error);
    }
    errors.discountValue = discountError(discountValueText);
    return errors;
}

std::optional<QString> QuotationEditorForm::saveRefusal() const
{
    for (const QuotationLineDraft &draft : m_lines) {
        if (!draft.itemText.trimmed().isEmpty())
            return std::nullopt;
    }
    return u"Add at least one item"_s;
}

Json QuotationEditorForm::payload() const
{
    Json body = Json::object();
    if (hasText(customerId))
        body["customer_id"] = json::fromQString(*customerId);
    body["customer_name"] = json::fromQString(customerName.trimmed());
    if (const QString email = customerEmail.trimmed(); !email.isEmpty())
        body["customer_email"] = json::fromQString(email);
    if (const QString phone = customerPhone.trimmed(); !phone.isEmpty())
        body["customer_phone"] = json::fromQString(phone);
    body["issue_date"] = json::fromQString(issueDate.toString(u"yyyy-MM-dd"_s));
    if (validUntil)
        body["valid_until"] = json::fromQString(validUntil->toString(u"yyyy-MM-dd"_s));
    if (const QString text = note.trimmed(); !text.isEmpty())
        body["note"] = json::fromQString(text);
    if (const QString text = terms.trimmed(); !text.isEmpty())
        body["terms"] = json::fromQString(text);
    body["discount_type"] = json::fromQString(discountType);
    body["discount_value"] = quotationReal(quotationTypedAmount(discountValueText));
    Json items = Json::array();
    for (const QuotationLineDraft &draft : m_lines) {
        if (!draft.itemText.trimmed().isEmpty())
            items.push_back(draft.toJson());
    }
    body["items"] = std::move(items);
    return body;
}

QCoro::Task<QuotationSaveOutcome> QuotationEditorForm::save(ProviderContainer &container, bool send)
{
    const std::weak_ptr<bool> alive = m_alive;
    m_saving = true;
    const Json body = payload();
    const std::optional<QString> target = targetId();
    const QString key = m_idempotencyKey;
    bool created = false;
    std::exception_ptr createFailure;
    QuotationSaveOutcome outcome;
    try {
        const std::shared_ptr<QuotationsRepository> repository =
            container.read(quotationsRepositoryProvider);
        std::optional<QuotationModel> saved;
        if (target) {
            auto updating = repository->update(*target, body);
            saved = co_await std::move(updating);
        } else {
            auto creating = repository->create(body, key);
            try {
                saved = co_await std::move(creating);
            } catch (...) {
                createFailure = std::current_exception();
                throw;
            }
            created = true;
            // From now on this opening's saves go to the quotation just made.
            if (!alive.expired())
                m_createdId = saved->id();
        }
        if (send && (saved->status() == QuotationStatus::draft ||
                     saved->status() == QuotationStatus::approved)) {
            auto sending = repository->send(saved->id());
            saved = co_await std::move(sending);
        }
        refreshAfterQuotationWrite(container,
                                   target ? std::optional<QString>(saved->id()) : std::nullopt);
        outcome.message = send ? u"Quotation sent"_s : u"Quotation saved"_s;
        outcome.location = u"/quotations/"_s + pathSegment(saved->id(), "id"_L1);
    } catch (...) {
        outcome.message = u"Save failed: "_s + describe(std::current_exception());
        // The quotation made before the failure exists: the lists show it.
        if (created)
            refreshAfterQuotationWrite(container);
    }
    if (!alive.expired()) {
        m_saving = false;
        // A refused create ends its key: the next save is a new create (the server may keep
        // the refusal under the old key). An outcome not known for certain keeps it.
        if (createFailure && !keepsWriteKey(createFailure))
            m_idempotencyKey = newIdempotencyKey();
    }
    co_return outcome;
}

// ---- dates ----------------------------------------------------------------------------------

} // namespace kelvra
