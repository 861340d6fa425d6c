#include "features/auth/ui/profile_email_screens.h"

#include "features/auth/state/auth_provider.h"
#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/code_step.h"
#include "features/auth/ui/error_snack_bar.h"
#include "features/auth/ui/onboarding_page.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/verification_code_field.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCompleteProfileWidth = 460;
constexpr int kVerifyEmailOtpWidth = 420;

QLabel *profileNote(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("muted", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

void showSessionError(ProviderContainer &container, QWidget *anchor)
{
    const std::optional<QString> error = container.read(authProvider).errorMessage();
    if (error && !error->isEmpty())
        showErrorSnackBar(anchor, *error);
}

// A failed step's sentence is the one the session keeps. The container outlives the page.
CodeStepOutcome sessionOutcome(ProviderContainer &container, bool succeeded,
                               const QString &sent = {})
{
    if (succeeded)
        return {true, sent};
    return {false, container.read(authProvider).errorMessage().value_or(QString())};
}

QCoro::Task<CodeStepOutcome> confirmAddressCode(ProviderContainer *container, QString code,
                                                QString email)
{
    const std::shared_ptr<AuthNotifier> auth = container->notifier(authProvider);
    const bool confirmed = co_await auth->confirmEmailChange(code, email);
    co_return sessionOutcome(*container, confirmed);
}

QCoro::Task<CodeStepOutcome> sendAddressCode(ProviderContainer *container, QString email)
{
    const std::shared_ptr<AuthNotifier> auth = container->notifier(authProvider);
    const bool sent = co_await auth->updateKelvraAuthEmail(email);
    co_return sessionOutcome(*container, sent, u"A new code has been sent to your email."_s);
}

} // namespace

// ---- the address ---------------------------------------------------------------------------

CompleteProfileScreen::CompleteProfileScreen(ProviderContainer &container, Router &router,
                                             QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"completeProfileScreen"_s);
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    const OnboardingPage page =
        buildOnboardingPage(this, u"Complete your profile"_s, kCompleteProfileWidth);
    page.back->hide();
    addOnboardingHeader(page, static_cast<int>(LineIcon::envelope), u"Add your email"_s,
                        u"Your account is missing an email address. Adding one helps you "
                        "recover access, receive receipts, and gets you a second sign-in "
                        "method."_s);

    page.column->addWidget(onboardingCaption(u"Email address"_s, page.body));
    m_email = new QLineEdit(page.body);
    m_email->setObjectName(u"emailField"_s);
    m_email->setPlaceholderText(u"you@example.com"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                 Qt::ImhNoPredictiveText);
    m_email->addAction(lineIcon(LineIcon::envelope, muted), QLineEdit::LeadingPosition);
    page.column->addWidget(m_email);
    m_emailError = onboardingFieldError(page.body, u"emailError"_s);
    page.column->addWidget(m_emailError);
    // The service's text: plain.
    m_sessionError = plainLabel(QString(), page.body);
    m_sessionError->setObjectName(u"sessionError"_s);
    m_sessionError->setProperty("error", true);
    m_sessionError->setProperty("textStyle", u"bodySmall"_s);
    m_sessionError->setWordWrap(true);
    m_sessionError->hide();
    page.column->addWidget(m_sessionError);
    connect(m_email, &QLineEdit::returnPressed, this,
            [this] { m_tasks.start(handleSubmit(), u"[Auth] add email"_s); });

    m_add = new BusyButton(u"Add email"_s, page.body);
    m_add->setObjectName(u"addEmailButton"_s);
    setButtonKind(m_add, ButtonKind::filled);
    m_add->setFixedHeight(52);
    page.column->addWidget(m_add);
    connect(m_add, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSubmit(), u"[Auth] add email"_s); });

    m_required = profileNote(u"Setting up a store requires an email. Please add one to continue."_s,
                             page.body);
    m_required->setObjectName(u"emailRequiredNote"_s);
    page.column->addWidget(m_required);
    m_skip = makeButton(ButtonKind::text, u"Skip for now"_s, page.body);
    m_skip->setObjectName(u"skipButton"_s);
    page.column->addWidget(m_skip, 0, Qt::AlignHCenter);
    connect(m_skip, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSkip(), u"[Auth] skip adding email"_s); });
    page.column->addWidget(
        profileNote(u"You can add or change your email later from Settings."_s, page.body));
    page.column->addStretch(1);

    m_session = m_container.listen(authProvider,
                                   [this](const AuthState *, const AuthState &) { refresh(); });
    refresh();
    QMetaObject::invokeMethod(
        this, [this] { m_email->setFocus(); }, Qt::QueuedConnection);
}

