#pragma once
// The sale's own shipping and billing addresses at checkout: the section in the order summary
// and the sheet that picks a saved address of the customer, a typed one-off address (which may
// be saved to the customer) or no override at all.

#include "data/models/customer_model.h"
#include "features/register/ui/checkout_choice_tile.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>
#include <vector>

#include <QtWidgets/QCheckBox>
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class CheckoutChoiceTile;
class ProviderContainer;
class Subscription;

struct CheckoutAddressPickResult {
    bool clearOverride = false;
    std::optional<CustomerAddress> address;
};

// By id when both have one, else by address1, city, country and zip.
bool isSameCheckoutAddress(const CustomerAddress &address,
                           const std::optional<CustomerAddress> &current);

class CheckoutAddressSheet : public BottomSheet {
    Q_OBJECT
public:
    CheckoutAddressSheet(QWidget *parent, ProviderContainer &container, CustomerModel customer,
                         std::optional<CustomerAddress> current, const QString &title);

    const std::optional<CheckoutAddressPickResult> &result() const { return m_result; }
    QList<CheckoutChoiceTile *> addressTiles() const { return m_tiles; }
    CheckoutChoiceTile *customEntry() const { return m_custom; }
    CheckoutChoiceTile *clearEntry() const { return m_clear; } // null without a current address
    bool saving() const { return m_saving; }

    // The typed address flow; public so tests can drive it.
    QCoro::Task<void> addCustom();

private:
    void answer(CheckoutAddressPickResult result);
    void setSaving(bool saving);
    QCoro::Task<std::optional<bool>> confirmSaveToCustomer();

    ProviderContainer &m_container;
    CustomerModel m_customer;
    QList<CustomerAddress> m_addresses;
    QList<CheckoutChoiceTile *> m_tiles;
    CheckoutChoiceTile *m_custom = nullptr;
    CheckoutChoiceTile *m_clear = nullptr;
    QProgressBar *m_progress = nullptr;
    bool m_saving = false;
    std::optional<CheckoutAddressPickResult> m_result;
};

// None when dismissed.
QCoro::Task<std::optional<CheckoutAddressPickResult>>
showCheckoutAddressPicker(QWidget *parent, CustomerModel customer, ProviderContainer &container,
                          std::optional<CustomerAddress> current, QString title);

// The summary's address rows; nothing when the sale has no customer or is neither shipped,
// delivered nor given a shipping method. Rebuilt from the cart on every change.
class CheckoutAddressSection : public QWidget {
    Q_OBJECT
public:
    CheckoutAddressSection(ProviderContainer &container, QWidget *parent = nullptr);
    ~CheckoutAddressSection() override;

    CheckoutChoiceTile *shipRow() const { return m_ship; }
    CheckoutChoiceTile *billRow() const { return m_bill; } // null while billing is the same
    QCheckBox *sameAsShipping() const { return m_same; }

    QCoro::Task<void> pickShipping();
    QCoro::Task<void> pickBilling();

private:
    void rebuild();
    void sameToggled(bool on);

    ProviderContainer &m_container;
    std::vector<Subscription> m_watches;
    QVBoxLayout *m_rows = nullptr;
    QPointer<CheckoutChoiceTile> m_ship;
    QPointer<CheckoutChoiceTile> m_bill;
    QPointer<QCheckBox> m_same;
};

} // namespace kelvra
