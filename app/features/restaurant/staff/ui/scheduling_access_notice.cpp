#include "features/restaurant/staff/ui/scheduling_access_notice.h"

#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

SchedulingAccessNotice::SchedulingAccessNotice(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"schedulingAccessNotice"_s);
    const ColorScheme &colors = appliedTheme().colors();
    m_faces = new QStackedLayout(this);
    m_faces->setContentsMargins(0, 0, 0, 0);

    m_checking = new QProgressBar(this);
    m_checking->setObjectName(u"schedulingAccessChecking"_s);
    m_checking->setRange(0, 0);
    m_checking->setTextVisible(false);
    m_checking->setFixedHeight(4);
    m_faces->addWidget(m_checking);

    m_nothing = new QWidget(this);
    m_nothing->setFixedHeight(0);
    m_faces->addWidget(m_nothing);

    m_noAccess = plainLabel(schedulingManagerRequiredMessage(), this);
    m_noAccess->setObjectName(u"schedulingAccessNoAccess"_s);
    m_noAccess->setWordWrap(true);
    m_noAccess->setProperty("muted", true);
    m_noAccess->setContentsMargins(16, 8, 16, 4);
    m_faces->addWidget(m_noAccess);

    m_retry =
        makeButton(ButtonKind::text, lineIcon(LineIcon::refresh, colors.primary), QString(), this);
    m_retry->setObjectName(u"schedulingAccessRetry"_s);
    m_faces->addWidget(m_retry);
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(schedulingManagerProvider); });

    m_managerWatch = m_container.listen(
        schedulingManagerProvider,
        [this](const AsyncValue<bool> *, const AsyncValue<bool> &) { render(); });
    render();
}

void SchedulingAccessNotice::render()
{
    const AsyncValue<bool> manager = m_container.read(schedulingManagerProvider);
    if (manager.isLoading() || (!manager.hasValue() && !manager.hasError())) {
        m_face = Face::checking;
        m_faces->setCurrentWidget(m_checking);
    } else if (manager.hasError()) {
        m_face = Face::failed;
        // A button reads "&" as a shortcut mark; the server's text keeps its own.
        const QString reason = schedulingErrorMessage(manager.error()).replace(u'&', u"&&"_s);
        m_retry->setText(u"Manager access unavailable: "_s + reason + u" Retry"_s);
        m_retry->setAccessibleName(QString(m_retry->text()).replace(u"&&"_s, u"&"_s));
        m_faces->setCurrentWidget(m_retry);
    } else if (manager.value()) {
        m_face = Face::manager;
        m_faces->setCurrentWidget(m_nothing);
    } else {
        m_face = Face::noAccess;
        m_faces->setCurrentWidget(m_noAccess);
    }
    // A manager's notice takes no room at all.
    setFixedHeight(m_face == Face::manager ? 0 : m_faces->currentWidget()->sizeHint().height());
}

} // namespace kelvra

#include "moc_scheduling_access_notice.cpp"
