#include "features/auth/ui/step_up_dialog.h"
#include "ui_common/buttons.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "features/auth/state/step_up_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/secret_field.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtGui/QScreen>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kStepUpContentWidth = 400;
constexpr int kReasonLimit = 500;
// Masks with a bullet whatever the style's own password character is.
const QString kMaskSheet = u"QLineEdit { lineedit-password-character: 8226; }"_s;

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textStyle", u"labelMedium"_s);
    return label;
}

// The full text of a failure; a refused request carries the server's message in its
// mapped error.
QString fullText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.error())
            return describe(request.error());
        return describe(failure);
    } catch (...) {
    }
    return describe(failure);
}

} // namespace

QString StepUpDialog::modeText(Mode mode)
{
    return mode == Mode::manager ? u"_StepUpMode.manager"_s : u"_StepUpMode.self"_s;
}

StepUpDialog::StepUpDialog(QWidget *parent, QStringList abilities, QString message,
                           ProviderContainer &container, QString title, QString defaultReason)
    : QDialog(parent)
    , m_abilities(std::move(abilities))
    , m_container(container)
{
    setObjectName(u"stepUpDialog"_s);
    setWindowTitle(title);
    setModal(true);
    const ColorScheme &colors = appliedTheme().colors();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    m_content = new QWidget(scroll);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout;
    auto *shield = new QLabel(m_content);
    shield->setPixmap(lineIcon(LineIcon::verifiedShield, colors.primary).pixmap(28, 28));
    heading->addWidget(shield);
    QLabel *titleLabel = plainLabel(title, m_content);
    titleLabel->setObjectName(u"stepUpTitle"_s);
    titleLabel->setProperty("textStyle", u"titleLarge"_s);
    titleLabel->setWordWrap(true);
    heading->addWidget(titleLabel, 1);
    column->addLayout(heading);

    QLabel *messageLabel = plainLabel(message, m_content);
    messageLabel->setObjectName(u"stepUpMessage"_s);
    messageLabel->setProperty("textStyle", u"bodySmall"_s);
    messageLabel->setWordWrap(true);
    column->addWidget(messageLabel);

    auto *modes = new QHBoxLayout;
    modes->setSpacing(0);
    auto *group = new QButtonGroup(this);
    auto segment = [&](const QString &text, LineIcon icon, const char *name) {
        auto *button = makeButton(ButtonKind::outlined, text, m_content);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setIcon(lineIcon(icon, colors.primary, colors.outline));
        group->addButton(button);
        modes->addWidget(button, 1);
        return button;
    };
    m_managerMode = segment(u"Manager PIN"_s, LineIcon::badge, "managerModeButton");
    m_selfMode = segment(u"My password"_s, LineIcon::key, "selfModeButton");
    m_managerMode->setChecked(true);
    connect(m_managerMode, &QAbstractButton::clicked, this, [this] { setMode(Mode::manager); });
    connect(m_selfMode, &QAbstractButton::clicked, this, [this] { setMode(Mode::self); });
    column->addLayout(modes);

    m_passwordRow = new QWidget(m_content);
    auto *passwordColumn = new QVBoxLayout(m_passwordRow);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    passwordColumn->addWidget(fieldLabel(u"Account password"_s, m_passwordRow));
    m_password = new QLineEdit(m_passwordRow);
    protectSecretField(m_password);
    m_password->setObjectName(u"passwordField"_s);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(kMaskSheet);
    m_password->addAction(lineIcon(LineIcon::lock, colors.onSurfaceVariant),
                          QLineEdit::LeadingPosition);
    m_reveal = m_password->addAction(lineIcon(LineIcon::eye, colors.onSurfaceVariant),
                                     QLineEdit::TrailingPosition);
    m_reveal->setObjectName(u"revealPasswordAction"_s);
    m_reveal->setToolTip(u"Show password"_s);
    connect(m_reveal, &QAction::triggered, this, [this] {
        m_passwordVisible = !m_passwordVisible;
        refresh();
    });
    connect(m_password, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (canSubmit())
            m_tasks.start(submit(), u"[StepUp] authorise"_s);
    });
    passwordColumn->addWidget(m_password);
    column->addWidget(m_passwordRow);

    m_pinRow = new QWidget(m_content);
    auto *pinColumn = new QVBoxLayout(m_pinRow);
    pinColumn->setContentsMargins(0, 0, 0, 0);
    pinColumn->addWidget(fieldLabel(u"Manager 4-digit PIN"_s, m_pinRow));
    m_pin = new QLineEdit(m_pinRow);
    protectSecretField(m_pin);
    m_pin->setObjectName(u"managerPinField"_s);
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setStyleSheet(kMaskSheet);
    m_pin->setMaxLength(4);
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    m_pin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,4}"_s), m_pin));
    m_pin->addAction(lineIcon(LineIcon::dialpad, colors.onSurfaceVariant),
                     QLineEdit::LeadingPosition);
    connect(m_pin, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_pin, &QLineEdit::returnPressed, this, [this] {
        if (canSubmit())
            m_tasks.start(submit(), u"[StepUp] authorise"_s);
    });
    pinColumn->addWidget(m_pin);
    column->addWidget(m_pinRow);

    column->addWidget(fieldLabel(u"Reason (optional, audit log)"_s, m_content));
    m_reason = new QPlainTextEdit(m_content);
    m_reason->setObjectName(u"reasonField"_s);
    m_reason->setTabChangesFocus(true);
    m_reason->setPlainText(defaultReason);
    const int lineHeight = m_reason->fontMetrics().lineSpacing();
    m_reason->setFixedHeight(lineHeight * 2 + 24);
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_reason->toPlainText();
        if (text.size() > kReasonLimit) {
            QSignalBlocker blocker(m_reason);
            m_reason->setPlainText(text.left(kReasonLimit));
            m_reason->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(m_reason);

    m_error = plainLabel(QString(), m_content);
    m_error->setObjectName(u"stepUpError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    column->addWidget(m_error);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, m_content);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &StepUpDialog::reject);
    actions->addWidget(m_cancel);
    m_authorise = makeButton(ButtonKind::filled, u"Authorise"_s, m_content);
    m_authorise->setObjectName(u"authoriseButton"_s);
    m_authorise->setAutoDefault(false);
    m_authorise->setIcon(lineIcon(LineIcon::lockOpen, colors.onPrimary, colors.outline));
    // While busy the icon gives way to a small ring on the button's face.
    auto *faceLayout = new QHBoxLayout(m_authorise);
    faceLayout->setContentsMargins(16, 0, 0, 0);
    m_authoriseRing = new ProgressRing(16, 2.0, colors.onPrimary, m_authorise);
    faceLayout->addWidget(m_authoriseRing, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_authorise, &QPushButton::clicked, this, [this] {
        if (canSubmit())
            m_tasks.start(submit(), u"[StepUp] authorise"_s);
    });
    actions->addWidget(m_authorise);
    column->addLayout(actions);
    scroll->setWidget(m_content);

    fitToScreen();
    refresh();
    m_pin->setFocus();
}

StepUpDialog::~StepUpDialog()
{
    clearEntries();
}

void StepUpDialog::fitToScreen()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const int margin = screenWidth < 480 ? 16 : 40;
    const int width = screenWidth < 480
                          ? screenWidth - 2 * margin
                          : std::min(kStepUpContentWidth + 48, screenWidth - 2 * margin);
    m_content->setFixedWidth(std::max(width, 200));
    setFixedWidth(m_content->width());
    const int screenHeight = screen ? screen->availableGeometry().height() : 768;
    setMaximumHeight(std::max(screenHeight - 48, 200));
}

