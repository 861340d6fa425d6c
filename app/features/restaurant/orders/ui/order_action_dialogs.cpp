#include "features/restaurant/orders/ui/order_action_dialogs.h"

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kOrderSplitDialogWidth = 320;
constexpr int kOrderTransferListSide = 320;
constexpr int kOrderTipDialogWidth = 320;
constexpr int kOrderDiscountDialogWidth = 340;
constexpr int kOrderActionStepSize = 40;

LineIcon orderActionEntryIcon(OrderActionEntry entry)
{
    switch (entry) {
    case OrderActionEntry::previewCheck:
        return LineIcon::eye;
    case OrderActionEntry::emailCheck:
        return LineIcon::envelope;
    case OrderActionEntry::applyDiscount:
        return LineIcon::offer;
    case OrderActionEntry::addTip:
        return LineIcon::payments;
    case OrderActionEntry::transfer:
        return LineIcon::swap;
    case OrderActionEntry::splitCheck:
        return LineIcon::collections;
    case OrderActionEntry::printCheck:
        return LineIcon::print;
    case OrderActionEntry::cancelOrder:
        return LineIcon::close;
    }
    return LineIcon::info;
}

// A dialog's width: the wanted one, narrower on a small window.
int orderActionDialogWidth(QWidget *parent, int wanted)
{
    if (!parent)
        return wanted;
    return std::max(240, std::min(wanted, parent->window()->width() - 48));
}

QVBoxLayout *orderActionDialogColumn(QDialog *dialog, const QString &title)
{
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);
    QLabel *heading = plainLabel(title, dialog);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    heading->setWordWrap(true);
    column->addWidget(heading);
    return column;
}

// "Cancel" and the confirming button at the foot, right-aligned; null `confirm` for none.
QPushButton *orderActionDialogFoot(QDialog *dialog, QVBoxLayout *column, const QString &confirm,
                                   const QString &objectPrefix, QPushButton **cancel)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    (*cancel)->setObjectName(objectPrefix + u"Cancel"_s);
    (*cancel)->setAutoDefault(false);
    row->addWidget(*cancel);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton *confirmButton = nullptr;
    if (!confirm.isEmpty()) {
        confirmButton = makeButton(ButtonKind::filled, confirm, dialog);
        confirmButton->setObjectName(objectPrefix + u"Confirm"_s);
        confirmButton->setAutoDefault(false);
        confirmButton->setDefault(true);
        row->addWidget(confirmButton);
        QObject::connect(confirmButton, &QPushButton::clicked, dialog, &QDialog::accept);
    }
    column->addLayout(row);
    return confirmButton;
}

// A segment of a single-choice row: an outlined button that shows when chosen.
QPushButton *orderActionSegment(const QString &label, const QString &name, QWidget *parent)
{
    QPushButton *segment = makeButton(ButtonKind::outlined, label, parent);
    segment->setObjectName(name);
    segment->setCheckable(true);
    segment->setAutoDefault(false);
    // Three segments share a 272 px row: the kind's side padding would cut their words.
    segment->setStyleSheet(u"padding-left: 4px; padding-right: 4px;"_s);
    segment->setMinimumWidth(0);
    return segment;
}

QToolButton *orderActionStep(LineIcon icon, const QString &tip, const QString &name,
                             QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(lineIcon(icon, colors.primary, colors.outline));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFixedSize(kOrderActionStepSize, kOrderActionStepSize);
    return button;
}

QLineEdit *orderActionField(const QString &label, const QString &name, QWidget *parent,
                            QVBoxLayout *column, QLabel **caption = nullptr)
{
    QLabel *title = plainLabel(label, parent);
    title->setProperty("textStyle", u"labelLarge"_s);
    column->addWidget(title);
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(label);
    title->setBuddy(field);
    column->addWidget(field);
    if (caption)
        *caption = title;
    return field;
}

} // namespace

// ---- the sheet ----

