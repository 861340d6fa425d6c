#pragma once
// The quotation editor without its widgets: the lines as typed, the checks, the request body
// and the save (create or update, then the send when asked).
//
// A create carries one Idempotency-Key made when the editor opens and resent on every retry
// while the outcome is not known for certain (no answer, a time-out, a 5xx, a 429, an
// unreadable answer), so a create whose answer was lost is answered by the server's first
// quotation; a refused create (a validation error, say) ends the key, and the next save is a
// new create under a new one. Once a create has succeeded the editor keeps the new
// quotation's id: a later save (after a failed send, say) updates that quotation and never
// creates a second one.
//
// The numbers of a line are read from its texts, to the millionth; a text that holds no number
// fails the check beside its field, so no save sends it (the body reads it as 0).

#include "data/models/quotation_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

// What the product picker gives for a line.
struct ProductPickResult {
    QString title;
    std::int64_t unitPriceCents = 0;
    std::optional<QString> sku;
    QString productId;
    std::optional<QString> variantId;
    bool soldByWeight = false;
    std::optional<QString> weightUnit;
};

// 2.0 -> "2", 2.5 -> "2.5": the integer digits of a whole value, else the shortest decimal
// text.
QString trimDouble(double value);

// One editable line: its texts as typed and what a picked product brought.
class QuotationLineDraft {
public:
    struct Start {
        Start() {}
        QString title;
        QString sku;
        double quantity = 1;
        double unitPrice = 0;
        double discount = 0;
        QString note;
        std::optional<QString> productId;
        std::optional<QString> variantId;
        bool soldByWeight = false;
        std::optional<QString> weightUnit;
    };

    // A blank line shows quantity "1" and an empty price and discount.
    explicit QuotationLineDraft(const Start &start = Start());
    static QuotationLineDraft fromItem(const QuotationItemModel &item);

    // Stays with the line while others are added or removed (its card is found by it).
    std::uint64_t key() const { return m_key; }

    QString itemText;
    QString skuText;
    QString quantityText;
    QString priceText;
    QString discountText;
    QString noteText;
    std::optional<QString> productId;
    std::optional<QString> variantId;
    bool soldByWeight = false;
    std::optional<QString> weightUnit;

    // The trimmed texts read as numbers, 0 when they hold none.
    double qty() const;
    double price() const;
    double disc() const;

    // Title, SKU, price and the catalogue fields from the pick; a typed quantity stays (an
    // empty one becomes "1"); discount and note are left as they are.
    void applyProduct(const ProductPickResult &result);
    Json toJson() const;

private:
    std::uint64_t m_key;
};

// The messages a save asks for stand under their fields.
struct QuotationEditorErrors {
    std::optional<QString> customerName;
    // By line key.
    QHash<std::uint64_t, QString> item;
    QHash<std::uint64_t, QString> quantity;
    QHash<std::uint64_t, QString> price;
    QHash<std::uint64_t, QString> discount;
    // The quotation's own discount.
    std::optional<QString> discountValue;

    bool isEmpty() const
    {
        return !customerName && item.isEmpty() && quantity.isEmpty() && price.isEmpty() &&
               discount.isEmpty() && !discountValue;
    }
};

// How a save ended.
struct QuotationSaveOutcome {
    // "Quotation sent", "Quotation saved", or "Save failed: " and the failure's text form.
    QString message;
    // On success the saved quotation's detail location, "/quotations/{id}".
    std::optional<QString> location;

    bool succeeded() const { return location.has_value(); }
};

inline constexpr qint64 kQuotationValidityDays = 30;
// How far the date pickers reach either way: five 365-day years.
inline constexpr qint64 kQuotationDatePickerReachDays = 1825;

class QuotationEditorForm {
public:
    // No id: a new quotation, which starts with one blank line. `now` gives the issue date and
    // the end of the 30 days it is valid for.
    QuotationEditorForm(std::optional<QString> id, const QDateTime &now);
    ~QuotationEditorForm();
    QuotationEditorForm(const QuotationEditorForm &) = delete;
    QuotationEditorForm &operator=(const QuotationEditorForm &) = delete;

    bool isEdit() const { return m_id.has_value(); }
    const std::optional<QString> &id() const { return m_id; }
    // The quotation a save updates: the one opened, else the one an earlier save created.
    std::optional<QString> targetId() const { return m_id ? m_id : m_createdId; }
    // Made with the form and sent by every create attempt until one is refused.
    const QString &idempotencyKey() const { return m_idempotencyKey; }

    // "New quotation"; when editing "Edit quotation" until the quotation is in, then "Edit "
    // and its number.
    QString title() const;

    QString customerName;
    QString customerEmail;
    QString customerPhone;
    QString note;
    QString terms;
    // "percentage" or "fixed".
    QString discountType = QStringLiteral("percentage");
    QString discountValueText;
    std::optional<QString> customerId;
    QDate issueDate;
    std::optional<QDate> validUntil;

    const QList<QuotationLineDraft> &lines() const { return m_lines; }
    // None for a key no line has.
    QuotationLineDraft *line(std::uint64_t key);
    // Appended; its key.
    std::uint64_t addBlankLine();
    // Only while more than one line is left.
    bool canRemoveLines() const { return m_lines.size() > 1; }
    void removeLine(std::uint64_t key);

    // Takes the loaded quotation's values; an issue or expiry date that does not read keeps
    // the current one; no items give one blank line.
    void hydrate(const QuotationModel &quotation);
    bool isHydrated() const { return m_hydrated; }
    const std::optional<QuotationModel> &loaded() const { return m_loaded; }

    static std::optional<QString> customerNameError(const QString &text);
    static std::optional<QString> itemError(const QString &text);
    // "> 0" unless a number above 0; the reader's message past six decimals or the largest
    // quantity.
    static std::optional<QString> quantityError(const QString &text);
    // A price or discount: blank is none; otherwise the reader's message when it does not read.
    static std::optional<QString> priceError(const QString &text);
    static std::optional<QString> discountError(const QString &text);
    QuotationEditorErrors validate() const;
    // "Add at least one item" when no line has a title.
    std::optional<QString> saveRefusal() const;

    Json payload() const;

    bool isSaving() const { return m_saving; }
    // Creates (or updates), sends when asked and the saved status allows it, then refreshes
    // the quotation screens. The form may go while it runs: the answer's message still
    // comes back, and nothing of the form is touched after it has gone.
    QCoro::Task<QuotationSaveOutcome> save(ProviderContainer &container, bool send);

private:
    std::optional<QString> m_id;
    std::optional<QString> m_createdId;
    QString m_idempotencyKey;
    QList<QuotationLineDraft> m_lines;
    std::optional<QuotationModel> m_loaded;
    bool m_hydrated = false;
    bool m_saving = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
