#include "features/auth/ui/register_screen.h"

#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/busy_button.h"
#include "features/auth/ui/onboarding_page.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/phone/phone_number_field.h"
#include "ui_common/secret_field.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kRegisterContentWidth = 450;

void setEyeIcon(QAction *eye, QLineEdit *field, bool hidden)
{
    field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    const QColor color = appliedTheme().colors().onSurfaceVariant;
    // An open eye offers to show the hidden text; a crossed-out one to hide it again.
    eye->setIcon(lineIcon(hidden ? LineIcon::eye : LineIcon::eyeOff, color));
    eye->setToolTip(hidden ? u"Show password"_s : u"Hide password"_s);
}

} // namespace

RegisterScreen::RegisterScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
{
    setObjectName(u"registerScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor muted = colors.onSurfaceVariant;
    const OnboardingPage page =
        buildOnboardingPage(this, u"Create Account"_s, kRegisterContentWidth);
    connect(page.back, &QToolButton::clicked, this, [this] { go(u"/welcome"_s); });
    addOnboardingProgress(page, 0.25, u"Step 1 of 4"_s);
    addOnboardingHeader(page, static_cast<int>(LineIcon::personAdd), u"Create Your Account"_s,
                        u"Join thousands of businesses using Kelvra POS"_s);

    auto field = [&](const QString &key, const QString &caption, QWidget *input) {
        auto *row = new QWidget(page.body);
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(4);
        rowLayout->addWidget(onboardingCaption(caption, row));
        input->setParent(row);
        rowLayout->addWidget(input);
        QLabel *error = onboardingFieldError(row, key + u"Error"_s);
        rowLayout->addWidget(error);
        m_errorLabels.append({key, error});
        page.column->addWidget(row);
    };
    auto line = [&](const QString &name, const QString &hint, LineIcon icon) {
        auto *edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setPlaceholderText(hint);
        edit->addAction(lineIcon(icon, muted), QLineEdit::LeadingPosition);
        return edit;
    };

    m_firstName = line(u"firstNameField"_s, u"Enter your first name"_s, LineIcon::person);
    m_firstName->setMaxLength(100);
    field(u"firstName"_s, u"First Name"_s, m_firstName);
    m_lastName = line(u"lastNameField"_s, u"Enter your last name"_s, LineIcon::person);
    m_lastName->setMaxLength(100);
    field(u"lastName"_s, u"Last Name"_s, m_lastName);
    m_email = line(u"emailField"_s, u"Enter your email address"_s, LineIcon::envelope);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    field(u"email"_s, u"Email"_s, m_email);
    m_phone = new PhoneNumberField(page.body);
    field(u"phone"_s, u"Phone Number"_s, m_phone);
    m_password = line(u"passwordField"_s, u"Create a strong password"_s, LineIcon::lock);
    protectSecretField(m_password);
    m_passwordEye = m_password->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_passwordEye->setObjectName(u"passwordToggle"_s);
    setEyeIcon(m_passwordEye, m_password, true);
    field(u"password"_s, u"Password"_s, m_password);
    m_confirm = line(u"confirmPasswordField"_s, u"Re-enter your password"_s, LineIcon::lock);
    protectSecretField(m_confirm);
    m_confirmEye = m_confirm->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_confirmEye->setObjectName(u"confirmPasswordToggle"_s);
    setEyeIcon(m_confirmEye, m_confirm, true);
    field(u"confirmPassword"_s, u"Confirm Password"_s, m_confirm);
    connect(m_passwordEye, &QAction::triggered, this, [this] {
        setEyeIcon(m_passwordEye, m_password, m_password->echoMode() != QLineEdit::Password);
    });
    connect(m_confirmEye, &QAction::triggered, this, [this] {
        setEyeIcon(m_confirmEye, m_confirm, m_confirm->echoMode() != QLineEdit::Password);
    });

    // The phone entry reports each change; another country drops the number until edited.
    connect(m_phone, &PhoneNumberField::numberEdited, this, [this](const QString &) {
        m_phoneNumber =
            CapturedPhone{m_phone->country().isoCode, m_phone->dialCode(), m_phone->national()};
        showOnboardingFieldError(m_phone->numberField(), errorLabel(u"phone"_s), phoneProblem());
    });
    connect(m_phone, &PhoneNumberField::countryChosen, this,
            [this](const PhoneCountry &) { m_phoneNumber.reset(); });

    // Keyboard: "next" moves on, "done" on the confirmation submits.
    const QList<QLineEdit *> order{m_firstName, m_lastName, m_email, m_phone->numberField(),
                                   m_password,  m_confirm};
    for (int i = 0; i + 1 < order.size(); ++i) {
        QLineEdit *next = order[i + 1];
        connect(order[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    connect(m_confirm, &QLineEdit::returnPressed, this, [this] {
        if (!m_busy)
            m_tasks.start(handleRegister(), u"[Onboarding] register"_s);
    });

    // The terms: the box and the whole text toggle it.
    auto *termsRow = new QHBoxLayout;
    m_terms = new QCheckBox(page.body);
    m_terms->setObjectName(u"termsBox"_s);
    termsRow->addWidget(m_terms, 0, Qt::AlignTop);
    const QString accent = colors.primary.name();
    m_termsText = new QLabel(page.body);
    m_termsText->setObjectName(u"termsText"_s);
    m_termsText->setTextFormat(Qt::RichText);
    m_termsText->setWordWrap(true);
    m_termsText->setText(
        u"I agree to the <span style=\"color:%1; font-weight:600\">Terms of Service</span> and "
        "<span style=\"color:%1; font-weight:600\">Privacy Policy</span>"_s.arg(accent));
    m_termsText->installEventFilter(this);
    termsRow->addWidget(m_termsText, 1);
    page.column->addLayout(termsRow);

    m_create = new BusyButton(u"Create Account"_s, page.body);
    m_create->setObjectName(u"createAccountButton"_s);
    setButtonKind(m_create, ButtonKind::filled);
    m_create->setFixedHeight(56);
    page.column->addWidget(m_create);
    connect(m_create, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleRegister(), u"[Onboarding] register"_s); });

    auto *signInRow = new QHBoxLayout;
    signInRow->addStretch(1);
    auto *haveAccount = new QLabel(u"Already have an account? "_s, page.body);
    haveAccount->setProperty("muted", true);
    signInRow->addWidget(haveAccount);
    m_signIn = makeButton(ButtonKind::text, u"Sign In"_s, page.body);
    m_signIn->setObjectName(u"signInButton"_s);
    signInRow->addWidget(m_signIn);
    signInRow->addStretch(1);
    page.column->addLayout(signInRow);
    connect(m_signIn, &QPushButton::clicked, this, [this] { go(u"/login"_s); });
    page.column->addStretch(1);

    m_state = m_container.listen(
        onboardingProvider,
        [this](const OnboardingState *, const OnboardingState &next) { apply(next); });
    m_errors = showOnboardingErrors(m_container, this);
    apply(m_container.read(onboardingProvider));
}

RegisterScreen::~RegisterScreen()
{
    m_state.close();
    m_errors.close();
    emptySecretField(m_password);
    emptySecretField(m_confirm);
}

bool RegisterScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_termsText && event->type() == QEvent::MouseButtonRelease) {
        if (m_terms->isEnabled())
            m_terms->toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool RegisterScreen::termsAccepted() const
{
    return m_terms->isChecked();
}

QLabel *RegisterScreen::errorLabel(const QString &field) const
{
    for (const auto &[key, label] : m_errorLabels) {
        if (key == field)
            return label;
    }
    return nullptr;
}

void RegisterScreen::apply(const OnboardingState &state)
{
    m_busy = state.isLoading();
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_firstName, m_lastName, m_email, m_phone, m_password,
                                          m_confirm, m_terms, m_termsText, m_signIn})
        input->setEnabled(!m_busy);
    m_create->setBusy(m_busy);
}

