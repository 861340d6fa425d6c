#include "features/auth/ui/password_reset_screens.h"

#include "data/api/failure_sentence.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/app_mark.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/code_step.h"
#include "features/auth/ui/error_snack_bar.h"
#include "features/auth/ui/limited_width_column.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/secret_field.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"
#include "ui_common/verification_code_field.h"

#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kResetContentWidth = 400;
constexpr int kNewPasswordContentWidth = 420;

QString encodedQueryValue(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

struct ResetPage {
    QWidget *body = nullptr;
    QVBoxLayout *column = nullptr;
    QLabel *explanation = nullptr;
};

// Mark, headline and explanation over the form; the explanation may name what the user
// typed, so it is plain text.
ResetPage buildResetPage(QWidget *screen, int width, const QString &headline,
                         const QString &explanation)
{
    auto *page = new QVBoxLayout(screen);
    page->setContentsMargins(0, 0, 0, 0);
    auto *columnWidget = new LimitedWidthColumn(width);
    page->addWidget(scrollingColumn(columnWidget, screen));
    ResetPage out;
    out.body = columnWidget->content();
    out.column = columnWidget->column();
    out.column->setSpacing(12);
    out.column->addWidget(appMark(80, false, out.body), 0, Qt::AlignHCenter);
    auto *title = new QLabel(headline, out.body);
    title->setObjectName(u"headline"_s);
    title->setProperty("textStyle", u"headlineMedium"_s);
    title->setStyleSheet(u"font-weight: 700;"_s);
    out.column->addWidget(title, 0, Qt::AlignHCenter);
    out.explanation = plainLabel(explanation, out.body);
    out.explanation->setObjectName(u"explanation"_s);
    out.explanation->setProperty("muted", true);
    out.explanation->setAlignment(Qt::AlignHCenter);
    out.explanation->setWordWrap(true);
    out.column->addWidget(out.explanation);
    return out;
}

QLabel *resetCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

QLabel *resetFieldError(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

void showResetFieldError(QLineEdit *field, QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
    setStyleProperty(field, "error", !text.isEmpty());
}

BusyButton *resetMainButton(const QString &label, const ResetPage &page)
{
    auto *button = new BusyButton(label, page.body);
    button->setObjectName(u"mainButton"_s);
    setButtonKind(button, ButtonKind::filled);
    button->setFixedHeight(52);
    page.column->addWidget(button);
    return button;
}

QPushButton *resetBackButton(const QString &label, const ResetPage &page)
{
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    QPushButton *button = makeButton(ButtonKind::text, label, page.body);
    button->setObjectName(u"backButton"_s);
    button->setIcon(lineIcon(LineIcon::arrowBack, muted));
    button->setIconSize(QSize(16, 16));
    button->setStyleSheet(u"color: %1;"_s.arg(muted.name()));
    page.column->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

bool isAsciiBetween(QChar c, char from, char to)
{
    return c.unicode() >= static_cast<char16_t>(from) && c.unicode() <= static_cast<char16_t>(to);
}

bool anyAsciiBetween(const QString &text, char from, char to)
{
    for (const QChar c : text) {
        if (isAsciiBetween(c, from, to))
            return true;
    }
    return false;
}

void goTo(const QPointer<Router> &router, const QString &location)
{
    if (router)
        router->go(location);
}

} // namespace

QString friendlyResetError(std::exception_ptr failure);

namespace {

QCoro::Task<CodeStepOutcome> sendResetCode(std::shared_ptr<AuthNotifier> auth, QString identifier)
{
    std::exception_ptr failure;
    QString message;
    try {
        message = co_await auth->requestPasswordReset(identifier);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return CodeStepOutcome{false, friendlyResetError(failure)};
    co_return CodeStepOutcome{true, message};
}

QCoro::Task<CodeStepOutcome> checkResetCode(std::shared_ptr<AuthNotifier> auth, QString identifier,
                                            QString code, std::shared_ptr<QString> resetToken)
{
    std::exception_ptr failure;
    try {
        *resetToken = co_await auth->verifyPasswordResetOtp(identifier, code);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return CodeStepOutcome{false, friendlyResetError(failure)};
    co_return CodeStepOutcome{true, {}};
}

} // namespace

QString friendlyResetError(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &) {
        // A request failure's own message or its text, the error family's message, a plain
        // failure's text without its "Exception: " label.
        return failureSentence(
            failure, {.request = RequestSentence::ownOrWhat, .message = {.dropInnerPrefix = true}});
    } catch (...) {
        return AuthNotifier::getErrorMessage(failure);
    }
}

// ---- the account ---------------------------------------------------------------------------

ForgotPasswordScreen::ForgotPasswordScreen(ProviderContainer &container, Router &router,
                                           const QString &initialIdentifier, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"forgotPasswordScreen"_s);
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    const ResetPage page = buildResetPage(
        this, kResetContentWidth, u"Reset your password"_s,
        u"Enter the email or phone number associated with your account and we'll send you a "
        "6-digit code to reset your password."_s);

    page.column->addWidget(resetCaption(u"Email or phone"_s, page.body));
    m_identifier = new QLineEdit(initialIdentifier, page.body);
    m_identifier->setObjectName(u"identifierField"_s);
    m_identifier->setPlaceholderText(u"you@example.com or +9607771234"_s);
    m_identifier->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_identifier->addAction(lineIcon(LineIcon::envelope, muted), QLineEdit::LeadingPosition);
    page.column->addWidget(m_identifier);
    m_identifierError = resetFieldError(page.body, u"identifierError"_s);
    page.column->addWidget(m_identifierError);
    connect(m_identifier, &QLineEdit::returnPressed, this,
            [this] { m_tasks.start(handleSubmit(), u"[Auth] request password reset"_s); });

    m_submit = resetMainButton(u"Send Reset Code"_s, page);
    connect(m_submit, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSubmit(), u"[Auth] request password reset"_s); });
    m_back = resetBackButton(u"Back to Sign In"_s, page);
    connect(m_back, &QPushButton::clicked, this, [this] { goTo(m_router, u"/login"_s); });
    page.column->addStretch(1);
}

