#include "features/register/ui/pos_screen.h"

#include "features/cart/state/cart_provider.h"
#include "features/inventory/state/variant_stock_levels_provider.h"
#include "features/register/state/offline_preload_provider.h"
#include "features/register/state/quick_pick_mode_provider.h"
#include "features/register/state/register_scan_controller.h"
#include "features/register/state/register_session_check.h"
#include "features/register/ui/cart_panel.h"
#include "features/register/ui/cart_tabs_rail.h"
#include "features/register/ui/cash_movement_dialog.h"
#include "features/register/ui/category_chips.h"
#include "features/register/ui/mobile_retail_cart_bar.h"
#include "features/register/ui/product_grid.h"
#include "features/register/ui/quick_pick_widget.h"
#include "features/register/ui/register_dialogs.h"
#include "features/register/ui/register_key_filter.h"
#include "features/register/ui/register_top_bars.h"
#include "features/register/ui/session_menu.h"
#include "features/sessions/state/session_provider.h"
#include "features/settings/state/scanner_config_provider.h"
#include "foundation/platform/first_frame.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/shared_result.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/manual_barcode_entry_dialog.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/shell/offline_mode_banner.h"
#include "ui_common/shell/support_chat_launcher.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPosCartPanelWidth = 380;
constexpr double kPosCompactCartShare = 0.3;

int posCartPanelWidth(WidthClass widthClass, int width)
{
    return widthClass == WidthClass::desktop ? kPosCartPanelWidth
                                             : static_cast<int>(width * kPosCompactCartShare);
}

SnackBarTone posSnackTone(RegisterScanSink::Tone tone)
{
    switch (tone) {
    case RegisterScanSink::Tone::success:
        return SnackBarTone::success;
    case RegisterScanSink::Tone::warning:
        return SnackBarTone::warning;
    case RegisterScanSink::Tone::error:
        return SnackBarTone::error;
    case RegisterScanSink::Tone::plain:
        break;
    }
    return SnackBarTone::plain;
}

std::optional<LineIcon> posSnackIcon(RegisterScanSink::Icon icon)
{
    switch (icon) {
    case RegisterScanSink::Icon::warning:
        return LineIcon::warning;
    case RegisterScanSink::Icon::scale:
        return LineIcon::speedometer;
    case RegisterScanSink::Icon::payments:
        return LineIcon::payments;
    case RegisterScanSink::Icon::none:
        break;
    }
    return std::nullopt;
}

} // namespace

// What the scan pipeline shows and opens, on this screen.
class PosScreen::ScanSink final : public RegisterScanSink {
public:
    explicit ScanSink(PosScreen &screen)
        : m_screen(screen)
    {}

    void showMessage(const Message &message) override
    {
        SnackBarOptions options;
        if (message.lifted)
            options = liftedSnackOptions(posSnackTone(message.tone), posSnackIcon(message.icon),
                                         message.duration);
        else {
            options.duration = message.duration;
            options.tone = posSnackTone(message.tone);
            options.icon = posSnackIcon(message.icon);
        }
        options.persistUntilAction = message.persistUntilAction;
        options.actionLabel = message.actionLabel;
        options.onAction = message.onAction;
        SnackBar::show(&m_screen, message.text, std::move(options));
    }
    void scanStateChanged(bool busy, bool scannerReady) override
    {
        m_screen.m_scanBusy = busy;
        m_screen.m_scannerReady = scannerReady;
        m_screen.refreshScanState();
    }
    void focusSearchForScan() override { m_screen.focusSearchForScan(); }
    QString searchText() const override { return m_screen.m_search->text(); }
    void setSearchText(const QString &text) override { m_screen.m_search->setText(text); }

