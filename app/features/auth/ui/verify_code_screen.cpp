#include "features/auth/ui/verify_code_screen.h"

#include "features/auth/state/auth_provider.h"
#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/error_snack_bar.h"
#include "features/auth/ui/onboarding_page.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/resend_countdown.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/verification_code_field.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kVerifyContentWidth = 450;

struct VerifyTexts {
    QString title;
    LineIcon icon;
    QString sentTo;
    QString button;
    QString hint;
    QString success;
    QString resent;
};

VerifyTexts verifyTextsOf(VerifyCodeScreen::Channel channel)
{
    if (channel == VerifyCodeScreen::Channel::email)
        return {u"Verify Email"_s,
                LineIcon::mailCheck,
                u"We've sent a 6-digit code to"_s,
                u"Verify Email"_s,
                u"Didn't receive the email? Check your spam folder, or tap Resend once the "
                "timer expires."_s,
                u"Email verified successfully."_s,
                u"A new verification code has been sent."_s};
    return {u"Verify Phone"_s,
            LineIcon::message,
            u"We've sent a 6-digit code via SMS to"_s,
            u"Verify Phone"_s,
            u"Didn't receive the SMS? Check your signal, or tap Resend once the timer expires."_s,
            u"Phone number verified successfully."_s,
            u"A new verification code has been sent via SMS."_s};
}

} // namespace

VerifyCodeScreen::VerifyCodeScreen(Channel channel, ProviderContainer &container, Router &router,
                                   QWidget *parent)
    : QWidget(parent)
    , m_channel(channel)
    , m_container(container)
    , m_router(&router)
{
    const bool email = channel == Channel::email;
    setObjectName(email ? u"verifyEmailScreen"_s : u"verifyPhoneScreen"_s);
    const VerifyTexts texts = verifyTextsOf(channel);
    const ColorScheme &colors = appliedTheme().colors();
    const OnboardingPage page = buildOnboardingPage(this, texts.title, kVerifyContentWidth);
    connect(page.back, &QToolButton::clicked, this, [this] { go(u"/register"_s); });
    addOnboardingProgress(page, 0.4, u"Step 2 of 4"_s);
    addOnboardingHeader(page, static_cast<int>(texts.icon), u"Enter Verification Code"_s,
                        texts.sentTo);

    // The address comes from the server: plain text.
    const AuthState session = m_container.read(authProvider);
    const OnboardingState onboarding = m_container.read(onboardingProvider);
    std::optional<QString> address;
    if (session.platformUser())
        address = email ? session.platformUser()->email() : session.platformUser()->phone();
    if ((!address || address->isEmpty()) && onboarding.user())
        address = email ? onboarding.user()->email() : onboarding.user()->phone();
    if (!address || address->isEmpty())
        address = email ? u"your email"_s : u"your phone"_s;
    m_address = styledPlainLabel(*address, u"titleMedium"_s, page.body);
    m_address->setObjectName(u"addressLabel"_s);
    m_address->setStyleSheet(u"color: %1; font-weight: 600;"_s.arg(colors.primary.name()));
    m_address->setAlignment(Qt::AlignHCenter);
    page.column->addWidget(m_address);
    auto *expiry = new QLabel(u"The code expires in 10 minutes."_s, page.body);
    expiry->setProperty("muted", true);
    expiry->setAlignment(Qt::AlignHCenter);
    page.column->addWidget(expiry);

    page.column->addWidget(onboardingCaption(u"Verification code"_s, page.body));
    m_code = new VerificationCodeField(page.body);
    page.column->addWidget(m_code);
    m_codeError = onboardingFieldError(page.body, u"codeError"_s);
    page.column->addWidget(m_codeError);
    connect(m_code, &QLineEdit::returnPressed, this,
            [this] { m_tasks.start(handleVerify(), u"[Onboarding] verify code"_s); });

    m_verify = new BusyButton(texts.button, page.body);
    m_verify->setObjectName(u"verifyButton"_s);
    setButtonKind(m_verify, ButtonKind::filled);
    m_verify->setFixedHeight(56);
    page.column->addWidget(m_verify);
    connect(m_verify, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleVerify(), u"[Onboarding] verify code"_s); });

    m_resend = makeButton(ButtonKind::outlined, u"Resend Code"_s, page.body);
    m_resend->setObjectName(u"resendButton"_s);
    m_resend->setIcon(lineIcon(LineIcon::refresh, colors.primary, colors.outline));
    m_resend->setFixedHeight(56);
    page.column->addWidget(m_resend);
    connect(m_resend, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleResend(), u"[Onboarding] resend code"_s); });

    m_skip = makeButton(ButtonKind::text, u"Skip for now"_s, page.body);
    m_skip->setObjectName(u"skipButton"_s);
    page.column->addWidget(m_skip, 0, Qt::AlignHCenter);
    connect(m_skip, &QPushButton::clicked, this, &VerifyCodeScreen::skipVerification);

    auto *hintBox = new QFrame(page.body);
    hintBox->setObjectName(u"hintBox"_s);
    QColor tint = colors.primary;
    tint.setAlphaF(0.08);
    hintBox->setStyleSheet(u"QFrame#hintBox { background-color: %1; border-radius: 12px; }"_s.arg(
        tint.name(QColor::HexArgb)));
    auto *hintRow = new QHBoxLayout(hintBox);
    auto *info = new QLabel(hintBox);
    info->setPixmap(lineIconPixmap(LineIcon::info, colors.primary, 20, devicePixelRatioF()));
    hintRow->addWidget(info, 0, Qt::AlignTop);
    auto *hint = new QLabel(texts.hint, hintBox);
    hint->setWordWrap(true);
    hint->setProperty("textStyle", u"bodySmall"_s);
    hintRow->addWidget(hint, 1);
    page.column->addWidget(hintBox);
    page.column->addStretch(1);

    m_countdown = new ResendCountdown(*m_container.read(clockProvider), this);
    connect(m_countdown, &ResendCountdown::changed, this, [this] { refresh(); });
    m_state =
        m_container.listen(onboardingProvider,
                           [this](const OnboardingState *, const OnboardingState &) { refresh(); });
    m_errors = showOnboardingErrors(m_container, this);
    // The first code is on its way: a new one only after the wait.
    m_countdown->start();
}

