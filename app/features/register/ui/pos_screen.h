#pragma once
// The retail register at "/": the cashier finds products (grid, chips, search, scanner, code
// entry), adjusts the sale in the cart and moves on to payment. The layout follows the width:
// from 900 the desktop row of products and cart panel (the panel 380 wide, 30 % of the width
// below 1200), below it the phone column with the cart bar at the bottom, under the tablet
// bar from 600 and the phone bar below. The search field and the product and cart widgets
// live as long as the screen and move between layouts, so nothing is lost on a resize.
//
// On its first frame the screen focuses the search field and runs the session check
// (RegisterSessionCheck), then starts the offline preload. F9 opens payment from anywhere on
// the screen while the cart has lines.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/width_class.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QLineEdit;
class QShortcut;
class QStackedWidget;
class QHBoxLayout;
class QVBoxLayout;

namespace kelvra {

class CartPanel;
class CartTabsRail;
class CategoryChips;
class ProductGridArea;
class RegisterKeyFilter;
class RegisterScanController;
class OfflineModeBanner;
class QuickPickWidget;
class ProviderContainer;
class RegisterDialogs;
class RegisterTopBar;
class Router;

class PosScreen : public QWidget {
    Q_OBJECT
public:
    // Without `dialogs` the screen uses the app's (makeRegisterDialogs).
    PosScreen(ProviderContainer &container, Router &router,
              std::shared_ptr<RegisterDialogs> dialogs = nullptr, QWidget *parent = nullptr);
    ~PosScreen() override;

    WidthClass widthClass() const { return m_widthClass; }
    RegisterTopBar *topBar() const { return m_topBar; }
    QLineEdit *searchField() const { return m_search; }
    OfflineModeBanner *offlineBanner() const { return m_banner; }
    // The desktop layout's right-hand column; null below 900.
    QWidget *cartColumn() const
    {
        return m_cartColumn && m_cartColumn->isVisibleTo(this) ? m_cartColumn : nullptr;
    }
    // The phone layout's bottom bar; null from 900.
    QWidget *cartBar() const;
    // The grid or the quick pick panel, whichever the switch shows.
    QStackedWidget *productArea() const { return m_productArea; }
    QuickPickWidget *quickPickPanel() const { return m_quickPickPanel; }
    CartTabsRail *tabsRail() const { return m_tabsRail; }
    ProductGridArea *gridArea() const { return m_gridArea; }
    CategoryChips *categoryChips() const { return m_chips; }
    CartPanel *cartPanel() const { return m_cartPanel; }
    RegisterScanController *scanController() const { return m_scan; }

    bool isScannerReady() const { return m_scannerReady; }
    bool isSessionCheckDone() const { return m_sessionCheckDone; }
    const RegisterDialogs &dialogs() const { return *m_dialogs; }
    TaskScope &tasks() { return m_tasks; }

    // Pushes "/payment" and, once it is closed and the register shown again, refocuses the
    // search field. Only while this build has the payment screen.
    QCoro::Task<> openPaymentScreen();
    void focusSearchForScan();
    QCoro::Task<> openSessionMenu();
    QCoro::Task<> openCashMovement(bool cashIn);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyLayout();
    void installTopBar(RegisterTopBar *bar);
    void refreshScanState();
    void refreshProductArea();
    void handlePaymentShortcut();
    bool offers(const QString &location) const;
    QCoro::Task<> runSessionCheck();
    // The offline preload; a catalogue download that could not bring every product says so.
    QCoro::Task<> runPreload();

    class ScanSink;

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    std::shared_ptr<RegisterDialogs> m_dialogs;
    TaskScope m_tasks;
    Subscription m_quickPick;

    WidthClass m_widthClass = WidthClass::desktop;
    bool m_layoutBuilt = false;
    bool m_started = false;
    bool m_scannerReady = false;
    bool m_scanBusy = false;
    bool m_sessionCheckDone = false;

    QVBoxLayout *m_root = nullptr;
    OfflineModeBanner *m_banner = nullptr;
    QWidget *m_host = nullptr;
    QHBoxLayout *m_hostRow = nullptr;
    QWidget *m_productsColumn = nullptr;
    QVBoxLayout *m_productsLayout = nullptr;
    QWidget *m_cartDivider = nullptr;
    RegisterTopBar *m_topBar = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_productArea = nullptr;
    QWidget *m_cartColumn = nullptr;
    QWidget *m_cartBar = nullptr;
    QShortcut *m_payShortcut = nullptr;
    QuickPickWidget *m_quickPickPanel = nullptr;
    QWidget *m_grid = nullptr;
    CartTabsRail *m_tabsRail = nullptr;
    ProductGridArea *m_gridArea = nullptr;
    CategoryChips *m_chips = nullptr;
    CartPanel *m_cartPanel = nullptr;
    std::unique_ptr<ScanSink> m_scanSink;
    RegisterScanController *m_scan = nullptr;
    RegisterKeyFilter *m_keyFilter = nullptr;
};

} // namespace kelvra
