#include "features/expenses/ui/expense_setting_sheet.h"

#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

ExpenseSettingSheet::ExpenseSettingSheet(ProviderContainer &container, QWidget *parent)
    : BottomSheet(parent)
    , m_container(container)
{}

QHBoxLayout *ExpenseSettingSheet::makeSaveButtons(QWidget *content, const QString &saveName,
                                                  const QString &taskName)
{
    auto *buttons = new QHBoxLayout;
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, content);
    m_save =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::check, appliedTheme().colors().onPrimary),
                   u"Save"_s, content);
    m_save->setObjectName(saveName);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_save, &QPushButton::clicked, this,
            [this, taskName] { m_tasks.start(save(), taskName); });
    return buttons;
}

void ExpenseSettingSheet::lock(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    const QColor onPrimary = appliedTheme().colors().onPrimary;
    setExpenseButtonSaving(m_save, saving, saving ? QIcon() : lineIcon(LineIcon::check, onPrimary),
                           onPrimary);
}

QCoro::Task<> ExpenseSettingSheet::runSave(QCoro::Task<ExpenseSettingOutcome> saving)
{
    lock(true);
    QPointer<ExpenseSettingSheet> self(this);
    const ExpenseSettingOutcome outcome = co_await std::move(saving);
    if (!self)
        co_return;
    if (outcome.succeeded) {
        done(QDialog::Accepted);
        co_return;
    }
    lock(false);
    showMessage(outcome.message);
}

void ExpenseSettingSheet::showMessage(const QString &text)
{
    SnackBar::show(this, text, expenseSnackOptions(m_container));
}

QLabel *expenseFieldCaption(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelMedium"_s);
    return label;
}

SnackBarOptions expenseSnackOptions(ProviderContainer &container)
{
    SnackBarOptions options;
    options.clock = container.read(clockProvider);
    return options;
}

TapFrame *makeExpenseSettingRow(QWidget *parent, const ExpenseSettingRowLook &look, bool writer,
                                std::function<void()> tap, std::function<void()> edit,
                                std::function<void()> remove)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new TapFrame(std::move(tap), parent);
    row->setObjectName(look.objectName);
    row->setCursor(writer ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (look.divider)
        row->setStyleSheet(u"QFrame#%1 { border-bottom: 1px solid %2; }"_s.arg(
            look.objectName, colors.outlineVariant.name()));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 8, 10);
    line->setSpacing(12);
    QLabel *avatar = plainLabel(look.icon ? QString() : look.initial, row);
    avatar->setFixedSize(36, 36);
    avatar->setAlignment(Qt::AlignCenter);
    if (look.icon) {
        avatar->setPixmap(
            lineIconPixmap(*look.icon, colors.onPrimaryContainer, 20, row->devicePixelRatioF()));
        avatar->setStyleSheet(u"QLabel { background: %1; border-radius: 18px; }"_s.arg(
            colors.primaryContainer.name()));
    } else {
        avatar->setObjectName(look.initialName);
        avatar->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 18px; }"_s.arg(
            colors.primaryContainer.name(), colors.onPrimaryContainer.name()));
    }
    line->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = plainLabel(look.title, row);
    title->setObjectName(look.titleName);
    texts->addWidget(title);
    QLabel *subtitle = plainLabel(look.subtitle, row);
    subtitle->setObjectName(look.subtitleName);
    subtitle->setProperty("muted", true);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    if (writer) {
        auto *menuButton = new QToolButton(row);
        menuButton->setObjectName(look.menuName);
        menuButton->setIcon(lineIcon(LineIcon::moreVertical, colors.onSurfaceVariant));
        menuButton->setAutoRaise(true);
        menuButton->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(menuButton);
        menu->addAction(u"Edit"_s, row, std::move(edit));
        menu->addAction(u"Delete"_s, row, std::move(remove));
        menuButton->setMenu(menu);
        line->addWidget(menuButton);
    }
    return row;
}

QCoro::Task<> confirmExpenseDelete(QWidget *screen, ProviderContainer &container, QString title,
                                   QString message,
                                   std::function<QCoro::Task<ExpenseSettingOutcome>()> deleting)
{
    QPointer<QWidget> self(screen);
    auto asking = confirm(screen, title, message, u"Delete"_s, u"Cancel"_s);
    const bool sure = co_await std::move(asking);
    if (!self || !sure)
        co_return;
    auto sending = deleting();
    const ExpenseSettingOutcome outcome = co_await std::move(sending);
    if (self)
        SnackBar::show(self, outcome.message, expenseSnackOptions(container));
}

} // namespace kelvra

#include "moc_expense_setting_sheet.cpp"
