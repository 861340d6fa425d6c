#include "features/restaurant/orders/ui/order_item_actions.h"

#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/orders/state/order_action_forms.h"
#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/state/order_item_action_forms.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The comp and void dialogs' content width, and the course drop-down's.
constexpr int kOrderItemReasonDialogWidth = 340;
constexpr int kOrderItemCourseBoxWidth = 320;
// The dialog frame's side margins.
constexpr int kOrderItemDialogSideMargins = 48;

using OrderScreenRef = QPointer<TableOrderScreen>;

std::shared_ptr<CurrentOrderNotifier> orderItemNotifier(TableOrderScreen &screen)
{
    return screen.container().notifier(currentOrderProvider);
}

// The holder's error after an action; none (or empty) is success.
std::optional<QString> orderItemActionFailure(const TableOrderScreen &screen)
{
    std::optional<QString> error = screen.container().read(currentOrderProvider).error;
    if (error && error->isEmpty())
        error.reset();
    return error;
}

// Shows why the action cannot run now; true when it can.
bool orderItemActionAllowed(TableOrderScreen &screen)
{
    if (const std::optional<QString> refusal =
            orderChangeRefusal(screen.container().read(currentOrderProvider))) {
        screen.showError(*refusal);
        return false;
    }
    return true;
}

// A flame drawn like the line icons: there is none among them.
QIcon orderItemFlameIcon(const QColor &color)
{
    QIcon icon;
    for (const int size : {16, 20, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 24.0, size / 24.0);
        QPainterPath flame;
        flame.moveTo(12, 21.5);
        flame.cubicTo(8, 21.5, 5.5, 18.5, 5.5, 15);
        flame.cubicTo(5.5, 11, 9.5, 9, 10, 3);
        flame.cubicTo(13.5, 5.5, 15, 8.5, 14.5, 11.5);
        flame.cubicTo(15.5, 11, 16.5, 10, 16.8, 8.5);
        flame.cubicTo(18, 10.5, 18.5, 12.5, 18.5, 15);
        flame.cubicTo(18.5, 18.5, 16, 21.5, 12, 21.5);
        flame.moveTo(12, 21.5);
        flame.cubicTo(10, 21.5, 9, 20, 9, 18.5);
        flame.cubicTo(9, 16.5, 11, 15.5, 11.5, 13.5);
        flame.cubicTo(13.5, 15, 15, 16.5, 15, 18.5);
        flame.cubicTo(15, 20, 14, 21.5, 12, 21.5);
        painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(flame);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon orderItemActionIcon(OrderItemAction action, const QColor &color)
{
    switch (action) {
    case OrderItemAction::assignCourse:
        return lineIcon(LineIcon::restaurant, color);
    case OrderItemAction::rush:
        return orderItemFlameIcon(color);
    case OrderItemAction::voidItem:
        return lineIcon(LineIcon::blocked, color);
    case OrderItemAction::comp:
        return lineIcon(LineIcon::giftCard, color);
    case OrderItemAction::remove:
        return lineIcon(LineIcon::bin, color);
    }
    return {};
}

QString orderItemActionObjectName(OrderItemAction action)
{
    switch (action) {
    case OrderItemAction::assignCourse:
        return u"orderItemActionCourse"_s;
    case OrderItemAction::rush:
        return u"orderItemActionRush"_s;
    case OrderItemAction::voidItem:
        return u"orderItemActionVoid"_s;
    case OrderItemAction::comp:
        return u"orderItemActionComp"_s;
    case OrderItemAction::remove:
        return u"orderItemActionRemove"_s;
    }
    return {};
}

// Cancel and the confirming button at the end of a dialog frame's action row.
QPushButton *addOrderItemDialogActions(QDialog *dialog, const MenuDialogFrame &frame,
                                       const QString &confirmLabel, const QString &objectPrefix)
{
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(objectPrefix + u"Cancel"_s);
    cancel->setAutoDefault(false);
    QPushButton *confirm = makeButton(ButtonKind::filled, confirmLabel, dialog);
    confirm->setObjectName(objectPrefix + u"Confirm"_s);
    confirm->setAutoDefault(false);
    frame.actions->addWidget(cancel);
    frame.actions->addWidget(confirm);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    return confirm;
}

// ---- comp ----------------------------------------------------------------------------------

class OrderCompDialog : public QDialog {
public:
    OrderCompDialog(QWidget *parent, const QString &itemName)
        : QDialog(parent)
    {
        setObjectName(u"orderCompDialog"_s);
        setModal(true);
        const MenuDialogFrame frame =
            buildMenuDialogFrame(this, orderCompTitle(itemName),
                                 kOrderItemReasonDialogWidth + kOrderItemDialogSideMargins);
        QLabel *caption = plainLabel(u"Discount percentage"_s, frame.body);
        caption->setProperty("textStyle", u"labelLarge"_s);
        frame.column->addWidget(caption);

        m_slider = new QSlider(Qt::Horizontal, frame.body);
        m_slider->setObjectName(u"orderCompSlider"_s);
        m_slider->setRange(kOrderCompMinPercentage, kOrderCompMaxPercentage);
        m_slider->setSingleStep(kOrderCompPercentageStep);
        m_slider->setPageStep(kOrderCompPercentageStep);
        m_slider->setTickInterval(kOrderCompPercentageStep);
        m_slider->setTickPosition(QSlider::TicksBelow);
        m_slider->setValue(m_form.percentage());
        m_slider->setAccessibleName(caption->text());
        frame.column->addWidget(m_slider);

        m_off = plainLabel(QString(), frame.body);
        m_off->setObjectName(u"orderCompOff"_s);
        m_off->setProperty("textStyle", u"titleMedium"_s);
        frame.column->addWidget(m_off, 0, Qt::AlignHCenter);

        m_reason = new QLineEdit(frame.body);
        m_reason->setObjectName(u"orderCompReason"_s);
        m_reason->setPlaceholderText(u"Reason (required)"_s);
        addMenuDialogField(frame.column, u"Reason (required)"_s, m_reason);
        frame.column->addStretch(1);
        connect(m_reason, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_form.setReasonText(text); });
        connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
            m_form.setSliderValue(value);
            // A drag passes through every whole number: the knob keeps to the steps.
            if (m_slider->value() != m_form.percentage())
                m_slider->setValue(m_form.percentage());
            showPercentage();
        });
        showPercentage();
        addOrderItemDialogActions(this, frame, u"Comp"_s, u"orderComp"_s);
        fitMenuDialog(this, frame);
    }

    const OrderCompForm &form() const { return m_form; }

