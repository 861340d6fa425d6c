#include "ui_common/snack_bar.h"

#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace kelvra {
namespace {

constexpr int kSnackMargin = 16; // floating inset from the window edges
constexpr int kMinWidth = 344;   // floating width bounds
constexpr int kMaxWidth = 600;
constexpr int kSnackLift = 100;
constexpr int kSnackIconSize = 20;

QColor snackToneBackground(SnackBarTone tone)
{
    switch (tone) {
    case SnackBarTone::success:
        return material::green700();
    case SnackBarTone::warning:
        return material::orange700();
    case SnackBarTone::error:
        return appliedTheme().colors().error;
    case SnackBarTone::plain:
        break;
    }
    return QColor();
}

const char *snackToneName(SnackBarTone tone)
{
    switch (tone) {
    case SnackBarTone::success:
        return "success";
    case SnackBarTone::warning:
        return "warning";
    case SnackBarTone::error:
        return "error";
    case SnackBarTone::plain:
        break;
    }
    return "plain";
}

} // namespace

SnackBarOptions liftedSnackOptions(SnackBarTone tone, std::optional<LineIcon> icon,
                                   std::chrono::milliseconds duration)
{
    SnackBarOptions options;
    options.duration = duration;
    options.tone = tone;
    options.icon = icon;
    options.bottomLift = kSnackLift;
    return options;
}

SnackBar *SnackBar::show(QWidget *anchor, const QString &text, SnackBarOptions options)
{
    if (!anchor)
        return nullptr;
    QWidget *window = anchor->window();
    const auto showing = window->findChildren<SnackBar *>(Qt::FindDirectChildrenOnly);
    for (SnackBar *old : showing)
        old->dismiss();
    auto *bar = new SnackBar(window, text, std::move(options));
    bar->place();
    bar->raise();
    bar->QWidget::show();
    return bar;
}

SnackBar::SnackBar(QWidget *window, const QString &text, SnackBarOptions options)
    : QFrame(window)
    , m_tone(options.tone)
    , m_bottomLift(std::max(0, options.bottomLift))
    , m_onAction(std::move(options.onAction))
    , m_floating(options.floating)
{
    setProperty("snackBar", true);
    setProperty("floating", m_floating);
    setProperty("tone", QString::fromLatin1(snackToneName(m_tone)));
    setAttribute(Qt::WA_StyledBackground);

    const QColor toneColor = snackToneBackground(m_tone);
    if (toneColor.isValid())
        setStyleSheet(QStringLiteral("QFrame[snackBar=\"true\"] { background-color: %1; }\n"
                                     "QLabel { color: #FFFFFFFF; }")
                          .arg(toneColor.name(QColor::HexArgb)));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 6, options.actionLabel.isEmpty() ? 16 : 8, 6);
    layout->setSpacing(8);
    if (options.icon) {
        const QColor iconColor =
            toneColor.isValid() ? QColor(Qt::white) : palette().color(QPalette::WindowText);
        m_icon = new QLabel(this);
        m_icon->setPixmap(
            lineIconPixmap(*options.icon, iconColor, kSnackIconSize, devicePixelRatioF()));
        m_icon->setFixedSize(kSnackIconSize, kSnackIconSize);
        layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    }
    m_label = plainLabel(text, this);
    m_label->setWordWrap(true);
    m_label->setMinimumHeight(36);
    m_label->setContentsMargins(0, 8, 0, 8);
    layout->addWidget(m_label, 1);
    if (!options.actionLabel.isEmpty()) {
        m_action = new QPushButton(options.actionLabel, this);
        m_action->setCursor(Qt::PointingHandCursor);
        layout->addWidget(m_action, 0, Qt::AlignVCenter);
        connect(m_action, &QPushButton::clicked, this, [this] {
            auto onAction = m_onAction;
            dismiss();
            if (onAction)
                onAction();
        });
    }

    const bool persists = options.persistUntilAction && m_action;
    if (options.duration && !persists) {
        Clock &clock = options.clock ? *options.clock : Clock::system();
        m_timer = clock.createTimer();
        m_timer->start(*options.duration, false, [this] { dismiss(); });
    }
    window->installEventFilter(this);
}

SnackBar::~SnackBar() = default;

QString SnackBar::text() const
{
    return m_label->text();
}

void SnackBar::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (m_timer)
        m_timer->stop();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    Q_EMIT dismissed();
    deleteLater();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void SnackBar::place()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    const int available = window->width() - (m_floating ? 2 * kSnackMargin : 0);
    const int width =
        m_floating ? std::min(available, std::clamp(sizeHint().width(), kMinWidth, kMaxWidth))
                   : window->width();
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    const int x = (window->width() - width) / 2;
    const int inset = m_floating ? (m_bottomLift > 0 ? m_bottomLift : kSnackMargin) : 0;
    const int y = window->height() - height - inset;
    setGeometry(x, y, width, height);
}

} // namespace kelvra

#include "moc_snack_bar.cpp"
