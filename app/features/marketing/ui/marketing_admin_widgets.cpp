#include "features/marketing/ui/marketing_admin_widgets.h"

#include "data/api/editor_write.h"
#include "features/marketing/state/marketing_admin_texts.h"
#include "features/marketing/ui/marketing_admin_list.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kMarketingTwoColumns = 620;
constexpr int kMarketingHistoryWidth = 620;
constexpr int kMarketingHistoryHeight = 420;

QColor marketingStatusColor(const QString &status)
{
    if (status == u"active"_s)
        return QColor(0x2e, 0x7d, 0x32);
    if (status == u"scheduled"_s)
        return QColor(0xef, 0x6c, 0x00);
    if (status == u"expired"_s)
        return QColor(0xd8, 0x43, 0x15);
    if (status == u"disabled"_s)
        return QColor(0x75, 0x75, 0x75);
    if (status == u"empty"_s)
        return QColor(0x54, 0x6e, 0x7a);
    return appliedTheme().colors().primary;
}

// "Delete" pressed: both buttons off while the action runs; a success closes the dialog, a
// failure says why and gives the buttons back. Nothing lands once the dialog is gone.
QCoro::Task<> marketingConfirmRun(QPointer<QDialog> open, QPointer<QPushButton> cancel,
                                  QPointer<QPushButton> remove,
                                  std::function<QCoro::Task<>()> action, ProviderContainer *held)
{
    cancel->setEnabled(false);
    remove->setEnabled(false);
    std::exception_ptr failure;
    try {
        auto acting = action();
        co_await std::move(acting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open)
        co_return;
    if (!failure) {
        open->accept();
        co_return;
    }
    marketingSnack(open, *held, marketingCleanError(failure));
    cancel->setEnabled(true);
    remove->setEnabled(true);
}

} // namespace

void marketingSnack(QWidget *anchor, ProviderContainer &container, const QString &message)
{
    SnackBarOptions options;
    options.clock = container.read(clockProvider);
    SnackBar::show(anchor, message, options);
}

QComboBox *marketingDropdown(const MarketingChoices &choices, const QString &value,
                             std::function<void(const QString &)> onChange, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    for (const MarketingChoice &choice : choices)
        box->addItem(choice.label, choice.value);
    box->setCurrentIndex(std::max(0, box->findData(value)));
    box->setEnabled(bool(onChange));
    if (onChange)
        QObject::connect(box, &QComboBox::activated, box,
                         [box, onChange](int index) { onChange(box->itemData(index).toString()); });
    return box;
}

MarketingFilterBar::MarketingFilterBar(QList<QWidget *> filters, std::function<void()> onRefresh,
                                       QWidget *parent)
    : QFrame(parent)
    , m_count(new QLabel(this))
    , m_saving(new ProgressRing(16, 2.0, QColor(), this))
    , m_loading(new ProgressRing(16, 2.0, QColor(), this))
    , m_refresh(new QToolButton(this))
{
    setObjectName(u"marketingFilterBar"_s);
    setProperty("card", true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    for (QWidget *filter : filters)
        row->addWidget(filter, 1);
    m_count->setObjectName(u"marketingCountPill"_s);
    m_count->setProperty("textStyle", u"labelMedium"_s);
    m_count->setStyleSheet(u"font-weight: 600; padding: 2px 10px; border-radius: 10px;"_s);
    row->addWidget(m_count);
    row->addWidget(m_saving);
    m_refresh->setObjectName(u"marketingRefresh"_s);
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, appliedTheme().colors().onSurfaceVariant));
    row->addWidget(m_refresh);
    row->addWidget(m_loading);
    connect(m_refresh, &QToolButton::clicked, this, [onRefresh] { onRefresh(); });
    show(0, false, false);
}

void MarketingFilterBar::show(std::int64_t total, bool loading, bool saving)
{
    m_count->setText(QString::number(total));
    m_count->setVisible(total > 0);
    m_saving->setVisible(saving);
    // While loading, the button gives way to a ring and cannot be pressed.
    m_refresh->setEnabled(!loading);
    m_refresh->setVisible(!loading);
    m_loading->setVisible(loading);
}

QLabel *marketingStatusChip(const QString &status, QWidget *parent)
{
    auto *chip = new QLabel(marketingTitle(status), parent);
    chip->setObjectName(u"marketingStatusChip"_s);
    chip->setTextFormat(Qt::PlainText);
    const QColor color = marketingStatusColor(status);
    QColor pale = color;
    pale.setAlphaF(0.12);
    chip->setStyleSheet(u"color: %1; background: rgba(%2, %3, %4, 0.12); border-radius: 10px; "
                        "padding: 2px 10px; font-weight: 600;"_s.arg(color.name())
                            .arg(pale.red())
                            .arg(pale.green())
                            .arg(pale.blue()));
    chip->setProperty("statusColor", color.name());
    return chip;
}