private:
    void showPercentage()
    {
        m_slider->setToolTip(orderCompValueLabel(m_form.percentage()));
        m_off->setText(orderCompOffText(m_form.percentage()));
    }

    OrderCompForm m_form;
    QSlider *m_slider = nullptr;
    QLabel *m_off = nullptr;
    QLineEdit *m_reason = nullptr;
};

// ---- void ----------------------------------------------------------------------------------

class OrderVoidDialog : public QDialog {
public:
    OrderVoidDialog(QWidget *parent, const QString &itemName)
        : QDialog(parent)
    {
        setObjectName(u"orderVoidDialog"_s);
        setModal(true);
        const MenuDialogFrame frame =
            buildMenuDialogFrame(this, orderVoidTitle(itemName),
                                 kOrderItemReasonDialogWidth + kOrderItemDialogSideMargins);
        auto *chips = new QWidget(frame.body);
        chips->setObjectName(u"orderVoidReasons"_s);
        auto *flow = new MenuDialogFlowLayout(chips, 8);
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        const QStringList &reasons = OrderVoidForm::reasons();
        for (int index = 0; index < reasons.size(); ++index) {
            QPushButton *chip = menuDialogChip(reasons.at(index), chips);
            chip->setObjectName(u"orderVoidReason_"_s + QString::number(index));
            chip->setChecked(index == m_form.chosenReason());
            group->addButton(chip, index);
            flow->addWidget(chip);
        }
        frame.column->addWidget(chips);

        m_reason = new QLineEdit(frame.body);
        m_reason->setObjectName(u"orderVoidReason"_s);
        m_reason->setPlaceholderText(u"Reason (required)"_s);
        addMenuDialogField(frame.column, u"Reason (required)"_s, m_reason);
        m_restock = addMenuDialogSwitch(frame.column, orderVoidRestockTitle(),
                                        orderVoidRestockSubtitle(), u"orderVoidRestock"_s);
        // The note is two lines at this width.
        if (auto *note = findChild<QLabel *>(u"orderVoidRestockSubtitle"_s))
            note->setWordWrap(true);
        frame.column->addStretch(1);

        connect(group, &QButtonGroup::idClicked, this, [this](int index) {
            m_form.chooseReason(index);
            if (m_reason->text() != m_form.reasonText())
                m_reason->setText(m_form.reasonText());
        });
        connect(m_reason, &QLineEdit::textChanged, this,
                [this](const QString &text) { m_form.setReasonText(text); });
        connect(m_restock, &QCheckBox::toggled, this,
                [this](bool checked) { m_form.setRestock(checked); });
        QPushButton *confirm = addOrderItemDialogActions(this, frame, u"Void"_s, u"orderVoid"_s);
        confirm->setProperty("destructive", true);
        fitMenuDialog(this, frame);
    }

