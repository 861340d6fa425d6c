#include "features/auth/ui/mfa_verify_screen.h"

#include "features/auth/state/auth_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/limited_width_column.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QFont>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kMfaContentWidth = 420;
constexpr int kCodeLength = 6;
constexpr int kRecoveryLongest = 32;
constexpr int kRecoveryShortest = 8;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isRecoveryChar(QChar c)
{
    return isDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-';
}

LineIcon iconFor(KelvraAuthMfaMethod method, bool recoveryMode)
{
    if (recoveryMode)
        return LineIcon::key;
    switch (method) {
    case KelvraAuthMfaMethod::totp:
        return LineIcon::mobile;
    case KelvraAuthMfaMethod::email:
        return LineIcon::mailCheck;
    case KelvraAuthMfaMethod::sms:
        return LineIcon::message;
    case KelvraAuthMfaMethod::unknown:
        break;
    }
    return LineIcon::shield;
}

} // namespace

MfaVerifyScreen::MfaVerifyScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"mfaVerifyScreen"_s);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto *columnWidget = new LimitedWidthColumn(kMfaContentWidth);
    page->addWidget(scrollingColumn(columnWidget, this));
    QWidget *body = columnWidget->content();
    QVBoxLayout *column = columnWidget->column();
    column->setSpacing(12);

    m_icon = new QLabel(body);
    m_icon->setObjectName(u"methodIcon"_s);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(u"Two-factor verification"_s, body);
    title->setProperty("textStyle", u"headlineSmall"_s);
    column->addWidget(title, 0, Qt::AlignHCenter);
    // The hint is the service's text.
    m_prompt = plainLabel(QString(), body);
    m_prompt->setObjectName(u"prompt"_s);
    m_prompt->setAlignment(Qt::AlignHCenter);
    m_prompt->setWordWrap(true);
    column->addWidget(m_prompt);

    m_error = plainLabel(QString(), body);
    m_error->setObjectName(u"errorLine"_s);
    m_error->setProperty("error", true);
    m_error->setAlignment(Qt::AlignHCenter);
    m_error->setWordWrap(true);
    m_error->setAccessibleDescription(u"live"_s);
    m_error->hide();
    column->addWidget(m_error);

    m_codeCaption = new QLabel(body);
    m_codeCaption->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(m_codeCaption);
    m_code = new QLineEdit(body);
    m_code->setObjectName(u"codeField"_s);
    m_code->setAlignment(Qt::AlignHCenter);
    QFont codeFont = m_code->font();
    codeFont.setPixelSize(24);
    // Even digit widths without font features (Qt 6.4 has none): a fixed-pitch face.
    codeFont.setStyleHint(QFont::Monospace);
    m_code->setFont(codeFont);
    column->addWidget(m_code);
    m_codeError = new QLabel(body);
    m_codeError->setObjectName(u"codeError"_s);
    m_codeError->setProperty("error", true);
    m_codeError->setProperty("textStyle", u"bodySmall"_s);
    m_codeError->hide();
    column->addWidget(m_codeError);
    connect(m_code, &QLineEdit::textChanged, this, &MfaVerifyScreen::filterCode);
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        if (m_verify->isEnabled())
            m_tasks.start(handleVerify(), u"[Auth] verify second factor"_s);
    });

    m_remember = new QCheckBox(u"Remember this device"_s, body);
    m_remember->setObjectName(u"rememberDevice"_s);
    column->addWidget(m_remember);

    m_verify = new BusyButton(u"Verify"_s, body, 20, 2.0);
    m_verify->setObjectName(u"verifyButton"_s);
    setButtonKind(m_verify, ButtonKind::filled);
    m_verify->setMinimumHeight(48);
    column->addWidget(m_verify);
    connect(m_verify, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleVerify(), u"[Auth] verify second factor"_s); });

    m_resend = makeButton(ButtonKind::outlined, QString(), body);
    m_resend->setObjectName(u"resendButton"_s);
    column->addWidget(m_resend);
    connect(m_resend, &QPushButton::clicked, this, [this] {
        m_tasks.start(handleResend(method()), u"[Auth] resend second-factor code"_s);
    });

    m_recoveryToggle = makeButton(ButtonKind::text, QString(), body);
    m_recoveryToggle->setObjectName(u"recoveryToggle"_s);
    column->addWidget(m_recoveryToggle, 0, Qt::AlignHCenter);
    connect(m_recoveryToggle, &QPushButton::clicked, this, &MfaVerifyScreen::toggleRecoveryMode);

    m_cancel = makeButton(ButtonKind::text, u"Cancel and sign in again"_s, body);
    m_cancel->setObjectName(u"cancelButton"_s);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &MfaVerifyScreen::handleCancel);
    column->addStretch(1);

    m_session = m_container.listen(
        authProvider, [this](const AuthState *, const AuthState &next) { apply(next); });
    apply(m_container.read(authProvider));
}

