#include "features/products/state/product_editor_form.h"

#include "data/api/failure_sentence.h"
#include "data/api/uncertain_outcome.h"
#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_editor_lookup.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QHash>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

std::optional<QString> productFormTrimmed(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// A cost in its shortest decimal form; a whole amount keeps ".0".
QString productFormCostText(qint64 cents)
{
    if (cents % 100 == 0)
        return QString::number(cents / 100) + u".0"_s;
    QString text = formatAmountCents(cents);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// A whole tare without decimals, any other in its shortest form.
QString productFormTareText(double tare)
{
    if (tare == std::floor(tare))
        return QString::number(static_cast<qint64>(tare));
    return QString::number(tare, 'g', 15);
}

std::optional<QString> productFormUnitIn(const QString &base, const std::optional<QString> &code)
{
    if (code && VariantDraft::compatibleUnitsFor(base).contains(*code))
        return code;
    return std::nullopt;
}

VariantDraft productFormDraftOf(const VariantModel &variant,
                                const QHash<QString, VariantModel> &byId)
{
    VariantDraft draft;
    draft.price = formatAmountCents(variant.priceCents());
    if (variant.costPriceCents())
        draft.costPrice = productFormCostText(*variant.costPriceCents());
    draft.taxable = variant.taxable();
    draft.inventoryPolicy = variant.inventoryPolicy().value_or(u"deny"_s);
    draft.sellByUnit = variant.soldByUnit() || variant.soldByWeight();
    if (variant.baseUnitCode() && VariantDraft::knownUnitCodes().contains(*variant.baseUnitCode()))
        draft.setBaseUnitCode(*variant.baseUnitCode());
    const std::optional<QString> selling =
        variant.sellingUnitCode() ? variant.sellingUnitCode() : variant.sellingUnit();
    if (auto unit = productFormUnitIn(draft.baseUnitCode, selling))
        draft.sellingUnitCode = *unit;
    if (auto unit = productFormUnitIn(draft.baseUnitCode, variant.priceUnitCode()))
        draft.priceUnitCode = *unit;
    if (auto unit = productFormUnitIn(draft.baseUnitCode, variant.tareUnitCode()))
        draft.tareUnitCode = *unit;
    const std::optional<double> tare =
        variant.tareValue() ? variant.tareValue() : variant.tareWeight();
    if (tare && *tare > 0)
        draft.tareValue = productFormTareText(*tare);
    draft.option1 = variant.option1();
    draft.option2 = variant.option2();
    draft.option3 = variant.option3();
    if (variant.isPackVariant() && variant.parentVariantId() && variant.packQuantity() > 0) {
        const auto parent = byId.constFind(*variant.parentVariantId());
        if (parent != byId.constEnd() && !parent->isPackVariant()) {
            draft.packQuantity = variant.packQuantity();
            draft.parentOption1 = parent->option1();
            draft.parentOption2 = parent->option2();
            draft.parentOption3 = parent->option3();
        }
    }
    return draft;
}

} // namespace

QString productStatusLabel(ProductStatus status)
{
    switch (status) {
    case ProductStatus::Draft:
        return u"Draft"_s;
    case ProductStatus::Archived:
        return u"Archived"_s;
    case ProductStatus::Active:
        break;
    }
    return u"Active"_s;
}

ProductStatus productStatusOfText(const QString &text)
{
    if (text == u"draft"_s)
        return ProductStatus::Draft;
    if (text == u"archived"_s)
        return ProductStatus::Archived;
    return ProductStatus::Active;
}

QString formatProductPublishAt(const QDateTime &at)
{
    return at.toString(u"yyyy-MM-dd HH:mm"_s);
}

ProductEditorForm::ProductEditorForm(std::optional<QString> productId,
                                     std::optional<QString> duplicateFromId,
                                     bool suppressOpeningStock, QString createKey)
    : m_productId(std::move(productId))
    , m_sourceId(m_productId ? std::nullopt : std::move(duplicateFromId))
    , m_suppressOpeningStock(suppressOpeningStock)
    , m_createKey(createKey.isEmpty() ? newIdempotencyKey() : std::move(createKey))
{
    drafts.append(VariantDraft{});
}

QString ProductEditorForm::headerTitle() const
{
    if (isEdit())
        return u"Edit product"_s;
    if (isDuplicate())
        return u"Duplicate product"_s;
    return u"New product"_s;
}

void ProductEditorForm::fillOwnFields(const ProductModel &product)
{
    m_descriptionToShow =
        product.descriptionHtml() && !product.descriptionHtml()->trimmed().isEmpty()
            ? product.descriptionHtml()
            : product.description();
    m_descriptionLoaded = true;
    m_loadedDescription = product.description();
    m_loadedDescriptionHtml = product.descriptionHtml();
    vendor = product.vendor().value_or(QString());
    productType = product.productType().value_or(QString());
    tags = product.tags();
}

void ProductEditorForm::ensureInitialized(const ProductModel &product)
{
    if (m_initialized)
        return;
    title = product.title();
    fillOwnFields(product);
    m_status = productStatusOfText(product.status());
    m_publish = product.publishedAt().has_value();
    m_publishAt = product.publishedAt();
    if (m_publishAt)
        m_publishAt = m_publishAt->toLocalTime();
    m_initialized = true;
}

void ProductEditorForm::takeSaved(const ProductModel &product)
{
    m_initialized = false;
    ensureInitialized(product);
}

void ProductEditorForm::seedFromDuplicate(const ProductModel &source)
{
    if (m_initialized)
        return;
    const QString trimmed = source.title().trimmed();
    title = trimmed.isEmpty() ? u"(Copy)"_s : trimmed + u" (Copy)"_s;
    fillOwnFields(source);
    m_status = ProductStatus::Draft;
    m_publish = false;
    m_publishAt.reset();
    localOptions.clear();
    for (const ProductOption &option : source.options())
        localOptions.append(ProductOptionInput(
            {.name = option.name(), .values = option.values(), .position = option.position()}));
    drafts.clear();
    if (source.variants().isEmpty()) {
        drafts.append(VariantDraft{});
    } else {
        QHash<QString, VariantModel> byId;
        for (const VariantModel &variant : source.variants())
            byId.insert(variant.id(), variant);
        for (const VariantModel &variant : source.variants())
            drafts.append(productFormDraftOf(variant, byId));
    }
    m_initialized = true;
}

void ProductEditorForm::setStatus(ProductStatus status)
{
    m_status = status;
    if (status != ProductStatus::Active)
        m_publish = false;
}

void ProductEditorForm::setPublishToStorefront(bool on)
{
    m_publish = on;
    if (on)
        m_status = ProductStatus::Active;
}

std::optional<VariantModel> ProductEditorForm::matchSavedParent(const ProductModel &product,
                                                                const VariantDraft &pack)
{
    QList<VariantModel> candidates;
    for (const VariantModel &variant : product.variants()) {
        if (!variant.isPackVariant())
            candidates.append(variant);
    }
    if (candidates.isEmpty())
        return std::nullopt;
    if (pack.hasParentOptions()) {
        for (const VariantModel &candidate : candidates) {
            if (candidate.option1() == pack.parentOption1 &&
                candidate.option2() == pack.parentOption2 &&
                candidate.option3() == pack.parentOption3)
                return candidate;
        }
        return std::nullopt;
    }
    if (candidates.size() == 1)
        return candidates.first();
    return std::nullopt;
}

std::optional<QString>
ProductEditorForm::sentDescription(const ProductDescription &description) const
{
    if (m_descriptionLoaded && !description.touched)
        return m_loadedDescription;
    return description.text;
}

std::optional<QString>
ProductEditorForm::sentDescriptionHtml(const ProductDescription &description) const
{
    if (m_descriptionLoaded && !description.touched)
        return m_loadedDescriptionHtml;
    return description.html;
}

CreateProductRequest ProductEditorForm::createRequest(const ProductDescription &description) const
{
    QList<CreateVariantInput> variants;
    for (const VariantDraft &draft : drafts) {
        if (draft.hasPrice() && !draft.isPack())
            variants.append(draft.toInput());
    }
    return CreateProductRequest({.title = title.trimmed(),
                                 .description = sentDescription(description),
                                 .descriptionHtml = sentDescriptionHtml(description),
                                 .vendor = productFormTrimmed(vendor),
                                 .productType = productFormTrimmed(productType),
                                 .status = m_status,
                                 .tags = tags,
                                 .options = localOptions,
                                 .variants = variants});
}

UpdateProductRequest ProductEditorForm::updateRequest(const ProductDescription &description) const
{
    return UpdateProductRequest({.title = title.trimmed(),
                                 .description = sentDescription(description),
                                 .descriptionHtml = sentDescriptionHtml(description),
                                 .vendor = productFormTrimmed(vendor),
                                 .productType = productFormTrimmed(productType),
                                 .status = m_status,
                                 .tags = tags});
}

QCoro::Task<ProductSaveOutcome> ProductEditorForm::save(ProductCrudController &controller,
                                                        ProductDescription description,
                                                        QDateTime now)
{
    ProductSaveOutcome outcome;
    const bool creating = !isEdit();
    std::optional<ProductModel> product;
    try {
        if (creating) {
            for (const VariantDraft &draft : drafts) {
                if (draft.hasInput() && !draft.isValid()) {
                    outcome.messages << u"Each variant needs a valid price."_s;
                    co_return outcome;
                }
            }
            ProductApi::VariantImages variantImages;
            QList<const VariantDraft *> packs;
            int index = 0;
            for (const VariantDraft &draft : drafts) {
                if (!draft.hasPrice())
                    continue;
                if (draft.isPack()) {
                    packs.append(&draft);
                    continue;
                }
                if (draft.image && !draft.image->bytes.isEmpty())
                    variantImages.append({index, *draft.image});
                ++index;
            }
            QList<ProductUploadFile> images;
            for (const ProductUploadFile &image : localImages) {
                if (!image.bytes.isEmpty())
                    images.append(image);
            }
            auto creatingTask =
                controller.create(createRequest(description), images, variantImages, m_createKey);
            const ProductModel created = co_await std::move(creatingTask);
            product = created;
            // From here on the form is the saved product's: a retry never creates again.
            m_productId = created.id();
            m_sourceId.reset();
            m_initialized = true;
            m_publishPending = true;
            outcome.becameEdit = true;
            rememberProduct(created);
            QStringList failed;
            for (const VariantDraft *pack : packs) {
                const std::optional<VariantModel> parent = matchSavedParent(created, *pack);
                if (!parent) {
                    failed << pack->packLabel();
                    continue;
                }
                try {
                    auto adding = controller.addVariant(
                        created.id(), pack->toAddVariantRequest(*pack->packQuantity, parent->id()),
                        pack->image && !pack->image->bytes.isEmpty() ? pack->image : std::nullopt);
                    co_await std::move(adding);
                } catch (...) {
                    failed << pack->packLabel();
                }
            }
            if (!failed.isEmpty())
                outcome.messages << u"Couldn\u2019t carry over pack variant(s): "_s +
                                        failed.join(u", "_s) +
                                        u". Add them from the edit screen."_s;
        } else if (m_publishPending) {
            // The create went through before: only its publication is left to do.
        } else {
            auto updating = controller.edit(*m_productId, updateRequest(description));
            product = co_await std::move(updating);
            outcome.saved = product;
            // The fields show the server's answer; the publication chosen is still to come.
            const bool publish = m_publish;
            const std::optional<QDateTime> publishAt = m_publishAt;
            takeSaved(*product);
            m_publish = publish;
            m_publishAt = publishAt;
        }

        const QString id = product ? product->id() : *m_productId;
        if (m_publish) {
            auto publishing = controller.publish(id, m_publishAt);
            co_await std::move(publishing);
        } else if (!creating && !m_publishPending) {
            auto unpublishing = controller.unpublish(id);
            co_await std::move(unpublishing);
        }
        m_publishPending = false;
    } catch (...) {
        outcome.messages << u"Failed: "_s + failureSentence(std::current_exception());
        co_return outcome;
    }
    QString ending;
    if (m_publish)
        ending = m_publishAt && *m_publishAt > now ? u"scheduled for storefront"_s
                                                   : u"published to storefront"_s;
    else
        ending = creating ? u"created"_s : u"updated"_s;
    outcome.messages << u"Product "_s + ending;
    outcome.close = true;
    co_return outcome;
}

} // namespace kelvra
