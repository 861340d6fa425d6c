#include "features/marketing/ui/marketing_admin_list.h"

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

} // namespace kelvra

#include "moc_marketing_admin_list.cpp"
