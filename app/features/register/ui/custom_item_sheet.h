#pragma once
// A line that is not in the catalogue (a fee, a service, an item without a barcode), typed by
// the cashier and handed to the cart when "Add to cart" passes its checks.

#include "features/register/state/custom_item_form.h"
#include "ui_common/bottom_sheet.h"

#include <qcoro/qcorotask.h>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;

class CustomItemSheet : public BottomSheet {
    Q_OBJECT
public:
    using AddLine = std::function<void(const CustomItemEntry &)>;

    // `addLine` runs once, on a submit that passes, before the sheet closes.
    CustomItemSheet(const QString &currency, AddLine addLine, QWidget *parent);

    QLineEdit *titleField() const { return m_title; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *skuField() const { return m_sku; }
    QLineEdit *noteField() const { return m_note; }
    QCheckBox *taxableSwitch() const { return m_taxable; }
    QCheckBox *shippingSwitch() const { return m_shipping; }
    QLabel *titleError() const { return m_titleError; }
    QLabel *priceError() const { return m_priceError; }
    QLabel *quantityError() const { return m_quantityError; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void submit();

    CustomItemForm m_form;
    AddLine m_addLine;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_sku = nullptr;
    QLineEdit *m_note = nullptr;
    QCheckBox *m_taxable = nullptr;
    QCheckBox *m_shipping = nullptr;
    QLabel *m_titleError = nullptr;
    QLabel *m_priceError = nullptr;
    QLabel *m_quantityError = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Opens the sheet over `parent` with the selected store's currency; a passing submit adds one
// custom line to the cart. Resolves when the sheet is gone, whether a line was added or not.
QCoro::Task<void> showCustomItemDialog(QWidget *parent, ProviderContainer &container);

} // namespace kelvra