bool ForgotPasswordScreen::looksLikeIdentifier(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (trimmed.contains(u'@'))
        return true;
    int digits = 0;
    for (const QChar c : trimmed) {
        if (isAsciiBetween(c, '0', '9'))
            ++digits;
    }
    return digits >= 6;
}

QString ForgotPasswordScreen::identifierProblem(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Please enter your email or phone"_s;
    if (!looksLikeIdentifier(text))
        return u"Enter a valid email or E.164 phone number"_s;
    return {};
}

void ForgotPasswordScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setBusy(busy);
    m_identifier->setEnabled(!busy);
}

QCoro::Task<> ForgotPasswordScreen::handleSubmit()
{
    if (m_busy)
        co_return;
    const QString problem = identifierProblem(m_identifier->text());
    showResetFieldError(m_identifier, m_identifierError, problem);
    if (!problem.isEmpty())
        co_return;
    setBusy(true);
    const QString identifier = m_identifier->text().trimmed();
    QPointer<ForgotPasswordScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    std::exception_ptr failure;
    QString message;
    try {
        message = co_await auth->requestPasswordReset(identifier);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure) {
        showErrorSnackBar(this, friendlyResetError(failure));
        co_return;
    }
    SnackBar::show(this, message);
    goTo(m_router, u"/verify-password-reset-otp?identifier="_s + encodedQueryValue(identifier));
}

// ---- the code ------------------------------------------------------------------------------