    const OrderVoidForm &form() const { return m_form; }

private:
    OrderVoidForm m_form;
    QLineEdit *m_reason = nullptr;
    QCheckBox *m_restock = nullptr;
};

// ---- course --------------------------------------------------------------------------------

class OrderCourseDialog : public QDialog {
public:
    OrderCourseDialog(QWidget *parent, const QList<OrderCourseChoice> &courses,
                      const QString &preselected)
        : QDialog(parent)
    {
        setObjectName(u"orderCourseDialog"_s);
        setModal(true);
        const MenuDialogFrame frame = buildMenuDialogFrame(
            this, orderCourseDialogTitle(), kOrderItemCourseBoxWidth + kOrderItemDialogSideMargins);
        m_box = new QComboBox(frame.body);
        m_box->setObjectName(u"orderCourseBox"_s);
        m_box->setAccessibleName(orderCourseDialogTitle());
        m_box->setFixedWidth(kOrderItemCourseBoxWidth);
        // Long names are cut, never widen the box.
        m_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_box->setMinimumContentsLength(10);
        auto *view = new QListView(m_box);
        view->setTextElideMode(Qt::ElideRight);
        m_box->setView(view);
        m_box->addItem(orderNoCourseLabel(), QString());
        for (const OrderCourseChoice &course : courses)
            m_box->addItem(course.name, course.id);
        m_box->setCurrentIndex(std::max(0, m_box->findData(preselected)));
        frame.column->addWidget(m_box);
        frame.column->addStretch(1);
        addOrderItemDialogActions(this, frame, u"Save"_s, u"orderCourse"_s);
        fitMenuDialog(this, frame);
    }

    // The empty id for "No course".
    QString chosenId() const { return m_box->currentData().toString(); }

private:
    QComboBox *m_box = nullptr;
};

// ---- flows ---------------------------------------------------------------------------------

QCoro::Task<> orderCompFlow(OrderScreenRef screen, RestaurantOrderItemModel line)
{
    if (!screen)
        co_return;
    auto *dialog = new OrderCompDialog(screen, line.menuItemName());
    QPointer<OrderCompDialog> open(dialog);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    // The dialog goes with the screen.
    if (!open)
        co_return;
    const OrderCompForm form = open->form();
    open->deleteLater();
    if (!screen || code != QDialog::Accepted)
        co_return;
    const std::optional<QString> reason = form.reason();
    if (!reason) {
        screen->showError(orderCompReasonRequiredMessage());
        co_return;
    }
    if (!orderItemActionAllowed(*screen))
        co_return;
    const std::shared_ptr<CurrentOrderNotifier> order = orderItemNotifier(*screen);
    auto comping = order->compItem(line.id(), form.percentage(), *reason);
    co_await std::move(comping);
    if (!screen)
        co_return;
    if (const std::optional<QString> failure = orderItemActionFailure(*screen))
        screen->showError(orderCompFailedPrefix() + *failure);
    else
        screen->showMessage(orderCompedMessage(line.menuItemName(), form.percentage()));
}