CompleteProfileScreen::~CompleteProfileScreen()
{
    m_session.close();
}

QString CompleteProfileScreen::validateEmail(const QString &text)
{
    static const QRegularExpression pattern(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return u"Please enter an email address."_s;
    if (!pattern.match(trimmed).hasMatch())
        return u"Please enter a valid email address."_s;
    return {};
}

bool CompleteProfileScreen::emailRequired() const
{
    const AuthState session = m_container.read(authProvider);
    return session.status() == AuthStatus::authenticated && !session.hasPlatformStores() &&
           session.needsEmail();
}

void CompleteProfileScreen::refresh()
{
    const std::optional<QString> error = m_container.read(authProvider).errorMessage();
    m_sessionError->setText(error.value_or(QString()));
    m_sessionError->setVisible(error && !error->isEmpty());
    const bool required = emailRequired();
    m_required->setVisible(required);
    m_skip->setVisible(!required);
    m_skip->setEnabled(!m_submitting);
    m_email->setEnabled(!m_submitting);
    m_add->setBusy(m_submitting);
}

QCoro::Task<> CompleteProfileScreen::handleSubmit()
{
    if (m_submitting)
        co_return;
    const QString problem = validateEmail(m_email->text());
    showOnboardingFieldError(m_email, m_emailError, problem);
    if (!problem.isEmpty())
        co_return;
    m_submitting = true;
    refresh();
    const QString email = m_email->text().trimmed();
    QPointer<CompleteProfileScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const bool sent = co_await auth->updateKelvraAuthEmail(email);
    if (!self)
        co_return;
    m_submitting = false;
    refresh();
    if (!sent) {
        showSessionError(m_container, this);
        co_return;
    }
    m_router.go(u"/verify-email-otp?email="_s +
                QString::fromLatin1(QUrl::toPercentEncoding(email)));
}

QCoro::Task<> CompleteProfileScreen::handleSkip()
{
    QPointer<CompleteProfileScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    co_await auth->dismissProfileCompletion();
    if (self)
        goNext();
}

void CompleteProfileScreen::goNext()
{
    const AuthState session = m_container.read(authProvider);
    switch (session.status()) {
    case AuthStatus::authenticated:
        m_router.go(session.hasPlatformStores() ? u"/store-select"_s : u"/create-store"_s);
        return;
    case AuthStatus::storeSelected:
        m_router.go(u"/pin-login"_s);
        return;
    case AuthStatus::staffLoggedIn:
        m_router.go(u"/store-select"_s);
        return;
    default:
        m_router.go(u"/welcome"_s);
        return;
    }
}

// ---- the code ------------------------------------------------------------------------------

VerifyEmailOtpScreen::VerifyEmailOtpScreen(ProviderContainer &container, Router &router,
                                           QString email, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_emailAddress(std::move(email))
{
    setObjectName(u"verifyEmailOtpScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const OnboardingPage page =
        buildOnboardingPage(this, u"Verify your email"_s, kVerifyEmailOtpWidth);
    page.back->hide();
    addOnboardingHeader(page, static_cast<int>(LineIcon::mailCheck), u"Enter verification code"_s,
                        QString());
    // The address was typed by the user and came back through the location: plain text.
    m_sentTo = plainLabel(u"We sent a 6-digit code to "_s + m_emailAddress +
                              u". It expires in 10 minutes."_s,
                          page.body);
    m_sentTo->setObjectName(u"sentToLabel"_s);
    m_sentTo->setProperty("muted", true);
    m_sentTo->setAlignment(Qt::AlignHCenter);
    m_sentTo->setWordWrap(true);
    page.column->addWidget(m_sentTo);

    page.column->addWidget(onboardingCaption(u"Verification code"_s, page.body));
    m_code = new VerificationCodeField(page.body);
    m_code->setObjectName(u"codeField"_s);
    page.column->addWidget(m_code);
    m_codeError = onboardingFieldError(page.body, u"codeError"_s);
    page.column->addWidget(m_codeError);
    connect(m_code, &QLineEdit::returnPressed, this,
            [this] { m_tasks.start(handleVerify(), u"[Auth] confirm email change"_s); });

    m_verify = new BusyButton(u"Verify"_s, page.body);
    m_verify->setObjectName(u"verifyButton"_s);
    setButtonKind(m_verify, ButtonKind::filled);
    m_verify->setFixedHeight(52);
    page.column->addWidget(m_verify);
    connect(m_verify, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleVerify(), u"[Auth] confirm email change"_s); });

    m_resend = makeButton(ButtonKind::outlined, u"Resend code"_s, page.body);
    m_resend->setObjectName(u"resendButton"_s);
    m_resend->setIcon(lineIcon(LineIcon::envelope, colors.primary, colors.outline));
    page.column->addWidget(m_resend);
    connect(m_resend, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleResend(), u"[Auth] resend email change code"_s); });

    m_later = makeButton(ButtonKind::text, u"Verify later"_s, page.body);
    m_later->setObjectName(u"laterButton"_s);
    page.column->addWidget(m_later, 0, Qt::AlignHCenter);
    connect(m_later, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSkip(), u"[Auth] verify email later"_s); });
    page.column->addWidget(
        profileNote(u"You can verify your email later from Settings."_s, page.body));
    page.column->addStretch(1);

    // The previous page has just sent a code.
    m_step = new CodeStep(*m_container.read(clockProvider), {u"Resend in %1s"_s}, m_code, m_verify,
                          m_resend, this);
    connect(m_step, &CodeStep::changed, this, [this] { refresh(); });
    refresh();
    QMetaObject::invokeMethod(
        this, [this] { m_code->setFocus(); }, Qt::QueuedConnection);
}

