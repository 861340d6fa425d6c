#include "features/auth/ui/account_sessions_screen.h"

#include "features/auth/state/account_sessions_controller.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/onboarding_page.h"
#include "features/auth/ui/own_account_parts.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/phone/phone_number_field.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kAccountSessionsWidth = 720;

using Mode = AccountSessionsController::IdentifierMode;

QCoro::Task<bool> askToRevoke(QPointer<QWidget> parent,
                              AccountSessionsController::Question question)
{
    if (!parent)
        co_return false;
    co_return co_await confirm(parent, question.title, question.text, u"Sign out"_s, u"Cancel"_s);
}

} // namespace

AccountSessionsScreen::AccountSessionsScreen(ProviderContainer &container, Router &router,
                                             QWidget *parent)
    : QWidget(parent)
    , m_router(router)
{
    setObjectName(u"accountSessionsScreen"_s);
    const QPointer<QWidget> self(this);
    m_controller = new AccountSessionsController(
        container,
        [self](AccountSessionsController::Question question) {
            return askToRevoke(self, std::move(question));
        },
        this);
    const ColorScheme &colors = appliedTheme().colors();

    const OnboardingPage page =
        buildOnboardingPage(this, u"Active sessions & devices"_s, kAccountSessionsWidth);
    connect(page.back, &QToolButton::clicked, this, [this] { m_router.pop(); });
    QVBoxLayout *column = page.column;
    QWidget *body = page.body;

    auto *heading = new QLabel(u"Manage your KelVra account sessions"_s, body);
    heading->setObjectName(u"sessionsHeading"_s);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(22);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *intro = new QLabel(u"Sign in to your own account, not the shared terminal owner's "
                             "account. This verification does not replace the terminal login. "
                             "Sessions represent sign-ins, not a hardware inventory."_s,
                             body);
    intro->setWordWrap(true);
    column->addWidget(intro);
    // The service's words: plain text.
    m_error = addPlainLine(column, body, u"errorText"_s);
    m_error->setProperty("error", true);
    m_information = addPlainLine(column, body, u"informationText"_s);

    // ---- sign-in form --------------------------------------------------------------------
    m_signInPart = new QWidget(body);
    auto *signIn = new QVBoxLayout(m_signInPart);
    signIn->setContentsMargins(0, 0, 0, 0);
    signIn->setSpacing(12);
    column->addWidget(m_signInPart);

    m_credentials = new QWidget(m_signInPart);
    auto *credentials = new QVBoxLayout(m_credentials);
    credentials->setContentsMargins(0, 0, 0, 0);
    credentials->setSpacing(12);
    signIn->addWidget(m_credentials);
    const SegmentSwitch segments = addSegmentSwitch(
        credentials, m_credentials, {u"Email"_s, u"emailSegment"_s, LineIcon::envelope},
        {u"Phone"_s, u"phoneSegment"_s, LineIcon::telephone});
    m_emailSegment = segments.first;
    m_phoneSegment = segments.second;
    connect(m_emailSegment, &QPushButton::clicked, this,
            [this] { m_controller->setMode(Mode::email); });
    connect(m_phoneSegment, &QPushButton::clicked, this, [this] {
        m_phone->numberField()->clear();
        m_controller->setMode(Mode::phone);
    });

    const CaptionedField email =
        addCaptionedField(credentials, m_credentials, u"Email"_s, u"emailField"_s);
    m_emailRow = email.row;
    m_email = email.field;
    m_emailError = email.error;
    m_email->setPlaceholderText(u"Enter your email"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->addAction(lineIcon(LineIcon::envelope, colors.onSurfaceVariant),
                       QLineEdit::LeadingPosition);
    connect(m_email, &QLineEdit::textChanged, m_controller, &AccountSessionsController::setEmail);

    m_phoneRow = new QWidget(m_credentials);
    auto *phoneLayout = new QVBoxLayout(m_phoneRow);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    phoneLayout->setSpacing(4);
    phoneLayout->addWidget(onboardingCaption(u"Phone Number"_s, m_phoneRow));
    m_phone = new PhoneNumberField(m_phoneRow);
    m_phone->numberField()->setPlaceholderText(u"Enter your phone number"_s);
    phoneLayout->addWidget(m_phone);
    m_phoneError = onboardingFieldError(m_phoneRow, u"phoneError"_s);
    phoneLayout->addWidget(m_phoneError);
    credentials->addWidget(m_phoneRow);
    auto keepPhone = [this] {
        m_controller->setPhone(AccountSessionsController::PhoneValue{
            m_phone->dialCode(), m_phone->numberField()->text(), m_phone->nationalLengthFits()});
        // Checked as it is typed.
        const bool typed = !m_phone->national().isEmpty();
        showOnboardingFieldError(
            m_phone->numberField(), m_phoneError,
            typed && !m_phone->nationalLengthFits() ? u"Invalid Mobile Number"_s : QString());
    };
    connect(m_phone, &PhoneNumberField::numberEdited, this, keepPhone);
    connect(m_phone, &PhoneNumberField::countryChosen, this, [this] {
        m_controller->setPhone(std::nullopt);
        m_phone->numberField()->clear();
        showOnboardingFieldError(m_phone->numberField(), m_phoneError, QString());
    });

    const CaptionedField password =
        addCaptionedField(credentials, m_credentials, u"Password"_s, u"passwordField"_s, true);
    m_password = password.field;
    m_passwordError = password.error;
    connect(m_password, &QLineEdit::textChanged, m_controller,
            &AccountSessionsController::setPassword);
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(); });

    m_challengePart = new QWidget(m_signInPart);
    auto *challenge = new QVBoxLayout(m_challengePart);
    challenge->setContentsMargins(0, 0, 0, 0);
    challenge->setSpacing(8);
    signIn->addWidget(m_challengePart);
    const CaptionedField code =
        addCaptionedField(challenge, m_challengePart, u"MFA or recovery code"_s, u"codeField"_s);
    m_code = code.field;
    m_codeError = code.error;
    m_code->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(m_code, &QLineEdit::textChanged, m_controller, &AccountSessionsController::setCode);
    auto *challengeButtons = new QHBoxLayout;
    challengeButtons->setContentsMargins(0, 0, 0, 0);
    m_resend = makeButton(ButtonKind::text, u"Resend code"_s, m_challengePart);
    m_resend->setObjectName(u"resendButton"_s);
    challengeButtons->addWidget(m_resend);
    m_differentAccount =
        makeButton(ButtonKind::text, u"Use a different account"_s, m_challengePart);
    m_differentAccount->setObjectName(u"differentAccountButton"_s);
    challengeButtons->addWidget(m_differentAccount);
    challengeButtons->addStretch(1);
    challenge->addLayout(challengeButtons);
    connect(m_resend, &QPushButton::clicked, this,
            [this] { m_tasks.start(m_controller->resend(), u"[AccountSessions] resend"_s); });
    connect(m_differentAccount, &QPushButton::clicked, m_controller,
            &AccountSessionsController::useDifferentAccount);

    m_verify = new BusyButton(u"Verify account"_s, m_signInPart);
    m_verify->setObjectName(u"verifyButton"_s);
    setButtonKind(m_verify, ButtonKind::filled);
    m_verify->setFixedHeight(48);
    signIn->addWidget(m_verify);
    const auto verify = [this] {
        m_tasks.start(m_controller->signIn(), u"[AccountSessions] verify account"_s);
    };
    connect(m_verify, &QPushButton::clicked, this, verify);
    connect(m_password, &QLineEdit::returnPressed, this, verify);
    connect(m_code, &QLineEdit::returnPressed, this, verify);

    // ---- verified ------------------------------------------------------------------------
    m_verified = new QWidget(body);
    auto *verified = new QVBoxLayout(m_verified);
    verified->setContentsMargins(0, 0, 0, 0);
    verified->setSpacing(12);
    column->addWidget(m_verified);
    m_account = addPlainLine(verified, m_verified, u"accountLabel"_s);
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 0, 0, 0);
    m_refresh = makeButton(ButtonKind::outlined,
                           lineIcon(LineIcon::refresh, colors.primary, colors.onSurfaceVariant),
                           u"Refresh"_s, m_verified);
    m_refresh->setObjectName(u"refreshButton"_s);
    actions->addWidget(m_refresh);
    m_revokeAll = makeButton(ButtonKind::outlined,
                             lineIcon(LineIcon::logout, colors.error, colors.onSurfaceVariant),
                             u"Sign out all listed sessions"_s, m_verified);
    m_revokeAll->setObjectName(u"revokeAllButton"_s);
    actions->addWidget(m_revokeAll);
    actions->addStretch(1);
    verified->addLayout(actions);
    connect(m_refresh, &QPushButton::clicked, this,
            [this] { m_tasks.start(m_controller->refresh(), u"[AccountSessions] refresh"_s); });
    connect(m_revokeAll, &QPushButton::clicked, this, [this] {
        m_tasks.start(m_controller->revoke(std::nullopt), u"[AccountSessions] revoke all"_s);
    });
    m_empty = new QLabel(u"No other active sessions."_s, m_verified);
    m_empty->setObjectName(u"emptyLabel"_s);
    verified->addWidget(m_empty);
    m_cardColumn = new QVBoxLayout;
    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    verified->addLayout(m_cardColumn);
    auto *note = new QLabel(u"The verification session is hidden. Revocation is requested when "
                            "you leave this screen and requires connectivity. If the app closes "
                            "unexpectedly, remove the Account verification session on your next "
                            "visit."_s,
                            m_verified);
    note->setObjectName(u"verificationNote"_s);
    note->setProperty("muted", true);
    note->setProperty("textStyle", u"bodySmall"_s);
    note->setWordWrap(true);
    verified->addWidget(note);

    m_progress = new QProgressBar(body);
    m_progress->setObjectName(u"busyProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    column->addWidget(m_progress);
    column->addStretch(1);

    connect(m_controller, &AccountSessionsController::changed, this,
            &AccountSessionsScreen::refresh);
    refresh();
}