MfaVerifyScreen::~MfaVerifyScreen()
{
    m_session.close();
}

QString MfaVerifyScreen::promptFor(KelvraAuthMfaMethod method, const std::optional<QString> &hint,
                                   bool recoveryMode)
{
    if (recoveryMode)
        return u"Enter one of your recovery codes."_s;
    const bool hasHint = hint && !hint->isEmpty();
    switch (method) {
    case KelvraAuthMfaMethod::totp:
        return u"Enter the 6-digit code from your authenticator app."_s;
    case KelvraAuthMfaMethod::email:
        return hasHint ? u"Enter the 6-digit code we sent to "_s + *hint + u"."_s
                       : u"Enter the 6-digit code we sent to your email."_s;
    case KelvraAuthMfaMethod::sms:
        return hasHint ? u"Enter the 6-digit code we sent to "_s + *hint + u"."_s
                       : u"Enter the 6-digit code we sent to your phone."_s;
    case KelvraAuthMfaMethod::unknown:
        break;
    }
    return u"Enter your verification code."_s;
}

KelvraAuthMfaMethod MfaVerifyScreen::method() const
{
    const AuthState state = m_container.read(authProvider);
    return state.mfaChallenge() ? state.mfaChallenge()->method : KelvraAuthMfaMethod::unknown;
}

bool MfaVerifyScreen::numericEntry() const
{
    return !m_recoveryMode && method() != KelvraAuthMfaMethod::unknown;
}

bool MfaVerifyScreen::resendOffered() const
{
    const KelvraAuthMfaMethod current = method();
    return !m_recoveryMode &&
           (current == KelvraAuthMfaMethod::email || current == KelvraAuthMfaMethod::sms);
}

int MfaVerifyScreen::longestCode() const
{
    return m_recoveryMode ? kRecoveryLongest : kCodeLength;
}

void MfaVerifyScreen::toggleRecoveryMode()
{
    m_recoveryMode = !m_recoveryMode;
    m_code->clear();
    m_codeError->hide();
    setStyleProperty(m_code, "error", false);
    apply(m_container.read(authProvider));
    m_code->setFocus();
}

void MfaVerifyScreen::filterCode()
{
    const bool digitsOnly = numericEntry();
    const QString typed = m_code->text();
    QString kept;
    for (const QChar c : typed) {
        if (digitsOnly ? isDigit(c) : isRecoveryChar(c))
            kept += c;
    }
    kept.truncate(longestCode());
    if (kept == typed)
        return;
    const int cursor = std::min<int>(m_code->cursorPosition(), int(kept.size()));
    m_code->setText(kept);
    m_code->setCursorPosition(cursor);
}

