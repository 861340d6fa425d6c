#include "features/auth/ui/login_screen.h"

#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/app_mark.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/error_snack_bar.h"
#include "features/auth/ui/limited_width_column.h"
#include "features/auth/ui/version_text.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/phone/phone_number_field.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/secret_field.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kLoginContentWidth = 400;

QLabel *fieldError(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

void showFieldError(QLineEdit *field, QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
    setStyleProperty(field, "error", !text.isEmpty());
}

QLabel *fieldCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

} // namespace

QString enumText(LoginIdentifierMode mode)
{
    return mode == LoginIdentifierMode::phone ? u"LoginIdentifierMode.phone"_s
                                              : u"LoginIdentifierMode.email"_s;
}

LoginScreen::LoginScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"loginScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor muted = colors.onSurfaceVariant;

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *columnWidget = new LimitedWidthColumn(kLoginContentWidth);
    page->addWidget(scrollingColumn(columnWidget, this));
    QWidget *body = columnWidget->content();
    QVBoxLayout *column = columnWidget->column();
    column->setSpacing(12);

    column->addWidget(appMark(80, false, body), 0, Qt::AlignHCenter);
    auto *title = new QLabel(u"Welcome Back"_s, body);
    title->setProperty("textStyle", u"headlineMedium"_s);
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto *subtitle = new QLabel(u"Sign in to your account"_s, body);
    subtitle->setProperty("muted", true);
    column->addWidget(subtitle, 0, Qt::AlignHCenter);

    // The text of an ended session comes from the server: plain text only.
    m_sessionError = plainLabel(QString(), body);
    m_sessionError->setObjectName(u"sessionError"_s);
    m_sessionError->setProperty("error", true);
    m_sessionError->setAlignment(Qt::AlignHCenter);
    m_sessionError->setWordWrap(true);
    m_sessionError->hide();
    column->addWidget(m_sessionError);

    // Mode switch.
    auto *segments = new QWidget(body);
    auto *segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    auto segment = [&](const QString &text, LineIcon icon, const QString &name) {
        auto *button = makeButton(ButtonKind::outlined, text, segments);
        button->setObjectName(name);
        button->setCheckable(true);
        button->setIcon(lineIcon(icon, colors.primary, muted));
        group->addButton(button);
        segmentRow->addWidget(button, 1);
        return button;
    };
    m_emailSegment = segment(u"Email"_s, LineIcon::envelope, u"emailSegment"_s);
    m_phoneSegment = segment(u"Phone"_s, LineIcon::telephone, u"phoneSegment"_s);
    m_emailSegment->setChecked(true);
    column->addWidget(segments);
    connect(m_emailSegment, &QPushButton::clicked, this,
            [this] { setMode(LoginIdentifierMode::email); });
    connect(m_phoneSegment, &QPushButton::clicked, this,
            [this] { setMode(LoginIdentifierMode::phone); });

    // E-mail.
    m_emailRow = new QWidget(body);
    auto *emailLayout = new QVBoxLayout(m_emailRow);
    emailLayout->setContentsMargins(0, 0, 0, 0);
    emailLayout->setSpacing(4);
    emailLayout->addWidget(fieldCaption(u"Email"_s, m_emailRow));
    m_email = new QLineEdit(m_emailRow);
    m_email->setObjectName(u"emailField"_s);
    m_email->setPlaceholderText(u"Enter your email"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->addAction(lineIcon(LineIcon::envelope, muted), QLineEdit::LeadingPosition);
    emailLayout->addWidget(m_email);
    m_emailError = fieldError(m_emailRow, u"emailError"_s);
    emailLayout->addWidget(m_emailError);
    column->addWidget(m_emailRow);

    // Phone: the country button leads the number.
    m_phoneRow = new QWidget(body);
    auto *phoneLayout = new QVBoxLayout(m_phoneRow);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    phoneLayout->setSpacing(4);
    phoneLayout->addWidget(fieldCaption(u"Phone Number"_s, m_phoneRow));
    m_phoneNumber = new PhoneNumberField(m_phoneRow);
    m_countryButton = m_phoneNumber->countryButton();
    m_phone = m_phoneNumber->numberField();
    phoneLayout->addWidget(m_phoneNumber);
    column->addWidget(m_phoneRow);
    m_phoneRow->hide();

    // Password.
    auto *passwordRow = new QWidget(body);
    auto *passwordLayout = new QVBoxLayout(passwordRow);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    passwordLayout->setSpacing(4);
    passwordLayout->addWidget(fieldCaption(u"Password"_s, passwordRow));
    m_password = new QLineEdit(passwordRow);
    protectSecretField(m_password);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setPlaceholderText(u"Enter your password"_s);
    m_password->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    m_password->addAction(lineIcon(LineIcon::lock, muted), QLineEdit::LeadingPosition);
    m_eye = m_password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setObjectName(u"passwordToggle"_s);
    passwordLayout->addWidget(m_password);
    m_passwordError = fieldError(passwordRow, u"passwordError"_s);
    passwordLayout->addWidget(m_passwordError);
    column->addWidget(passwordRow);
    connect(m_eye, &QAction::triggered, this, [this] { setPasswordHidden(!m_passwordHidden); });
    setPasswordHidden(true);

    // Keyboard: next from the identifier, done from the password.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_phone, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (m_signIn->isEnabled())
            m_tasks.start(handleLogin(), u"[Auth] sign in"_s);
    });

    m_signIn = new BusyButton(u"Sign In"_s, body);
    m_signIn->setObjectName(u"signInButton"_s);
    setButtonKind(m_signIn, ButtonKind::filled);
    m_signIn->setFixedHeight(52);
    column->addWidget(m_signIn);
    connect(m_signIn, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleLogin(), u"[Auth] sign in"_s); });

    m_forgot = makeButton(ButtonKind::text, u"Forgot password?"_s, body);
    m_forgot->setObjectName(u"forgotPasswordButton"_s);
    column->addWidget(m_forgot, 0, Qt::AlignRight);
    connect(m_forgot, &QPushButton::clicked, this, &LoginScreen::openForgotPassword);
    // Both are offered once their screens are built.
    const BuiltScreens built = container.read(builtScreensProvider);
    m_forgot->setHidden(!built.offers(router, u"/forgot-password"_s));

    auto *registerRow = new QHBoxLayout;
    registerRow->addStretch(1);
    auto *noAccount = new QLabel(u"Don't have an account? "_s, body);
    noAccount->setProperty("muted", true);
    registerRow->addWidget(noAccount);
    m_createAccount = makeButton(ButtonKind::text, u"Create Account"_s, body);
    m_createAccount->setObjectName(u"createAccountButton"_s);
    registerRow->addWidget(m_createAccount);
    registerRow->addStretch(1);
    column->addLayout(registerRow);
    connect(m_createAccount, &QPushButton::clicked, this, [this] { go(u"/register"_s); });
    if (!built.offers(router, u"/register"_s)) {
        noAccount->hide();
        m_createAccount->hide();
    }

    m_back = makeButton(ButtonKind::text, u"Back to Welcome"_s, body);
    m_back->setObjectName(u"backToWelcomeButton"_s);
    m_back->setIcon(lineIcon(LineIcon::arrowBack, colors.primary));
    column->addWidget(m_back, 0, Qt::AlignHCenter);
    connect(m_back, &QPushButton::clicked, this, [this] { go(u"/welcome"_s); });

    m_version = new QLabel(body);
    m_version->setObjectName(u"versionLabel"_s);
    m_version->setProperty("muted", true);
    m_version->setProperty("textStyle", u"bodySmall"_s);
    column->addWidget(m_version, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_versionSubscription = watchVersion(m_container, [this] { showVersion(); });
    showVersion();
    m_session =
        m_container.listen(authProvider, [this](const AuthState *previous, const AuthState &next) {
            onSession(previous, next);
        });
    apply(m_container.read(authProvider));
}

