#include "features/shell/ui/staff_switch_dialog.h"

#include "features/auth/state/auth_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/secret_field.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QKeyEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {
namespace {

constexpr int kBoxes = 4;
constexpr auto kStartUpDelay = 400ms;
constexpr auto kSubmitDelay = 100ms;

} // namespace

StaffSwitchDialog::StaffSwitchDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
{
    setObjectName(u"staffSwitchDialog"_s);
    setWindowTitle(u"Switch Staff"_s);
    setModal(true);
    setFixedWidth(320);
    const ColorScheme &colors = appliedTheme().colors();
    Clock *clock = m_container.read(clockProvider);
    m_startUp = clock->createTimer();
    m_autoSubmit = clock->createTimer();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);

    auto *heading = new QHBoxLayout;
    auto *swap = new QLabel(this);
    swap->setPixmap(lineIcon(LineIcon::swap, colors.primary).pixmap(24, 24));
    heading->addWidget(swap);
    auto *title = new QLabel(u"Switch Staff"_s, this);
    title->setProperty("textStyle", u"titleLarge"_s);
    heading->addWidget(title, 1);
    column->addLayout(heading);

    const std::optional<StaffModel> staff = m_container.read(authProvider).staff();
    const QString name = staff ? staff->name() : u"Unknown"_s;
    auto *current = new QHBoxLayout;
    m_avatar = new QLabel(name.isEmpty() ? u"S"_s : name.left(1).toUpper(), this);
    m_avatar->setObjectName(u"staffAvatar"_s);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(40, 40);
    m_avatar->setStyleSheet(u"QLabel#staffAvatar { background-color: %1; color: %2;"
                            u" border-radius: 20px; font-weight: bold; }"_s.arg(
                                colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    current->addWidget(m_avatar);
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    auto *caption = new QLabel(u"Currently signed in as"_s, this);
    caption->setProperty("textStyle", u"bodySmall"_s);
    caption->setProperty("muted", true);
    who->addWidget(caption);
    m_name = plainLabel(name, this);
    m_name->setObjectName(u"staffName"_s);
    m_name->setProperty("textStyle", u"titleMedium"_s);
    who->addWidget(m_name);
    current->addLayout(who, 1);
    column->addLayout(current);

    auto *prompt = new QLabel(u"Enter new staff PIN to switch"_s, this);
    prompt->setProperty("textStyle", u"bodyMedium"_s);
    column->addWidget(prompt);

    auto *boxRow = new QHBoxLayout;
    boxRow->setSpacing(12);
    boxRow->addStretch(1);
    for (int index = 0; index < kBoxes; ++index) {
        auto *box = new QLineEdit(this);
        protectSecretField(box);
        box->setObjectName(u"pinBox%1"_s.arg(index));
        box->setProperty("pinBox", true);
        box->setMaxLength(1);
        box->setFixedSize(52, 56);
        box->setAlignment(Qt::AlignCenter);
        box->setEchoMode(QLineEdit::Password);
        box->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText |
                                 Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase);
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]"_s), box));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this,
                [this, index](const QString &value) { onPinChanged(index, value); });
        m_boxes.append(box);
        boxRow->addWidget(box);
    }
    boxRow->addStretch(1);
    setStyleSheet(u"QLineEdit[pinBox=\"true\"] { font-size: 22px;"
                  u" lineedit-password-character: 8226; }"
                  u" QLineEdit[pinBox=\"true\"]:focus { background-color: %1; }"_s.arg(
                      colors.primaryContainer.name()));
    column->addLayout(boxRow);

    m_showPinButton = makeButton(ButtonKind::text, QString(), this);
    m_showPinButton->setObjectName(u"showPinButton"_s);
    m_showPinButton->setAutoDefault(false);
    m_showPinButton->setFocusPolicy(Qt::NoFocus);
    connect(m_showPinButton, &QPushButton::clicked, this, [this] {
        m_showPin = !m_showPin;
        refresh();
    });
    column->addWidget(m_showPinButton, 0, Qt::AlignHCenter);

    m_errorPanel = new QFrame(this);
    m_errorPanel->setObjectName(u"switchErrorPanel"_s);
    m_errorPanel->setStyleSheet(u"QFrame#switchErrorPanel { background-color: %1;"
                                u" border-radius: 8px; } QFrame#switchErrorPanel QLabel {"
                                u" color: %2; background: transparent; }"_s.arg(
                                    colors.error.lighter(185).name(), colors.error.name()));
    auto *errorRow = new QHBoxLayout(m_errorPanel);
    errorRow->setContentsMargins(12, 8, 12, 8);
    auto *errorIcon = new QLabel(m_errorPanel);
    errorIcon->setPixmap(lineIcon(LineIcon::error, colors.error).pixmap(20, 20));
    errorRow->addWidget(errorIcon);
    m_errorText = plainLabel(QString(), m_errorPanel);
    m_errorText->setObjectName(u"switchError"_s);
    m_errorText->setWordWrap(true);
    errorRow->addWidget(m_errorText, 1);
    column->addWidget(m_errorPanel);

    m_progressRow = new QWidget(this);
    auto *progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->addStretch(1);
    progress->addWidget(new ProgressRing(18, 2.0, QColor(), m_progressRow));
    progress->addWidget(new QLabel(u"Switching staff..."_s, m_progressRow));
    progress->addStretch(1);
    column->addWidget(m_progressRow);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setAutoDefault(false);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::clicked, this, &StaffSwitchDialog::reject);
    actions->addWidget(m_cancel);
    m_switch = makeButton(ButtonKind::filled, u"Switch"_s, this);
    m_switch->setObjectName(u"switchButton"_s);
    m_switch->setAutoDefault(false);
    m_switch->setFocusPolicy(Qt::NoFocus);
    auto *face = new QHBoxLayout(m_switch);
    face->setContentsMargins(16, 0, 0, 0);
    m_switchRing = new ProgressRing(16, 2.0, Qt::white, m_switch);
    face->addWidget(m_switchRing, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_switch, &QPushButton::clicked, this,
            [this] { m_tasks.start(handleSwitch(), u"[StaffSwitch] switch"_s); });
    actions->addWidget(m_switch);
    column->addLayout(actions);

    refresh();

    QPointer<StaffSwitchDialog> self(this);
    m_startUp->start(kStartUpDelay, false, [self] {
        if (!self || !self->isVisible() || self->m_initialised)
            return;
        self->m_initialised = true;
        for (QLineEdit *box : std::as_const(self->m_boxes))
            emptySecretField(box);
        self->m_boxes.first()->setFocus();
        self->refresh();
    });
}

