#pragma once
// A saved collection's products in its editor: the count (what the server holds, beyond the
// 100 loaded), "Add products" and removal for a manual collection, "Sync now" for a smart one;
// and the sheet that picks products from those the register already holds, searched here.

#include "data/models/product_model.h"
#include "features/products/state/collection_product_picker.h"
#include "features/products/state/collections_admin_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

// One product of the collection: thumbnail, title, "SKU …" and, when given, its remove button.
class CollectionProductRow : public QWidget {
    Q_OBJECT
public:
    CollectionProductRow(const ProductModel &product, bool removable, QWidget *parent = nullptr);

    const QString &productId() const { return m_id; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *skuLabel() const { return m_sku; }
    QToolButton *removeButton() const { return m_remove; }

private:
    QString m_id;
    QLabel *m_title = nullptr;
    QLabel *m_sku = nullptr;
    QToolButton *m_remove = nullptr;
};

class CollectionProductsTab : public QWidget {
    Q_OBJECT
public:
    CollectionProductsTab(ProviderContainer &container, QWidget *parent = nullptr);
    ~CollectionProductsTab() override;

    void setDetail(const CollectionDetail &detail);

    QLabel *header() const { return m_header; }
    QPushButton *syncButton() const { return m_sync; }
    QPushButton *addButton() const { return m_add; }
    QLabel *infoBand() const { return m_info; }
    QLabel *emptyLine() const { return m_empty; }
    QList<CollectionProductRow *> rows() const { return m_rows; }
    TaskScope &tasks() { return m_tasks; }

    QCoro::Task<> removeProduct(QString productId, QString title);
    QCoro::Task<> syncNow();
    QCoro::Task<> addProducts();

private:
    void show();
    void snack(const QString &text);

    ProviderContainer &m_container;
    std::optional<CollectionDetail> m_detail;
    QLabel *m_header = nullptr;
    QPushButton *m_sync = nullptr;
    QPushButton *m_add = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QList<CollectionProductRow *> m_rows;
    Subscription m_right;
    TaskScope m_tasks;
};

// Picks products not in the collection yet; closes with them in the order picked, or with
// nothing.
class CollectionProductPickerSheet : public BottomSheet {
    Q_OBJECT
public:
    CollectionProductPickerSheet(ProviderContainer &container, QSet<QString> leaveOut,
                                 QWidget *parent);
    ~CollectionProductPickerSheet() override;

    QLineEdit *searchField() const { return m_search; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *nothingLine() const { return m_nothing; }
    // The box of a listed product; null when the search hides it.
    QCheckBox *boxFor(const QString &productId) const;
    // The titles listed, in order.
    QStringList listedTitles() const;
    QStringList selection() const { return m_picker.selection(); }

private:
    void takeCatalogue();
    void showListed();

    ProviderContainer &m_container;
    QSet<QString> m_leaveOut;
    CollectionProductPicker m_picker;
    QLineEdit *m_search = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_nothing = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QList<QWidget *> m_lines; // one per candidate
    QList<QCheckBox *> m_boxes;
    Subscription m_catalogue;
};

} // namespace kelvra
