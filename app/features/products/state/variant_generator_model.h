#pragma once
// Options and the variant generator, widget-free: every combination of the options' values
// as a row of a table model (a view shows only the rows in sight, so 1,000 rows cost no
// widgets), the combinations that already have a variant locked, and the rows the user keeps.
// Also the option editor's rules and the option lists each option write sends.

#include "data/models/product_model.h"
#include "data/models/product_mutation_model.h"
#include "features/products/state/product_variant_draft.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace kelvra {

// The three values joined with U+0001, an absent one as empty; compared exactly.
QString combinationKey(const std::optional<QString> &option1, const std::optional<QString> &option2,
                       const std::optional<QString> &option3);
// Every variant's key, packs included.
QSet<QString> existingCombinationKeys(const ProductModel &product);
// The first list varies slowest; an empty input or any empty list gives none.
QList<QStringList> cartesianValues(const QList<QStringList> &valueLists);

// One row the user keeps.
struct GeneratedVariant {
    QString title;
    qint64 priceCents = 0;
    QString sku;
    std::optional<QString> option1;
    std::optional<QString> option2;
    std::optional<QString> option3;

    bool operator==(const GeneratedVariant &) const = default;
};

// What Generate makes: the new, selected rows in order, a blank price at 0; or no row and the
// reason when a typed price does not read ("S: Enter a number.").
struct VariantGeneration {
    QList<GeneratedVariant> rows;
    std::optional<QString> problem;
};

// The add-variant body of a generated row: taxable, "deny", its options, nothing else.
AddVariantRequest generatedVariantRequest(const GeneratedVariant &row);
// "Generated 2, skipped 1 (already exists?)" or "Generated 3 variants".
QString generationMessage(int generated, int skipped);

class VariantGeneratorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { labelColumn, priceColumn, skuColumn, columnCount_ };

    struct Row {
        std::optional<QString> option1;
        std::optional<QString> option2;
        std::optional<QString> option3;
        bool exists = false;
        bool selected = false;
        QString price;
        QString sku;

        // The present, non-empty values joined with " / ".
        QString label() const;
    };

    VariantGeneratorModel(const QList<QStringList> &valueLists, const QSet<QString> &existingKeys,
                          qint64 defaultPriceCents, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Row &row(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    int newRowCount() const { return m_newRows; }
    int selectedNewRowCount() const;
    // "4 combinations (2 new). Untick rows you don't want; …".
    QString summary() const;
    // Checked when there is a new row and every new row is selected.
    bool allNewSelected() const;
    // Every new row to `on`.
    void selectAllNew(bool on);
    void setSelected(int index, bool on);
    // Only digits and the point stay.
    void setPrice(int index, const QString &text);
    void setSku(int index, const QString &text);
    bool canGenerate() const { return selectedNewRowCount() > 0; }
    // The rows to make, held back with its reason while a typed price does not read.
    VariantGeneration generated() const;
    // The first new, selected row whose typed price does not read, with why ("S: Enter a
    // number."); none when every one reads or is blank.
    std::optional<QString> priceProblem() const;

Q_SIGNALS:
    void selectionChanged();

private:
    std::vector<Row> m_rows;
    int m_newRows = 0;
};

// A new product's drafts as the generator sees them: the keys of the drafts that name an
// option value, and the first price above 0 among the typed ones (0 without).
QSet<QString> draftCombinationKeys(const QList<VariantDraft> &drafts);
qint64 draftDefaultPriceCents(const QList<VariantDraft> &drafts);
// The drafts after a generation: a single draft without a price gives way; one draft per row
// follows, with its options, price and SKU.
QList<VariantDraft> draftsWithGenerated(const QList<VariantDraft> &drafts,
                                        const QList<GeneratedVariant> &rows);
// Whether a new product's "Generate" shows: an option, and every option with a value.
bool canGenerateFromOptions(const QList<ProductOptionInput> &options);

// The option editor's value input: split at commas, trimmed, blanks dropped, exact repeats
// skipped. None when nothing is left (the input keeps its text); else the new values.
std::optional<QStringList> commitOptionValues(const QStringList &values, const QString &input);
// "Required", "Max 50 characters" or "Name already used" (against lower-case names).
std::optional<QString> optionNameError(const QString &name, const QSet<QString> &refusedLowerNames);
// The lower-case names of the options but the one at `except`.
QSet<QString> otherOptionNames(const QList<ProductOption> &options, std::optional<int> except);

// The option list to send, positions from 1: `edited` replaces the option at `index`, or is
// appended when there is no index.
QList<ProductOptionInput> optionsWithEdit(const QList<ProductOption> &options,
                                          std::optional<int> index, const QString &name,
                                          const QStringList &values);
QList<ProductOptionInput> optionsWithout(const QList<ProductOption> &options, const QString &id);
// Every option at its 1-based place.
QList<ProductOptionInput> renumberedOptions(const QList<ProductOptionInput> &options);

} // namespace kelvra