QCoro::Task<> orderVoidFlow(OrderScreenRef screen, RestaurantOrderItemModel line)
{
    if (!screen)
        co_return;
    auto *dialog = new OrderVoidDialog(screen, line.menuItemName());
    QPointer<OrderVoidDialog> open(dialog);
    auto showing = showModal(dialog);
    const int code = co_await std::move(showing);
    if (!open)
        co_return;
    const OrderVoidForm form = open->form();
    open->deleteLater();
    if (!screen || code != QDialog::Accepted)
        co_return;
    const std::optional<QString> reason = form.reason();
    if (!reason) {
        screen->showError(orderVoidReasonRequiredMessage());
        co_return;
    }
    if (!orderItemActionAllowed(*screen))
        co_return;
    const std::shared_ptr<CurrentOrderNotifier> order = orderItemNotifier(*screen);
    auto voiding = order->voidItem(line.id(), *reason, form.restock());
    co_await std::move(voiding);
    if (!screen)
        co_return;
    if (const std::optional<QString> failure = orderItemActionFailure(*screen))
        screen->showError(orderVoidFailedPrefix() + *failure);
    else
        screen->showMessage(orderVoidedMessage(line.menuItemName()));
}

QCoro::Task<> orderRushFlow(OrderScreenRef screen, RestaurantOrderItemModel line)
{
    if (!screen)
        co_return;
    if (!orderItemActionAllowed(*screen))
        co_return;
    const std::shared_ptr<CurrentOrderNotifier> order = orderItemNotifier(*screen);
    auto rushing = order->rushItem(line.id());
    co_await std::move(rushing);
    if (!screen)
        co_return;
    if (const std::optional<QString> failure = orderItemActionFailure(*screen))
        screen->showError(*failure);
    else
        screen->showMessage(orderRushedMessage(line.menuItemName()));
}

QCoro::Task<> orderCourseFlow(OrderScreenRef screen, RestaurantOrderItemModel line)
{
    if (!screen)
        co_return;
    std::optional<QString> chosen;
    try {
        auto loading = loadOrderCourses(screen->container());
        const QList<OrderCourseChoice> courses = co_await std::move(loading);
        if (!screen)
            co_return;
        auto *dialog = new OrderCourseDialog(screen, courses,
                                             orderCoursePreselection(line.courseId(), courses));
        QPointer<OrderCourseDialog> open(dialog);
        auto showing = showModal(dialog);
        const int code = co_await std::move(showing);
        if (!open)
            co_return;
        if (code == QDialog::Accepted)
            chosen = open->chosenId();
        open->deleteLater();
    } catch (...) {
        if (screen)
            screen->showError(orderCoursesFailedMessage());
        co_return;
    }
    if (!chosen || !screen)
        co_return;
    // A refused assignment shows as the order's error in the order pane.
    if (!orderItemActionAllowed(*screen))
        co_return;
    const std::shared_ptr<CurrentOrderNotifier> order = orderItemNotifier(*screen);
    auto assigning = order->assignCourse(line.id(), orderCourseToSend(*chosen));
    co_await std::move(assigning);
}

QCoro::Task<> orderRemoveFlow(OrderScreenRef screen, RestaurantOrderItemModel line)
{
    if (!screen)
        co_return;
    auto removing = screen->state().removeItem(line.id());
    co_await std::move(removing);
}