AccountSessionsScreen::~AccountSessionsScreen() = default;

void AccountSessionsScreen::refresh()
{
    const AccountSessionsController &state = *m_controller;
    const bool busy = state.isBusy();
    const bool verified = state.isVerified();
    const bool challenged = state.challenge().has_value();
    const bool phone = state.mode() == Mode::phone;

    showOptionalText(m_error, state.error());
    showOptionalText(m_information, state.information());

    m_signInPart->setVisible(!verified);
    m_credentials->setVisible(!challenged);
    m_challengePart->setVisible(challenged);
    m_emailSegment->setChecked(!phone);
    m_phoneSegment->setChecked(phone);
    m_emailRow->setVisible(!phone);
    m_phoneRow->setVisible(phone);
    for (QWidget *control :
         {static_cast<QWidget *>(m_emailSegment), static_cast<QWidget *>(m_phoneSegment),
          static_cast<QWidget *>(m_email), static_cast<QWidget *>(m_phone),
          static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_code),
          static_cast<QWidget *>(m_resend), static_cast<QWidget *>(m_differentAccount),
          static_cast<QWidget *>(m_refresh)})
        control->setEnabled(!busy);
    m_verify->setBusy(busy);
    syncFieldText(m_password, state.password());
    syncFieldText(m_code, state.code());
    m_resend->setVisible(state.offersResend());
    const AccountSessionsController::FieldProblems &problems = state.fieldProblems();
    showOnboardingFieldError(m_email, m_emailError, problems.email.value_or(QString()));
    showOnboardingFieldError(m_password, m_passwordError, problems.password.value_or(QString()));
    showOnboardingFieldError(m_code, m_codeError, problems.code.value_or(QString()));
    if (problems.phone)
        showOnboardingFieldError(m_phone->numberField(), m_phoneError, *problems.phone);

    m_verified->setVisible(verified);
    m_account->setText(u"Account: "_s + state.accountIdentifier());
    const QList<AccountSession> shown = state.shownSessions();
    m_revokeAll->setEnabled(!busy && !shown.isEmpty());
    m_empty->setVisible(state.sessions().has_value() && shown.isEmpty());
    rebuildCards();
    m_progress->setVisible(busy);
}