OrderActionsSheet::OrderActionsSheet(QWidget *parent, QList<OrderActionSheetEntry> entries)
    : BottomSheet(parent)
    , m_entries(std::move(entries))
{
    setObjectName(u"orderActionsSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    content->setObjectName(u"orderActionsSheetContent"_s);
    const auto [list, column] = addSheetScrollList(content);
    for (const OrderActionSheetEntry &entry : m_entries) {
        if (entry.destructive)
            column->addWidget(divider(list));
        const QColor tint = entry.destructive ? colors.error : colors.onSurfaceVariant;
        QPushButton *button = makeButton(
            ButtonKind::text, lineIcon(orderActionEntryIcon(entry.entry), tint), entry.label, list);
        button->setObjectName(u"orderActionEntry"_s);
        button->setProperty("destructive", entry.destructive);
        button->setIconSize(QSize(22, 22));
        button->setMinimumHeight(48);
        button->setStyleSheet(u"text-align: left; padding-left: 16px;"_s);
        button->setAutoDefault(false);
        const OrderActionEntry chosen = entry.entry;
        connect(button, &QPushButton::clicked, this, [this, chosen] {
            m_chosen = chosen;
            accept();
        });
        column->addWidget(button);
        m_buttons.append(button);
    }
    column->addStretch(1);
    // The list scrolls when the window is too short for all of it.
    const int wanted = list->sizeHint().height();
    const int room = parent ? int(parent->window()->height() * 0.8) - 56 : wanted;
    content->setFixedHeight(std::max(120, std::min(wanted, room)));
    setContent(content);
    setMaxSheetWidth(560);
}

QPushButton *OrderActionsSheet::entryButton(OrderActionEntry entry) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).entry == entry)
            return m_buttons.at(i);
    }
    return nullptr;
}

QCoro::Task<std::optional<OrderActionEntry>>
showOrderActionsSheet(QWidget *parent, QList<OrderActionSheetEntry> entries)
{
    QPointer<OrderActionsSheet> sheet = new OrderActionsSheet(parent, std::move(entries));
    const int result = co_await sheet->execAsync();
    std::optional<OrderActionEntry> chosen;
    if (sheet) {
        if (result == QDialog::Accepted)
            chosen = sheet->chosen();
        sheet->deleteLater();
    }
    co_return chosen;
}

// ---- split ----

OrderSplitDialog::OrderSplitDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"orderSplitDialog"_s);
    setFixedWidth(orderActionDialogWidth(parent, kOrderSplitDialogWidth));
    QVBoxLayout *column = orderActionDialogColumn(this, order_action_text::splitTitle());

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const OrderSplitType type :
         {OrderSplitType::evenly, OrderSplitType::bySeat, OrderSplitType::byItem}) {
        QPushButton *segment = orderActionSegment(
            orderSplitTypeLabel(type), u"orderSplitType-"_s + orderSplitTypeWire(type), this);
        group->addButton(segment);
        segments->addWidget(segment, 1);
        m_types.append(segment);
        connect(segment, &QPushButton::clicked, this, [this, type] {
            m_form.setType(type);
            refresh();
        });
    }
    column->addLayout(segments);

    m_stepper = new QWidget(this);
    auto *steps = new QHBoxLayout(m_stepper);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->addStretch(1);
    m_minus = orderActionStep(LineIcon::minus, u"Fewer checks"_s, u"orderSplitMinus"_s, m_stepper);
    steps->addWidget(m_minus);
    m_count = plainLabel(QString(), m_stepper);
    m_count->setObjectName(u"orderSplitCount"_s);
    m_count->setProperty("textStyle", u"titleMedium"_s);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(96);
    steps->addWidget(m_count);
    m_plus = orderActionStep(LineIcon::plus, u"More checks"_s, u"orderSplitPlus"_s, m_stepper);
    steps->addWidget(m_plus);
    steps->addStretch(1);
    column->addWidget(m_stepper);
    connect(m_minus, &QToolButton::clicked, this, [this] {
        m_form.decrease();
        refresh();
    });
    connect(m_plus, &QToolButton::clicked, this, [this] {
        m_form.increase();
        refresh();
    });

    m_split = orderActionDialogFoot(this, column, u"Split"_s, u"orderSplit"_s, &m_cancel);
    refresh();
}