    QCoro::Task<bool> confirmScannedProduct(QString title) override
    {
        QPointer<PosScreen> screen = &m_screen;
        auto asked =
            confirm(&m_screen, u"Add scanned item?"_s, title, u"Add to cart"_s, u"Cancel"_s);
        const bool yes = co_await std::move(asked);
        co_return yes &&screen;
    }
    QCoro::Task<std::optional<QString>> askForCode(bool manualEntry) override
    {
        if (manualEntry)
            co_return co_await showManualBarcodeEntryDialog(&m_screen);
        co_return co_await showBarcodeScannerDialog(&m_screen);
    }
    QCoro::Task<void> enterWeight(WeightEntryProductInfo info, VariantModel variant) override
    {
        if (!m_screen.m_dialogs->offers(RegisterDialogs::Dialog::WeightEntry))
            co_return;
        // The dialog hands its line to the cart itself.
        co_await m_screen.m_dialogs->enterWeight(&m_screen, std::move(info), std::move(variant));
    }
    QCoro::Task<std::optional<VariantSelectionResult>>
    chooseVariant(ProductModel product, VariantStockLevels stock) override
    {
        if (!m_screen.m_dialogs->offers(RegisterDialogs::Dialog::VariantSelection))
            co_return std::nullopt;
        co_return co_await m_screen.m_dialogs->chooseVariant(&m_screen, std::move(product),
                                                             std::move(stock));
    }
    VariantStockLevels stockLevels() const override
    {
        return m_screen.m_container.read(variantStockLevelsProvider);
    }
    void acknowledgeScan(bool sound, bool) override
    {
        if (sound)
            QApplication::beep();
    }

private:
    PosScreen &m_screen;
};

