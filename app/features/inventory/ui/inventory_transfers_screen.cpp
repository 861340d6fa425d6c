#include "features/inventory/ui/inventory_transfers_screen.h"

#include "features/inventory/state/inventory_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "features/inventory/state/stock_transfer_screens_model.h"
#include "features/inventory/state/stock_transfers_provider.h"
#include "foundation/constants/app_routes.h"
#include "foundation/constants/invalid_path_argument.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The round disc with the status's icon in front of a row.
class StatusChipIcon final : public QWidget {
public:
    StatusChipIcon(std::optional<TransferStatus> status, QWidget *parent)
        : QWidget(parent)
        , m_status(status)
    {
        setObjectName(u"statusChipIcon"_s);
        setFixedSize(40, 40);
    }

    LineIcon icon() const
    {
        if (!m_status)
            return LineIcon::info;
        switch (*m_status) {
        case TransferStatus::draft:
            return LineIcon::edit;
        case TransferStatus::pending:
            return LineIcon::hourglass;
        case TransferStatus::inTransit:
            return LineIcon::localShipping;
        case TransferStatus::received:
            return LineIcon::checkCircle;
        case TransferStatus::cancelled:
            return LineIcon::blocked;
        }
        return LineIcon::info;
    }

    QColor disc() const
    {
        const ColorScheme &colors = appliedTheme().colors();
        const QColor draft = colors.surfaceContainerHighest.isValid()
                                 ? colors.surfaceContainerHighest
                                 : colors.surface;
        if (!m_status)
            return draft;
        switch (*m_status) {
        case TransferStatus::draft:
            return draft;
        case TransferStatus::pending: {
            QColor tertiary = colors.tertiary;
            tertiary.setAlphaF(0.25);
            return tertiary;
        }
        case TransferStatus::inTransit:
            return colors.primaryContainer.isValid() ? colors.primaryContainer : colors.primary;
        case TransferStatus::received:
            return QColor::fromRgba(0xFFC8E6C9);
        case TransferStatus::cancelled:
            return colors.error;
        }
        return draft;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc());
        painter.drawEllipse(rect());
        paintLineIcon(painter, QRectF(rect()).adjusted(10, 10, -10, -10), icon(),
                      appliedTheme().colors().onSurface);
    }

private:
    std::optional<TransferStatus> m_status;
};

QAbstractButton *transfersSegment(LineIcon icon, const QString &text, QWidget *parent)
{
    QPushButton *button = makeButton(
        ButtonKind::outlined, lineIcon(icon, appliedTheme().colors().onSurface), text, parent);
    button->setCheckable(true);
    button->setAutoDefault(false);
    return button;
}

} // namespace

InventoryTransfersScreen::InventoryTransfersScreen(ProviderContainer &container, Router *router,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"inventoryTransfersScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 4);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(u"transferStatusTabs"_s);
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    for (const auto &status : transferListTabs())
        m_tabs->addTab(transferListTabLabel(status));
    bar->addWidget(m_tabs, 1);
    m_new =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary), u"New"_s, this);
    m_new->setObjectName(u"newTransferButton"_s);
    m_new->setAutoDefault(false);
    bar->addWidget(m_new);
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"refreshTransfersButton"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface));
    bar->addWidget(m_refresh);
    column->addLayout(bar);

    auto *direction = new QHBoxLayout;
    direction->setContentsMargins(8, 0, 8, 8);
    direction->setSpacing(0);
    m_outbound = transfersSegment(LineIcon::arrowUpward, u"Outbound"_s, this);
    m_outbound->setObjectName(u"outboundSegment"_s);
    m_inbound = transfersSegment(LineIcon::arrowDownward, u"Inbound"_s, this);
    m_inbound->setObjectName(u"inboundSegment"_s);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_outbound);
    group->addButton(m_inbound);
    m_outbound->setChecked(true);
    direction->addWidget(m_outbound);
    direction->addWidget(m_inbound);
    direction->addStretch(1);
    column->addLayout(direction);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_body, 1);

    connect(m_tabs, &QTabBar::currentChanged, this, [this](int) { showTab(); });
    connect(m_outbound, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked && m_isInbound) {
            m_isInbound = false;
            refilter();
        }
    });
    connect(m_inbound, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked && !m_isInbound) {
            m_isInbound = true;
            refilter();
        }
    });
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_container.invalidate(stockTransfersProvider); });
    connect(m_new, &QPushButton::clicked, this, [this] {
        if (m_router)
            m_router->push(u"/inventory/transfers/new"_s);
    });

    const auto writable = [this] {
        m_new->setEnabled(m_container.read(canWriteInventoryProvider));
    };
    m_watches.push_back(
        m_container.listen(canWriteInventoryProvider, [writable](auto, auto) { writable(); }));
    writable();
    m_watches.push_back(
        m_container.listen(inventoryLocationIdProvider, [this](auto, auto) { refilter(); }));
    showTab();
}

void InventoryTransfersScreen::showTab()
{
    // A tab is made afresh when shown, at page 1; the one left behind is no longer heard.
    if (m_list) {
        m_body->removeWidget(m_list);
        m_list->deleteLater();
        m_list = nullptr;
    }
    const std::optional<TransferStatus> status = transferListTabs().value(m_tabs->currentIndex());
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    const bool inbound = m_isInbound;
    m_list = new InventoryPagedList<StockTransfer>(
        m_container, transfersFilterKey(status, location, inbound),
        [ status, location, inbound ](int page) -> const auto & {
            return stockTransfersProvider(transfersFilterFor(status, location, inbound, page));
        },
        [this](QWidget *parent, const StockTransfer &transfer) {
            return transferRow(parent, transfer);
        },
        u"No transfers"_s, this);
    m_body->addWidget(m_list);
}

void InventoryTransfersScreen::refilter()
{
    if (!m_list)
        return;
    const std::optional<TransferStatus> status = transferListTabs().value(m_tabs->currentIndex());
    const std::optional<QString> location = m_container.read(inventoryLocationIdProvider);
    const bool inbound = m_isInbound;
    m_list->setFilter(
        transfersFilterKey(status, location, inbound),
        [ status, location, inbound ](int page) -> const auto & {
            return stockTransfersProvider(transfersFilterFor(status, location, inbound, page));
        });
}

void InventoryTransfersScreen::openTransfer(const StockTransfer &transfer)
{
    if (!m_router)
        return;
    try {
        m_router->push(AppRoutes::inventoryTransferDetail(transfer.id()));
    } catch (const InvalidPathArgument &) {
        // A transfer without a usable id opens nothing.
    }
}

QWidget *InventoryTransfersScreen::transferRow(QWidget *parent, const StockTransfer &transfer)
{
    auto *row = new TapFrame([this, transfer] { openTransfer(transfer); }, parent);
    row->setObjectName(u"transferRow"_s);
    row->setProperty("transferId", transfer.id());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(new StatusChipIcon(transfer.status(), row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = plainLabel(transferTitle(transfer), row);
    title->setObjectName(u"transferRowTitle"_s);
    auto *subtitle = plainLabel(transferRowSubtitle(transfer), row);
    subtitle->setObjectName(u"transferRowSubtitle"_s);
    subtitle->setProperty("muted", true);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    auto *status = plainLabel(transferStatusLabel(transfer.status(), QString()), row);
    status->setObjectName(u"transferRowStatus"_s);
    status->setProperty("textStyle", u"bodySmall"_s);
    layout->addWidget(status);
    return row;
}

} // namespace kelvra

#include "moc_inventory_transfers_screen.cpp"