QFrame *marketingInfoChip(LineIcon icon, const QString &text, QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(u"marketingInfoChip"_s);
    chip->setProperty("filterChip", true);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 10, 2);
    row->setSpacing(4);
    auto *mark = new QLabel(chip);
    mark->setPixmap(lineIcon(icon, appliedTheme().colors().onSurfaceVariant).pixmap(14, 14));
    row->addWidget(mark);
    auto *label = new QLabel(text, chip);
    label->setObjectName(u"marketingInfoChipText"_s);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", u"labelMedium"_s);
    row->addWidget(label);
    return chip;
}

QString marketingLabelText(const QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

QStringList marketingChipTexts(const QWidget *root)
{
    QStringList texts;
    for (QLabel *label : root->findChildren<QLabel *>(u"marketingInfoChipText"_s))
        texts << label->text();
    return texts;
}

QLabel *marketingText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString marketingStoreCurrency(ProviderContainer &container)
{
    const AuthState session = container.read(sessionContextProvider);
    const auto &store = session.selectedStore();
    if (!store || !store->currency() || store->currency()->isEmpty())
        return QString::fromLatin1(kDefaultCurrency);
    return *store->currency();
}

QLabel *marketingErrorBanner(QWidget *parent)
{
    auto *banner = new QLabel(parent);
    banner->setObjectName(u"marketingErrorBanner"_s);
    banner->setTextFormat(Qt::PlainText);
    banner->setWordWrap(true);
    banner->setProperty("error", true);
    banner->setContentsMargins(16, 10, 16, 10);
    banner->hide();
    return banner;
}

MarketingCard::MarketingCard(const QString &name, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(name);
    setProperty("card", true);
    new QVBoxLayout(this);
}

QString MarketingCard::status() const
{
    return marketingLabelText(this, u"marketingStatusChip"_s);
}

QStringList MarketingCard::chipTexts() const
{
    return marketingChipTexts(this);
}

std::pair<QVBoxLayout *, QLabel *> MarketingCard::begin(const Top &top)
{
    delete m_body;
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(8);

    auto *head = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    QLabel *title = marketingText(top.title, top.titleName, m_body);
    title->setStyleSheet(u"font-weight: 700;"_s);
    names->addWidget(title);
    QLabel *subtitle = marketingText(top.subtitle, top.subtitleName, m_body);
    subtitle->setProperty("muted", true);
    names->addWidget(subtitle);
    head->addLayout(names, 1);
    head->addWidget(marketingStatusChip(top.status, m_body), 0, Qt::AlignTop);
    m_menu = makeListRowMenu(top.actions, u"marketingRowMenu"_s, m_body);
    head->addWidget(m_menu, 0, Qt::AlignTop);
    column->addLayout(head);
    return {column, title};
}

void MarketingCard::addChips(QVBoxLayout *column, const QList<std::pair<LineIcon, QString>> &chips)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    for (const auto &[icon, text] : chips)
        row->addWidget(marketingInfoChip(icon, text, m_body));
    row->addStretch(1);
    column->addLayout(row);
}

void MarketingCard::finish()
{
    // Made after the tile was shown: it shows only when told.
    m_body->show();
}

ListBody *marketingListBody(MarketingListView *list, const QString &emptyName,
                            const QString &emptyText, LineIcon icon, int top,
                            std::function<void()> refresh, QWidget *parent)
{
    ListBodyLook look;
    look.ring = 28;
    look.ringWidth = 2.5;
    look.empty = {.name = emptyName, .text = emptyText, .icon = icon, .muted = true, .top = top};
    look.refresh = std::move(refresh);
    return new ListBody(look, list, parent);
}

void MarketingTabFace::show(const std::optional<QString> &error, std::int64_t total, bool loading,
                            bool saving, bool hasRows) const
{
    banner->setText(error.value_or(QString()));
    banner->setVisible(error.has_value());
    bar->show(total, loading, saving);
    newButton->setEnabled(!saving);
    body->show(hasRows, loading);
    list->rebindTiles();
}

MarketingFormSection::MarketingFormSection(const QString &title, QList<QWidget *> children,
                                           QWidget *parent)
    : QFrame(parent)
    , m_children(std::move(children))
    , m_grid(new QGridLayout)
{
    setObjectName(u"marketingFormSection"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    auto *heading = new QLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textStyle", u"titleMedium"_s);
    heading->setStyleSheet(u"font-weight: 700;"_s);
    column->addWidget(heading);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(8);
    column->addLayout(m_grid);
    for (QWidget *child : m_children)
        child->setParent(this);
    place();
}

void MarketingFormSection::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    place();
}

void MarketingFormSection::place()
{
    const int columns = width() >= kMarketingTwoColumns ? 2 : 1;
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget *child : m_children)
        m_grid->removeWidget(child);
    int at = 0;
    for (QWidget *child : m_children) {
        m_grid->addWidget(child, at / columns, at % columns);
        ++at;
    }
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

