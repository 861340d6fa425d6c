#include "features/restaurant/shell/ui/restaurant_notice_strip.h"

#include "features/customer_display/state/customer_display_provider.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/shell/sync_view_style.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kRestaurantNoticeIconSize = 20;

QToolButton *restaurantNoticeButton(const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(kRestaurantNoticeIconSize, kRestaurantNoticeIconSize));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

QStringList restaurantDeviceNotices(ProviderContainer &container)
{
    QStringList notices;
    if (const std::optional<QString> hardware = container.read(restaurantHardwareNoticeProvider))
        notices << *hardware;
    if (const std::optional<QString> display =
            container.read(restaurantCustomerDisplayErrorProvider))
        notices << *display;
    return notices;
}

RestaurantNoticeStrip::RestaurantNoticeStrip(ProviderContainer &container, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_themeRedraw(this, [this] { present(); })
{
    setObjectName(u"restaurantNoticeStrip"_s);
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 8, 6);
    row->setSpacing(12);
    m_icon = new QLabel(this);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    m_text = new ElidedLabel(QString(), kTextLines, this);
    m_text->setObjectName(u"restaurantNoticeText"_s);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);
    m_details =
        restaurantNoticeButton(u"restaurantNoticeDetails"_s, u"Hardware issue details"_s, this);
    row->addWidget(m_details, 0, Qt::AlignVCenter);
    m_dismiss =
        restaurantNoticeButton(u"restaurantNoticeDismiss"_s, u"Dismiss hardware notice"_s, this);
    row->addWidget(m_dismiss, 0, Qt::AlignVCenter);

    connect(m_details, &QToolButton::clicked, this, [this] {
        auto *dialog =
            new RestaurantNoticeDetailsDialog(restaurantDeviceNotices(m_container), window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
    connect(m_dismiss, &QToolButton::clicked, this, [this] {
        m_container.notifier(restaurantHardwareNoticeProvider)->clear();
        m_container.notifier(restaurantCustomerDisplayErrorProvider)->set(std::nullopt);
    });

    const auto changed = [this](const std::optional<QString> *, const std::optional<QString> &) {
        present();
    };
    m_hardware = m_container.listen(restaurantHardwareNoticeProvider, changed);
    m_display = m_container.listen(restaurantCustomerDisplayErrorProvider, changed);
    present();
}

RestaurantNoticeStrip::~RestaurantNoticeStrip()
{
    m_hardware.close();
    m_display.close();
}

void RestaurantNoticeStrip::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    m_themeRedraw.changed(event);
}

void RestaurantNoticeStrip::present()
{
    m_themeRedraw.drawn();
    const QStringList notices = restaurantDeviceNotices(m_container);
    setHidden(notices.isEmpty());
    if (notices.isEmpty())
        return;
    const ColorScheme &colors = appliedTheme().colors();
    setStyleSheet(u"#restaurantNoticeStrip { background: %1; }"
                  "#restaurantNoticeStrip QLabel { color: %2; }"_s.arg(colors.error.name(),
                                                                       colors.onError.name()));
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, colors.onError);
    m_text->setPalette(palette);
    sync_view::setIcon(m_icon, LineIcon::warning, colors.onError, kRestaurantNoticeIconSize);
    m_details->setIcon(lineIcon(LineIcon::info, colors.onError));
    m_dismiss->setIcon(lineIcon(LineIcon::close, colors.onError));
    const QString text = notices.join(QLatin1Char('\n'));
    m_text->setText(text);
    m_text->setToolTip(text);
}

RestaurantNoticeDetailsDialog::RestaurantNoticeDetailsDialog(const QStringList &notices,
                                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"restaurantNoticeDetailsDialog"_s);
    setWindowTitle(u"Hardware needs attention"_s);
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto *title = new QLabel(u"Hardware needs attention"_s, this);
    title->setObjectName(u"restaurantNoticeDetailsTitle"_s);
    QFont bold = title->font();
    scaleFont(bold, 1.25);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    column->addWidget(title);
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(u"restaurantNoticeDetailsText"_s);
    m_view->setReadOnly(true);
    m_view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_view->setPlainText(notices.join(u"\n\n"_s));
    m_view->setMinimumSize(360, 120);
    column->addWidget(m_view, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    m_close->setObjectName(u"restaurantNoticeDetailsClose"_s);
    actions->addWidget(m_close);
    column->addLayout(actions);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace kelvra

#include "moc_restaurant_notice_strip.cpp"
