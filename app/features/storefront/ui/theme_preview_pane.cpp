#include "features/storefront/ui/theme_preview_pane.h"

#include "features/storefront/ui/theme_preview_surface_loader.h"
#include "foundation/state/provider_container.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/segmented_buttons.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kThemePreviewButtonSize = 34;
constexpr qreal kThemePreviewCornerRadius = 12;

// Lets the pane fit the box whenever the scrolling area's visible part changes size.
class ThemePreviewViewportWatch : public QObject {
public:
    ThemePreviewViewportWatch(QObject *parent, std::function<void()> changed)
        : QObject(parent)
        , m_changed(std::move(changed))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_changed();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

ThemePreviewPane::ThemePreviewPane(ProviderContainer &container, ThemePreviewController &controller,
                                   QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(controller)
{
    setObjectName(u"themePreviewPane"_s);
    setBackgroundRole(QPalette::AlternateBase); // the surface-container-highest colour
    setAutoFillBackground(true);
    const auto &colors = appliedTheme().colors();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(12, 6, 12, 6);
    toolbar->setSpacing(8);
    auto *eye = new QLabel(this);
    eye->setPixmap(lineIconPixmap(LineIcon::eye, colors.onSurfaceVariant, 22, devicePixelRatioF()));
    toolbar->addWidget(eye);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(styledPlainLabel(u"Live preview"_s, u"titleSmall"_s, this));
    titles->addWidget(styledPlainLabel(u"Read-only storefront preview"_s, u"bodySmall"_s, this));
    toolbar->addLayout(titles, 1);

    m_devices = new SegmentedButtons(this);
    m_devices->setObjectName(u"themePreviewDevices"_s);
    const struct {
        LineIcon icon;
        const char16_t *name;
    } deviceLooks[] = {{LineIcon::monitor, u"Desktop"},
                       {LineIcon::devices, u"Tablet"},
                       {LineIcon::mobile, u"Phone"}};
    for (int i = 0; i < themePreviewDevices().size(); ++i) {
        QPushButton *segment =
            m_devices->addSegment(themePreviewDevices().at(i), QString(),
                                  lineIcon(deviceLooks[i].icon, colors.onSurfaceVariant));
        segment->setMinimumSize(kThemePreviewButtonSize, kThemePreviewButtonSize);
        segment->setToolTip(QString::fromUtf16(deviceLooks[i].name));
        segment->setAccessibleName(QString::fromUtf16(deviceLooks[i].name));
    }
    m_devices->setSelected(m_controller.device());
    connect(m_devices, &SegmentedButtons::chosen, this, &ThemePreviewPane::chooseDevice);
    toolbar->addWidget(m_devices);

    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(u"themePreviewRefresh"_s);
    m_refresh->setToolTip(u"Refresh preview"_s);
    m_refresh->setAccessibleName(u"Refresh preview"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant, colors.outline));
    m_refresh->setMinimumSize(kThemePreviewButtonSize, kThemePreviewButtonSize);
    m_refresh->setEnabled(false);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_controller.refresh(); });
    toolbar->addWidget(m_refresh);
    column->addLayout(toolbar);
    column->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    auto *unavailable = styledPlainLabel(u"Preview unavailable"_s, u"bodyMedium"_s, m_body);
    unavailable->setObjectName(u"themePreviewUnavailable"_s);
    unavailable->setAlignment(Qt::AlignCenter);
    m_body->addWidget(unavailable);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setBackgroundRole(QPalette::AlternateBase);
    auto *stage = new QWidget(m_scroll);
    stage->setBackgroundRole(QPalette::AlternateBase);
    auto *stageRow = new QHBoxLayout(stage);
    stageRow->setContentsMargins(kThemePreviewMargin, kThemePreviewMargin, kThemePreviewMargin,
                                 kThemePreviewMargin);
    m_box = new QFrame(stage);
    m_box->setObjectName(u"themePreviewBox"_s);
    m_box->setStyleSheet(
        u"QFrame#themePreviewBox { background: %1; border: 1px solid %2; "
        u"border-radius: %3px; }"_s.arg(colors.surface.name(), colors.outlineVariant.name())
            .arg(int(kThemePreviewCornerRadius)));
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(1, 1, 1, 1);
    stageRow->addWidget(m_box, 0, Qt::AlignTop | Qt::AlignHCenter);
    m_scroll->setWidget(stage);
    m_scroll->viewport()->installEventFilter(
        new ThemePreviewViewportWatch(this, [this] { fitBox(); }));
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);
}

ThemePreviewPane::~ThemePreviewPane()
{
    // The view before its parent widgets, and no load into it from now on.
    m_controller.attachView({});
    m_surface.reset();
}

void ThemePreviewPane::initPreview()
{
    if (m_surface)
        return;
    if (!m_controller.prepare())
        return;
    const ThemePreviewSurfaceMaker make = m_container.read(themePreviewSurfaceMakerProvider);
    ThemePreviewController *controller = &m_controller;
    ThemePreviewSurfaceSetup setup;
    setup.allowNavigation = [controller](const QUrl &url) {
        return controller->allowsNavigation(url);
    };
    setup.clickGuardScript = themePreviewClickGuardScript();
    m_surface = make ? make(m_box, std::move(setup)) : nullptr;
    if (!m_surface)
        return;
    m_surface->widget()->setObjectName(u"themePreviewView"_s);
    m_box->layout()->addWidget(m_surface->widget());
    ThemePreviewSurface *surface = m_surface.get();
    m_controller.attachView([surface](const QUrl &url) { surface->load(url); });
    m_refresh->setEnabled(true);
    m_body->setCurrentWidget(m_scroll);
    fitBox();
    // Right after this build, as the editor's layout is finished first.
    QTimer::singleShot(0, this, [this] { m_controller.refresh(); });
}

int ThemePreviewPane::pageWidth() const
{
    return themePreviewWidth(m_controller.device(), width());
}

void ThemePreviewPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    initPreview();
}

void ThemePreviewPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBox();
}

void ThemePreviewPane::chooseDevice(const QString &device)
{
    // Only the box changes: the page is not loaded again.
    m_controller.setDevice(device);
    fitBox();
}

void ThemePreviewPane::fitBox()
{
    const int width = pageWidth();
    const int height = std::max(0, m_scroll->viewport()->height() - 2 * kThemePreviewMargin);
    m_box->setFixedSize(width, height);
    if (!m_surface)
        return;
    // Curved corners that clip the page.
    QWidget *view = m_surface->widget();
    const QSize inner(std::max(0, width - 2), std::max(0, height - 2));
    QPainterPath corners;
    corners.addRoundedRect(QRectF(QPointF(0, 0), inner), kThemePreviewCornerRadius - 1,
                           kThemePreviewCornerRadius - 1);
    view->setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

QWidget *makeThemePreviewPane(ProviderContainer &container, ThemePreviewController &controller,
                              QWidget *parent)
{
    return new ThemePreviewPane(container, controller, parent);
}

} // namespace kelvra

#include "moc_theme_preview_pane.cpp"