StaffSwitchDialog::~StaffSwitchDialog()
{
    m_startUp.reset();
    m_autoSubmit.reset();
    for (QLineEdit *box : std::as_const(m_boxes))
        emptySecretField(box);
}

QString StaffSwitchDialog::pin() const
{
    QString joined;
    for (const QLineEdit *box : m_boxes)
        joined += box->text();
    return joined;
}

bool StaffSwitchDialog::isPinComplete() const
{
    return pin().size() == kBoxes;
}

void StaffSwitchDialog::refresh()
{
    const ColorScheme &colors = appliedTheme().colors();
    for (QLineEdit *box : std::as_const(m_boxes)) {
        box->setEchoMode(m_showPin ? QLineEdit::Normal : QLineEdit::Password);
        box->setEnabled(!m_switching);
    }
    m_showPinButton->setText(m_showPin ? u"Hide PIN"_s : u"Show PIN"_s);
    m_showPinButton->setIcon(
        lineIcon(m_showPin ? LineIcon::eyeOff : LineIcon::eye, colors.primary, colors.outline));
    m_showPinButton->setEnabled(!m_switching);
    m_errorText->setText(m_error.value_or(QString()));
    m_errorPanel->setVisible(m_error.has_value());
    m_progressRow->setVisible(m_switching);
    m_cancel->setEnabled(!m_switching);
    m_switch->setEnabled(isPinComplete() && !m_switching);
    m_switch->setIcon(m_switching ? QIcon()
                                  : lineIcon(LineIcon::swap, colors.onPrimary, colors.outline));
    m_switchRing->setVisible(m_switching);
}

void StaffSwitchDialog::onPinChanged(int index, const QString &value)
{
    if (!value.isEmpty() && index < kBoxes - 1)
        m_boxes[index + 1]->setFocus();
    if (m_error)
        m_error.reset();
    if (isPinComplete() && !m_switching) {
        QPointer<StaffSwitchDialog> self(this);
        m_autoSubmit->start(kSubmitDelay, false, [self] {
            if (self && self->isVisible() && self->isPinComplete() && !self->m_switching)
                self->m_tasks.start(self->handleSwitch(), u"[StaffSwitch] switch"_s);
        });
    }
    refresh();
}

void StaffSwitchDialog::handleBackspace(int index)
{
    if (index <= 0 || index >= kBoxes || !m_boxes[index]->text().isEmpty())
        return;
    m_boxes[index - 1]->setFocus();
    emptySecretField(m_boxes[index - 1]);
    refresh();
}

void StaffSwitchDialog::clearPin()
{
    for (QLineEdit *box : std::as_const(m_boxes))
        emptySecretField(box);
    m_boxes.first()->setFocus();
    refresh();
}

QCoro::Task<> StaffSwitchDialog::handleSwitch()
{
    if (!isPinComplete() || m_switching)
        co_return;
    QPointer<StaffSwitchDialog> self(this);
    m_switching = true;
    m_error.reset();
    refresh();

    bool switched = false;
    std::exception_ptr failure;
    try {
        const auto session = m_container.notifier(authProvider);
        switched = co_await session->pinLogin(pin());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (switched) {
        accept();
        co_return;
    }
    if (failure)
        m_error = userMessage(failure);
    else
        m_error = m_container.read(authProvider).errorMessage().value_or(u"Invalid PIN"_s);
    m_switching = false;
    clearPin();
}

void StaffSwitchDialog::reject()
{
    if (m_switching)
        return; // a running switch cannot be cancelled
    QDialog::reject();
}

void StaffSwitchDialog::done(int result)
{
    m_autoSubmit->stop();
    for (QLineEdit *box : std::as_const(m_boxes))
        emptySecretField(box);
    QDialog::done(result);
}

bool StaffSwitchDialog::eventFilter(QObject *watched, QEvent *event)
{
    const int index = m_boxes.indexOf(static_cast<QLineEdit *>(watched));
    if (index >= 0) {
        QLineEdit *box = m_boxes[index];
        if (event->type() == QEvent::MouseButtonPress && box->isEnabled() &&
            !box->text().isEmpty()) {
            emptySecretField(box); // the digit can then be typed again
            refresh();
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backspace &&
                   box->text().isEmpty()) {
            handleBackspace(index);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QCoro::Task<bool> showStaffSwitchDialog(QWidget *parent, ProviderContainer &container)
{
    QPointer<StaffSwitchDialog> dialog = new StaffSwitchDialog(container, parent);
    const int result = co_await showModal(dialog);
    delete dialog;
    co_return result == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_staff_switch_dialog.cpp"