VerifyPasswordResetOtpScreen::VerifyPasswordResetOtpScreen(ProviderContainer &container,
                                                           Router &router, QString identifier,
                                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_identifier(std::move(identifier))
{
    setObjectName(u"verifyPasswordResetOtpScreen"_s);
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    const QString sentTo =
        isEmail() ? u"We sent a 6-digit code to "_s : u"We sent a 6-digit code via SMS to "_s;
    const ResetPage page =
        buildResetPage(this, kResetContentWidth, u"Enter the reset code"_s,
                       sentTo + m_identifier + u". Enter it below to continue."_s);
    m_explanation = page.explanation;

    page.column->addWidget(resetCaption(u"6-digit code"_s, page.body));
    m_code = new VerificationCodeField(page.body);
    m_code->setObjectName(u"codeField"_s);
    m_code->addAction(lineIcon(LineIcon::dialpad, muted), QLineEdit::LeadingPosition);
    page.column->addWidget(m_code);
    m_codeError = resetFieldError(page.body, u"codeError"_s);
    page.column->addWidget(m_codeError);
    connect(m_code, &QLineEdit::returnPressed, this,
            [this] { m_tasks.start(handleVerify(), u"[Auth] verify reset code"_s); });

    m_verify = resetMainButton(u"Verify code"_s, page);
    connect(m_verify, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleVerify(), u"[Auth] verify reset code"_s); });
    m_resend = makeButton(ButtonKind::text, u"Resend code"_s, page.body);
    m_resend->setObjectName(u"resendButton"_s);
    page.column->addWidget(m_resend, 0, Qt::AlignHCenter);
    connect(m_resend, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleResend(), u"[Auth] resend reset code"_s); });
    m_back = resetBackButton(u"Use a different email or phone"_s, page);
    connect(m_back, &QPushButton::clicked, this, [this] { goTo(m_router, u"/forgot-password"_s); });
    page.column->addStretch(1);

    // The first code is on its way as the page opens.
    m_step =
        new CodeStep(*m_container.read(clockProvider), {u"Resend code in %1s"_s, u"Sending..."_s},
                     m_code, m_verify, m_resend, this);
}

VerifyPasswordResetOtpScreen::~VerifyPasswordResetOtpScreen() = default;

int VerifyPasswordResetOtpScreen::resendCooldown() const
{
    return m_step->cooldown();
}

QCoro::Task<> VerifyPasswordResetOtpScreen::handleResend()
{
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const QString identifier = m_identifier;
    co_await m_step->resend([auth, identifier] { return sendResetCode(auth, identifier); });
}

QCoro::Task<> VerifyPasswordResetOtpScreen::handleVerify()
{
    if (m_step->isVerifying())
        co_return;
    const QString code = m_code->text().trimmed();
    const QString problem = code.size() == 6 ? QString() : u"Enter the 6-digit code we sent"_s;
    showResetFieldError(m_code, m_codeError, problem);
    if (!problem.isEmpty())
        co_return;
    QPointer<VerifyPasswordResetOtpScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const QString identifier = m_identifier;
    // Held only until the next page has it in its location.
    const auto resetToken = std::make_shared<QString>();
    const bool verified = co_await m_step->verify([auth, identifier, code, resetToken] {
        return checkResetCode(auth, identifier, code, resetToken);
    });
    if (!self || !verified)
        co_return;
    goTo(m_router, u"/reset-password?identifier="_s + encodedQueryValue(m_identifier) +
                       u"&reset_token="_s + encodedQueryValue(*resetToken));
}

// ---- the new password ----------------------------------------------------------------------

ResetPasswordScreen::ResetPasswordScreen(ProviderContainer &container, Router &router,
                                         QString identifier, QString resetToken, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_identifier(std::move(identifier))
    , m_resetToken(std::move(resetToken))
{
    setObjectName(u"resetPasswordScreen"_s);
    const QColor muted = appliedTheme().colors().onSurfaceVariant;
    const QString rules = u"at least 8 characters and include an uppercase letter, a lowercase "
                          "letter, and a number."_s;
    const QString explanation =
        m_identifier.isEmpty()
            ? u"Your password must be "_s + rules
            : u"Choose a new password for "_s + m_identifier + u". It must be "_s + rules;
    const ResetPage page =
        buildResetPage(this, kNewPasswordContentWidth, u"Choose a new password"_s, explanation);
    m_explanation = page.explanation;

    auto secretField = [&](const QString &caption, const QString &name, QLabel *&error,
                           QAction *&eye) {
        page.column->addWidget(resetCaption(caption, page.body));
        auto *field = new QLineEdit(page.body);
        protectSecretField(field);
        field->setObjectName(name);
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                   Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
        field->addAction(lineIcon(LineIcon::lock, muted), QLineEdit::LeadingPosition);
        eye = field->addAction(QIcon(), QLineEdit::TrailingPosition);
        page.column->addWidget(field);
        error = resetFieldError(page.body, name + u"Error"_s);
        page.column->addWidget(error);
        QAction *toggle = eye;
        connect(eye, &QAction::triggered, this, [this, field, toggle] {
            setMasked(field, toggle, field->echoMode() != QLineEdit::Password);
        });
        setMasked(field, eye, true);
        return field;
    };
    m_password = secretField(u"New password"_s, u"passwordField"_s, m_passwordError, m_passwordEye);
    m_confirmation = secretField(u"Confirm new password"_s, u"confirmationField"_s,
                                 m_confirmationError, m_confirmationEye);
    connect(m_password, &QLineEdit::returnPressed, this, [this] { m_confirmation->setFocus(); });
    connect(m_confirmation, &QLineEdit::returnPressed, this,
            [this] { m_tasks.start(handleSubmit(), u"[Auth] reset password"_s); });

    m_submit = resetMainButton(u"Reset Password"_s, page);
    connect(m_submit, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSubmit(), u"[Auth] reset password"_s); });
    m_back = resetBackButton(u"Back to Sign In"_s, page);
    connect(m_back, &QPushButton::clicked, this, [this] { goTo(m_router, u"/login"_s); });
    page.column->addStretch(1);
}