QString RegisterScreen::phoneProblem() const
{
    if (m_phone->national().isEmpty())
        return u"Please enter your phone number"_s;
    if (!m_phone->nationalLengthFits())
        return u"Invalid Mobile Number"_s;
    return {};
}

bool RegisterScreen::validate()
{
    static const QRegularExpression emailShape(
        u"^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\\.[a-zA-Z]{2,}$"_s);
    static const QRegularExpression upper(u"[A-Z]"_s);
    static const QRegularExpression lower(u"[a-z]"_s);
    static const QRegularExpression digit(u"[0-9]"_s);

    QString firstName;
    if (m_firstName->text().trimmed().isEmpty())
        firstName = u"Please enter your first name"_s;
    else if (m_firstName->text().trimmed().size() < 2)
        firstName = u"First name must be at least 2 characters"_s;
    const QString lastName =
        m_lastName->text().trimmed().isEmpty() ? u"Please enter your last name"_s : QString();
    QString email;
    const QString address = m_email->text().trimmed();
    if (address.isEmpty())
        email = u"Please enter your email address"_s;
    else if (!emailShape.match(address).hasMatch())
        email = u"Please enter a valid email address"_s;
    const QString phone = phoneProblem();
    const QString typed = m_password->text();
    QString password;
    if (typed.isEmpty())
        password = u"Please enter a password"_s;
    else if (typed.size() < 8)
        password = u"Password must be at least 8 characters"_s;
    else if (!upper.match(typed).hasMatch())
        password = u"Password must contain an uppercase letter"_s;
    else if (!lower.match(typed).hasMatch())
        password = u"Password must contain a lowercase letter"_s;
    else if (!digit.match(typed).hasMatch())
        password = u"Password must contain a number"_s;
    QString confirm;
    if (m_confirm->text().isEmpty())
        confirm = u"Please confirm your password"_s;
    else if (m_confirm->text() != typed)
        confirm = u"Passwords do not match"_s;

    const QList<std::tuple<QWidget *, QString, QString>> results{
        {m_firstName, u"firstName"_s, firstName},
        {m_lastName, u"lastName"_s, lastName},
        {m_email, u"email"_s, email},
        {m_phone->numberField(), u"phone"_s, phone},
        {m_password, u"password"_s, password},
        {m_confirm, u"confirmPassword"_s, confirm},
    };
    bool valid = true;
    for (const auto &[input, key, message] : results) {
        showOnboardingFieldError(input, errorLabel(key), message);
        valid = valid && message.isEmpty();
    }
    return valid;
}

