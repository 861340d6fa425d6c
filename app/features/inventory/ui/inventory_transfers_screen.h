#pragma once
// The stock transfers of the working location: six status tabs, outbound or inbound, a server
// page at a time, leading to a new transfer and to one transfer's page. It sits inside the
// workspace shell or a back-office tab, so it has no title bar of its own.

#include "data/models/stock_transfer_model.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "foundation/state/subscription.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QPushButton;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;

class InventoryTransfersScreen : public QWidget {
    Q_OBJECT
public:
    InventoryTransfersScreen(ProviderContainer &container, Router *router,
                             QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    QPushButton *newButton() const { return m_new; }
    QToolButton *refreshButton() const { return m_refresh; }
    QAbstractButton *outboundButton() const { return m_outbound; }
    QAbstractButton *inboundButton() const { return m_inbound; }
    bool isInbound() const { return m_isInbound; }
    // The list of the tab on show.
    InventoryPagedListFrame *list() const { return m_list; }

private:
    void showTab();
    void refilter();
    void openTransfer(const StockTransfer &transfer);
    QWidget *transferRow(QWidget *parent, const StockTransfer &transfer);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QTabBar *m_tabs = nullptr;
    QPushButton *m_new = nullptr;
    QToolButton *m_refresh = nullptr;
    QAbstractButton *m_outbound = nullptr;
    QAbstractButton *m_inbound = nullptr;
    bool m_isInbound = false;
    QVBoxLayout *m_body = nullptr;
    // The tab on show's list; a tab left behind is no longer heard.
    InventoryPagedList<StockTransfer> *m_list = nullptr;
    std::vector<Subscription> m_watches;
};

} // namespace kelvra