// The sheet: the line's name, then its entries; a chosen entry closes the sheet before its
// action starts.
QCoro::Task<> orderItemSheetFlow(OrderScreenRef screen, RestaurantOrderItemModel line)
{
    if (!screen)
        co_return;
    const ColorScheme &colors = appliedTheme().colors();
    auto *sheet = new BottomSheet(screen);
    sheet->setObjectName(u"orderItemActionsSheet"_s);
    QPointer<BottomSheet> open(sheet);
    auto chosen = std::make_shared<std::optional<OrderItemAction>>();

    auto *content = new QWidget;
    content->setObjectName(u"orderItemActionsContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel *title = plainLabel(line.menuItemName(), content);
    title->setObjectName(u"orderItemActionsTitle"_s);
    title->setProperty("textStyle", u"titleMedium"_s);
    title->setWordWrap(true);
    title->setContentsMargins(8, 0, 8, 12);
    column->addWidget(title);
    column->addWidget(divider(content));
    for (const OrderItemAction action : orderItemActionsFor(line)) {
        const bool remove = action == OrderItemAction::remove;
        if (remove)
            column->addWidget(divider(content));
        const QColor tint = remove ? colors.error : colors.onSurfaceVariant;
        auto *entry = new QToolButton(content);
        entry->setObjectName(orderItemActionObjectName(action));
        entry->setText(orderItemActionLabel(action));
        entry->setIcon(orderItemActionIcon(action, tint));
        entry->setIconSize(QSize(22, 22));
        entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        entry->setAutoRaise(true);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        entry->setMinimumHeight(48);
        entry->setCursor(Qt::PointingHandCursor);
        if (remove)
            entry->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
        QObject::connect(entry, &QToolButton::clicked, sheet, [sheet, chosen, action] {
            *chosen = action;
            sheet->accept();
        });
        column->addWidget(entry);
    }
    sheet->setContent(content);

    auto showing = sheet->execAsync();
    co_await std::move(showing);
    if (!open)
        co_return;
    open->deleteLater();
    if (!screen || !*chosen)
        co_return;
    switch (**chosen) {
    case OrderItemAction::assignCourse: {
        auto flow = orderCourseFlow(screen, line);
        co_await std::move(flow);
        break;
    }
    case OrderItemAction::rush: {
        auto flow = orderRushFlow(screen, line);
        co_await std::move(flow);
        break;
    }
    case OrderItemAction::voidItem: {
        auto flow = orderVoidFlow(screen, line);
        co_await std::move(flow);
        break;
    }
    case OrderItemAction::comp: {
        auto flow = orderCompFlow(screen, line);
        co_await std::move(flow);
        break;
    }
    case OrderItemAction::remove: {
        auto flow = orderRemoveFlow(screen, line);
        co_await std::move(flow);
        break;
    }
    }
}

QCoro::Task<> orderHoldCourseFlow(OrderScreenRef screen, QString courseId)
{
    if (!screen)
        co_return;
    if (!orderItemActionAllowed(*screen))
        co_return;
    const std::shared_ptr<CurrentOrderNotifier> order = orderItemNotifier(*screen);
    auto holding = order->holdCourse(std::move(courseId));
    co_await std::move(holding);
    if (!screen)
        co_return;
    if (const std::optional<QString> failure = orderItemActionFailure(*screen))
        screen->showError(*failure);
}

QCoro::Task<> orderFireCourseFlow(OrderScreenRef screen, QString courseId)
{
    if (!screen)
        co_return;
    if (!orderItemActionAllowed(*screen))
        co_return;
    const std::shared_ptr<CurrentOrderNotifier> order = orderItemNotifier(*screen);
    auto firing = order->fireCourse(std::move(courseId));
    co_await std::move(firing);
    if (!screen)
        co_return;
    if (const std::optional<QString> failure = orderItemActionFailure(*screen))
        screen->showError(orderFireFailedPrefix() + *failure);
    else
        screen->showMessage(orderCourseFiredMessage(), 4000);
}

} // namespace

void showOrderItemActions(TableOrderScreen &screen, const RestaurantOrderItemModel &line)
{
    startDetached(orderItemSheetFlow(OrderScreenRef(&screen), line), u"order item actions"_s);
}

void holdOrderCourse(TableOrderScreen &screen, const QString &courseId)
{
    startDetached(orderHoldCourseFlow(OrderScreenRef(&screen), courseId), u"order course hold"_s);
}

void fireOrderCourse(TableOrderScreen &screen, const QString &courseId)
{
    startDetached(orderFireCourseFlow(OrderScreenRef(&screen), courseId), u"order course fire"_s);
}

} // namespace kelvra
