#pragma once
// The back office's collection editor: a new collection ("/backoffice/products/collections/new")
// or a saved one (".../<id>/edit"), loading, failed or loaded. The details tab edits the
// basics, the type, a smart collection's rules with an on-demand preview, the sort order, the
// visibility and the search engine listing; a saved collection has its image card and a
// products tab. The form is filled once from the first load, and again from what the server
// answers to a save; every write goes through the collection controller.

#include "data/models/collection_admin_model.h"
#include "features/products/ui/collection_image_section.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CollectionProductsTab;
class CollectionSectionCard;
class ProgressRing;
class ProviderContainer;
class Router;

// One rule: the column, the relation its column offers (a saved one it does not offer is
// listed as it is, marked), the value and the remove button.
class CollectionRuleRow : public QWidget {
    Q_OBJECT
public:
    CollectionRuleRow(const CollectionRule &rule, int position, QWidget *parent = nullptr);

    // The rule as the list now holds it; the value field takes a changed value only.
    void setRule(const CollectionRule &rule);
    void setRemovable(bool removable);
    const CollectionRule &rule() const { return m_rule; }

    std::function<void(CollectionRule)> onChanged;
    std::function<void()> onRemove;

    QComboBox *columnBox() const { return m_column; }
    QComboBox *relationBox() const { return m_relation; }
    QLineEdit *valueField() const { return m_value; }
    QToolButton *removeButton() const { return m_remove; }

private:
    void showChoices();
    void change(CollectionRule rule);

    CollectionRule m_rule;
    QComboBox *m_column = nullptr;
    QComboBox *m_relation = nullptr;
    QLineEdit *m_value = nullptr;
    QToolButton *m_remove = nullptr;
};

// "Products must match": all conditions (false) or any condition (true).
class CollectionMatchModeSelector : public QWidget {
    Q_OBJECT
public:
    explicit CollectionMatchModeSelector(QWidget *parent = nullptr);

    void setValue(bool matchAny);
    std::function<void(bool)> onChanged;
    QPushButton *allButton() const { return m_all; }
    QPushButton *anyButton() const { return m_any; }

private:
    QPushButton *m_all = nullptr;
    QPushButton *m_any = nullptr;
};

// What a preview matched: the count and the first five sample titles.
class CollectionPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit CollectionPreviewPanel(QWidget *parent = nullptr);

    void setResult(const CollectionPreviewResult &result);
    QLabel *countLine() const { return m_count; }
    QList<QLabel *> sampleLines() const { return m_samples; }

private:
    QLabel *m_count = nullptr;
    QLabel *m_sampleHeading = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QLabel *> m_samples;
};

class CollectionEditorScreen : public QWidget {
    Q_OBJECT
public:
    CollectionEditorScreen(ProviderContainer &container, Router &router,
                           std::optional<QString> collectionId, QWidget *parent = nullptr);
    ~CollectionEditorScreen() override;

    enum class View { loading, failed, form };
    View view() const;
    bool isNew() const { return !m_collectionId.has_value(); }

    QLabel *headerTitle() const { return m_headerTitle; }
    QToolButton *backButton() const { return m_back; }
    QPushButton *saveButton() const { return m_save; }
    ProgressRing *saveRing() const { return m_saveRing; }
    QLabel *failureLine() const { return m_failure; }
    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *titleField() const { return m_title; }
    QLabel *titleError() const { return m_titleError; }
    QLineEdit *slugField() const { return m_slug; }
    QPlainTextEdit *descriptionField() const { return m_description; }
    QLineEdit *imageUrlField() const { return m_imageUrl; }
    QLineEdit *seoTitleField() const { return m_seoTitle; }
    QPlainTextEdit *seoDescriptionField() const { return m_seoDescription; }
    QRadioButton *manualChoice() const { return m_manual; }
    QRadioButton *smartChoice() const { return m_smart; }
    CollectionSectionCard *rulesCard() const { return m_rulesCard; }
    CollectionSectionCard *seoCard() const { return m_seoCard; }
    CollectionMatchModeSelector *matchMode() const { return m_matchMode; }
    QList<CollectionRuleRow *> ruleRows() const { return m_ruleRows; }
    QPushButton *addRuleButton() const { return m_addRule; }
    QPushButton *previewButton() const { return m_previewButton; }
    CollectionPreviewPanel *previewPanel() const { return m_preview; }
    QComboBox *sortBox() const { return m_sort; }
    QCheckBox *publishedSwitch() const { return m_published; }
    QLabel *publishedLine() const { return m_publishedLine; }
    CollectionPendingImageField *pendingImageField() const { return m_pendingField; }
    CollectionImageSection *imageSection() const { return m_imageSection; }
    CollectionProductsTab *productsTab() const { return m_productsTab; }
    const QList<CollectionRule> &rules() const { return m_rules; }
    TaskScope &tasks() { return m_tasks; }

    QCoro::Task<> save();
    QCoro::Task<> runPreview();
    QCoro::Task<> pickPendingImage();

private:
    QWidget *buildDetailsTab();
    void render();
    void hydrateFrom(const CollectionAdminModel &collection);
    void fillForm(const CollectionAdminModel &collection);
    CollectionAdminModel draftFromForm(std::optional<QString> id) const;
    void setType(CollectionType type);
    void rebuildRuleRows();
    void showBusy();
    void snack(const QString &text);

    ProviderContainer &m_container;
    Router &m_router;
    std::optional<QString> m_collectionId;
    CollectionType m_type = CollectionType::manual;
    bool m_matchAny = false;
    QList<CollectionRule> m_rules;
    bool m_previewing = false;
    bool m_hydrated = false;
    std::optional<CollectionPickedImage> m_pending;

    QToolButton *m_back = nullptr;
    QLabel *m_headerTitle = nullptr;
    QPushButton *m_save = nullptr;
    ProgressRing *m_saveRing = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_failure = nullptr;
    QTabWidget *m_tabs = nullptr;
    QVBoxLayout *m_cards = nullptr;
    QLineEdit *m_title = nullptr;
    QLabel *m_titleError = nullptr;
    QLineEdit *m_slug = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_imageUrl = nullptr;
    QLineEdit *m_seoTitle = nullptr;
    QPlainTextEdit *m_seoDescription = nullptr;
    QRadioButton *m_manual = nullptr;
    QRadioButton *m_smart = nullptr;
    CollectionSectionCard *m_rulesCard = nullptr;
    CollectionSectionCard *m_seoCard = nullptr;
    CollectionMatchModeSelector *m_matchMode = nullptr;
    QVBoxLayout *m_ruleColumn = nullptr;
    QList<CollectionRuleRow *> m_ruleRows;
    QPushButton *m_addRule = nullptr;
    QPushButton *m_previewButton = nullptr;
    ProgressRing *m_previewRing = nullptr;
    CollectionPreviewPanel *m_preview = nullptr;
    QComboBox *m_sort = nullptr;
    QCheckBox *m_published = nullptr;
    QLabel *m_publishedLine = nullptr;
    CollectionPendingImageField *m_pendingField = nullptr;
    CollectionImageSection *m_imageSection = nullptr;
    CollectionProductsTab *m_productsTab = nullptr;
    Subscription m_detail;
    Subscription m_controller;
    TaskScope m_tasks;
};

} // namespace kelvra
