#include "features/customer_display/ui/customer_display_app.h"

#include "features/customer_display/ui/customer_display_screen.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/log.h"
#include "services/multi_window/customer_display_bounds.h"
#include "services/multi_window/multi_window_facility.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QShortcut>
#include <QtWidgets/QVBoxLayout>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <stdexcept>

namespace kelvra {
namespace {

QCoro::Task<Json> handleCustomerDisplayMessage(std::weak_ptr<CustomerDisplayAppNotifier> weak,
                                               QString method, Json argument)
{
    const std::shared_ptr<CustomerDisplayAppNotifier> state = weak.lock();
    if (!state) {
        throw WindowCallError(WindowCallError::Kind::missingHandler, QStringLiteral("no_handler"),
                              QStringLiteral("The customer display is closing."));
    }
    co_return co_await state->handle(std::move(method), std::move(argument));
}

[[noreturn]] void throwWindowModeNotApplied()
{
    throw std::runtime_error("The customer display could not apply the requested window mode. "
                             "Close it and try again.");
}

} // namespace

CustomerDisplayApp::CustomerDisplayApp(std::shared_ptr<MultiWindowFacility> facility,
                                       WindowDefinition definition,
                                       std::function<void(ProviderContainer &)> configure,
                                       QWidget *parent)
    : QWidget(parent)
    , m_facility(std::move(facility))
    , m_definition(std::move(definition))
    , m_container(std::make_unique<ProviderContainer>())
{
    if (configure)
        configure(*m_container);
    setWindowTitle(QStringLiteral("Customer Display - Kelvra POS"));
    setObjectName(QStringLiteral("customerDisplayApp"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // Dark whatever the main window's theme is: the palette and sheet stay on this window.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x0F, 0x17, 0x2A));
    dark.setColor(QPalette::WindowText, QColor(0xF1, 0xF5, 0xF9));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x29, 0x3B));
    dark.setColor(QPalette::Text, QColor(0xF1, 0xF5, 0xF9));
    setPalette(dark);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#customerDisplayApp { background: #0F172A; }"));

    m_state = m_container->notifier(customerDisplayAppProvider);
    m_state->setWindowControl(this);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("customerDisplayLeaveFullScreen"));
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &CustomerDisplayApp::leaveFullScreen);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_content = new CustomerDisplayContent(*m_container->read(clockProvider), this);
    layout->addWidget(m_content);
    m_stateSubscription = m_container->listen(
        customerDisplayAppProvider,
        [this](const CustomerDisplayAppState *, const CustomerDisplayAppState &next) {
            m_content->setDisplayState(next);
        },
        true);

    // From here on "ready" answers false until the placement below has finished.
    QPointer<CustomerDisplayApp> self(this);
    m_facility->attachWindow(m_definition, [self] {
        if (self)
            self->window()->hide();
    });
    m_facility->setMethodHandler(
        m_definition.windowId,
        [weak = std::weak_ptr<CustomerDisplayAppNotifier>(m_state)](QString method, Json argument) {
            return handleCustomerDisplayMessage(weak, std::move(method), std::move(argument));
        });
    const std::optional<WindowArguments> arguments =
        WindowArguments::tryParse(m_definition.arguments);
    QTimer::singleShot(0, this, [self, arguments] {
        if (!self)
            return;
        self->m_tasks.start(self->m_state->setUp(arguments),
                            QStringLiteral("[CustomerDisplay] start-up"));
    });
}

CustomerDisplayApp::~CustomerDisplayApp()
{
    m_facility->detachWindow(m_definition.windowId);
    m_tasks.end();
    m_stateSubscription.close();
    m_state->setWindowControl(nullptr);
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_state.reset();
    m_container.reset();
}

const CustomerDisplayAppState &CustomerDisplayApp::displayState() const
{
    return m_state->state();
}

QCoro::Task<> CustomerDisplayApp::configureWindow(int displayIndex, bool fullScreen)
{
    QPointer<CustomerDisplayApp> self(this);
    const QRectF bounds = customerDisplayBounds(m_facility->monitors(), displayIndex, fullScreen);
    // Until the window can be shown: the host embeds a standalone display after start-up.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!self)
        throw std::runtime_error("The customer display window is gone.");
    QWidget *target = self->window();
    self->m_displayIndex = displayIndex;
    target->setWindowState(target->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    // The normal title bar with its buttons; changing flags hides a window, so only when needed.
    const Qt::WindowFlags normal = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (target->windowFlags() != normal)
        target->setWindowFlags(normal);
    const QRect rect = bounds.toRect();
    if (fullScreen) {
        target->setMinimumSize(0, 0);
        target->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        target->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        target->setMinimumSize(std::min(rect.width(), 800), std::min(rect.height(), 600));
    }
    target->setGeometry(rect);
    if (fullScreen)
        target->setWindowState(target->windowState() | Qt::WindowFullScreen);
    const Qt::WindowStates states = target->windowState();
    if (((states & Qt::WindowFullScreen) != 0) != fullScreen ||
        (!fullScreen && (states & Qt::WindowMaximized)))
        throwWindowModeNotApplied();
    if (states & Qt::WindowMinimized)
        target->setWindowState(states & ~Qt::WindowMinimized);
    target->show();
    target->raise();
}

void CustomerDisplayApp::leaveFullScreen()
{
    if (!(window()->windowState() & Qt::WindowFullScreen))
        return;
    m_tasks.start(
        [](QPointer<CustomerDisplayApp> self, int displayIndex) -> QCoro::Task<> {
            try {
                co_await self->configureWindow(displayIndex, false);
            } catch (...) {
                // Its monitor went away: still out of full screen, wherever the system puts it.
                if (self)
                    self->window()->setWindowState(self->window()->windowState() &
                                                   ~Qt::WindowFullScreen);
                qCWarning(lcCustomerDisplay).noquote()
                    << QStringLiteral("Customer display left full screen unplaced: ") +
                           userMessage(std::current_exception());
            }
        }(this, m_displayIndex),
        QStringLiteral("[CustomerDisplay] leave full screen"));
}

QCoro::Task<> CustomerDisplayApp::closeWindow()
{
    // Later, so the answer to "requestClose" still goes out.
    QPointer<QWidget> target(window());
    QTimer::singleShot(0, target, [target] {
        if (target)
            target->close();
    });
    co_return;
}

void installCustomerDisplayWindows(MultiWindowFacility &facility,
                                   std::function<void(ProviderContainer &)> configure)
{
    facility.setWindowFactory(
        [configure](MultiWindowFacility &owner, const WindowDefinition &definition) {
            auto *window = new CustomerDisplayApp(owner.shared_from_this(), definition, configure);
            window->setAttribute(Qt::WA_DeleteOnClose);
        });
}

} // namespace kelvra

#include "moc_customer_display_app.cpp"
