#pragma once
// Quick pick without its widgets: what each best-seller tile says, which of the panel's views
// shows, and the one-tap sale of a product (its variant sheet or weight dialog on the way).
// One product at a time; once the panel is gone, answers still arriving change nothing and
// show nothing.

#include "data/models/product_model.h"
#include "features/register/state/frequent_products_provider.h"
#include "features/register/state/variant_selection_form.h"
#include "features/register/state/weight_entry_controller.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AuthState;

// The selected store's currency, "MVR" without a store or a currency.
QString quickPickCurrency(const AuthState &auth);

struct QuickPickTileView {
    QString productId;
    QString title;
    // "MVR 45.00/kg" for a measured first variant, else "MVR 12.50".
    QString priceText;
    // A measured first variant: the price is per unit and gets a scale mark.
    bool pricedPerUnit = false;
    // The src of the first image, empty without one; every image's src for the viewer.
    QString imageUrl;
    QStringList imageUrls;
    // The sold quantity, empty when it is 0.
    QString badge;
    bool processing = false;

    bool operator==(const QuickPickTileView &) const = default;
};

QuickPickTileView quickPickTileFor(const FrequentProduct &product, const QString &currency);

// The first that applies: loading with nothing held, a failure with nothing held, nothing
// held, the tiles (held tiles stay through a reload and after a failed one).
enum class QuickPickContent { loading, failed, empty, tiles };
QuickPickContent quickPickContent(const FrequentProductsState &state);

enum class QuickPickMessage { warning, added };

class QuickPickController {
public:
    struct Actions {
        // The variant sheet: the chosen variant and quantity, or none when dismissed.
        std::function<QCoro::Task<std::optional<VariantSelectionResult>>(ProductModel)>
            chooseVariant;
        // The weight dialog, which hands its line to the cart itself.
        std::function<QCoro::Task<std::optional<WeightEntryResult>>(WeightEntryProductInfo,
                                                                    VariantModel)>
            enterWeight;
        // True when the cart took the line (a stock refusal is silent and says false).
        std::function<bool(const std::optional<QString> &imageUrl, const QString &title,
                           const VariantModel &variant, std::int64_t quantity)>
            addVariant;
        std::function<void(const QString &text, QuickPickMessage kind)> message;
    };

    QuickPickController(QString currency, Actions actions);
    ~QuickPickController();
    QuickPickController(const QuickPickController &) = delete;
    QuickPickController &operator=(const QuickPickController &) = delete;

    // Called when the product being processed changes.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    const QString &currency() const { return m_currency; }
    void setCurrency(QString currency) { m_currency = std::move(currency); }

    QList<QuickPickTileView> tiles(const FrequentProductsState &state) const;

    // The product being processed, none while idle.
    const std::optional<QString> &processing() const { return m_processing; }

    // Sells the tapped product; ignored while another one is processed. Completes once the
    // product is no longer processed.
    QCoro::Task<> tap(FrequentProduct product);

    // The panel is gone: whatever is still running changes and shows nothing from now on.
    void close();
    bool isClosed() const { return m_closed; }

private:
    QCoro::Task<> sell(const ProductModel &product, std::shared_ptr<bool> open);
    void tell(std::shared_ptr<bool> open, const QString &text, QuickPickMessage kind);
    void changed();

    QString m_currency;
    Actions m_actions;
    std::function<void()> m_onChanged;
    std::optional<QString> m_processing;
    // Shared with running taps so they notice the close after an await.
    std::shared_ptr<bool> m_open = std::make_shared<bool>(true);
    bool m_closed = false;
};

} // namespace kelvra