VerifyCodeScreen::~VerifyCodeScreen()
{
    m_state.close();
    m_errors.close();
}

void VerifyCodeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focused) {
        m_focused = true;
        QMetaObject::invokeMethod(
            this, [this] { m_code->setFocus(); }, Qt::QueuedConnection);
    }
}

int VerifyCodeScreen::resendCooldown() const
{
    return m_countdown->remaining();
}

void VerifyCodeScreen::refresh()
{
    const bool loading = m_container.read(onboardingProvider).isLoading();
    m_code->setEnabled(!m_isVerifying);
    m_verify->setBusy(m_isVerifying);
    m_verify->setEnabled(!m_isVerifying && !loading);
    const int left = m_countdown->remaining();
    m_resend->setText(left > 0 ? u"Resend in %1s"_s.arg(left) : u"Resend Code"_s);
    m_resend->setEnabled(!m_isResending && !m_isVerifying && left == 0);
    m_skip->setEnabled(!m_isVerifying);
}

void VerifyCodeScreen::showMessage(const QString &text, bool error)
{
    if (error) {
        showErrorSnackBar(this, text);
        return;
    }
    SnackBar::show(this, text);
}

QCoro::Task<> VerifyCodeScreen::handleVerify()
{
    if (m_isVerifying)
        co_return;
    const QString problem = m_code->problem();
    showOnboardingFieldError(m_code, m_codeError, problem);
    if (!problem.isEmpty())
        co_return;
    m_isVerifying = true;
    refresh();
    QPointer<VerifyCodeScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const QString code = m_code->text().trimmed();
    const bool verified = m_channel == Channel::email
                              ? co_await auth->confirmEmailVerification(code)
                              : co_await auth->confirmPhoneVerification(code);
    if (!self || !isVisible())
        co_return;
    m_isVerifying = false;
    refresh();
    if (verified) {
        const std::shared_ptr<OnboardingNotifier> onboarding =
            m_container.notifier(onboardingProvider);
        if (m_channel == Channel::email)
            onboarding->markEmailVerifiedLocally();
        else
            onboarding->skipEmailVerification();
        showMessage(verifyTextsOf(m_channel).success, false);
        goNext();
        co_return;
    }
    const std::optional<QString> error = m_container.read(authProvider).errorMessage();
    if (error && !error->isEmpty())
        showMessage(*error, true);
}

QCoro::Task<> VerifyCodeScreen::handleResend()
{
    if (m_isResending || m_isVerifying || m_countdown->remaining() > 0)
        co_return;
    m_isResending = true;
    refresh();
    QPointer<VerifyCodeScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const bool answer = m_channel == Channel::email ? co_await auth->requestEmailVerification()
                                                    : co_await auth->requestPhoneVerification();
    if (!self || !isVisible())
        co_return;
    m_isResending = false;
    refresh();
    const std::optional<QString> error = m_container.read(authProvider).errorMessage();
    const bool failed = error && !error->isEmpty();
    if (m_channel == Channel::email) {
        if (answer) {
            // Verified already: nothing to enter.
            m_container.notifier(onboardingProvider)->markEmailVerifiedLocally();
            goNext();
        } else if (failed) {
            showMessage(*error, true);
        } else {
            showMessage(verifyTextsOf(m_channel).resent, false);
            m_countdown->start();
        }
        co_return;
    }
    if (answer) {
        showMessage(verifyTextsOf(m_channel).resent, false);
        m_countdown->start();
    } else if (failed) {
        showMessage(*error, true);
    }
}

void VerifyCodeScreen::skipVerification()
{
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const std::shared_ptr<OnboardingNotifier> onboarding = m_container.notifier(onboardingProvider);
    if (m_channel == Channel::email) {
        auth->dismissEmailVerification();
        onboarding->skipEmailVerification();
    } else {
        onboarding->skipEmailVerification();
        auth->dismissPhoneVerification();
    }
    goNext();
}

void VerifyCodeScreen::goNext()
{
    const AuthState session = m_container.read(authProvider);
    switch (session.status()) {
    case AuthStatus::storeSelected:
        go(u"/pin-login"_s);
        return;
    case AuthStatus::staffLoggedIn:
        go(u"/store-select"_s);
        return;
    case AuthStatus::authenticated:
        go(session.hasPlatformStores() ? u"/store-select"_s : u"/create-store"_s);
        return;
    default:
        go(u"/create-store"_s);
        return;
    }
}

void VerifyCodeScreen::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

} // namespace kelvra

#include "moc_verify_code_screen.cpp"