ResetPasswordScreen::~ResetPasswordScreen()
{
    emptySecretField(m_password);
    emptySecretField(m_confirmation);
}

QString ResetPasswordScreen::validatePasswordPolicy(const QString &text)
{
    if (text.isEmpty())
        return u"Please enter a new password"_s;
    if (text.size() < 8)
        return u"Password must be at least 8 characters"_s;
    if (!anyAsciiBetween(text, 'A', 'Z'))
        return u"Password must include an uppercase letter"_s;
    if (!anyAsciiBetween(text, 'a', 'z'))
        return u"Password must include a lowercase letter"_s;
    if (!anyAsciiBetween(text, '0', '9'))
        return u"Password must include a number"_s;
    return {};
}

void ResetPasswordScreen::setMasked(QLineEdit *field, QAction *eye, bool masked)
{
    field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    // An open eye offers to show the hidden text; a crossed-out one to hide it again.
    eye->setIcon(lineIcon(masked ? LineIcon::eye : LineIcon::eyeOff, color));
    eye->setToolTip(masked ? u"Show password"_s : u"Hide password"_s);
}

void ResetPasswordScreen::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_submit->setBusy(submitting);
    m_password->setEnabled(!submitting);
    m_confirmation->setEnabled(!submitting);
}

QCoro::Task<> ResetPasswordScreen::handleSubmit()
{
    if (m_submitting)
        co_return;
    const QString password = m_password->text();
    const QString confirmation = m_confirmation->text();
    const QString passwordProblem = validatePasswordPolicy(password);
    QString confirmationProblem;
    if (confirmation.isEmpty())
        confirmationProblem = u"Please confirm your new password"_s;
    else if (confirmation != password)
        confirmationProblem = u"Passwords do not match"_s;
    showResetFieldError(m_password, m_passwordError, passwordProblem);
    showResetFieldError(m_confirmation, m_confirmationError, confirmationProblem);
    if (!passwordProblem.isEmpty() || !confirmationProblem.isEmpty())
        co_return;
    setSubmitting(true);
    QPointer<ResetPasswordScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    std::exception_ptr failure;
    QString message;
    try {
        message = co_await auth->submitPasswordReset(password, confirmation, m_resetToken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setSubmitting(false);
    if (failure) {
        showErrorSnackBar(this, friendlyResetError(failure));
        co_return;
    }
    SnackBar::show(this, message);
    goTo(m_router, u"/login"_s);
}

void addPasswordResetScreens(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"ForgotPasswordScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new ForgotPasswordScreen(
                               container, router, page.arguments.value(u"identifier"_s).toString());
                       });
    registry.addScreen(u"VerifyPasswordResetOtpScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new VerifyPasswordResetOtpScreen(
                               container, router, page.arguments.value(u"identifier"_s).toString());
                       });
    registry.addScreen(u"ResetPasswordScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new ResetPasswordScreen(
                               container, router, page.arguments.value(u"identifier"_s).toString(),
                               page.arguments.value(u"token"_s).toString());
                       });
}

} // namespace kelvra

#include "moc_password_reset_screens.cpp"