void StepUpDialog::setMode(Mode mode)
{
    if (m_busy)
        return;
    if (mode != m_mode)
        m_errorText.reset();
    m_mode = mode;
    refresh();
    (mode == Mode::manager ? m_pin : m_password)->setFocus();
}

bool StepUpDialog::canSubmit() const
{
    if (m_busy)
        return false;
    if (m_mode == Mode::manager)
        return m_pin->text().trimmed().size() == 4;
    return !m_password->text().trimmed().isEmpty();
}

void StepUpDialog::refresh()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_managerMode->setChecked(m_mode == Mode::manager);
    m_selfMode->setChecked(m_mode == Mode::self);
    m_managerMode->setEnabled(!m_busy);
    m_selfMode->setEnabled(!m_busy);
    m_pinRow->setVisible(m_mode == Mode::manager);
    m_passwordRow->setVisible(m_mode == Mode::self);
    m_password->setEchoMode(m_passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    m_reveal->setIcon(
        lineIcon(m_passwordVisible ? LineIcon::eyeOff : LineIcon::eye, colors.onSurfaceVariant));
    m_reveal->setToolTip(m_passwordVisible ? u"Hide password"_s : u"Show password"_s);
    m_error->setText(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_cancel->setEnabled(!m_busy);
    m_authorise->setEnabled(canSubmit());
    m_authorise->setIcon(m_busy ? QIcon()
                                : lineIcon(LineIcon::lockOpen, colors.onPrimary, colors.outline));
    m_authoriseRing->setVisible(m_busy);
}

QCoro::Task<> StepUpDialog::submit()
{
    if (!canSubmit())
        co_return;
    QPointer<StepUpDialog> self(this);
    m_busy = true;
    m_errorText.reset();
    refresh();

    std::optional<StepUpResult> result;
    std::exception_ptr failure;
    try {
        const bool manager = m_mode == Mode::manager;
        StepUpRequest request(
            m_abilities, manager ? StepUpRequest::Mode::manager : StepUpRequest::Mode::self,
            manager ? m_pin->text() : m_password->text(), m_reason->toPlainText());
        const auto approver = m_container.read(stepUpApproverProvider);
        auto task = approver->approve(std::move(request));
        result = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (result) {
        m_result = std::move(result);
        accept();
        co_return;
    }
    m_busy = false;
    m_errorText = humaniseError(failure);
    refresh();
}

std::optional<StepUpResult> StepUpDialog::takeResult()
{
    return std::exchange(m_result, std::nullopt);
}

QString StepUpDialog::humaniseError(std::exception_ptr failure)
{
    // The refusals of a wrong password, a wrong PIN and a grantor without the right carry no
    // code of their own: only the server's words tell them apart.
    const QString text = fullText(failure);
    if (text.contains(u"incorrect"_s))
        return u"The password is incorrect."_s;
    if (text.contains(u"Invalid manager PIN"_s))
        return u"Invalid manager PIN."_s;
    if (text.contains(u"not permitted to grant"_s))
        return u"That user is not permitted to authorise this action."_s;
    // The error family's sentence, not its "AppException: ... (code: ...)" form.
    return failureSentence(failure, {.request = RequestSentence::errorUnder}).trimmed();
}

void StepUpDialog::reject()
{
    if (m_busy)
        return; // a running approval cannot be cancelled
    QDialog::reject();
}

void StepUpDialog::done(int result)
{
    clearEntries();
    QDialog::done(result);
}

void StepUpDialog::clearEntries()
{
    if (m_password)
        emptySecretField(m_password);
    if (m_pin)
        emptySecretField(m_pin);
    if (m_reason)
        m_reason->clear();
}

namespace {

QCoro::Task<std::optional<StepUpResult>>
showStepUpApproval(QWidget *parent, StepUpApprovalRequest request, ProviderContainer &container)
{
    QPointer<StepUpDialog> dialog =
        new StepUpDialog(parent, std::move(request.abilities), std::move(request.message),
                         container, std::move(request.title), std::move(request.defaultReason));
    co_await showModal(dialog);
    std::optional<StepUpResult> result;
    if (dialog) {
        result = dialog->takeResult();
        delete dialog;
    }
    co_return result;
}

const StepUpApprovalRegistration kStepUpApprovalRegistration(showStepUpApproval);

} // namespace

} // namespace kelvra

#include "moc_step_up_dialog.cpp"