QCoro::Task<> RegisterScreen::handleRegister()
{
    if (m_busy || !validate())
        co_return;
    if (!m_terms->isChecked()) {
        SnackBarOptions options;
        options.tone = SnackBarTone::error;
        SnackBar::show(this, u"Please accept the Terms of Service"_s, std::move(options));
        co_return;
    }
    if (!m_phoneNumber) {
        showOnboardingFieldError(m_phone->numberField(), errorLabel(u"phone"_s),
                                 u"Please enter your phone number"_s);
        co_return;
    }
    QPointer<RegisterScreen> self(this);
    const CapturedPhone phone = *m_phoneNumber;
    const std::shared_ptr<OnboardingNotifier> onboarding = m_container.notifier(onboardingProvider);
    const bool registered = co_await onboarding->registerAccount(
        m_email->text().trimmed(), m_firstName->text().trimmed(), m_lastName->text().trimmed(),
        m_password->text(), m_confirm->text(), phone.dialCode, phone.national);
    // The session opened by the registration may already have made the router replace this
    // page (it is hidden, not yet deleted): the step still chooses where the account goes.
    if (!self || !registered)
        co_return;
    switch (m_container.read(onboardingStepProvider)) {
    case OnboardingStep::verifyEmail:
        go(u"/verify-email"_s);
        break;
    case OnboardingStep::verifyPhone:
        go(u"/verify-phone"_s);
        break;
    case OnboardingStep::createStore:
        go(u"/create-store"_s);
        break;
    default:
        break;
    }
}

void RegisterScreen::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

} // namespace kelvra

#include "moc_register_screen.cpp"