void AccountSessionsScreen::rebuildCards()
{
    // Later: the click that led here may still be on its way out of a card's button.
    for (QWidget *card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    const bool busy = m_controller->isBusy();
    for (const AccountSession &session : m_controller->shownSessions()) {
        auto *card = new QFrame(m_verified);
        card->setObjectName(u"sessionCard"_s);
        card->setProperty("card", true);
        card->setFrameShape(QFrame::StyledPanel);
        auto *lines = new QVBoxLayout(card);
        lines->setContentsMargins(16, 12, 16, 12);
        lines->setSpacing(4);
        // Everything the service says about a device is shown as typed, never as markup.
        lines->addWidget(styledPlainLabel(session.deviceName, u"titleMedium"_s, card));
        if (session.ipAddress)
            lines->addWidget(plainLabel(u"IP: "_s + *session.ipAddress, card));
        if (session.userAgent && !session.userAgent->isEmpty()) {
            QLabel *agent = plainLabel(*session.userAgent, card);
            agent->setWordWrap(true);
            lines->addWidget(agent);
        }
        lines->addWidget(plainLabel(
            u"Signed in: "_s + AccountSessionsController::timeText(session.createdAt), card));
        lines->addWidget(plainLabel(
            u"Last checked: "_s + AccountSessionsController::timeText(session.lastUsedAt), card));
        lines->addWidget(plainLabel(
            u"Expires: "_s + AccountSessionsController::timeText(session.expiresAt), card));
        const ColorScheme &colors = appliedTheme().colors();
        QPushButton *revoke = makeButton(
            ButtonKind::text, lineIcon(LineIcon::logout, colors.error, colors.onSurfaceVariant),
            u"Sign out session"_s, card);
        revoke->setObjectName(u"revokeSessionButton"_s);
        revoke->setEnabled(!busy);
        lines->addWidget(revoke, 0, Qt::AlignLeft);
        connect(revoke, &QPushButton::clicked, this, [this, session] {
            m_tasks.start(m_controller->revoke(session), u"[AccountSessions] revoke one"_s);
        });
        m_cardColumn->addWidget(card);
        m_cards << card;
    }
}

void addAccountSessionsScreen(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"AccountSessionsScreen"_s,
                       [&container](const RouterPage &, Router &router) -> QWidget * {
                           return new AccountSessionsScreen(container, router);
                       });
}

} // namespace kelvra

#include "moc_account_sessions_screen.cpp"
