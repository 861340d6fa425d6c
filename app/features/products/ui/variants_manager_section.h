#pragma once
// A saved product's variants in its editor, as the backend holds them: add and edit through
// the variant editor dialog, delete after a question, reorder by dragging a tile's handle
// (each moved place written in turn, the list shown as each write reads it back). Each tile
// shows the variant's summary and its stock over every location, and opens the stock per
// location with the sheet that adjusts it.

#include "data/models/product_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QVariantAnimation;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class AdjustStockSheet;
class BottomSheet;
class ProviderContainer;
class VariantEditorDialog;

using SectionMessage = std::function<void(const QString &)>;

// The pill with the variant's total available stock.
class StockChip : public QLabel {
    Q_OBJECT
public:
    explicit StockChip(QWidget *parent = nullptr);
    void show(std::optional<double> total, bool loading, bool failed);
};

// The variant's stock at each active location, with an adjust button per location for a user
// who may write stock (never for a pack, which holds none of its own).
class StockByLocationBody : public QWidget {
    Q_OBJECT
public:
    StockByLocationBody(ProviderContainer &container, QString productId, VariantModel variant,
                        QString displayTitle, SectionMessage message, QWidget *parent = nullptr);
    ~StockByLocationBody() override;

    // The adjust buttons in location order.
    const QList<QToolButton *> &adjustButtons() const { return m_adjust; }
    QLabel *packNotice() const { return m_packNotice; }
    QLabel *stateLine() const { return m_state; }
    TaskScope &tasks() { return m_tasks; }
    // The sheet while it is open.
    AdjustStockSheet *openSheet() const;

    QCoro::Task<> openAdjust(QString locationId, QString locationName);

private:
    void rebuild();

    ProviderContainer &m_container;
    QString m_productId;
    VariantModel m_variant;
    QString m_title;
    SectionMessage m_message;
    QLabel *m_packNotice = nullptr;
    QLabel *m_state = nullptr;
    QWidget *m_rows = nullptr;
    QList<QToolButton *> m_adjust;
    QPointer<BottomSheet> m_sheet;
    QString m_doneMessage;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

// One variant: handle, title, pack chip, summary line, stock chip, and a menu to edit or
// delete; a tap on the header opens its stock by location.
class VariantExpansionTile : public QFrame {
    Q_OBJECT
public:
    VariantExpansionTile(ProviderContainer &container, QString productId, SectionMessage message,
                         QWidget *parent = nullptr);
    ~VariantExpansionTile() override;

    // What a drag from the handle carries: the tile's index.
    static QString dragMimeType();

    void setVariant(int index, const VariantModel &variant, const QString &currency,
                    const QString &displayTitle, bool busy, bool canReorder);
    const VariantModel &variant() const { return *m_variant; }
    int index() const { return m_index; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    QLabel *titleLabel() const { return m_title; }
    QLabel *metaLabel() const { return m_meta; }
    QLabel *packChip() const { return m_packChip; }
    StockChip *stockChip() const { return m_chip; }
    QToolButton *dragHandle() const { return m_handle; }
    QToolButton *menuButton() const { return m_menu; }
    StockByLocationBody *body() const { return m_body; }

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void syncChip();
    void paintArrow(double degrees);

    ProviderContainer &m_container;
    QString m_productId;
    SectionMessage m_message;
    std::optional<VariantModel> m_variant;
    QString m_displayTitle;
    int m_index = 0;
    bool m_expanded = false;
    bool m_canDrag = false;
    std::optional<QPoint> m_pressAt;
    QToolButton *m_handle = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_packChip = nullptr;
    QLabel *m_meta = nullptr;
    StockChip *m_chip = nullptr;
    QToolButton *m_arrow = nullptr;
    QToolButton *m_menu = nullptr;
    QWidget *m_bodyHolder = nullptr;
    StockByLocationBody *m_body = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    QVariantAnimation *m_turn = nullptr;
    Subscription m_stockWatch;
};

class VariantsManagerSection : public QFrame {
    Q_OBJECT
public:
    VariantsManagerSection(ProviderContainer &container, QString productId, SectionMessage message,
                           QWidget *parent = nullptr);
    ~VariantsManagerSection() override;

    QPushButton *addButton() const { return m_add; }
    QWidget *emptyCard() const { return m_empty; }
    // The tiles in the product's order.
    QList<VariantExpansionTile *> tiles() const;
    TaskScope &tasks() { return m_tasks; }
    // The editor while it is open.
    VariantEditorDialog *openDialog() const;
    // What opens the cost corrections page; unset, the editor does not offer it.
    void setCostCorrectionsOpener(std::function<void()> open)
    {
        m_openCostCorrections = std::move(open);
    }

    QCoro::Task<> openEditor(std::optional<VariantModel> variant);
    QCoro::Task<> confirmDelete(VariantModel variant, int count);
    // `newIndex` as a drop reports it: the place before the moved tile is taken out.
    QCoro::Task<> reorder(int oldIndex, int newIndex);
    // What a finished drag runs (nothing while busy).
    void drop(int oldIndex, int newIndex);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuild();
    bool isBusy() const;
    std::optional<ProductModel> product() const;
    // The drop index under `y` in the list's coordinates.
    int dropIndexAt(int y) const;

    ProviderContainer &m_container;
    QString m_productId;
    SectionMessage m_message;
    QPushButton *m_add = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QHash<QString, VariantExpansionTile *> m_tiles;
    QList<QString> m_order;
    QPointer<VariantEditorDialog> m_dialog;
    std::function<void()> m_openCostCorrections;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
