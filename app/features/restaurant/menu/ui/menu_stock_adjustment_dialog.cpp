#include "features/restaurant/menu/ui/menu_stock_adjustment_dialog.h"

#include "features/restaurant/menu/state/menu_stock_adjustment.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMenuStockReasonLimit = 255;
constexpr int kMenuStockDialogWidth = 460;

QString menuStockCounterText(const QString &reason)
{
    return QString::number(reason.size()) + u'/' + QString::number(kMenuStockReasonLimit);
}

} // namespace

MenuStockAdjustmentDialog::MenuStockAdjustmentDialog(QWidget *parent, ProviderContainer &container,
                                                     MenuItemModel item)
    : QDialog(parent)
    , m_item(std::move(item))
    , m_controller(std::make_unique<MenuStockAdjustmentController>(container, m_item.id()))
{
    setObjectName(u"menuStockAdjustmentDialog"_s);
    const QString title = u"Adjust "_s + m_item.name() + u" stock"_s;
    setWindowTitle(title);
    setModal(true);
    setFixedWidth(kMenuStockDialogWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(8);

    m_title = plainLabel(title, this);
    m_title->setObjectName(u"menuStockTitle"_s);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    m_title->setWordWrap(true);
    outer->addWidget(m_title);

    m_current = plainLabel(u"Current stock: "_s + QString::number(m_item.stockQuantity()), this);
    m_current->setObjectName(u"menuStockCurrent"_s);
    outer->addWidget(m_current);

    m_remove = new QCheckBox(u"Remove stock"_s, this);
    m_remove->setObjectName(u"menuStockRemove"_s);
    outer->addWidget(m_remove);

    QLabel *quantityCaption = plainLabel(u"Quantity"_s, this);
    quantityCaption->setProperty("textStyle", u"labelMedium"_s);
    outer->addWidget(quantityCaption);
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName(u"menuStockQuantity"_s);
    m_quantity->setAccessibleName(u"Quantity"_s);
    // A numeric keyboard where there is one; what is typed is checked on submit.
    m_quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    outer->addWidget(m_quantity);

    quantityCaption->setBuddy(m_quantity);
    QLabel *reasonCaption = plainLabel(u"Reason"_s, this);
    reasonCaption->setProperty("textStyle", u"labelMedium"_s);
    outer->addWidget(reasonCaption);
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(u"menuStockReason"_s);
    m_reason->setAccessibleName(u"Reason"_s);
    m_reason->setMaxLength(kMenuStockReasonLimit);
    reasonCaption->setBuddy(m_reason);
    outer->addWidget(m_reason);
    m_counter = plainLabel(menuStockCounterText(QString()), this);
    m_counter->setObjectName(u"menuStockReasonCounter"_s);
    m_counter->setProperty("muted", true);
    m_counter->setAlignment(Qt::AlignRight);
    outer->addWidget(m_counter);

    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"menuStockError"_s);
    m_error->setProperty("error", true);
    m_error->setWordWrap(true);
    m_error->hide();
    outer->addWidget(m_error);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    m_close->setObjectName(u"menuStockClose"_s);
    m_close->setAutoDefault(false);
    m_submit = makeButton(ButtonKind::filled, QString(), this);
    m_submit->setObjectName(u"menuStockSubmit"_s);
    m_submit->setAutoDefault(false);
    actions->addWidget(m_close);
    actions->addWidget(m_submit);
    outer->addLayout(actions);

    connect(m_reason, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_counter->setText(menuStockCounterText(text)); });
    connect(m_close, &QPushButton::clicked, this, &MenuStockAdjustmentDialog::reject);
    connect(m_submit, &QPushButton::clicked, this, &MenuStockAdjustmentDialog::submit);
    connect(m_quantity, &QLineEdit::returnPressed, this, &MenuStockAdjustmentDialog::submit);
    connect(m_reason, &QLineEdit::returnPressed, this, &MenuStockAdjustmentDialog::submit);
    m_controller->onChanged = [this] { refresh(); };
    refresh();
}

MenuStockAdjustmentDialog::~MenuStockAdjustmentDialog()
{
    m_tasks.end();
    m_controller->onChanged = {};
}

void MenuStockAdjustmentDialog::submit()
{
    if (m_controller->isSubmitting())
        return;
    m_tasks.start(runSubmit(m_quantity->text(), m_reason->text(), m_remove->isChecked()),
                  u"[MenuStockAdjustment] submit"_s);
}

QCoro::Task<> MenuStockAdjustmentDialog::runSubmit(QString quantity, QString reason, bool remove)
{
    const TaskScope::Token open = m_tasks.token();
    auto sending = m_controller->submit(std::move(quantity), std::move(reason), remove);
    const MenuStockAdjustmentStatus status = co_await std::move(sending);
    if (!open)
        co_return;
    if (status == MenuStockAdjustmentStatus::confirmed)
        accept();
}

void MenuStockAdjustmentDialog::reject()
{
    if (m_controller->isSubmitting())
        return;
    QDialog::reject();
}

void MenuStockAdjustmentDialog::closeEvent(QCloseEvent *event)
{
    if (m_controller->isSubmitting()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void MenuStockAdjustmentDialog::showEvent(QShowEvent *event)
{
    fitHeight();
    QDialog::showEvent(event);
}

void MenuStockAdjustmentDialog::fitHeight()
{
    // Wrapped texts (a long name, the messages) need their height for the fixed width: a
    // layout's minimum size alone would squeeze them.
    const int needed = layout()->totalHeightForWidth(width());
    if (needed > 0 && needed != height()) {
        setMinimumHeight(needed);
        resize(width(), needed);
    }
}

void MenuStockAdjustmentDialog::refresh()
{
    const MenuStockAdjustmentController &adjustment = *m_controller;
    const bool locked = adjustment.isLocked();
    m_remove->setEnabled(!locked);
    m_quantity->setEnabled(!locked);
    m_reason->setEnabled(!locked);
    m_close->setEnabled(!adjustment.isSubmitting());
    m_submit->setText(adjustment.submitLabel());
    m_submit->setEnabled(adjustment.canSubmit());
    m_error->setText(adjustment.error().value_or(QString()));
    m_error->setVisible(adjustment.error().has_value());
    fitHeight();
}

QCoro::Task<bool> showMenuStockAdjustmentDialog(QWidget *parent, ProviderContainer &container,
                                                MenuItemModel item)
{
    QPointer<MenuStockAdjustmentDialog> dialog =
        new MenuStockAdjustmentDialog(parent, container, std::move(item));
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    if (dialog)
        dialog->deleteLater();
    co_return code == QDialog::Accepted;
}

} // namespace kelvra

#include "moc_menu_stock_adjustment_dialog.cpp"
