#include "features/register/ui/cash_movement_dialog.h"

#include "features/register/ui/register_top_bars.h"
#include "features/sessions/state/session_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCashMovementWidth = 380;

QLabel *cashMovementCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("muted", true);
    return label;
}

} // namespace

CashMovementDialog::CashMovementDialog(bool cashIn, const QString &currency, QWidget *parent)
    : QDialog(parent)
    , m_cashIn(cashIn)
{
    setObjectName(u"posCashMovementDialog"_s);
    setWindowTitle(cashIn ? u"Cash In"_s : u"Cash Out"_s);
    setMinimumWidth(kCashMovementWidth);
    const QColor tone(cashIn ? register_colors::green : register_colors::orange);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    auto *head = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(cashIn ? LineIcon::arrowDownward : LineIcon::arrowUpward, tone,
                                   24, devicePixelRatioF()));
    head->addWidget(icon);
    auto *title = new QLabel(windowTitle(), this);
    title->setObjectName(u"posCashMovementTitle"_s);
    QFont bold = title->font();
    bold.setBold(true);
    if (bold.pointSizeF() > 0)
        bold.setPointSizeF(bold.pointSizeF() * 1.25);
    else if (bold.pixelSize() > 0)
        bold.setPixelSize(bold.pixelSize() * 5 / 4);
    title->setFont(bold);
    head->addWidget(title, 1);
    column->addLayout(head);

    column->addWidget(cashMovementCaption(u"Amount"_s, this));
    auto *amountRow = new QHBoxLayout;
    auto *prefix = new QLabel(currency + u' ', this);
    prefix->setObjectName(u"posCashMovementPrefix"_s);
    amountRow->addWidget(prefix);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"posCashMovementAmount"_s);
    m_amount->setAccessibleName(u"Amount"_s);
    m_amount->setMinimumHeight(40);
    applyAmountFilter(m_amount);
    amountRow->addWidget(m_amount, 1);
    column->addLayout(amountRow);

    column->addWidget(cashMovementCaption(u"Reason"_s, this));
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(u"posCashMovementReason"_s);
    m_reason->setAccessibleName(u"Reason"_s);
    m_reason->setTabChangesFocus(true);
    m_reason->setPlaceholderText(cashIn ? u"e.g., Change for customer"_s : u"e.g., Bank deposit"_s);
    // Room for two lines.
    m_reason->setFixedHeight(m_reason->fontMetrics().lineSpacing() * 2 + 34);
    column->addWidget(m_reason);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"posCashMovementCancel"_s);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel);
    m_confirm = new QPushButton(cashIn ? u"Add Cash"_s : u"Remove Cash"_s, this);
    m_confirm->setObjectName(u"posCashMovementConfirm"_s);
    m_confirm->setAutoDefault(false);
    m_confirm->setStyleSheet(
        u"QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 16px; }"_s
            .arg(tone.name()));
    connect(m_confirm, &QPushButton::clicked, this, &CashMovementDialog::confirm);
    connect(m_amount, &QLineEdit::returnPressed, this, &CashMovementDialog::confirm);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    QTimer::singleShot(0, m_amount, [field = QPointer<QLineEdit>(m_amount)] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
}

qint64 CashMovementDialog::amountCents() const
{
    return readTypedDecimal(m_amount->text(), typedMoneyRule()).scaled.value_or(0);
}

QString CashMovementDialog::reason() const
{
    const QString typed = m_reason->toPlainText().trimmed();
    if (!typed.isEmpty())
        return typed;
    return m_cashIn ? u"Cash in"_s : u"Cash out"_s;
}

void CashMovementDialog::confirm()
{
    if (amountCents() > 0)
        accept();
}

QCoro::Task<> showCashMovementDialog(QWidget *screen, ProviderContainer &container, bool cashIn)
{
    QPointer<QWidget> mounted = screen;
    const QString currency = registerCurrency(container);
    QPointer<CashMovementDialog> dialog = new CashMovementDialog(cashIn, currency, screen);
    const int result = co_await showModal(dialog);
    if (!dialog)
        co_return;
    const Money amount = Money::fromCents(dialog->amountCents(), currency);
    const QString reason = dialog->reason();
    dialog->deleteLater();
    if (result != QDialog::Accepted || !mounted)
        co_return;

    auto session = container.notifier(sessionProvider);
    auto record = cashIn ? session->cashIn(reason, amount) : session->cashOut(reason, amount);
    const bool recorded = co_await std::move(record);
    if (!mounted)
        co_return;
    const std::optional<QString> error = container.read(sessionProvider).error;
    if (error || !recorded) {
        SnackBar::show(mounted, error.value_or(u"Failed to record cash movement"_s),
                       liftedSnackOptions(SnackBarTone::error, LineIcon::error));
        co_return;
    }
    SnackBar::show(mounted, (cashIn ? u"Added "_s : u"Removed "_s) + amount.toText(),
                   liftedSnackOptions(SnackBarTone::success, LineIcon::checkCircle));
}

} // namespace kelvra

#include "moc_cash_movement_dialog.cpp"
