#include "features/orders/ui/order_fulfillment_tile.h"

#include "features/orders/state/order_fulfillment_actions.h"
#include "features/orders/ui/edit_fulfillment_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QColor fulfillmentStatusColor(const FulfillmentModel &fulfillment)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (fulfillment.isCancelled())
        return colors.outline;
    if (fulfillment.isSuccess())
        return material::green700();
    return colors.primary;
}

// A rounded square in a light tint of the status colour holding the status icon.
class FulfillmentStatusMark final : public QWidget {
public:
    FulfillmentStatusMark(const FulfillmentModel *fulfillment, QWidget *parent)
        : QWidget(parent)
        , m_fulfillment(fulfillment)
    {
        setObjectName(u"fulfillmentStatusMark"_s);
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor color = fulfillmentStatusColor(*m_fulfillment);
        QColor tint = color;
        tint.setAlphaF(0.14);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(rect(), 8, 8);
        paintLineIcon(painter, QRectF(8, 8, 24, 24),
                      m_fulfillment->isCancelled() ? LineIcon::close : LineIcon::localShipping,
                      color);
    }

private:
    const FulfillmentModel *m_fulfillment;
};

QLabel *fulfillmentDetailLabel(const QString &text, const QString &name, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(name);
    label->setProperty("textStyle", u"bodySmall"_s);
    return label;
}

} // namespace

OrderFulfillmentTile::OrderFulfillmentTile(ProviderContainer &container, QString orderId,
                                           FulfillmentModel fulfillment, bool canFulfill,
                                           QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_orderId(std::move(orderId))
    , m_fulfillment(std::move(fulfillment))
    , m_canFulfill(canFulfill)
{
    setObjectName(u"orderFulfillmentTile"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    m_mark = new FulfillmentStatusMark(&m_fulfillment, this);
    row->addWidget(m_mark, 0, Qt::AlignTop);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(6);
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"fulfillmentTitle"_s);
    m_title->setProperty("textStyle", u"titleSmall"_s);
    titleRow->addWidget(m_title);
    m_bell = new QLabel(this);
    m_bell->setObjectName(u"fulfillmentNotifiedBell"_s);
    m_bell->setToolTip(u"Customer notified"_s);
    titleRow->addWidget(m_bell);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    m_details = new QVBoxLayout;
    m_details->setContentsMargins(0, 0, 0, 0);
    m_details->setSpacing(2);
    column->addLayout(m_details);
    row->addLayout(column, 1);

    m_menu = new QToolButton(this);
    m_menu->setObjectName(u"fulfillmentMenuButton"_s);
    m_menu->setAutoRaise(true);
    m_menu->setToolTip(u"Fulfillment actions"_s);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setStyleSheet(u"QToolButton::menu-indicator { image: none; width: 0px; }"_s);
    auto *menu = new QMenu(m_menu);
    QAction *edit = menu->addAction(u"Edit tracking"_s);
    edit->setData(u"edit"_s);
    QAction *cancel = menu->addAction(u"Cancel fulfillment"_s);
    cancel->setData(u"cancel"_s);
    m_menu->setMenu(menu);
    connect(edit, &QAction::triggered, this, &OrderFulfillmentTile::editTracking);
    connect(cancel, &QAction::triggered, this, &OrderFulfillmentTile::cancelFulfillment);
    row->addWidget(m_menu, 0, Qt::AlignTop);
    m_ring = new ProgressRing(20, 2.0, QColor(), this);
    m_ring->setObjectName(u"fulfillmentBusy"_s);
    row->addWidget(m_ring, 0, Qt::AlignTop);
    render();
}

OrderFulfillmentTile::~OrderFulfillmentTile()
{
    m_tasks.end();
}

void OrderFulfillmentTile::render()
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool cancelled = m_fulfillment.isCancelled();
    m_title->setText(humanizeOrderStatus(m_fulfillment.status()));
    // The application's style sheet sets the labels' fonts, so the title's own sheet has to.
    m_title->setStyleSheet(cancelled ? u"font-weight: 600; text-decoration: line-through;"_s
                                     : u"font-weight: 600;"_s);
    if (m_title->property("muted").toBool() != cancelled)
        setStyleProperty(m_title, "muted", cancelled);
    m_bell->setPixmap(
        lineIconPixmap(LineIcon::bellActive, colors.primary, 16, devicePixelRatioF()));
    m_bell->setVisible(m_fulfillment.notifyCustomer());
    m_mark->update();

    while (QLayoutItem *item = m_details->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_fulfillment.location())
        m_details->addWidget(fulfillmentDetailLabel(u"From: "_s + m_fulfillment.location()->name(),
                                                    u"fulfillmentFrom"_s, this));
    QStringList tracking;
    for (const std::optional<QString> &part :
         {m_fulfillment.trackingCompany(), m_fulfillment.trackingNumber()}) {
        if (part)
            tracking.append(*part);
    }
    const QString trackingText = tracking.join(u" · "_s);
    if (!trackingText.isEmpty())
        m_details->addWidget(fulfillmentDetailLabel(trackingText, u"fulfillmentTracking"_s, this));
    if (m_fulfillment.trackingUrl() && !m_fulfillment.trackingUrl()->isEmpty()) {
        auto *url = new ElidedLabel(*m_fulfillment.trackingUrl(), 1, this);
        url->setObjectName(u"fulfillmentTrackingUrl"_s);
        url->setTextFormat(Qt::PlainText);
        url->setProperty("textStyle", u"bodySmall"_s);
        url->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name()));
        m_details->addWidget(url);
    }
    const Clock *clock = m_container.read(clockProvider);
    QLabel *when = fulfillmentDetailLabel(
        formatRelativeDay(m_fulfillment.createdAt(), (clock ? *clock : Clock::system()).now()),
        u"fulfillmentWhen"_s, this);
    when->setProperty("muted", true);
    m_details->addWidget(when);

    const bool actions = m_canFulfill && !cancelled;
    m_menu->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
    m_menu->setVisible(actions && !m_busy);
    m_ring->setVisible(actions && m_busy);
}

