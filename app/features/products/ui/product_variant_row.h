#pragma once
// One variant draft of a product not saved yet. The row edits its draft in place and keeps
// nothing of its own: the price, policy and opening stock (on one line from 520 px, else the
// policy below), the cost, taxable, selling by measure with its units, PLU and tare, the codes
// and the variant's picture. A change of units or of selling by measure lays the row out anew
// from the draft.

#include "features/products/state/product_variant_draft.h"
#include "features/products/ui/variant_fields.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class TaskScope;

// The pictures a draft row takes: at most 5 MB.
inline constexpr qint64 kVariantRowImageLimit = 5 * 1024 * 1024;

class VariantRow : public QWidget {
    Q_OBJECT
public:
    // `snack` shows the row's messages; `tasks` runs its picture pick.
    VariantRow(VariantDraft &draft, int index, bool removable, bool suppressOpeningStock,
               TaskScope &tasks, std::function<void(const QString &)> snack,
               QWidget *parent = nullptr);

    QLineEdit *priceField() const { return m_price; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLineEdit *openingStockField() const { return m_opening; }
    QLabel *openingStockLabel() const { return m_openingLabel; }
    InventoryPolicyDropdown *policyField() const { return m_policy; }
    QLineEdit *costField() const { return m_cost; }
    QLabel *costError() const { return m_costError; }
    QCheckBox *taxableSwitch() const { return m_taxable; }
    QCheckBox *soldByUnitSwitch() const { return m_soldByUnit; }
    QLabel *soldByUnitLine() const { return m_soldByUnitLine; }
    UnitDropdown *baseUnitField() const { return m_baseUnit; }
    UnitDropdown *sellingUnitField() const { return m_sellingUnit; }
    UnitDropdown *priceUnitField() const { return m_priceUnit; }
    QLineEdit *pluField() const { return m_plu; }
    QLineEdit *tareField() const { return m_tare; }
    UnitDropdown *tareUnitField() const { return m_tareUnit; }
    QLineEdit *skuField() const { return m_sku; }
    QLineEdit *barcodeField() const { return m_barcode; }
    QToolButton *imageSlot() const { return m_imageSlot; }
    QToolButton *removeImageButton() const { return m_removeImage; }
    QLabel *packBadge() const { return m_packBadge; }
    QToolButton *removeButton() const { return m_remove; }
    QLabel *priceError() const { return m_priceError; }
    // The policy shares the price's line.
    bool isWideLayout() const { return m_wideLayout; }

    // Shows the checks' messages; false when the price or the cost is not valid.
    bool validate();
    // The picture: one file, refused over 5 MB with a message.
    QCoro::Task<> pickImage();

Q_SIGNALS:
    void removeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeFigures();
    void showImage();

    VariantDraft &m_draft;
    int m_index = 0;
    bool m_removable = false;
    bool m_suppressOpeningStock = false;
    TaskScope &m_tasks;
    std::function<void(const QString &)> m_snack;
    bool m_wideLayout = true;

    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    QGridLayout *m_figures = nullptr;
    QWidget *m_priceBox = nullptr;
    QWidget *m_policyBox = nullptr;
    QWidget *m_openingBox = nullptr;
    QLabel *m_priceLabel = nullptr;
    QLineEdit *m_price = nullptr;
    QLabel *m_priceError = nullptr;
    InventoryPolicyDropdown *m_policy = nullptr;
    QLabel *m_openingLabel = nullptr;
    QLineEdit *m_opening = nullptr;
    QLineEdit *m_cost = nullptr;
    QLabel *m_costError = nullptr;
    QCheckBox *m_taxable = nullptr;
    QCheckBox *m_soldByUnit = nullptr;
    QLabel *m_soldByUnitLine = nullptr;
    UnitDropdown *m_baseUnit = nullptr;
    UnitDropdown *m_sellingUnit = nullptr;
    UnitDropdown *m_priceUnit = nullptr;
    QLineEdit *m_plu = nullptr;
    QLineEdit *m_tare = nullptr;
    QLabel *m_tareError = nullptr;
    UnitDropdown *m_tareUnit = nullptr;
    QLineEdit *m_sku = nullptr;
    QLineEdit *m_barcode = nullptr;
    QToolButton *m_imageSlot = nullptr;
    QToolButton *m_removeImage = nullptr;
    QLabel *m_packBadge = nullptr;
    QToolButton *m_remove = nullptr;
};

} // namespace kelvra