VerifyEmailOtpScreen::~VerifyEmailOtpScreen() = default;

int VerifyEmailOtpScreen::resendCooldown() const
{
    return m_step->cooldown();
}

void VerifyEmailOtpScreen::refresh()
{
    m_later->setEnabled(!m_step->isVerifying());
}

QCoro::Task<> VerifyEmailOtpScreen::handleVerify()
{
    if (m_step->isVerifying())
        co_return;
    const QString code = m_code->text().trimmed();
    QString problem;
    if (code.isEmpty())
        problem = u"Please enter the code"_s;
    else if (code.size() < VerificationCodeField::kDigits)
        problem = u"Enter all 6 digits"_s;
    showOnboardingFieldError(m_code, m_codeError, problem);
    if (!problem.isEmpty())
        co_return;
    QPointer<VerifyEmailOtpScreen> self(this);
    ProviderContainer *container = &m_container;
    const QString email = m_emailAddress;
    const bool confirmed = co_await m_step->verify(
        [container, code, email] { return confirmAddressCode(container, code, email); });
    if (!self || !confirmed)
        co_return;
    m_container.notifier(onboardingProvider)->updateUserEmail(m_emailAddress);
    SnackBar::show(this, u"Email verified successfully."_s);
    goNext();
}

QCoro::Task<> VerifyEmailOtpScreen::handleResend()
{
    ProviderContainer *container = &m_container;
    const QString email = m_emailAddress;
    co_await m_step->resend([container, email] { return sendAddressCode(container, email); });
}

QCoro::Task<> VerifyEmailOtpScreen::handleSkip()
{
    QPointer<VerifyEmailOtpScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    co_await auth->dismissProfileCompletion();
    if (self)
        goNext();
}

void VerifyEmailOtpScreen::goNext()
{
    const AuthState session = m_container.read(authProvider);
    const OnboardingState onboarding = m_container.read(onboardingProvider);
    const bool atDetails = onboarding.currentStep() == OnboardingStep::storeDetails;
    switch (session.status()) {
    case AuthStatus::authenticated:
        if (session.hasPlatformStores())
            m_router.go(u"/store-select"_s);
        else
            m_router.go(atDetails ? u"/store-details"_s : u"/create-store"_s);
        return;
    case AuthStatus::storeSelected:
        m_router.go(u"/pin-login"_s);
        return;
    case AuthStatus::staffLoggedIn:
        m_router.go(u"/store-select"_s);
        return;
    default:
        if (!onboarding.user())
            m_router.go(u"/welcome"_s);
        else
            m_router.go(atDetails ? u"/store-details"_s : u"/create-store"_s);
        return;
    }
}

void addProfileEmailScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"CompleteProfileScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new CompleteProfileScreen(container, router);
                       });
    registry.addScreen(u"VerifyEmailOtpScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new VerifyEmailOtpScreen(
                               container, router, page.arguments.value(u"email"_s).toString());
                       });
}

} // namespace kelvra

#include "moc_profile_email_screens.cpp"