QStringList OrderFulfillmentTile::detailTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_details->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(m_details->itemAt(i)->widget()))
            texts.append(label->text());
    }
    return texts;
}

QToolButton *OrderFulfillmentTile::menuButton() const
{
    return m_menu->isVisibleTo(const_cast<OrderFulfillmentTile *>(this)) ? m_menu : nullptr;
}

void OrderFulfillmentTile::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void OrderFulfillmentTile::editTracking()
{
    if (m_busy || m_asking || !m_canFulfill || m_fulfillment.isCancelled())
        return;
    m_tasks.start(editTask(), u"[Orders] edit fulfillment tracking"_s);
}

void OrderFulfillmentTile::cancelFulfillment()
{
    if (m_busy || m_asking || !m_canFulfill || m_fulfillment.isCancelled())
        return;
    m_tasks.start(cancelTask(), u"[Orders] cancel fulfillment"_s);
}

QCoro::Task<> OrderFulfillmentTile::editTask()
{
    const TaskScope::Token open = m_tasks.token();
    m_asking = true;
    auto asking = askFulfillmentTracking(this, m_fulfillment);
    const std::optional<FulfillmentEditResult> edit = co_await std::move(asking);
    if (!open)
        co_return;
    m_asking = false;
    if (!edit)
        co_return;
    const auto actions = m_container.read(orderFulfillmentActionsProvider);
    const QString orderId = m_orderId;
    const FulfillmentModel current = m_fulfillment;
    const FulfillmentEditResult result = *edit;
    runAction(u"Update tracking"_s, [actions, orderId, current, result]() {
        return actions->updateTracking(orderId, current, result);
    });
}

QCoro::Task<> OrderFulfillmentTile::cancelTask()
{
    const TaskScope::Token open = m_tasks.token();
    m_asking = true;
    auto asking = confirm(this, u"Cancel fulfillment?"_s,
                          u"This will mark the fulfillment as cancelled. The order will revert to "
                          "unfulfilled if no other successful fulfillments remain."_s,
                          u"Cancel fulfillment"_s, u"Keep"_s, true);
    const bool confirmed = co_await std::move(asking);
    if (!open)
        co_return;
    m_asking = false;
    if (!confirmed)
        co_return;
    const auto actions = m_container.read(orderFulfillmentActionsProvider);
    const QString orderId = m_orderId;
    const QString fulfillmentId = m_fulfillment.id();
    runAction(u"Cancel fulfillment"_s,
              [actions, orderId, fulfillmentId]() -> QCoro::Task<std::optional<FulfillmentModel>> {
                  auto sending = actions->cancelFulfillment(orderId, fulfillmentId);
                  co_return co_await std::move(sending);
              });
}

void OrderFulfillmentTile::runAction(
    QString label, std::function<QCoro::Task<std::optional<FulfillmentModel>>()> action)
{
    if (m_busy)
        return;
    m_busy = true;
    render();
    m_tasks.start(runActionTask(std::move(label), std::move(action)),
                  u"[Orders] fulfillment action"_s);
}

QCoro::Task<> OrderFulfillmentTile::runActionTask(
    QString label, std::function<QCoro::Task<std::optional<FulfillmentModel>>()> action)
{
    const TaskScope::Token open = m_tasks.token();
    // The message goes to this window even if the tile is rebuilt meanwhile.
    QPointer<QWidget> host = window();
    std::optional<FulfillmentModel> answer;
    std::exception_ptr failure;
    try {
        auto running = action();
        answer = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open)
        co_return;
    m_busy = false;
    if (failure) {
        render();
        if (host)
            SnackBar::show(host, label + u" failed: "_s + describe(failure));
        co_return;
    }
    if (!answer) {
        render();
        if (host)
            SnackBar::show(host, u"No changes"_s);
        co_return;
    }
    m_fulfillment = *answer;
    render();
    if (host)
        SnackBar::show(host, label + u" succeeded"_s);
    Q_EMIT changed(m_fulfillment);
}

} // namespace kelvra

#include "moc_order_fulfillment_tile.cpp"