void MfaVerifyScreen::apply(const AuthState &state)
{
    const bool busy = state.status() == AuthStatus::loading;
    const KelvraAuthMfaMethod current =
        state.mfaChallenge() ? state.mfaChallenge()->method : KelvraAuthMfaMethod::unknown;
    const std::optional<QString> hint =
        state.mfaChallenge() ? state.mfaChallenge()->hint : std::nullopt;
    const ColorScheme &colors = appliedTheme().colors();

    m_icon->setPixmap(
        lineIconPixmap(iconFor(current, m_recoveryMode), colors.primary, 64, devicePixelRatioF()));
    m_prompt->setText(promptFor(current, hint, m_recoveryMode));

    const QString error = state.errorMessage().value_or(QString());
    if (m_error->text() != error)
        m_error->setAccessibleName(error); // read out when it changes
    m_error->setText(error);
    m_error->setVisible(state.errorMessage().has_value());

    const bool numeric = !m_recoveryMode && current != KelvraAuthMfaMethod::unknown;
    m_codeCaption->setText(m_recoveryMode ? u"Recovery code"_s : u"Verification code"_s);
    m_code->setPlaceholderText(m_recoveryMode ? u"ABCD-1234"_s : u"000000"_s);
    m_code->setInputMethodHints(numeric ? Qt::ImhDigitsOnly
                                        : Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    QFont codeFont = m_code->font();
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, m_recoveryMode ? 2 : 6);
    m_code->setFont(codeFont);
    filterCode(); // a method change may narrow what is let in

    const bool resend = !m_recoveryMode && (current == KelvraAuthMfaMethod::email ||
                                            current == KelvraAuthMfaMethod::sms);
    m_resend->setVisible(resend);
    if (current == KelvraAuthMfaMethod::sms) {
        m_resend->setText(u"Resend SMS code"_s);
        m_resend->setIcon(lineIcon(LineIcon::message, colors.primary, colors.outline));
    } else {
        m_resend->setText(u"Resend email code"_s);
        m_resend->setIcon(lineIcon(LineIcon::envelope, colors.primary, colors.outline));
    }
    m_recoveryToggle->setText(m_recoveryMode ? u"Use a verification code instead"_s
                                             : u"Use a recovery code"_s);

    m_code->setEnabled(!busy);
    m_remember->setEnabled(!busy);
    m_verify->setBusy(busy);
    m_resend->setEnabled(!busy);
    m_recoveryToggle->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
}

bool MfaVerifyScreen::validate()
{
    const QString code = m_code->text().trimmed();
    QString message;
    if (code.isEmpty())
        message = u"Please enter your code"_s;
    else if (!m_recoveryMode && code.size() < kCodeLength)
        message = u"Enter all 6 digits"_s;
    else if (m_recoveryMode && code.size() < kRecoveryShortest)
        message = u"Recovery code is too short"_s;
    m_codeError->setText(message);
    m_codeError->setVisible(!message.isEmpty());
    setStyleProperty(m_code, "error", !message.isEmpty());
    return message.isEmpty();
}

QCoro::Task<> MfaVerifyScreen::handleVerify()
{
    if (!validate())
        co_return;
    QPointer<MfaVerifyScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    const bool signedIn =
        co_await auth->verifyMfaAndLogin(m_code->text().trimmed(), m_remember->isChecked());
    if (!self || !signedIn || !isVisible())
        co_return;
    if (m_router)
        m_router->go(u"/store-select"_s);
}

QCoro::Task<> MfaVerifyScreen::handleResend(KelvraAuthMfaMethod method)
{
    QPointer<MfaVerifyScreen> self(this);
    const std::shared_ptr<AuthNotifier> auth = m_container.notifier(authProvider);
    bool sent = false;
    if (method == KelvraAuthMfaMethod::sms)
        sent = co_await auth->requestMfaSmsCode();
    else
        sent = co_await auth->requestMfaEmailCode();
    if (!self || !sent || !isVisible())
        co_return;
    SnackBar::show(this, method == KelvraAuthMfaMethod::sms
                             ? u"A new code has been sent by SMS."_s
                             : u"A new code has been sent to your email."_s);
}

void MfaVerifyScreen::handleCancel()
{
    QPointer<MfaVerifyScreen> self(this);
    m_container.notifier(authProvider)->cancelMfa();
    if (self && isVisible() && m_router)
        m_router->go(u"/login"_s);
}

void MfaVerifyScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focused) {
        m_focused = true;
        m_code->setFocus();
    }
}

} // namespace kelvra

#include "moc_mfa_verify_screen.cpp"
