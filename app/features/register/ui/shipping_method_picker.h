#pragma once
// "Fulfilment & Shipping": in-store pickup at the selected location, one of the store's
// shipping rates, or no fulfilment at all. Every choice writes the cart and closes the sheet;
// the zones are loaded once per opening.

#include "data/models/shipping_model.h"
#include "features/register/ui/checkout_choice_tile.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <optional>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Subscription;

class ShippingPickerSheet : public BottomSheet {
    Q_OBJECT
public:
    ShippingPickerSheet(QWidget *parent, ProviderContainer &container);
    ~ShippingPickerSheet() override;

    // Null when the selected location offers no pickup.
    CheckoutChoiceTile *pickupCard() const { return m_pickup; }
    // The rate cards in the order shown.
    QList<CheckoutChoiceTile *> rateCards() const { return m_rateCards; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *closeButton() const { return m_close; }
    bool loading() const { return m_loading; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> load();
    void rebuild();
    void selectRate(const ShippingRate &rate);
    void selectPickup();
    void clear();

    ProviderContainer &m_container;
    std::vector<Subscription> m_watches;
    QVBoxLayout *m_pickupSlot = nullptr;
    QVBoxLayout *m_ratesSlot = nullptr;
    QPointer<CheckoutChoiceTile> m_pickup;
    QList<CheckoutChoiceTile *> m_rateCards;
    QPushButton *m_remove = nullptr;
    QPushButton *m_close = nullptr;
    bool m_loading = true;
    std::optional<QString> m_error;
    QList<ShippingZone> m_zones;
};

// Completes when the sheet closes, whatever was chosen.
QCoro::Task<void> showShippingMethodPicker(QWidget *parent, ProviderContainer &container);

} // namespace kelvra