QPushButton *OrderSplitDialog::typeButton(OrderSplitType type) const
{
    const int index = type == OrderSplitType::evenly ? 0 : type == OrderSplitType::bySeat ? 1 : 2;
    return m_types.value(index);
}

void OrderSplitDialog::refresh()
{
    if (QPushButton *chosen = typeButton(m_form.type()))
        chosen->setChecked(true);
    m_stepper->setVisible(m_form.showsCount());
    m_count->setText(m_form.countLabel());
    m_minus->setEnabled(m_form.canDecrease());
    adjustSize();
}

QCoro::Task<std::optional<OrderSplitRequest>> showOrderSplitDialog(QWidget *parent)
{
    QPointer<OrderSplitDialog> dialog = new OrderSplitDialog(parent);
    auto running = showModal(dialog);
    const int result = co_await std::move(running);
    std::optional<OrderSplitRequest> request;
    if (dialog) {
        if (result == QDialog::Accepted)
            request = dialog->form().request();
        dialog->deleteLater();
    }
    co_return request;
}

// ---- transfer ----

OrderTransferDialog::OrderTransferDialog(QWidget *parent, QList<TableModel> candidates)
    : QDialog(parent)
    , m_candidates(std::move(candidates))
{
    setObjectName(u"orderTransferDialog"_s);
    QVBoxLayout *column = orderActionDialogColumn(this, order_action_text::transferTitle());
    const ColorScheme &colors = appliedTheme().colors();

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"orderTransferList"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedSize(std::min(kOrderTransferListSide, orderActionDialogWidth(parent, 368) - 48),
                         kOrderTransferListSide);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (qsizetype i = 0; i < m_candidates.size(); ++i) {
        const TableModel &table = m_candidates.at(i);
        QPushButton *row = makeButton(ButtonKind::text, QString(), list);
        row->setObjectName(u"orderTransferTable"_s);
        row->setAccessibleName(table.name());
        row->setAutoDefault(false);
        row->setMinimumHeight(56);
        auto *inside = new QHBoxLayout(row);
        inside->setContentsMargins(12, 6, 12, 6);
        inside->setSpacing(16);
        auto *icon = new QLabel(row);
        icon->setPixmap(lineIconPixmap(LineIcon::restaurantTable, colors.onSurfaceVariant, 24,
                                       devicePixelRatioF()));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        QLabel *name = plainLabel(table.name(), row);
        name->setObjectName(u"orderTransferTableName"_s);
        name->setProperty("textStyle", u"bodyLarge"_s);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(name);
        QLabel *seats = plainLabel(u"Seats "_s + QString::number(table.seats()), row);
        seats->setObjectName(u"orderTransferTableSeats"_s);
        seats->setProperty("textStyle", u"bodySmall"_s);
        seats->setProperty("muted", true);
        seats->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(seats);
        inside->addLayout(texts, 1);
        connect(row, &QPushButton::clicked, this, [this, i] {
            m_chosen = m_candidates.at(i);
            accept();
        });
        rows->addWidget(row);
        m_rows.append(row);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll);
    orderActionDialogFoot(this, column, QString(), u"orderTransfer"_s, &m_cancel);
}

QCoro::Task<std::optional<TableModel>> showOrderTransferDialog(QWidget *parent,
                                                               QList<TableModel> candidates)
{
    QPointer<OrderTransferDialog> dialog = new OrderTransferDialog(parent, std::move(candidates));
    auto running = showModal(dialog);
    const int result = co_await std::move(running);
    std::optional<TableModel> chosen;
    if (dialog) {
        if (result == QDialog::Accepted)
            chosen = dialog->chosen();
        dialog->deleteLater();
    }
    co_return chosen;
}

// ---- tip ----

