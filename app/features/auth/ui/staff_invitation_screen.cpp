#include "features/auth/ui/staff_invitation_screen.h"

#include "features/auth/state/staff_invitation_controller.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/onboarding_page.h"
#include "features/auth/ui/own_account_parts.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/screen_registry.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kStaffInvitationWidth = 520;

using Stage = StaffInvitationController::Stage;

QWidget *stagePart(QVBoxLayout *column, QWidget *parent, const QString &objectName,
                   QVBoxLayout **layout)
{
    auto *part = new QWidget(parent);
    part->setObjectName(objectName);
    *layout = new QVBoxLayout(part);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(12);
    column->addWidget(part);
    return part;
}

QLabel *mutedNote(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("muted", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setWordWrap(true);
    return label;
}

} // namespace

StaffInvitationScreen::StaffInvitationScreen(ProviderContainer &container, Router &router,
                                             QString invitationToken, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
{
    setObjectName(u"staffInvitationScreen"_s);
    m_controller = new StaffInvitationController(container, std::move(invitationToken), this);
    const ColorScheme &colors = appliedTheme().colors();
    const OnboardingPage page =
        buildOnboardingPage(this, u"Team invitation"_s, kStaffInvitationWidth);
    page.back->setVisible(m_router.canPop());
    connect(page.back, &QToolButton::clicked, this, [this] { m_router.pop(); });
    QVBoxLayout *column = page.column;
    QWidget *body = page.body;

    // ---- accepted ------------------------------------------------------------------------
    QVBoxLayout *accepted = nullptr;
    m_acceptedPart = stagePart(column, body, u"acceptedPart"_s, &accepted);
    auto *check = new QLabel(m_acceptedPart);
    check->setPixmap(lineIconPixmap(LineIcon::checkCircle, colors.primary, 48,
                                    m_acceptedPart->devicePixelRatioF()));
    accepted->addWidget(check, 0, Qt::AlignHCenter);
    auto *acceptedTitle = new QLabel(u"Invitation accepted"_s, m_acceptedPart);
    QFont titleFont = acceptedTitle->font();
    titleFont.setPixelSize(24);
    titleFont.setBold(true);
    acceptedTitle->setFont(titleFont);
    acceptedTitle->setAlignment(Qt::AlignHCenter);
    accepted->addWidget(acceptedTitle);
    m_acceptedLine = addPlainLine(accepted, m_acceptedPart, u"acceptedLine"_s);
    m_acceptedLine->setAlignment(Qt::AlignHCenter);
    m_continue = makeButton(ButtonKind::filled, u"Continue to KelVra"_s, m_acceptedPart);
    m_continue->setObjectName(u"continueButton"_s);
    m_continue->setFixedHeight(48);
    accepted->addWidget(m_continue);
    connect(m_continue, &QPushButton::clicked, this, [this] { m_router.go(u"/login"_s); });

    // ---- the invitation ------------------------------------------------------------------
    QVBoxLayout *preview = nullptr;
    m_previewPart = stagePart(column, body, u"previewPart"_s, &preview);
    // Texts of the invitation: plain, whatever the link's sender put in them.
    m_join = addPlainLine(preview, m_previewPart, u"joinLabel"_s, u"headlineSmall"_s);
    m_role = addPlainLine(preview, m_previewPart, u"roleLabel"_s);
    auto *caution = new QLabel(u"Accept only if you recognize this restaurant. This does not "
                               "change your POS PIN or grant access beyond the assigned role."_s,
                               m_previewPart);
    caution->setWordWrap(true);
    preview->addWidget(caution);

    QVBoxLayout *credentials = nullptr;
    m_credentials = stagePart(preview, m_previewPart, u"credentialsPart"_s, &credentials);
    const SegmentSwitch segments =
        addSegmentSwitch(credentials, m_credentials, {u"Sign in"_s, u"signInSegment"_s},
                         {u"Create account"_s, u"createSegment"_s});
    m_signInSegment = segments.first;
    m_createSegment = segments.second;
    connect(m_signInSegment, &QPushButton::clicked, this,
            [this] { m_controller->setCreateAccount(false); });
    connect(m_createSegment, &QPushButton::clicked, this,
            [this] { m_controller->setCreateAccount(true); });
    const CaptionedField email =
        addCaptionedField(credentials, m_credentials, u"Email"_s, u"emailField"_s);
    m_email = email.field;
    m_email->setReadOnly(true);
    // Each entry goes to the controller as it is typed.
    const auto entry = [&](const QString &caption, const QString &name,
                           void (StaffInvitationController::*keep)(QString), bool secret,
                           QWidget *&row, QLineEdit *&field, QLabel *&error) {
        const CaptionedField made =
            addCaptionedField(credentials, m_credentials, caption, name, secret);
        row = made.row;
        field = made.field;
        error = made.error;
        connect(field, &QLineEdit::textChanged, m_controller, keep);
    };
    QWidget *passwordRow = nullptr;
    entry(u"First name"_s, u"firstNameField"_s, &StaffInvitationController::setFirstName, false,
          m_firstNameRow, m_firstName, m_firstNameError);
    entry(u"Last name"_s, u"lastNameField"_s, &StaffInvitationController::setLastName, false,
          m_lastNameRow, m_lastName, m_lastNameError);
    entry(u"Password"_s, u"passwordField"_s, &StaffInvitationController::setPassword, true,
          passwordRow, m_password, m_passwordError);
    entry(u"Confirm password"_s, u"confirmationField"_s,
          &StaffInvitationController::setConfirmation, true, m_confirmationRow, m_confirmation,
          m_confirmationError);
    m_signIn = new BusyButton(u"Sign in to review"_s, m_credentials);
    m_signIn->setObjectName(u"signInButton"_s);
    setButtonKind(m_signIn, ButtonKind::filled);
    m_signIn->setFixedHeight(48);
    credentials->addWidget(m_signIn);
    const auto signIn = [this] { start(m_controller->signIn(), u"[StaffInvitation] sign in"_s); };
    connect(m_signIn, &QPushButton::clicked, this, signIn);
    connect(m_password, &QLineEdit::returnPressed, this, signIn);
    credentials->addWidget(mutedNote(u"Use your own KelVra account. This sign-in does not replace "
                                     "any account already signed in on this device."_s,
                                     m_credentials));

    QVBoxLayout *ready = nullptr;
    m_ready = stagePart(preview, m_previewPart, u"readyPart"_s, &ready);
    auto *readyLine = new QLabel(
        u"Your email is verified. Accept to activate account access to this restaurant."_s,
        m_ready);
    readyLine->setWordWrap(true);
    ready->addWidget(readyLine);
    m_accept = makeButton(ButtonKind::filled, u"Accept invitation"_s, m_ready);
    m_accept->setObjectName(u"acceptButton"_s);
    m_accept->setFixedHeight(48);
    ready->addWidget(m_accept);
    connect(m_accept, &QPushButton::clicked, this,
            [this] { start(m_controller->accept(), u"[StaffInvitation] accept"_s); });

    QVBoxLayout *verification = nullptr;
    m_verification = stagePart(preview, m_previewPart, u"verificationPart"_s, &verification);
    m_verificationLine = new QLabel(m_verification);
    m_verificationLine->setObjectName(u"verificationLine"_s);
    m_verificationLine->setWordWrap(true);
    verification->addWidget(m_verificationLine);
    const CaptionedField code =
        addCaptionedField(verification, m_verification, u"Verification code"_s, u"codeField"_s);
    m_code = code.field;
    m_code->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(m_code, &QLineEdit::textChanged, m_controller, &StaffInvitationController::setCode);
    m_verify = makeButton(ButtonKind::filled, u"Verify code"_s, m_verification);
    m_verify->setObjectName(u"verifyButton"_s);
    m_verify->setFixedHeight(48);
    verification->addWidget(m_verify);
    const auto verify = [this] { start(m_controller->verify(), u"[StaffInvitation] verify"_s); };
    connect(m_verify, &QPushButton::clicked, this, verify);
    connect(m_code, &QLineEdit::returnPressed, this, verify);
    m_resend = makeButton(ButtonKind::text, u"Send a new code"_s, m_verification);
    m_resend->setObjectName(u"resendButton"_s);
    verification->addWidget(m_resend, 0, Qt::AlignLeft);
    connect(m_resend, &QPushButton::clicked, this,
            [this] { start(m_controller->resend(), u"[StaffInvitation] resend"_s); });

    m_signInAgain = makeButton(ButtonKind::text, u"Sign in again"_s, m_previewPart);
    m_signInAgain->setObjectName(u"signInAgainButton"_s);
    preview->addWidget(m_signInAgain, 0, Qt::AlignLeft);
    connect(m_signInAgain, &QPushButton::clicked, m_controller,
            &StaffInvitationController::signInAgain);

    // ---- every stage ---------------------------------------------------------------------
    m_ring = new ProgressRing(32, 3.0, colors.primary, body);
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    m_information = addPlainLine(column, body, u"informationText"_s);
    m_error = addPlainLine(column, body, u"errorText"_s);
    m_error->setProperty("error", true);
    m_tryAgain = makeButton(ButtonKind::text, u"Try again"_s, body);
    m_tryAgain->setObjectName(u"tryAgainButton"_s);
    column->addWidget(m_tryAgain, 0, Qt::AlignHCenter);
    connect(m_tryAgain, &QPushButton::clicked, this,
            [this] { start(m_controller->load(), u"[StaffInvitation] load"_s); });
    column->addStretch(1);

    connect(m_controller, &StaffInvitationController::changed, this,
            &StaffInvitationScreen::refresh);
    refresh();
    start(m_controller->load(), u"[StaffInvitation] load"_s);
}

StaffInvitationScreen::~StaffInvitationScreen() = default;

void StaffInvitationScreen::start(QCoro::Task<> step, const QString &origin)
{
    m_tasks.start(std::move(step), origin);
}

void StaffInvitationScreen::refresh()
{
    const StaffInvitationController &state = *m_controller;
    const Stage stage = state.stage();
    const bool busy = state.isBusy();
    const bool create = state.createsAccount();

    m_acceptedPart->setVisible(stage == Stage::accepted);
    m_previewPart->setVisible(stage != Stage::accepted && stage != Stage::notLoaded);
    if (const auto &preview = state.preview()) {
        m_join->setText(u"Join "_s + preview->restaurantName);
        m_role->setText(u"Role: "_s + preview->role + u"\nInvited email: "_s + preview->email);
        m_acceptedLine->setText(u"You can now sign in to "_s + preview->restaurantName +
                                u" with your KelVra account. Your access follows your assigned "
                                "role."_s);
    }
    m_credentials->setVisible(stage == Stage::credentials);
    m_ready->setVisible(stage == Stage::readyToAccept);
    m_verification->setVisible(stage == Stage::verification);
    m_signInAgain->setVisible(stage == Stage::readyToAccept || stage == Stage::verification);

    m_signInSegment->setChecked(!create);
    m_createSegment->setChecked(create);
    m_firstNameRow->setVisible(create);
    m_lastNameRow->setVisible(create);
    m_confirmationRow->setVisible(create);
    syncFieldText(m_email, state.email());
    syncFieldText(m_firstName, state.firstName());
    syncFieldText(m_lastName, state.lastName());
    syncFieldText(m_password, state.password());
    syncFieldText(m_confirmation, state.confirmation());
    syncFieldText(m_code, state.code());
    m_signIn->setLabel(create ? u"Create my account"_s : u"Sign in to review"_s);
    m_signIn->setBusy(busy);
    const StaffInvitationController::FieldProblems &problems = state.fieldProblems();
    showOnboardingFieldError(m_firstName, m_firstNameError, problems.firstName.value_or(QString()));
    showOnboardingFieldError(m_lastName, m_lastNameError, problems.lastName.value_or(QString()));
    showOnboardingFieldError(m_password, m_passwordError, problems.password.value_or(QString()));
    showOnboardingFieldError(m_confirmation, m_confirmationError,
                             problems.confirmation.value_or(QString()));
    m_password->setProperty("autofillKind", create ? u"newPassword"_s : u"password"_s);

    m_verificationLine->setText(state.verificationLine());
    m_resend->setVisible(state.offersResend());
    for (QWidget *control :
         {static_cast<QWidget *>(m_signInSegment), static_cast<QWidget *>(m_createSegment),
          static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_confirmation),
          static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_verify),
          static_cast<QWidget *>(m_resend), static_cast<QWidget *>(m_accept),
          static_cast<QWidget *>(m_signInAgain)})
        control->setEnabled(!busy);

    m_ring->setVisible(busy);
    showOptionalText(m_information, state.information());
    showOptionalText(m_error, state.error());
    m_tryAgain->setVisible(!state.preview() && !busy);
}

void addStaffInvitationScreen(ScreenRegistry &registry, ProviderContainer &container)
{
    registry.addScreen(u"StaffInvitationScreen"_s,
                       [&container](const RouterPage &page, Router &router) -> QWidget * {
                           return new StaffInvitationScreen(
                               container, router, page.arguments.value(u"token"_s).toString());
                       });
}

} // namespace kelvra

#include "moc_staff_invitation_screen.cpp"
