#pragma once
// What the product editor holds between opening and saving, apart from its widgets: the mode
// (a new product, a copy of one, or a saved one), the product's own fields, the variant drafts
// and local options of a new product, and the save itself with its order of calls and its
// messages.
//
// A create is sent under one Idempotency-Key for the editor's whole opening. Once the create
// has succeeded the form is the saved product's: when the publication that followed failed,
// the next save retries only the publication, never a second create. A description the user
// did not touch is sent exactly as it was loaded, never re-written by the editor.

#include "data/api/endpoints/product_api.h"
#include "data/models/product_model.h"
#include "data/models/product_mutation_model.h"
#include "features/products/state/product_variant_draft.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

class ProductCrudController;

// "Draft", "Active", "Archived"; a status text reads as draft, archived, else active.
QString productStatusLabel(ProductStatus status);
ProductStatus productStatusOfText(const QString &text);

// "2026-03-05 09:07".
QString formatProductPublishAt(const QDateTime &at);

// The description as the editor's document gives it: its plain text and whitelisted HTML
// (both none when empty), and whether the user changed it since it was loaded.
struct ProductDescription {
    std::optional<QString> text;
    std::optional<QString> html;
    bool touched = false;
};

// How a save ended, for the screen to show and act on.
struct ProductSaveOutcome {
    // Shown in this order.
    QStringList messages;
    bool close = false;
    // The create succeeded: the screen now edits the created product.
    bool becameEdit = false;
    // The server's answer to an update, for the form to show.
    std::optional<ProductModel> saved;
};

class ProductEditorForm {
public:
    ProductEditorForm(std::optional<QString> productId, std::optional<QString> duplicateFromId,
                      bool suppressOpeningStock, QString createKey = {});

    bool isEdit() const { return m_productId.has_value(); }
    bool isDuplicate() const { return !m_productId && m_sourceId.has_value(); }
    // "Edit product", "Duplicate product" or "New product".
    QString headerTitle() const;
    const std::optional<QString> &productId() const { return m_productId; }
    const std::optional<QString> &sourceId() const { return m_sourceId; }
    bool suppressOpeningStock() const { return m_suppressOpeningStock; }
    const QString &createKey() const { return m_createKey; }
    bool isInitialized() const { return m_initialized; }
    // Create mode is ready at once; edit and duplicate once filled from their product.
    bool isReady() const { return !(isEdit() || isDuplicate()) || m_initialized; }

    // Edit mode: the form from the saved product (once).
    void ensureInitialized(const ProductModel &product);
    // Duplicate mode: the form from the source as a new draft product (once).
    void seedFromDuplicate(const ProductModel &source);
    // After an update: the form shows what the server holds.
    void takeSaved(const ProductModel &product);

    QString title;
    QString vendor;
    QString productType;
    QStringList tags;
    QList<VariantDraft> drafts;
    QList<ProductOptionInput> localOptions;
    QList<ProductUploadFile> localImages;

    ProductStatus status() const { return m_status; }
    bool publishToStorefront() const { return m_publish; }
    const std::optional<QDateTime> &publishAt() const { return m_publishAt; }
    // Any status but active switches publication off.
    void setStatus(ProductStatus status);
    // Switching publication on makes the product active.
    void setPublishToStorefront(bool on);
    void setPublishAt(std::optional<QDateTime> at) { m_publishAt = std::move(at); }
    // The HTML the description opens with: the product's HTML, else its plain text.
    const std::optional<QString> &descriptionToShow() const { return m_descriptionToShow; }

    // The saved variant a pack hangs from: the non-pack variant with the draft's parent
    // options (exact), or without parent options the only non-pack variant.
    static std::optional<VariantModel> matchSavedParent(const ProductModel &product,
                                                        const VariantDraft &pack);

    CreateProductRequest createRequest(const ProductDescription &description) const;
    UpdateProductRequest updateRequest(const ProductDescription &description) const;

    // The whole save after the fields passed their checks. `now` decides "scheduled".
    QCoro::Task<ProductSaveOutcome> save(ProductCrudController &controller,
                                         ProductDescription description, QDateTime now);

private:
    void fillOwnFields(const ProductModel &product);
    std::optional<QString> sentDescription(const ProductDescription &description) const;
    std::optional<QString> sentDescriptionHtml(const ProductDescription &description) const;

    std::optional<QString> m_productId;
    std::optional<QString> m_sourceId;
    bool m_suppressOpeningStock = false;
    QString m_createKey;
    bool m_initialized = false;
    ProductStatus m_status = ProductStatus::Active;
    bool m_publish = false;
    std::optional<QDateTime> m_publishAt;
    std::optional<QString> m_descriptionToShow;
    // The description as loaded, sent again when untouched.
    bool m_descriptionLoaded = false;
    std::optional<QString> m_loadedDescription;
    std::optional<QString> m_loadedDescriptionHtml;
    // The create went through and its publication did not: only the publication is left.
    bool m_publishPending = false;
};

} // namespace kelvra
