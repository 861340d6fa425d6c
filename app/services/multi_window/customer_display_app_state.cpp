#include "services/multi_window/customer_display_app_state.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/log.h"
#include "services/multi_window/multi_window_facility.h"

namespace kelvra {
namespace {

WindowCallError displayErrorReply(const QString &message)
{
    return WindowCallError(WindowCallError::Kind::failure, QStringLiteral("error"), message);
}

// The message's JSON text; throws an error reply when it is not JSON.
Json displayMessageObject(const Json &argument)
{
    if (!argument.is_string())
        throw displayErrorReply(QStringLiteral("The message is not a JSON text."));
    const Json decoded = json::parse(QString::fromStdString(argument.get<std::string>()));
    if (decoded.is_discarded())
        throw displayErrorReply(QStringLiteral("The message is not valid JSON."));
    if (!decoded.is_object())
        throw displayErrorReply(QStringLiteral("The message is not a JSON object."));
    return decoded;
}

} // namespace

QString customerDisplayModeName(CustomerDisplayMode mode)
{
    switch (mode) {
    case CustomerDisplayMode::idle:
        return QStringLiteral("idle");
    case CustomerDisplayMode::cart:
        return QStringLiteral("cart");
    case CustomerDisplayMode::payment:
        return QStringLiteral("payment");
    case CustomerDisplayMode::success:
        return QStringLiteral("success");
    }
    return QStringLiteral("idle");
}

CustomerDisplayMode customerDisplayModeNamed(const QString &name)
{
    for (const CustomerDisplayMode mode :
         {CustomerDisplayMode::cart, CustomerDisplayMode::payment, CustomerDisplayMode::success}) {
        if (customerDisplayModeName(mode) == name)
            return mode;
    }
    return CustomerDisplayMode::idle;
}

CustomerDisplayAppNotifier::CustomerDisplayAppNotifier()
    : Notifier<CustomerDisplayAppState>(CustomerDisplayAppState{})
{}

QCoro::Task<> CustomerDisplayAppNotifier::setUp(std::optional<WindowArguments> arguments)
{
    const auto life = lifeToken();
    const int displayIndex = arguments ? arguments->displayIndex : 1;
    const bool fullScreen = arguments ? arguments->fullScreen : true;
    std::exception_ptr failure;
    try {
        if (!m_control)
            throw std::logic_error("Bad state: The display window is not attached.");
        co_await m_control->configureWindow(displayIndex, fullScreen);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life)
        co_return;
    CustomerDisplayAppState next = state();
    if (failure) {
        next.setupError = userMessage(failure);
        qCWarning(lcCustomerDisplay).noquote()
            << QStringLiteral("Error setting up window handler: ") + *next.setupError;
    } else {
        next.configured = true;
    }
    setState(std::move(next));
}

QCoro::Task<Json> CustomerDisplayAppNotifier::handle(QString method, Json argument)
{
    const auto life = lifeToken();
    if (method == QLatin1String("configureWindow")) {
        if (!argument.is_object())
            throw displayErrorReply(QStringLiteral("configureWindow needs the window arguments."));
        WindowArguments arguments;
        try {
            arguments = WindowArguments::fromJson(argument);
        } catch (const FormatException &e) {
            throw displayErrorReply(e.message());
        }
        if (!m_control)
            throw displayErrorReply(QStringLiteral("The display window is not attached."));
        try {
            co_await m_control->configureWindow(arguments.displayIndex, arguments.fullScreen);
        } catch (const WindowCallError &) {
            throw;
        } catch (...) {
            throw displayErrorReply(userMessage(std::current_exception()));
        }
        co_return true;
    }
    if (method == QLatin1String("ready")) {
        if (state().setupError)
            throw WindowCallError(WindowCallError::Kind::failure,
                                  QStringLiteral("display_setup_failed"), *state().setupError);
        co_return state().configured;
    }
    if (method == QLatin1String("requestClose")) {
        if (m_control)
            co_await m_control->closeWindow();
        co_return true;
    }
    if (method == QLatin1String("updateCart")) {
        if (!argument.is_null())
            updateCart(argument);
        co_return true;
    }
    if (method == QLatin1String("updatePayment")) {
        if (!argument.is_null())
            updatePayment(argument);
        co_return true;
    }
    if (method == QLatin1String("setDisplayMode")) {
        if (!argument.is_null()) {
            CustomerDisplayAppState next = state();
            next.mode = customerDisplayModeNamed(
                argument.is_string() ? QString::fromStdString(argument.get<std::string>())
                                     : QString());
            setState(std::move(next));
        }
        co_return true;
    }
    if (method == QLatin1String("setMessages")) {
        if (!argument.is_null())
            setMessages(argument);
        co_return true;
    }
    Q_UNUSED(life);
    throw WindowCallError(WindowCallError::Kind::missingHandler, QStringLiteral("not_implemented"),
                          QStringLiteral("Not implemented: ") + method);
}

void CustomerDisplayAppNotifier::updateCart(const Json &argument)
{
    const Json object = displayMessageObject(argument);
    CustomerDisplayAppState next = state();
    try {
        next.cart = CustomerDisplayCartData::fromJson(object);
    } catch (const FormatException &e) {
        throw displayErrorReply(e.message());
    }
    if (!next.cart.items.isEmpty() && next.mode == CustomerDisplayMode::idle)
        next.mode = CustomerDisplayMode::cart;
    setState(std::move(next));
}

void CustomerDisplayAppNotifier::updatePayment(const Json &argument)
{
    const Json object = displayMessageObject(argument);
    CustomerDisplayAppState next = state();
    CustomerDisplayCartData &cart = next.cart;
    try {
        const double amountDue = display_json::realOr(object, "amountDue", cart.total);
        cart.tipAmount = display_json::realOr(object, "tipAmount");
        cart.giftCardAmount = display_json::realOr(object, "giftCardAmount");
        cart.giftCardCode = display_json::optionalText(object, "giftCardCode");
        cart.paymentMethod = display_json::optionalText(object, "paymentMethod");
        cart.amountTendered = display_json::realOr(object, "amountTendered");
        cart.changeAmount = display_json::realOr(object, "changeAmount");
        cart.amountDue = amountDue;
    } catch (const FormatException &e) {
        throw displayErrorReply(e.message());
    }
    setState(std::move(next));
}

void CustomerDisplayAppNotifier::setMessages(const Json &argument)
{
    const Json object = displayMessageObject(argument);
    CustomerDisplayAppState next = state();
    try {
        if (const std::optional<QString> welcome = display_json::optionalText(object, "welcome"))
            next.welcomeText = *welcome;
        if (const std::optional<QString> thankYou = display_json::optionalText(object, "thankYou"))
            next.thankYouText = *thankYou;
    } catch (const FormatException &e) {
        throw displayErrorReply(e.message());
    }
    setState(std::move(next));
}

const NotifierProvider<CustomerDisplayAppNotifier>
    customerDisplayAppProvider([](Ref &) { return std::make_shared<CustomerDisplayAppNotifier>(); },
                               ProviderOptions{QStringLiteral("customerDisplayAppProvider")});

} // namespace kelvra
