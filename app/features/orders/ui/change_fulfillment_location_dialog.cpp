#include "features/orders/ui/change_fulfillment_location_dialog.h"

#include "features/orders/ui/order_sheet_parts.h"

#include "features/orders/state/order_fulfillment_rules.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/selected_location_notifier.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QSignalBlocker>

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

ChangeFulfillmentLocationDialog::ChangeFulfillmentLocationDialog(
    ProviderContainer &container, OrderModel order, std::optional<QString> currentLocationId,
    QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_order(std::move(order))
    , m_currentLocationId(std::move(currentLocationId))
{
    setObjectName(u"changeFulfillmentLocationDialog"_s);
    setWindowTitle(u"Change fulfillment location"_s);
    setMinimumWidth(440);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    // Grows with what the location list shows; never squeezed below it.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    QLabel *title = plainLabel(u"Change fulfillment location"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(title);
    QLabel *explanation =
        plainLabel(u"This moves the reservation, not the physical stock. The new location must "
                   "have enough available stock. All unfulfilled items in this group will be "
                   "reassigned."_s,
                   this);
    explanation->setObjectName(u"changeLocationExplanation"_s);
    explanation->setProperty("textStyle", u"bodyMedium"_s);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);

    m_loading = new QProgressBar(this);
    m_loading->setObjectName(u"locationsLoading"_s);
    m_loading->setRange(0, 0);
    m_loading->setTextVisible(false);
    m_loading->setMaximumHeight(4);
    layout->addWidget(m_loading);
    m_message = plainLabel(QString(), this);
    m_message->setObjectName(u"locationsMessage"_s);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, this);
    m_retry->setObjectName(u"locationsRetry"_s);
    m_retry->setAutoDefault(false);
    layout->addWidget(m_retry, 0, Qt::AlignLeft);

    m_caption = plainLabel(u"New fulfillment location"_s, this);
    m_caption->setObjectName(u"newLocationCaption"_s);
    m_caption->setProperty("textStyle", u"labelMedium"_s);
    layout->addWidget(m_caption);
    m_field = new QComboBox(this);
    m_field->setObjectName(u"newFulfillmentLocation"_s);
    m_field->setPlaceholderText(u"New fulfillment location"_s);
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_field);

    const OrderDialogButtons buttons =
        addOrderDialogButtons(this, layout, u"Move reservation"_s, u"moveReservationButton"_s, 0);
    m_cancel = buttons.cancel;
    m_move = buttons.confirm;
    connect(m_move, &QPushButton::clicked, this, &ChangeFulfillmentLocationDialog::move);
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(locationsProvider); });
    connect(m_field, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_eligible.size())
            selectLocation(m_eligible.at(index).id());
    });
    m_locations = m_container.listen(
        locationsProvider,
        [this](const AsyncValue<QList<LocationModel>> *, const AsyncValue<QList<LocationModel>> &) {
            refresh();
        },
        true);
    refresh();
}

ChangeFulfillmentLocationDialog::~ChangeFulfillmentLocationDialog()
{
    m_locations.close();
}

void ChangeFulfillmentLocationDialog::selectLocation(const QString &locationId)
{
    m_selectedLocationId = locationId;
    refresh();
}

void ChangeFulfillmentLocationDialog::refresh()
{
    const AsyncValue<QList<LocationModel>> value = m_container.read(locationsProvider);
    const bool loading = value.isLoading();
    const bool failed = !loading && value.hasError();
    const QList<LocationModel> *list = value.valueOrNull();
    m_eligible = (!loading && !failed && list)
                     ? eligibleFulfillmentLocations(m_order, *list, m_currentLocationId)
                     : QList<LocationModel>{};

    m_loading->setVisible(loading);
    m_retry->setVisible(failed);
    if (failed) {
        m_message->setText(u"Could not load locations: "_s + describe(value.error()));
    } else {
        m_message->setText(u"No other eligible fulfillment location."_s);
    }
    if (m_message->property("error").toBool() != failed)
        setStyleProperty(m_message, "error", failed);
    m_message->setVisible(failed || (!loading && list && m_eligible.isEmpty()));

    const QSignalBlocker blocker(m_field);
    m_field->clear();
    int current = -1;
    for (const LocationModel &location : m_eligible) {
        if (m_selectedLocationId && location.id() == *m_selectedLocationId)
            current = static_cast<int>(m_field->count());
        m_field->addItem(location.name(), location.id());
    }
    m_field->setCurrentIndex(current);
    m_field->setVisible(!m_eligible.isEmpty());
    m_caption->setVisible(!m_eligible.isEmpty());
    m_move->setEnabled(current >= 0);
    adjustSize();
}

void ChangeFulfillmentLocationDialog::move()
{
    const int index = m_field->currentIndex();
    if (index < 0 || index >= m_eligible.size() || m_chosen)
        return;
    m_chosen = m_eligible.at(index);
    accept();
}

QCoro::Task<std::optional<LocationModel>>
chooseFulfillmentLocation(QWidget *parent, ProviderContainer &container, OrderModel order,
                          std::optional<QString> currentLocationId)
{
    QPointer<ChangeFulfillmentLocationDialog> dialog = new ChangeFulfillmentLocationDialog(
        container, std::move(order), std::move(currentLocationId), parent);
    auto showing = showModal(dialog);
    const int result = co_await std::move(showing);
    std::optional<LocationModel> chosen;
    if (dialog) {
        if (result == QDialog::Accepted)
            chosen = dialog->chosenLocation();
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace kelvra

#include "moc_change_fulfillment_location_dialog.cpp"