MarketingField::MarketingField(const QString &label, QWidget *control, const QString &help,
                               QWidget *parent)
    : QWidget(parent)
    , m_control(control)
    , m_problem(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *caption = new QLabel(label, this);
    caption->setObjectName(u"marketingFieldLabel"_s);
    caption->setTextFormat(Qt::PlainText);
    caption->setProperty("textStyle", u"labelMedium"_s);
    column->addWidget(caption);
    control->setParent(this);
    column->addWidget(control);
    if (!help.isEmpty()) {
        auto *line = new QLabel(help, this);
        line->setObjectName(u"marketingFieldHelp"_s);
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setProperty("muted", true);
        line->setProperty("textStyle", u"bodySmall"_s);
        column->addWidget(line);
    }
    m_problem->setObjectName(u"marketingFieldProblem"_s);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setProperty("error", true);
    m_problem->hide();
    column->addWidget(m_problem);
}

void MarketingField::setProblem(const QString &message)
{
    m_problem->setText(message);
    m_problem->setVisible(!message.isEmpty());
    setStyleProperty(m_control, "error", !message.isEmpty());
}

QString MarketingField::problem() const
{
    return m_problem->isVisible() ? m_problem->text() : QString();
}

bool marketingPlaceRefusal(QWidget *root, const QString &prefix, std::exception_ptr failure)
{
    const QList<FieldMessage> messages = refusalFieldMessages(failure);
    for (const FieldMessage &entry : messages) {
        if (auto *box = root->findChild<MarketingField *>(prefix + entry.field))
            box->setProblem(entry.message);
    }
    return !messages.isEmpty();
}

QCoro::Task<> marketingHistoryDialog(QWidget *parent, ProviderContainer &container,
                                     const QString &title, const QString &empty,
                                     QCoro::Task<QList<MarketingHistoryRow>> page)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"marketingHistoryDialog"_s);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(heading);
    auto *body = new QStackedWidget(dialog);
    body->setFixedSize(kMarketingHistoryWidth, kMarketingHistoryHeight);
    auto *ringPage = new QWidget(body);
    auto *ringLayout = new QVBoxLayout(ringPage);
    ringLayout->addWidget(new ProgressRing(28, 2.5, QColor(), ringPage), 0, Qt::AlignCenter);
    body->addWidget(ringPage);
    auto *message = new QLabel(body);
    message->setObjectName(u"marketingHistoryMessage"_s);
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    body->addWidget(message);
    auto *rows = new QListWidget(body);
    rows->setObjectName(u"marketingHistoryRows"_s);
    body->addWidget(rows);
    column->addWidget(body);
    auto *close = makeButton(ButtonKind::text, u"Close"_s, dialog);
    close->setObjectName(u"marketingHistoryClose"_s);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignRight);

    QPointer<QDialog> open(dialog);
    auto shown = showModal(dialog);
    std::optional<QList<MarketingHistoryRow>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await std::move(page);
    } catch (...) {
        failure = std::current_exception();
    }
    if (open) {
        const ColorScheme &colors = appliedTheme().colors();
        if (failure) {
            message->setText(marketingCleanError(failure));
            body->setCurrentWidget(message);
        } else if (answer->isEmpty()) {
            message->setText(empty);
            body->setCurrentWidget(message);
        } else {
            for (const MarketingHistoryRow &row : *answer) {
                auto *item = new QListWidgetItem(
                    lineIcon(row.icon, row.iconColor.isEmpty() ? colors.onSurfaceVariant
                                                               : QColor(row.iconColor)),
                    row.title + u'\n' + row.subtitle +
                        (row.trailing.isEmpty() ? QString() : u"\n"_s + row.trailing),
                    rows);
                item->setData(Qt::UserRole, row.title);
                item->setData(Qt::UserRole + 1, row.subtitle);
                item->setData(Qt::UserRole + 2, row.trailing);
            }
            body->setCurrentWidget(rows);
        }
    }
    co_await std::move(shown);
    if (open)
        open->deleteLater();
    Q_UNUSED(container);
}

QCoro::Task<> marketingConfirmDelete(QWidget *parent, ProviderContainer &container,
                                     const QString &title, const QString &message,
                                     std::function<QCoro::Task<>()> action)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"marketingConfirmDialog"_s);
    dialog->setWindowTitle(title);
    auto *column = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(heading);
    auto *text = new QLabel(message, dialog);
    text->setObjectName(u"marketingConfirmMessage"_s);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = makeButton(ButtonKind::text, u"Cancel"_s, dialog);
    cancel->setObjectName(u"marketingConfirmCancel"_s);
    auto *remove = makeButton(ButtonKind::filled, u"Delete"_s, dialog);
    remove->setObjectName(u"marketingConfirmDelete"_s);
    remove->setProperty("destructive", true);
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    ProviderContainer *held = &container;
    TaskScope tasks;
    QPointer<QDialog> open(dialog);
    QObject::connect(remove, &QPushButton::clicked, dialog, [=, &tasks] {
        tasks.start(marketingConfirmRun(open, cancel, remove, action, held), u"marketing delete"_s);
    });
    co_await showModal(dialog);
    if (open)
        open->deleteLater();
}

} // namespace kelvra
