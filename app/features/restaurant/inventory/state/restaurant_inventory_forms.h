#pragma once
// What the inventory hub shows and checks, without its widgets: the quantity check, the
// ingredient and supplier editor's fields with their checks and the body they produce, the
// waste reasons, the stock count's lines, the storage locations offered and each list's card
// texts and filter keys.

#include "data/api/restaurant/restaurant_inventory_api.h"
#include "data/models/restaurant/restaurant_inventory_records.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <utility>

namespace kelvra {

inline constexpr auto kInventoryInvalidQuantity = "Enter a valid quantity";

// "Enter a valid quantity" when the trimmed text is no finite number, is under `minimum`, or
// is 0 with `nonzero`; else none.
std::optional<QString> inventoryQuantityError(const QString &text, std::optional<double> minimum,
                                              bool nonzero = false);
// The trimmed text read as a number; 0 when it cannot be read.
double inventoryQuantityValue(const QString &text);
// "Required" for a text that is empty or only spaces.
std::optional<QString> inventoryRequiredError(const QString &text);

struct InventoryEntityFieldRule {
    enum class Kind { text, number, email };
    QString key;
    QString label;
    Kind kind = Kind::text;
    // Number fields: the smallest value accepted.
    double minimum = 0;
    bool required = false;
    QString defaultText;
};

// The editor of one ingredient or supplier: its fields in order, their start texts, the
// "Active" switch and the body "Save" sends.
class InventoryEntityForm {
public:
    static InventoryEntityForm forIngredient(const InventoryIngredient *existing);
    static InventoryEntityForm forSupplier(const InventorySupplier *existing);

    bool isIngredient() const { return m_ingredient; }
    // "New Ingredient", "Edit Supplier", ...
    QString title() const;
    const QList<InventoryEntityFieldRule> &fields() const;
    const QStringList &startTexts() const { return m_startTexts; }
    bool startsActive() const { return m_active; }
    // The record's id; none for a new one (the save creates).
    const std::optional<QString> &existingId() const { return m_id; }

    // One message a field (none where it passes), for the texts in field order.
    QList<std::optional<QString>> errors(const QStringList &texts) const;
    // Each key with its trimmed text, a number field's read as a number (whole stays whole),
    // then "is_active".
    Json body(const QStringList &texts, bool active) const;

private:
    bool m_ingredient = true;
    QStringList m_startTexts;
    bool m_active = true;
    std::optional<QString> m_id;
};

// The waste reasons, wire value and label, "spoilage" first.
const QList<std::pair<QString, QString>> &inventoryWasteReasons();

// A count field's message: none when empty; else the quantity check from 0.
std::optional<QString> inventoryCountError(const QString &text);
// One line for every field (id, text) whose trimmed text is not empty, in order.
QList<InventoryCountLine> inventoryCountLines(const QList<std::pair<QString, QString>> &fields);
// A count row's label: the name, " (", the storage unit and ")": "Tomatoes (kg)".
QString inventoryCountLabel(const InventoryIngredient &ingredient);

// A counted line as the count shows it for review before it is applied: what the location held
// by the stock last read, what was counted and the difference.
struct InventoryCountReviewLine {
    QString label;
    // None when the stock read holds no row of the ingredient at the location.
    std::optional<double> expected;
    double counted = 0;

    // Two decimals ("2.00"); "—" without an expected quantity.
    QString expectedText() const;
    QString countedText() const;
    // Counted less expected to the hundredth, signed: "+1.50", "-1.00", "0.00"; "—" without an
    // expected quantity.
    QString varianceText() const;
    bool operator==(const InventoryCountReviewLine &) const = default;
};
// The lines in their order, each beside the stock row of its ingredient at `location` (a row
// without a location stands at "main").
QList<InventoryCountReviewLine> inventoryCountReview(const QList<InventoryCountLine> &lines,
                                                     const QList<InventoryIngredient> &ingredients,
                                                     const QList<InventoryStockRow> &stock,
                                                     const QString &location);

// "main", then the selected location, then each row's location ("main" when missing), each
// once in order of first appearance.
QStringList inventoryLocationChoices(const QList<InventoryStockRow> &stock,
                                     const QString &selected);

// A stock card's subtitle: "2.00 kg - available 2.00", and " · par 20" when the par is above 0.
QString inventoryStockSubtitle(const InventoryStockRow &row);
// Whether the stock tab shows the row: at the location, matching the search, and low when
// only low rows are asked for.
bool inventoryStockShown(const InventoryStockRow &row, const QString &location,
                         const QString &search, bool lowOnly);
// An ingredient's or supplier's card details, "Inactive - " first for an inactive record with
// details; none without details.
std::optional<QString> inventoryIngredientDetails(const InventoryIngredient &ingredient);
std::optional<QString> inventorySupplierDetails(const InventorySupplier &supplier);
// "Tomatoes", else "—".
QString inventoryDisplayName(const std::optional<QString> &name);
// A waste card's subtitle: "0.50 kg — spoilage".
QString inventoryWasteSubtitle(const InventoryWasteEntry &entry);
// The search text as the hub keeps it: trimmed, lower case.
QString inventorySearchText(const QString &typed);

} // namespace kelvra
