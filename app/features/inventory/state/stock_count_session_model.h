#pragma once
// One physical stock count being put together: its lines (a list model, so a view repaints
// only the row an edit touched even with tens of thousands of lines), the rules that merge a
// variant counted twice, and the request that combines lines of one variant and batch.
// Nothing here is stored: the count lives until it is submitted or the screen closes.

#include "data/models/stock_count_model.h"
#include "features/inventory/state/inventory_batch_views_model.h"
#include "features/inventory/state/variant_picker_controller.h"
#include "foundation/state/provider_container.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace kelvra {

namespace count_texts {
inline constexpr char chooseLocationFirst[] = "Choose one inventory location first.";
inline constexpr char badQuantity[] = "Enter a non-negative physical on-hand quantity.";
inline constexpr char badDuplicateQuantity[] = "Enter a valid non-negative number.";
inline constexpr char noLines[] = "Add at least one line";
inline constexpr char uncountedLine[] =
    "Enter a physical count for every line, or remove uncounted lines.";
inline constexpr char batchNotChosen[] = "Choose a batch for every line before submitting.";
} // namespace count_texts

// One line of the count.
struct CountLine {
    QString variantId;
    QString productTitle;
    std::optional<QString> variantTitle;
    std::optional<QString> sku;
    std::optional<double> counted; // none: not counted yet
    std::optional<double> expectedOnHand;
    std::optional<QString> batchId;
    std::optional<QString> batchNumber;
    std::optional<QString> imageUrl;
    QStringList imageUrls;

    // The same variant and batch (two lines without a batch are the same item).
    bool isItem(const QString &variant, const std::optional<QString> &batch) const
    {
        return variantId == variant && batchId == batch;
    }
    // The request key: variant id, ":", batch id or empty.
    QString key() const { return variantId + u':' + batchId.value_or(QString()); }
    // Variant title, "SKU ...", "Batch ..." and "Expected on hand ..." joined by " · ".
    QString subtitle() const;

    static CountLine of(const PickedVariant &variant, std::optional<double> expectedOnHand,
                        const std::optional<InventoryBatchSelection> &batch,
                        std::optional<double> counted);
    bool operator==(const CountLine &) const = default;
};

enum class DuplicateCountMode { add, replace };

struct DuplicateCountResult {
    double quantity = 0;
    DuplicateCountMode mode = DuplicateCountMode::replace;
};

// A typed count: finite, not below 0, decimals allowed; no sign, grouping, exponent, "inf".
std::optional<double> parseCountQuantity(const QString &typed);

// Up to six decimals, trailing zeros and point dropped: 12.5, 12, 0.000001.
QString countFigureText(double value);
// "+" for 0 and above: "+0", "+2.5", "-3".
QString signedCountFigureText(double value);

// A request line and the texts the confirmation lists for it.
struct CountRequestLine {
    StockCountLineRequest request;
    QString productTitle;
    std::optional<QString> batchNumber;
};

// The lines combined by key, in the order of each key's first line: counts added (none as 0),
// the expected on hand of the key's first line that has one.
QList<CountRequestLine> combinedCountRequestLines(const QList<CountLine> &lines);

// "Apply physical stock count?" body: the first 50 lines, then "…and N more lines".
QString countConfirmationText(const QString &locationName, const QList<CountRequestLine> &lines);

// A results line's title, from the first count line of its variant; the id when none.
QString countResultTitle(const QList<CountLine> &lines, const QString &variantId);

class StockCountLinesModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { titleRole = Qt::UserRole + 1, subtitleRole, countRole, imageUrlRole };

    explicit StockCountLinesModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    const QList<CountLine> &lines() const { return m_lines; }
    const CountLine &at(int row) const { return m_lines[row]; }
    int size() const { return int(m_lines.size()); }
    // The row of the same item, -1 when none.
    int find(const QString &variantId, const std::optional<QString> &batchId) const;

    void append(CountLine line);
    void appendAll(QList<CountLine> lines);
    // Every line replaced in one update.
    void replaceAll(QList<CountLine> lines);
    void remove(int row);
    void clear();
    void setCounted(int row, double counted);
    // `add` puts the quantity on the previous count (none as 0), `replace` sets it; the
    // snack bar's text of the change.
    QString applyDuplicate(int row, const DuplicateCountResult &result);
    // The line takes the batch; when another line already is that variant and batch, that
    // line gets the sum and this one goes: the announcement of the merge.
    std::optional<QString> assignBatch(int row, const InventoryBatchSelection &batch);

    // Whether any line has no count, or no batch.
    bool hasUncounted() const;
    bool hasUnbatched() const;

Q_SIGNALS:
    void sizeChanged();

private:
    QList<CountLine> m_lines;
};

// The store's inventory settings say batches are tracked; their failure is raised.
QCoro::Task<bool> countTracksBatches(ProviderContainer &container);
// The variant's on hand at the location, read afresh (no stale copy); 0 without a level.
QCoro::Task<double> countExpectedOnHand(ProviderContainer &container, QString locationId,
                                        QString variantId);

} // namespace kelvra