LoginScreen::~LoginScreen()
{
    m_session.close();
    m_versionSubscription.close();
    emptySecretField(m_password);
}

void LoginScreen::hideEvent(QHideEvent *event)
{
    // The password does not outlive the visit, and a later visit starts with it hidden.
    emptySecretField(m_password);
    setPasswordHidden(true);
    QWidget::hideEvent(event);
}

void LoginScreen::setMode(LoginIdentifierMode mode)
{
    m_mode = mode;
    const bool phone = mode == LoginIdentifierMode::phone;
    m_emailSegment->setChecked(!phone);
    m_phoneSegment->setChecked(phone);
    m_emailRow->setVisible(!phone);
    m_phoneRow->setVisible(phone);
    if (phone)
        showFieldError(m_email, m_emailError, QString());
}

const PhoneCountry &LoginScreen::country() const
{
    return m_phoneNumber->country();
}

void LoginScreen::setCountry(const PhoneCountry &country)
{
    m_phoneNumber->setCountry(country);
}

void LoginScreen::setPasswordHidden(bool hidden)
{
    m_passwordHidden = hidden;
    m_password->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    // An open eye offers to show the hidden text; a crossed-out one to hide it again.
    m_eye->setIcon(lineIcon(hidden ? LineIcon::eye : LineIcon::eyeOff, color));
    m_eye->setToolTip(hidden ? u"Show password"_s : u"Hide password"_s);
}

