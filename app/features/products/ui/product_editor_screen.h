#pragma once
// The back office's product editor in three modes: a new product ("/products/new"), a copy of
// one (the same route with a source), and a saved one ("/products/:id/edit"). The form, its
// rules and the save are ProductEditorForm's; every write goes through the product controller,
// whose busy state disables the screen's actions. From 900 px a side column stands beside the
// main one; below 600 px Cancel and Save move from the header into a bar at the bottom.

#include "features/products/state/product_editor_form.h"
#include "features/products/ui/product_variant_row.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class ProductTypeAutocompleteField;
class ProgressRing;
class ProviderContainer;
class RichTextEditor;
class Router;
class TagsField;
class VendorAutocompleteField;

class ProductEditorScreen : public QWidget {
    Q_OBJECT
public:
    ProductEditorScreen(ProviderContainer &container, Router &router,
                        std::optional<QString> productId, bool suppressOpeningStock,
                        std::optional<QString> duplicateFromId, QWidget *parent = nullptr);
    ~ProductEditorScreen() override;

    const ProductEditorForm &form() const { return m_form; }
    bool isBusy() const;
    bool isWide() const { return m_wide; }
    TaskScope &tasks() { return m_tasks; }

    QLabel *titleLabel() const { return m_headerTitle; }
    QLabel *statusChip() const { return m_statusChip; }
    QLabel *loadErrorLabel() const { return m_loadError; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *headerSaveButton() const { return m_headerSave; }
    QPushButton *headerCancelButton() const { return m_headerCancel; }
    QPushButton *headerCreateOrderButton() const { return m_headerOrder; }
    QWidget *stickySaveBar() const { return m_stickyBar; }
    QPushButton *barSaveButton() const { return m_barSave; }
    QLineEdit *titleField() const { return m_title; }
    QLabel *titleError() const { return m_titleError; }
    RichTextEditor *descriptionEditor() const { return m_description; }
    QComboBox *statusField() const { return m_status; }
    QCheckBox *publishedSwitch() const { return m_published; }
    QLabel *publishedSubtitle() const { return m_publishedLine; }
    QPushButton *publishAtButton() const { return m_publishAt; }
    VendorAutocompleteField *vendorField() const { return m_vendor; }
    ProductTypeAutocompleteField *productTypeField() const { return m_type; }
    TagsField *tagsField() const { return m_tags; }
    QPushButton *addVariantButton() const { return m_addVariant; }
    const QList<VariantRow *> &variantRows() const { return m_rows; }
    QPushButton *deleteButton() const { return m_delete; }
    QWidget *sideColumn() const { return m_side; }

    // What the Save buttons run.
    QCoro::Task<> save();
    QCoro::Task<> pickPublishDateTime();
    QCoro::Task<> confirmDelete();
    void handleCreateOrder();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> loadProduct();
    // Fills the form from the product when a list holds it; true when it did.
    bool takeListedProduct();
    void buildForm();
    void buildVariantRows();
    void fillFields();
    void setDescription(const std::optional<QString> &html);
    ProductDescription description() const;
    void syncStatus();
    void syncBusy();
    void showBody();
    void arrange();
    void leave();
    void snack(const QString &text);
    bool canCreateOrders() const;

    ProviderContainer &m_container;
    Router &m_router;
    ProductEditorForm m_form;
    bool m_loading = false;
    bool m_wide = false;
    bool m_compact = false;
    bool m_saving = false;

    QVBoxLayout *m_root = nullptr;
    QLabel *m_headerTitle = nullptr;
    QLabel *m_statusChip = nullptr;
    QPushButton *m_headerOrder = nullptr;
    QPushButton *m_headerCancel = nullptr;
    QPushButton *m_headerSave = nullptr;
    ProgressRing *m_headerRing = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_errorView = nullptr;
    QLabel *m_loadError = nullptr;
    QPushButton *m_retry = nullptr;
    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_side = nullptr;
    QLineEdit *m_title = nullptr;
    QLabel *m_titleError = nullptr;
    RichTextEditor *m_description = nullptr;
    QComboBox *m_status = nullptr;
    QCheckBox *m_published = nullptr;
    QLabel *m_publishedLine = nullptr;
    QPushButton *m_publishAt = nullptr;
    QLabel *m_publishHint = nullptr;
    VendorAutocompleteField *m_vendor = nullptr;
    ProductTypeAutocompleteField *m_type = nullptr;
    TagsField *m_tags = nullptr;
    QWidget *m_variantsCard = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QPushButton *m_addVariant = nullptr;
    QList<VariantRow *> m_rows;
    QPushButton *m_delete = nullptr;
    QWidget *m_stickyBar = nullptr;
    QPushButton *m_barCancel = nullptr;
    QPushButton *m_barOrder = nullptr;
    QPushButton *m_barSave = nullptr;
    ProgressRing *m_barRing = nullptr;

    Subscription m_busyWatch;
    std::vector<Subscription> m_listWatches;
    TaskScope m_tasks;
};

} // namespace kelvra
