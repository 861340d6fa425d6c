#include "features/restaurant/common/ui/restaurant_data_gate.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantDataGate::Face RestaurantDataGate::faceFor(bool isLoading, bool hasLoaded)
{
    if (hasLoaded)
        return Face::content;
    return isLoading ? Face::loading : Face::empty;
}

RestaurantDataGate::RestaurantDataGate(bool isLoading, bool hasLoaded,
                                       std::function<void()> onRetry, QWidget *child,
                                       QWidget *parent)
    : QWidget(parent)
    , m_onRetry(std::move(onRetry))
    , m_child(child ? child : new QWidget)
{
    setObjectName(u"restaurantDataGate"_s);
    m_faces = new QStackedLayout(this);
    m_faces->setContentsMargins(0, 0, 0, 0);
    m_faces->addWidget(m_child);

    m_loading = new QWidget(this);
    m_loading->setObjectName(u"restaurantDataGateLoading"_s);
    auto *spin = new QVBoxLayout(m_loading);
    spin->addStretch(1);
    spin->addWidget(new ProgressRing(36, 3.0, QColor(), m_loading), 0, Qt::AlignCenter);
    spin->addStretch(1);
    m_faces->addWidget(m_loading);

    m_empty = new QWidget(this);
    m_empty->setObjectName(u"restaurantDataGateEmpty"_s);
    auto *column = new QVBoxLayout(m_empty);
    column->setSpacing(12);
    column->addStretch(1);
    auto *text = new QLabel(u"Data has not been loaded."_s, m_empty);
    text->setObjectName(u"restaurantDataGateText"_s);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignCenter);
    auto *retry = makeButton(ButtonKind::outlined,
                             lineIcon(LineIcon::refresh, appliedTheme().colors().primary),
                             u"Retry"_s, m_empty);
    retry->setObjectName(u"restaurantDataGateRetry"_s);
    connect(retry, &QPushButton::clicked, this, [this] {
        if (m_onRetry)
            m_onRetry();
    });
    column->addWidget(retry, 0, Qt::AlignCenter);
    column->addStretch(1);
    m_retry = retry;
    m_faces->addWidget(m_empty);

    setFlags(isLoading, hasLoaded);
}

void RestaurantDataGate::setFlags(bool isLoading, bool hasLoaded)
{
    m_face = faceFor(isLoading, hasLoaded);
    switch (m_face) {
    case Face::content:
        m_faces->setCurrentWidget(m_child);
        break;
    case Face::loading:
        m_faces->setCurrentWidget(m_loading);
        break;
    case Face::empty:
        m_faces->setCurrentWidget(m_empty);
        break;
    }
}

} // namespace kelvra

#include "moc_restaurant_data_gate.cpp"