std::optional<LoginScreen::PhoneNumber> LoginScreen::resolvePhoneNumber() const
{
    const QString national = m_phone->text().trimmed();
    if (national.isEmpty())
        return std::nullopt;
    return PhoneNumber{country().isoCode, m_phoneNumber->dialCode(), national};
}

std::optional<QString> LoginScreen::resolveIdentifier() const
{
    if (m_mode == LoginIdentifierMode::email) {
        const QString email = m_email->text().trimmed();
        return email.isEmpty() ? std::nullopt : std::optional<QString>(email);
    }
    const std::optional<PhoneNumber> phone = resolvePhoneNumber();
    if (!phone)
        return std::nullopt;
    return phone->callingCode + phone->national;
}

bool LoginScreen::validate()
{
    bool valid = true;
    if (m_mode == LoginIdentifierMode::email) {
        // Untrimmed on purpose: spaces alone are not an address.
        const QString email = m_email->text();
        QString message;
        if (email.isEmpty())
            message = u"Please enter your email"_s;
        else if (!email.contains(u'@'))
            message = u"Please enter a valid email"_s;
        showFieldError(m_email, m_emailError, message);
        valid = message.isEmpty();
    }
    const QString password = m_password->text();
    QString message;
    if (password.isEmpty())
        message = u"Please enter your password"_s;
    else if (password.size() < 6)
        message = u"Password must be at least 6 characters"_s;
    showFieldError(m_password, m_passwordError, message);
    return valid && message.isEmpty();
}

QCoro::Task<> LoginScreen::handleLogin()
{
    if (!validate())
        co_return;
    const std::optional<QString> identifier = resolveIdentifier();
    if (!identifier) {
        SnackBar::show(this, m_mode == LoginIdentifierMode::email
                                 ? u"Please enter your email"_s
                                 : u"Please enter your phone number"_s);
        co_return;
    }
    if (m_mode == LoginIdentifierMode::phone) {
        const PhoneNumber phone = *resolvePhoneNumber();
        if (!isValidPhoneNumber(phone.callingCode + phone.national, phone.national)) {
            SnackBarOptions options;
            options.duration = std::chrono::seconds(4);
            SnackBar::show(this, u"Please enter a valid phone number"_s, std::move(options));
            co_return;
        }
    }

    QPointer<LoginScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const bool signedIn = co_await auth->platformLogin(*identifier, m_password->text());
    if (!self || !isVisible())
        co_return;
    if (signedIn) {
        emptySecretField(m_password); // nothing is kept once signed in
        go(u"/store-select"_s);
        co_return;
    }
    if (m_container.read(authProvider).status() == AuthStatus::mfaRequired)
        go(u"/mfa-verify"_s);
}

void LoginScreen::openForgotPassword()
{
    const std::optional<QString> identifier = resolveIdentifier();
    if (!identifier) {
        go(u"/forgot-password"_s);
        return;
    }
    go(u"/forgot-password?identifier="_s +
       QString::fromLatin1(QUrl::toPercentEncoding(*identifier)));
}

void LoginScreen::onSession(const AuthState *, const AuthState &next)
{
    apply(next);
    if (next.status() == AuthStatus::error && next.errorMessage()) {
        showErrorSnackBar(this, *next.errorMessage());
        // Cleared after the notification round, not from inside it.
        QMetaObject::invokeMethod(
            this, [this] { m_container.notifier(authProvider)->clearError(); },
            Qt::QueuedConnection);
    }
}

void LoginScreen::apply(const AuthState &state)
{
    const bool busy = state.status() == AuthStatus::loading;
    m_emailSegment->setEnabled(!busy);
    m_phoneSegment->setEnabled(!busy);
    m_email->setEnabled(!busy);
    m_phone->setEnabled(!busy);
    m_password->setEnabled(!busy);
    m_countryButton->setEnabled(!busy);
    m_forgot->setEnabled(!busy);
    m_signIn->setBusy(busy);

    const bool inline_ = state.status() == AuthStatus::unauthenticated && state.errorMessage();
    m_sessionError->setText(inline_ ? *state.errorMessage() : QString());
    m_sessionError->setVisible(inline_);
}

void LoginScreen::showVersion()
{
    const std::optional<QString> version = availableVersion(m_container);
    m_version->setText(version ? u"Kelvra POS v"_s + *version : u"Kelvra POS"_s);
}

void LoginScreen::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

} // namespace kelvra

#include "moc_login_screen.cpp"
