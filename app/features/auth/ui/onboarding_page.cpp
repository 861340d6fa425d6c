#include "features/auth/ui/onboarding_page.h"

#include "features/auth/state/onboarding_provider.h"
#include "features/auth/ui/error_snack_bar.h"
#include "features/auth/ui/limited_width_column.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

OnboardingPage buildOnboardingPage(QWidget *screen, const QString &title, int maxContentWidth)
{
    OnboardingPage page;
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(screen);
    page.back = bar->addButton({.objectName = u"backButton"_s, .toolTip = u"Back"_s});
    page.title = bar->addTitle(title, {.alignment = Qt::AlignCenter});
    page.title->setObjectName(u"pageTitle"_s);
    bar->addSpacing(page.back->sizeHint().width());
    layout->addWidget(bar);
    auto *columnWidget = new LimitedWidthColumn(maxContentWidth);
    layout->addWidget(scrollingColumn(columnWidget, screen), 1);
    page.body = columnWidget->content();
    page.column = columnWidget->column();
    page.column->setSpacing(12);
    return page;
}

QProgressBar *addOnboardingProgress(const OnboardingPage &page, double fraction,
                                    const QString &caption)
{
    auto *progress = new QProgressBar(page.body);
    progress->setObjectName(u"stepProgress"_s);
    progress->setRange(0, 100);
    progress->setValue(qRound(fraction * 100));
    progress->setTextVisible(false);
    progress->setFixedHeight(6);
    page.column->addWidget(progress);
    auto *label = new QLabel(caption, page.body);
    label->setObjectName(u"stepLabel"_s);
    label->setProperty("muted", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    page.column->addWidget(label, 0, Qt::AlignHCenter);
    return progress;
}

void addOnboardingHeader(const OnboardingPage &page, int lineIcon, const QString &title,
                         const QString &line)
{
    const ColorScheme &colors = appliedTheme().colors();
    constexpr int size = 72;
    const qreal ratio = page.body->devicePixelRatioF();
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor tint = colors.primary;
        tint.setAlphaF(0.12);
        painter.setBrush(tint);
        painter.drawEllipse(QRectF(0, 0, size, size));
        painter.drawPixmap(
            18, 18, lineIconPixmap(static_cast<LineIcon>(lineIcon), colors.primary, 36, ratio));
    }
    auto *icon = new QLabel(page.body);
    icon->setPixmap(pixmap);
    page.column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *heading = new QLabel(title, page.body);
    heading->setObjectName(u"headerTitle"_s);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    heading->setAlignment(Qt::AlignHCenter);
    heading->setWordWrap(true);
    page.column->addWidget(heading);
    auto *under = new QLabel(line, page.body);
    under->setProperty("muted", true);
    under->setAlignment(Qt::AlignHCenter);
    under->setWordWrap(true);
    page.column->addWidget(under);
}

QLabel *onboardingCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

QLabel *onboardingFieldError(QWidget *parent, const QString &objectName)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setObjectName(objectName);
    label->setProperty("error", true);
    label->setProperty("textStyle", u"bodySmall"_s);
    label->setWordWrap(true);
    label->hide();
    return label;
}

void showOnboardingFieldError(QWidget *field, QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
    if (field)
        setStyleProperty(field, "error", !text.isEmpty());
}

Subscription showOnboardingErrors(ProviderContainer &container, QWidget *anchor)
{
    QPointer<QWidget> shown(anchor);
    ProviderContainer *holder = &container;
    return container.listen(onboardingProvider, [shown, holder](const OnboardingState *previous,
                                                                const OnboardingState &next) {
        if (!shown || !next.errorMessage() ||
            (previous && previous->errorMessage() == next.errorMessage()))
            return;
        showErrorSnackBar(shown, *next.errorMessage());
        // Cleared after the notification round, not from inside it.
        QMetaObject::invokeMethod(
            shown, [holder] { holder->notifier(onboardingProvider)->clearError(); },
            Qt::QueuedConnection);
    });
}

} // namespace kelvra