PosScreen::PosScreen(ProviderContainer &container, Router &router,
                     std::shared_ptr<RegisterDialogs> dialogs, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_dialogs(dialogs ? std::move(dialogs) : makeRegisterDialogs(container))
{
    setObjectName(u"posScreen"_s);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    m_banner = new OfflineModeBanner(m_container, this);
    m_root->addWidget(m_banner);

    // One frame for every width: the products column (top bar, chips, products and, narrow, the
    // cart bar) and beside it the cart column. A change of width swaps the top bar and shows or
    // hides the rest; the big subtrees are never moved, since moving a polished widget under the
    // style sheet polishes all of it again, a stall as long as the first frame.
    m_host = new QWidget(this);
    m_host->setObjectName(u"posLayout"_s);
    m_root->addWidget(m_host, 1);
    m_hostRow = new QHBoxLayout(m_host);
    m_hostRow->setContentsMargins(0, 0, 0, 0);
    m_hostRow->setSpacing(0);
    m_productsColumn = new QWidget(m_host);
    m_productsColumn->setObjectName(u"posProductsColumn"_s);
    // The products take what the cart leaves; a crowded bar is clipped, never widening the
    // window past its width class.
    m_productsColumn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_productsLayout = new QVBoxLayout(m_productsColumn);
    m_productsLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_productsLayout->setContentsMargins(0, 0, 0, 0);
    m_productsLayout->setSpacing(0);
    m_hostRow->addWidget(m_productsColumn, 1);

    const ColorScheme &colors = appliedTheme().colors();
    m_search = new QLineEdit(this);
    m_search->setObjectName(u"posSearchField"_s);
    m_search->setAccessibleName(u"Search products"_s);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_search->installEventFilter(this);

    m_productArea = new QStackedWidget(m_productsColumn);
    m_productArea->setObjectName(u"posProductArea"_s);

    m_gridArea = new ProductGridArea(m_container, m_productArea);
    m_gridArea->setObjectName(u"posProductGrid"_s);
    m_grid = m_gridArea;
    m_productArea->addWidget(m_gridArea);

    m_chips = new CategoryChips(m_productsColumn);
    m_chips->setObjectName(u"posCategoryChips"_s);
    m_quickPickPanel = new QuickPickWidget(m_container, m_dialogs, m_productArea);
    m_quickPickPanel->setObjectName(u"posQuickPick"_s);
    m_quickPickPanel->setShowAllProducts(
        [this] { m_container.notifier(quickPickModeProvider)->set(false); });
    m_productArea->addWidget(m_quickPickPanel);

    m_productsLayout->addWidget(m_chips);
    m_productsLayout->addWidget(m_productArea, 1);

    m_cartDivider = divider(m_host, Qt::Vertical);
    m_hostRow->addWidget(m_cartDivider);
    // The cart panel's column: the open carts' tabs along its left edge, then the panel.
    m_cartColumn = new QWidget(m_host);
    m_cartColumn->setObjectName(u"posCartColumn"_s);
    auto *cartColumnLayout = new QHBoxLayout(m_cartColumn);
    cartColumnLayout->setContentsMargins(0, 0, 0, 0);
    cartColumnLayout->setSpacing(0);
    CartPanelServices services = appCartPanelServices(m_container);
    services.dialogs = m_dialogs;
    m_cartPanel = new CartPanel(m_container, router, std::move(services), m_cartColumn);
    m_tabsRail = new CartTabsRail(m_container);
    m_cartPanel->setTabsRail(m_tabsRail);
    cartColumnLayout->addWidget(m_cartPanel);
    m_hostRow->addWidget(m_cartColumn);
    connect(m_cartPanel, &CartPanel::paymentClosed, this, &PosScreen::focusSearchForScan);

    auto *cartBar = new MobileRetailCartBar(m_container, router, m_productsColumn);
    cartBar->setObjectName(u"posCartBar"_s);
    connect(cartBar, &MobileRetailCartBar::paymentClosed, this, &PosScreen::focusSearchForScan);
    m_cartBar = cartBar;
    m_productsLayout->addWidget(m_cartBar);
    // Shown by the first layout, for the width the screen then has.
    m_cartDivider->hide();
    m_cartColumn->hide();
    m_cartBar->hide();

    // Scanning and search: one pipeline fed by the key filter, the field and the Scan button.
    m_scanSink = std::make_unique<ScanSink>(*this);
    m_scan = new RegisterScanController(m_container, *m_scanSink, this);
    m_keyFilter = new RegisterKeyFilter(this, m_search, m_scan, this);
    connect(m_gridArea, &ProductGridArea::productActivated, this,
            [this](const ProductModel &product) {
                m_tasks.start(m_scan->addProductToCart(product), u"[POS] add product"_s);
            });
    connect(m_chips, &CategoryChips::quickPickToggled, this,
            [this](bool on) { m_container.notifier(quickPickModeProvider)->set(on); });
    // Connected before bind(): runs before the chips start the filter.
    connect(m_chips, &CategoryChips::collectionChosen, this, [this](const QString &) {
        m_scan->cancelSearchDebounce();
        m_scan->trackSearchScannerInput(QString());
        m_scanSink->setSearchText(QString());
        m_container.notifier(quickPickModeProvider)->set(false);
    });
    m_chips->bind(m_container);

    // F9 reaches the screen whichever of its controls has focus, the search field included.
    m_payShortcut = new QShortcut(QKeySequence(Qt::Key_F9), this);
    m_payShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    m_payShortcut->setAutoRepeat(false);
    connect(m_payShortcut, &QShortcut::activated, this, &PosScreen::handlePaymentShortcut);

    m_quickPick = m_container.listen(quickPickModeProvider,
                                     [this](const bool *, const bool &) { refreshProductArea(); });

    // Laid out once the screen has its real width (its first resize or show), not for the size
    // it is made with and then again for the window's.
    m_widthClass = widthClassFor(width());
}

PosScreen::~PosScreen()
{
    m_tasks.end();
    m_quickPick.close();
    // The filter and the controller go before the sink they call.
    delete m_keyFilter;
    delete m_scan;
}

QWidget *PosScreen::cartBar() const
{
    return m_cartBar && m_cartBar->isVisibleTo(this) ? m_cartBar : nullptr;
}

bool PosScreen::offers(const QString &location) const
{
    return m_router && m_container.read(builtScreensProvider).offers(*m_router, location);
}

void PosScreen::showEvent(QShowEvent *event)
{
    if (!m_layoutBuilt)
        applyLayout();
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame: focus for the first scan, then the check.
    QTimer::singleShot(0, this, [this] {
        focusSearchForScan();
        m_tasks.start(runSessionCheck(), u"[POS] session check"_s);
    });
}

QCoro::Task<> PosScreen::runSessionCheck()
{
    const TaskScope::Token open = m_tasks.token();
    // The check reads the catalogue: not on the cores the window's first frame is drawn on.
    co_await afterFirstFrame();
    if (!open)
        co_return;
    RegisterSessionCheck check(m_container);
    auto run = check.run([open] { return open.isOpen(); });
    const bool finished = co_await std::move(run);
    if (!open)
        co_return;
    if (finished) {
        m_tasks.start(runPreload(), u"[POS] offline preload"_s);
        focusSearchForScan();
    }
    m_sessionCheckDone = true;
}

QCoro::Task<> PosScreen::runPreload()
{
    const TaskScope::Token open = m_tasks.token();
    const std::function<QCoro::Task<>()> preload = m_container.read(triggerPreloadProvider);
    co_await preload();
    if (!open)
        co_return;
    const OfflinePreloadState state = m_container.read(offlinePreloadProvider);
    if (state.isPreloading())
        co_return;
    if (const std::optional<QString> notice = state.catalogueNotice()) {
        SnackBarOptions options = liftedSnackOptions(SnackBarTone::warning, LineIcon::warning);
        options.actionLabel = u"OK"_s;
        options.persistUntilAction = true;
        SnackBar::show(this, *notice, std::move(options));
    }
}

void PosScreen::focusSearchForScan()
{
    if (m_search && m_search->isVisible())
        m_search->setFocus(Qt::OtherFocusReason);
}

bool PosScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::FocusIn && !m_search->text().isEmpty()) {
        // After the field's own focus handling, which may place the cursor.
        QTimer::singleShot(0, m_search, [field = QPointer<QLineEdit>(m_search)] {
            if (field && field->hasFocus() && !field->text().isEmpty())
                field->setSelection(0, int(field->text().size()));
        });
    }
    return QWidget::eventFilter(watched, event);
}

void PosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const WidthClass next = widthClassFor(width());
    if (!m_layoutBuilt || next != m_widthClass) {
        m_widthClass = next;
        applyLayout();
    } else if (isDesktop(m_widthClass)) {
        m_cartColumn->setFixedWidth(posCartPanelWidth(m_widthClass, width()));
    }
}

void PosScreen::applyLayout()
{
    const bool searchHadFocus = m_search->hasFocus();
    if (m_topBar) {
        m_topBar->releaseSearchField(this);
        delete m_topBar;
        m_topBar = nullptr;
    }
    const bool desktop = isDesktop(m_widthClass);
    const bool customOffered = m_dialogs->offers(RegisterDialogs::Dialog::CustomItem);
    RegisterTopBar *bar = nullptr;
    switch (m_widthClass) {
    case WidthClass::desktop:
    case WidthClass::compactDesktop:
        bar = new TopBar(m_container, m_search, m_widthClass == WidthClass::compactDesktop, true,
                         customOffered, m_productsColumn);
        break;
    case WidthClass::tablet:
        bar = new TabletTopBar(m_container, m_search, true, customOffered, m_productsColumn);
        break;
    case WidthClass::phone:
        bar = new MobileTopBar(m_container, m_search, true, customOffered, m_productsColumn);
        break;
    }
    installTopBar(bar);
    m_productsLayout->insertWidget(0, bar);
    bar->show();

    // The cart reaches down the right edge, where the shell's support tab floats: a strip as
    // wide as the tab keeps the tab beside the totals and buttons, not over them.
    m_hostRow->setContentsMargins(0, 0, desktop ? SupportChatLauncher::kWidth : 0, 0);
    m_host->setSizePolicy(desktop ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                          QSizePolicy::Preferred);
    m_cartDivider->setVisible(desktop);
    m_cartColumn->setVisible(desktop);
    m_cartBar->setVisible(!desktop);
    if (desktop) {
        m_cartColumn->setFixedWidth(posCartPanelWidth(m_widthClass, width()));
        m_cartPanel->setCompact(m_widthClass == WidthClass::compactDesktop);
    }
    m_layoutBuilt = true;
    refreshScanState();
    refreshProductArea();
    if (searchHadFocus)
        focusSearchForScan();
}

