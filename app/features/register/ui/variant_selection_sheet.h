#pragma once
// Picks one variant of a product and a whole quantity; answers the caller, who adds the line
// (or weighs it). Landscape screens get a side pane with the header and footer.

#include "features/register/state/variant_selection_form.h"
#include "ui_common/bottom_sheet.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class QuantityStepper;

class VariantSelectionSheet : public BottomSheet {
    Q_OBJECT
public:
    VariantSelectionSheet(VariantSelectionForm form, VariantSheetShape shape, QWidget *parent);

    const VariantSelectionForm &form() const { return m_form; }
    // The answer once the add button was pressed.
    const std::optional<VariantSelectionResult> &answer() const { return m_answer; }
    // Stock levels that changed while open redraw the tiles and the button.
    void setStock(VariantStockLevels stock);

    VariantSheetShape shape() const { return m_shape; }
    // In variant order; an out-of-stock tile is disabled.
    QList<QPushButton *> tiles() const { return m_tiles; }
    QuantityStepper *stepper() const { return m_stepper; }
    QLabel *totalLabel() const { return m_total; }
    QPushButton *addButton() const { return m_add; }
    QToolButton *closeButton() const { return m_close; }

private:
    QWidget *buildHeader(bool compactHeader, QWidget *parent);
    QWidget *buildFooter(QWidget *parent);
    QWidget *buildList(QWidget *parent);
    void refresh();
    void add();

    VariantSelectionForm m_form;
    VariantSheetShape m_shape;
    std::optional<VariantSelectionResult> m_answer;
    QVBoxLayout *m_tileLayout = nullptr;
    QList<QPushButton *> m_tiles;
    QuantityStepper *m_stepper = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_add = nullptr;
    QToolButton *m_close = nullptr;
};

// Opens the sheet for `product` with the selected store's currency and `stock` as the
// location levels; the chosen variant and quantity, or nothing when dismissed.
QCoro::Task<std::optional<VariantSelectionResult>>
showVariantSelectionDialog(QWidget *parent, ProviderContainer &container, ProductModel product,
                           VariantStockLevels stock = {});

} // namespace kelvra
