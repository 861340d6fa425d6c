#pragma once
// One line of the order sheet's "Items" card: picture, title, variant, vendor, type and SKU,
// the stock batches it was taken from, the quantity and the line total. A line short of a
// picture, vendor or type is completed from the catalogue; lines of one product share the
// lookup.

#include "data/models/order_model.h"
#include "features/orders/state/order_detail_model.h"
#include "foundation/state/subscription.h"

#include <QtWidgets/QFrame>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class CachedProductImage;
class TapToZoomImage;

// Read-only: a tap opens the batch's page only where that page is built.
class BatchAllocationChip : public QFrame {
    Q_OBJECT
public:
    BatchAllocationChip(const LineItemBatchAllocation &allocation, bool opensBatch,
                        QWidget *parent = nullptr);

    QString text() const;
    bool isFlagged() const { return m_flagged; }

Q_SIGNALS:
    void openRequested(const QString &batchId);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_batchId;
    QLabel *m_text = nullptr;
    bool m_flagged = false;
    bool m_opens = false;
};

class OrderLineItemTile : public QFrame {
    Q_OBJECT
public:
    OrderLineItemTile(ProviderContainer &container, const LineItemModel &line,
                      OrderMoneyFormat money, QWidget *parent = nullptr);
    ~OrderLineItemTile() override;

    const OrderLineView &view() const { return m_view; }
    bool watchesCatalogue() const { return m_watching; }
    QLabel *quantityBadge() const { return m_quantity; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *metaLabel() const { return m_meta; }
    QLabel *variantLabel() const { return m_variant; }
    QList<BatchAllocationChip *> chips() const { return m_chips; }
    CachedProductImage *picture() const { return m_picture; }
    // A click opens the product editor only for a line with a product, where the editor is built.
    bool isTappable() const { return !m_editorLocation.isEmpty(); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void apply(const std::optional<ProductModel> &product);
    void push(const QString &location);

    ProviderContainer &m_container;
    LineItemModel m_line;
    OrderLineView m_view;
    QString m_editorLocation;
    bool m_watching = false;
    Subscription m_product;
    CachedProductImage *m_picture = nullptr;
    TapToZoomImage *m_zoom = nullptr;
    QVBoxLayout *m_pictureSlot = nullptr;
    QLabel *m_variant = nullptr;
    QLabel *m_meta = nullptr;
    QLabel *m_quantity = nullptr;
    QLabel *m_total = nullptr;
    QList<BatchAllocationChip *> m_chips;
};

} // namespace kelvra
