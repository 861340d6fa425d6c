#include "features/marketing/ui/marketing_admin_list.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

PooledListOptions marketingListOptions()
{
    PooledListOptions options;
    options.objectName = u"marketingList"_s;
    options.margin = 16;
    options.gap = 10;
    options.estimate = 120;
    options.footerNeedsRows = true;
    return options;
}

} // namespace

MarketingListView::MarketingListView(QAbstractItemModel *model, MakeTile make, BindTile bind,
                                     QWidget *parent)
    : PooledListView(model, marketingListOptions(), parent)
    , m_make(std::move(make))
    , m_bind(std::move(bind))
{
    setHasMore(false);
    // Room for the floating button over the last row.
    setBottomInset(72);
}

QWidget *MarketingListView::createTile(int row)
{
    QWidget *tile = m_make(column());
    bindTile(tile, row);
    return tile;
}

void MarketingListView::bindTile(QWidget *tile, int row)
{
    m_bind(tile, row);
}

MarketingListPages makeMarketingListPages(QWidget *parent, LineIcon emptyIcon, int emptyTop,
                                          const QString &emptyName, const QString &emptyText,
                                          QAbstractScrollArea *list,
                                          const std::function<void()> &refresh)
{
    MarketingListPages pages;
    pages.body = new QStackedWidget(parent);
    auto *ringPage = new QWidget(pages.body);
    (new QVBoxLayout(ringPage))
        ->addWidget(new ProgressRing(28, 2.5, QColor(), ringPage), 0, Qt::AlignCenter);
    pages.body->addWidget(ringPage);
    auto *emptyScroll = new QScrollArea(pages.body);
    emptyScroll->setWidgetResizable(true);
    emptyScroll->setFrameShape(QFrame::NoFrame);
    auto *emptyPage = new QWidget;
    auto *emptyColumn = new QVBoxLayout(emptyPage);
    emptyColumn->addSpacing(emptyTop);
    auto *icon = new QLabel(emptyPage);
    icon->setPixmap(lineIcon(emptyIcon, appliedTheme().colors().onSurfaceVariant).pixmap(48, 48));
    emptyColumn->addWidget(icon, 0, Qt::AlignHCenter);
    pages.empty = new QLabel(emptyText, emptyPage);
    pages.empty->setObjectName(emptyName);
    pages.empty->setTextFormat(Qt::PlainText);
    pages.empty->setProperty("muted", true);
    emptyColumn->addWidget(pages.empty, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    emptyScroll->setWidget(emptyPage);
    pages.body->addWidget(emptyScroll);
    pages.body->addWidget(list);
    for (QAbstractScrollArea *area : {static_cast<QAbstractScrollArea *>(emptyScroll), list}) {
        auto *pull = new PullToRefreshWatcher(area);
        QObject::connect(pull, &PullToRefreshWatcher::refreshRequested, pages.body, refresh);
    }
    return pages;
}

} // namespace kelvra

#include "moc_marketing_admin_list.cpp"
