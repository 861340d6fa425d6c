#include "features/restaurant/orders/ui/new_order_dialog.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kNewOrderDialogWidth = 360;
constexpr int kNewOrderDialogButtonSize = 48;

QToolButton *newOrderDialogStep(LineIcon icon, const QString &tip, const QString &name,
                                QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(lineIcon(icon, colors.primary, colors.outline));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFixedSize(kNewOrderDialogButtonSize, kNewOrderDialogButtonSize);
    return button;
}

} // namespace

NewOrderDialog::NewOrderDialog(TableModel table, StartCallback onStart, QWidget *parent)
    : QDialog(parent)
    , m_table(std::move(table))
    , m_onStart(std::move(onStart))
{
    setObjectName(u"newOrderDialog"_s);
    const QString title = u"New Order - Table "_s + m_table.name();
    setWindowTitle(title);
    setModal(true);
    int width = kNewOrderDialogWidth;
    if (parent)
        width = std::max(240, std::min(width, parent->window()->width() - 48));
    setFixedWidth(width);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);
    QLabel *heading = plainLabel(title, this);
    heading->setObjectName(u"newOrderDialogTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    heading->setWordWrap(true);
    outer->addWidget(heading);

    auto *guests = new QHBoxLayout;
    guests->setSpacing(4);
    QLabel *caption = plainLabel(u"Guest Count:"_s, this);
    caption->setProperty("textStyle", u"bodyLarge"_s);
    guests->addWidget(caption);
    guests->addStretch(1);
    m_minus =
        newOrderDialogStep(LineIcon::minus, u"Fewer guests"_s, u"newOrderGuestsMinus"_s, this);
    guests->addWidget(m_minus);
    m_count = plainLabel(QString(), this);
    m_count->setObjectName(u"newOrderGuestCount"_s);
    m_count->setProperty("textStyle", u"headlineMedium"_s);
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setMinimumWidth(48);
    guests->addWidget(m_count);
    m_plus = newOrderDialogStep(LineIcon::plus, u"More guests"_s, u"newOrderGuestsPlus"_s, this);
    guests->addWidget(m_plus);
    caption->setBuddy(m_count);
    m_count->setAccessibleName(u"Guest Count"_s);
    outer->addLayout(guests);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"newOrderCancel"_s);
    m_cancel->setAutoDefault(false);
    m_start = makeButton(ButtonKind::filled, u"Start Order"_s, this);
    m_start->setObjectName(u"newOrderStart"_s);
    m_start->setAutoDefault(false);
    m_start->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_start);
    outer->addLayout(buttons);

    connect(m_minus, &QToolButton::clicked, this, [this] {
        if (m_guestCount >= 2)
            setGuestCount(m_guestCount - 1);
    });
    connect(m_plus, &QToolButton::clicked, this, [this] { setGuestCount(m_guestCount + 1); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_start, &QPushButton::clicked, this, [this] {
        // Closed first: the callback may show a message or open the next screen over it.
        const std::int64_t count = m_guestCount;
        StartCallback start = m_onStart;
        accept();
        if (start)
            start(count, QStringList());
    });

    // Every opening starts from the table's seats, whatever was chosen before.
    setGuestCount(m_table.seats());
}

void NewOrderDialog::setGuestCount(std::int64_t count)
{
    m_guestCount = count;
    m_count->setText(QString::number(count));
    // Minus never takes the count under 1; a table of no seats starts at 0 and stays there.
    m_minus->setEnabled(count >= 2);
}

NewOrderDialog *showNewOrderDialog(QWidget *parent, const TableModel &table,
                                   NewOrderDialog::StartCallback onStart)
{
    auto *dialog = new NewOrderDialog(table, std::move(onStart), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace kelvra

#include "moc_new_order_dialog.cpp"