void PosScreen::installTopBar(RegisterTopBar *bar)
{
    m_topBar = bar;
    connect(bar, &RegisterTopBar::customClicked, this, [this] {
        if (m_dialogs->offers(RegisterDialogs::Dialog::CustomItem))
            m_tasks.start(m_dialogs->openCustomItem(this), u"[POS] custom item"_s);
    });
    connect(bar, &RegisterTopBar::scanClicked, this,
            [this] { m_tasks.start(m_scan->openBarcodeScanner(), u"[POS] scan button"_s); });
    connect(bar, &RegisterTopBar::sessionMenuRequested, this,
            [this] { m_tasks.start(openSessionMenu(), u"[POS] session menu"_s); });
    connect(bar, &RegisterTopBar::scaleClicked, this, [this] {
        if (offers(u"/settings/scale"_s))
            m_router->push(u"/settings/scale"_s);
    });
}

void PosScreen::refreshScanState()
{
    if (m_topBar)
        m_topBar->setScanState(m_scanBusy, m_scannerReady);
}

void PosScreen::refreshProductArea()
{
    const bool quickPick = m_container.read(quickPickModeProvider);
    if (m_chips)
        m_chips->setQuickPickMode(quickPick);
    QWidget *shown = quickPick || !m_grid ? static_cast<QWidget *>(m_quickPickPanel) : m_grid;
    m_productArea->setCurrentWidget(shown);
}

void PosScreen::handlePaymentShortcut()
{
    if (!m_container.read(cartProvider).hasItems() || !offers(u"/payment"_s))
        return;
    m_tasks.start(openPaymentScreen(), u"[POS] payment"_s);
}

QCoro::Task<> PosScreen::openPaymentScreen()
{
    if (!m_router || !offers(u"/payment"_s))
        co_return;
    QPointer<PosScreen> self = this;
    QPointer<Router> router = m_router;
    const std::size_t depth = router->stack().size();
    // Done when the stack is back to this depth, or the router is gone (never left waiting).
    auto closed = std::make_shared<SharedResult<void>>();
    const QMetaObject::Connection changed =
        connect(router.data(), &Router::changed, router.data(), [router, depth, closed] {
            if (router && router->stack().size() <= depth)
                closed->setDone();
        });
    const QMetaObject::Connection gone =
        connect(router.data(), &QObject::destroyed, [closed] { closed->setDone(); });
    router->push(u"/payment"_s);
    if (router->stack().size() <= depth)
        closed->setDone();
    co_await closed->wait();
    disconnect(changed);
    disconnect(gone);
    if (self && self->isVisible())
        self->focusSearchForScan();
}

QCoro::Task<> PosScreen::openSessionMenu()
{
    QPointer<PosScreen> self = this;
    SessionMenuOffers menuOffers;
    menuOffers.closeSession = offers(u"/session/close"_s);
    menuOffers.viewSessions = offers(u"/sessions"_s);
    menuOffers.openSession = offers(u"/session/open"_s);
    auto menu = showSessionMenu(this, m_container.read(sessionProvider),
                                registerCurrency(m_container), menuOffers);
    const std::optional<SessionMenuAction> chosen = co_await std::move(menu);
    if (!self || !chosen || !m_router)
        co_return;
    switch (*chosen) {
    case SessionMenuAction::cashIn:
    case SessionMenuAction::cashOut: {
        auto movement = openCashMovement(*chosen == SessionMenuAction::cashIn);
        co_await std::move(movement);
        break;
    }
    case SessionMenuAction::closeSession:
        m_router->pushNamed(u"closeSession"_s);
        break;
    case SessionMenuAction::viewSessions:
        m_router->pushNamed(u"posSessions"_s);
        break;
    case SessionMenuAction::openSession:
        m_router->go(u"/session/open"_s);
        break;
    }
}

QCoro::Task<> PosScreen::openCashMovement(bool cashIn)
{
    co_await showCashMovementDialog(this, m_container, cashIn);
}

} // namespace kelvra

#include "moc_pos_screen.cpp"
