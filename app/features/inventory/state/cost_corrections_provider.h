#pragma once
// Correcting variant costs: the drafts the user lists (one per variant, with the typed cost),
// the checks that turn them into the preview's items, and the holder that asks the server for
// the preview and applies exactly that preview with a reason. A preview belongs to the drafts
// it was asked for: any change of a draft drops the preview on screen and the answer of one
// still on its way, so "Apply" can only send a token computed for the drafts as shown.

#include "data/models/cost_correction_model.h"
#include "features/inventory/state/variant_picker_controller.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <variant>

namespace kelvra {

class ProviderContainer;

namespace cost_texts {
inline constexpr char expiredOrStale[] =
    "The preview expired or is no longer current. No correction was applied; preview again.";
} // namespace cost_texts

// What a draft starts from, taken from the picked variant.
struct CostCorrectionDraftSeed {
    QString variantId;
    QString title; // product, variant title, "SKU ..." joined by " · "
    std::optional<std::int64_t> currentCostCents;
    bool isPackVariant = false;
    int packQuantity = 1;
    bool derived = false;
    QString manualCostText;    // 12.0 for twelve; empty without a cost
    QString packagingCostText; // the same for the packaging cost

    static CostCorrectionDraftSeed of(const PickedVariant &variant);
    bool operator==(const CostCorrectionDraftSeed &) const = default;
};

// One draft as it stands on screen.
struct CostCorrectionDraftInput {
    const CostCorrectionDraftSeed *seed = nullptr;
    bool derived = false;
    QString manualCostText;
    QString packagingCostText;
};

// The preview's items in draft order, or the snack bar's text of the first draft that fails.
std::variant<QList<CostCorrectionItem>, QString>
buildCostCorrectionItems(const QList<CostCorrectionDraftInput> &drafts);

// A typed cost in millionths: digits and one point, at most six decimals, not below 0.
std::optional<std::int64_t> parseCorrectionCost(const QString &typed);
// What a cost field may hold while typing: digits, at most one point and six decimals.
bool isCorrectionCostTyping(const QString &text);

// Six decimals, trailing zeros and point dropped; none is "unknown".
QString costCorrectionCostText(std::optional<double> value);
// A pack's quantity from the preview, as its figure when it reads, else as sent; none is "?".
QString costCorrectionPackQuantityText(const std::optional<QString> &text);
// The same for a figure held in millionths.
QString costCorrectionMicrosText(std::optional<std::int64_t> micros);
// The store currency ("MVR" when none), a space and the figure's text.
QString costCorrectionMoneyText(const QString &currency, std::optional<std::int64_t> micros);
// The figure of a cent amount as the cost field starts: at least one decimal (12.0, 12.5).
QString costCorrectionFieldText(std::optional<std::int64_t> cents);

struct CostCorrectionsState {
    std::optional<CostCorrectionPreview> preview;
    std::optional<QString> error;
    bool busy = false;

    bool operator==(const CostCorrectionsState &) const = default;
};

class CostCorrectionsController final : public Notifier<CostCorrectionsState> {
public:
    explicit CostCorrectionsController(ProviderContainer &container);

    // A draft was added, changed or removed: the preview goes, the error text too, and a
    // preview still on its way is dropped when it lands.
    void draftsChanged();
    // Asks for the preview of `items`; a failure becomes the error text "Preview failed: ".
    QCoro::Task<> preview(QList<CostCorrectionItem> items);
    // Applies the preview on show with `reason`: the result, or none after a failure (the
    // preview is dropped and the error text says why).
    QCoro::Task<std::optional<CostCorrectionApplyResult>> apply(QString reason);
    // After a successful apply, for the next correction.
    void clear();

private:
    ProviderContainer *m_container;
    LatestLoad m_loads;
};

extern const NotifierProvider<CostCorrectionsController> costCorrectionsControllerProvider;

} // namespace kelvra
