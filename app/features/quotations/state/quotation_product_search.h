#pragma once
// The quotation editor's product picker without its widgets: a catalogue search on every
// change of the text, the rows it gives and the pick a row makes.
//
// Answers can arrive out of order (a short text's search may take longer than the next
// one's): each search begins a new load, and only the newest one's answer is shown.

#include "data/models/product_model.h"
#include "features/quotations/state/quotation_editor_form.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvra {

class ProviderContainer;

class QuotationProductSearch {
public:
    explicit QuotationProductSearch(ProviderContainer &container);
    ~QuotationProductSearch();
    QuotationProductSearch(const QuotationProductSearch &) = delete;
    QuotationProductSearch &operator=(const QuotationProductSearch &) = delete;

    // After every change of what is shown.
    std::function<void()> onChanged;

    // Searches at once (not waited for); an emptied text shows the products the catalogue
    // already holds.
    void setText(const QString &text);
    // One search, overtaking those before it; a failure shows no products.
    QCoro::Task<> search(QString text);

    const QList<ProductModel> &results() const { return m_results; }
    bool isSearching() const { return m_searching; }
    // The running searches (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    void changed();

    ProviderContainer &m_container;
    QList<ProductModel> m_results;
    bool m_searching = false;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

// The line a row fills: the product's title with " - " and the variant's title unless that
// is empty or "Default Title"; price, SKU and weighing from the variant.
ProductPickResult quotationPickResult(const ProductModel &product, const VariantModel &variant);
// A single-variant row's subtitle: "SKU " and the SKU (when there is one) and the price with
// two decimals, joined by " • ".
QString quotationPickerSubtitle(const VariantModel &variant);
// A variant row's image label: "Shirt — Red".
QString quotationPickerVariantLabel(const ProductModel &product, const VariantModel &variant);

} // namespace kelvra