OrderTipDialog::OrderTipDialog(QWidget *parent, QList<int> presets, Money orderTotal)
    : QDialog(parent)
{
    setObjectName(u"orderTipDialog"_s);
    setFixedWidth(orderActionDialogWidth(parent, kOrderTipDialogWidth));
    QVBoxLayout *column = orderActionDialogColumn(this, order_action_text::tipTitle());

    auto *chips = new QWidget(this);
    auto *flow = new MenuDialogFlowLayout(chips, 8);
    for (const int percent : presets) {
        auto *chip = new QPushButton(QString::number(percent) + u"%"_s, chips);
        chip->setObjectName(u"orderTipChip"_s);
        chip->setProperty("filterChip", true);
        chip->setAutoDefault(false);
        chip->setMinimumHeight(32);
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        flow->addWidget(chip);
        m_chips.append(chip);
        const QString amount = orderTipChipAmount(orderTotal, percent);
        connect(chip, &QPushButton::clicked, this, [this, amount] { m_amount->setText(amount); });
    }
    chips->setVisible(!presets.isEmpty());
    column->addWidget(chips);

    m_amount = orderActionField(order_action_text::tipField(), u"orderTipAmount"_s, this, column);
    applyAmountFilter(m_amount);
    m_add = orderActionDialogFoot(this, column, u"Add"_s, u"orderTip"_s, &m_cancel);
}

QCoro::Task<std::optional<QString>> showOrderTipDialog(QWidget *parent, QList<int> presets,
                                                       Money orderTotal)
{
    QPointer<OrderTipDialog> dialog = new OrderTipDialog(parent, std::move(presets), orderTotal);
    auto running = showModal(dialog);
    const int result = co_await std::move(running);
    std::optional<QString> amount;
    if (dialog) {
        if (result == QDialog::Accepted)
            amount = dialog->amountField()->text();
        dialog->deleteLater();
    }
    co_return amount;
}

// ---- discount ----

OrderDiscountDialog::OrderDiscountDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"orderDiscountDialog"_s);
    setFixedWidth(orderActionDialogWidth(parent, kOrderDiscountDialogWidth));
    QVBoxLayout *column = orderActionDialogColumn(this, order_action_text::discountTitle());

    auto *segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    m_percentage = orderActionSegment(orderDiscountTypeLabel(OrderDiscountType::percentage),
                                      u"orderDiscountType-percentage"_s, this);
    m_fixed = orderActionSegment(orderDiscountTypeLabel(OrderDiscountType::fixed),
                                 u"orderDiscountType-fixed"_s, this);
    for (QPushButton *segment : {m_percentage, m_fixed}) {
        group->addButton(segment);
        segments->addWidget(segment, 1);
    }
    column->addLayout(segments);
    connect(m_percentage, &QPushButton::clicked, this,
            [this] { setType(OrderDiscountType::percentage); });
    connect(m_fixed, &QPushButton::clicked, this, [this] { setType(OrderDiscountType::fixed); });

    m_value = orderActionField(orderDiscountValueLabel(OrderDiscountType::percentage),
                               u"orderDiscountValue"_s, this, column, &m_valueLabel);
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_reason = orderActionField(order_action_text::discountReason(), u"orderDiscountReason"_s, this,
                                column);
    m_apply = orderActionDialogFoot(this, column, u"Apply"_s, u"orderDiscount"_s, &m_cancel);
    setType(OrderDiscountType::percentage);
}

QPushButton *OrderDiscountDialog::typeButton(OrderDiscountType type) const
{
    return type == OrderDiscountType::percentage ? m_percentage : m_fixed;
}

void OrderDiscountDialog::setType(OrderDiscountType type)
{
    m_type = type;
    typeButton(type)->setChecked(true);
    m_valueLabel->setText(orderDiscountValueLabel(type));
    m_value->setAccessibleName(orderDiscountValueLabel(type));
}

OrderDiscountInput OrderDiscountDialog::input() const
{
    return OrderDiscountInput{m_type, m_value->text(), m_reason->text()};
}

QCoro::Task<std::optional<OrderDiscountInput>> showOrderDiscountDialog(QWidget *parent)
{
    QPointer<OrderDiscountDialog> dialog = new OrderDiscountDialog(parent);
    auto running = showModal(dialog);
    const int result = co_await std::move(running);
    std::optional<OrderDiscountInput> input;
    if (dialog) {
        if (result == QDialog::Accepted)
            input = dialog->input();
        dialog->deleteLater();
    }
    co_return input;
}

} // namespace kelvra

#include "moc_order_action_dialogs.cpp"
