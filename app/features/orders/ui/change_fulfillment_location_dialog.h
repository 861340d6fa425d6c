#pragma once
// Asks where the outstanding lines of one fulfilment group should be reserved instead. Only
// chooses: the caller moves the reservation with the chosen location.
//
//   ChangeFulfillmentLocationDialog(container, order, currentLocationId, parent)
//     `currentLocationId`: where the group's lines are reserved now (never offered).
//   chooseFulfillmentLocation(parent, container, order, currentLocationId)
//     opens it window-modal and gives the chosen location, or none on "Cancel" / Escape.
//
// The locations come from the store's location list (locationsProvider), loaded or reloaded
// while the dialog is open; a selection that drops out of the list disables "Move
// reservation" again.

#include "data/models/location_model.h"
#include "data/models/order_model.h"
#include "foundation/state/subscription.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvra {

class ProviderContainer;

class ChangeFulfillmentLocationDialog : public QDialog {
    Q_OBJECT
public:
    ChangeFulfillmentLocationDialog(ProviderContainer &container, OrderModel order,
                                    std::optional<QString> currentLocationId,
                                    QWidget *parent = nullptr);
    ~ChangeFulfillmentLocationDialog() override;

    // The location "Move reservation" closed the dialog with.
    const std::optional<LocationModel> &chosenLocation() const { return m_chosen; }
    // The locations offered now, in the field's order.
    const QList<LocationModel> &eligibleLocations() const { return m_eligible; }
    // Picks the offered location with this id, as choosing it in the field does.
    void selectLocation(const QString &locationId);

    QComboBox *locationField() const { return m_field; }
    QProgressBar *loadingBar() const { return m_loading; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *moveButton() const { return m_move; }

private:
    void refresh();
    void move();

    ProviderContainer &m_container;
    OrderModel m_order;
    std::optional<QString> m_currentLocationId;
    std::optional<QString> m_selectedLocationId;
    std::optional<LocationModel> m_chosen;
    QList<LocationModel> m_eligible;
    Subscription m_locations;
    QLabel *m_caption = nullptr;
    QComboBox *m_field = nullptr;
    QProgressBar *m_loading = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_move = nullptr;
};

QCoro::Task<std::optional<LocationModel>>
chooseFulfillmentLocation(QWidget *parent, ProviderContainer &container, OrderModel order,
                          std::optional<QString> currentLocationId);

} // namespace kelvra
