#include "features/products/ui/collection_editor_screen.h"

#include "data/api/failure_sentence.h"
#include "features/products/state/collection_image_file.h"
#include "features/products/state/collection_rule_options.h"
#include "features/products/state/collections_admin_provider.h"
#include "features/products/ui/collection_products_tab.h"
#include "features/products/ui/collection_section_card.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/editor_screen_parts.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QTextCursor>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kCollectionsListLocation = u"/backoffice/products/collections"_s;
constexpr int kCollectionEditorMaxWidth = 880;

CollectionRule collectionDefaultRule()
{
    return CollectionRule(u"tag"_s, u"equals"_s, QString());
}

std::optional<QString> collectionTrimmedOrNone(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QLabel *collectionFieldLabel(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

// A text box of a few lines that holds at most `limit` characters, with its counter.
QPlainTextEdit *collectionLimitedText(int limit, int minLines, int maxLines, QWidget *parent,
                                      QVBoxLayout *column)
{
    auto *edit = new QPlainTextEdit(parent);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * minLines + 28);
    edit->setMaximumHeight(line * maxLines + 28);
    column->addWidget(edit);
    QLabel *counter = plainLabel(u"0/%1"_s.arg(limit), parent);
    counter->setProperty("muted", true);
    counter->setAlignment(Qt::AlignRight);
    column->addWidget(counter);
    QObject::connect(edit, &QPlainTextEdit::textChanged, counter, [edit, counter, limit] {
        const QString text = edit->toPlainText();
        if (text.size() > limit) {
            edit->setPlainText(text.left(limit));
            edit->moveCursor(QTextCursor::End);
            return;
        }
        counter->setText(u"%1/%2"_s.arg(text.size()).arg(limit));
    });
    return edit;
}

QLineEdit *collectionLimitedLine(int limit, QWidget *parent, QVBoxLayout *column)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaxLength(limit);
    column->addWidget(edit);
    QLabel *counter = plainLabel(u"0/%1"_s.arg(limit), parent);
    counter->setProperty("muted", true);
    counter->setAlignment(Qt::AlignRight);
    column->addWidget(counter);
    QObject::connect(edit, &QLineEdit::textChanged, counter, [counter, limit](const QString &t) {
        counter->setText(u"%1/%2"_s.arg(t.size()).arg(limit));
    });
    return edit;
}

} // namespace

// ---- rule row

CollectionRuleRow::CollectionRuleRow(const CollectionRule &rule, int position, QWidget *parent)
    : QWidget(parent)
    , m_rule(rule)
{
    setObjectName(u"rule-"_s + QString::number(position));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_column = new QComboBox(this);
    m_column->setObjectName(u"ruleColumn"_s);
    for (const CollectionRuleColumn &column : CollectionRuleColumn::all())
        m_column->addItem(column.label, column.wire);
    row->addWidget(m_column, 3);
    m_relation = new QComboBox(this);
    m_relation->setObjectName(u"ruleRelation"_s);
    row->addWidget(m_relation, 3);
    m_value = new QLineEdit(rule.value().value_or(QString()), this);
    m_value->setObjectName(u"ruleValue"_s);
    m_value->setPlaceholderText(u"Value"_s);
    row->addWidget(m_value, 4);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(u"ruleRemove"_s);
    m_remove->setToolTip(u"Remove rule"_s);
    m_remove->setAutoRaise(true);
    m_remove->setIcon(lineIcon(LineIcon::bin, appliedTheme().colors().onSurfaceVariant,
                               appliedTheme().colors().outline));
    row->addWidget(m_remove);

    connect(m_column, &QComboBox::activated, this, [this](int index) {
        change(collectionRuleWithColumn(m_rule, m_column->itemData(index).toString()));
    });
    connect(m_relation, &QComboBox::activated, this, [this](int index) {
        change(m_rule.withRelation(m_relation->itemData(index).toString()));
    });
    connect(m_value, &QLineEdit::textEdited, this,
            [this](const QString &text) { change(m_rule.withValue(text)); });
    connect(m_remove, &QToolButton::clicked, this, [this] {
        if (onRemove)
            onRemove();
    });
    showChoices();
}

void CollectionRuleRow::change(CollectionRule rule)
{
    setRule(rule);
    if (onChanged)
        onChanged(m_rule);
}

void CollectionRuleRow::setRule(const CollectionRule &rule)
{
    const bool valueChanged = rule.value() != m_rule.value();
    m_rule = rule;
    const QString value = rule.value().value_or(QString());
    if (valueChanged && m_value->text() != value)
        m_value->setText(value);
    showChoices();
}

void CollectionRuleRow::showChoices()
{
    const std::optional<int> column = collectionRuleColumnPosition(m_rule);
    m_column->setCurrentIndex(column.value_or(-1));
    const CollectionRuleRelationChoices choices = collectionRuleRelationChoices(m_rule);
    m_relation->clear();
    for (const CollectionRuleRelation &relation : choices.offered)
        m_relation->addItem(relation.label, relation.wire);
    m_relation->setCurrentIndex(choices.selected);
}

void CollectionRuleRow::setRemovable(bool removable)
{
    m_remove->setEnabled(removable);
}

// ---- match mode

CollectionMatchModeSelector::CollectionMatchModeSelector(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"collectionMatchMode"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(plainLabel(u"Products must match"_s, this));
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    m_all = makeButton(ButtonKind::outlined, u"All conditions"_s, this);
    m_any = makeButton(ButtonKind::outlined, u"Any condition"_s, this);
    for (QPushButton *segment : {m_all, m_any}) {
        segment->setCheckable(true);
        segment->setProperty("filterChip", true);
        group->addButton(segment);
        row->addWidget(segment);
    }
    row->addStretch(1);
    m_all->setChecked(true);
    connect(m_all, &QPushButton::clicked, this, [this] {
        if (onChanged)
            onChanged(false);
    });
    connect(m_any, &QPushButton::clicked, this, [this] {
        if (onChanged)
            onChanged(true);
    });
}

void CollectionMatchModeSelector::setValue(bool matchAny)
{
    (matchAny ? m_any : m_all)->setChecked(true);
}

// ---- preview

CollectionPreviewPanel::CollectionPreviewPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"collectionPreview"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 8, 12, 8);
    m_column->setSpacing(4);
    m_count = plainLabel(QString(), this);
    m_count->setObjectName(u"collectionPreviewCount"_s);
    m_count->setProperty("textStyle", u"titleSmall"_s);
    m_column->addWidget(m_count);
    m_sampleHeading = plainLabel(u"Sample"_s, this);
    m_sampleHeading->setProperty("textStyle", u"labelMedium"_s);
    m_column->addWidget(m_sampleHeading);
}

void CollectionPreviewPanel::setResult(const CollectionPreviewResult &result)
{
    const std::int64_t count = result.matchedCount();
    m_count->setText(QString::number(count) +
                     (count == 1 ? u" matching product"_s : u" matching products"_s));
    for (QLabel *line : std::as_const(m_samples))
        delete line;
    m_samples.clear();
    const QStringList titles = result.sampleTitles();
    m_sampleHeading->setVisible(!titles.isEmpty());
    for (qsizetype at = 0; at < titles.size() && at < 5; ++at) {
        const QString title = titles[at].isEmpty() ? u"—"_s : titles[at];
        QLabel *line = plainLabel(u"• "_s + title, this);
        line->setObjectName(u"collectionPreviewSample"_s);
        line->setMinimumWidth(0);
        m_column->addWidget(line);
        m_samples.append(line);
    }
}

// ---- screen

CollectionEditorScreen::CollectionEditorScreen(ProviderContainer &container, Router &router,
                                               std::optional<QString> collectionId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_collectionId(std::move(collectionId))
{
    setObjectName(u"collectionEditorScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *bar = new AppBar(this, AppBarOptions{.margins = {8, 8, 16, 8}, .themed = false});
    m_back = bar->addButton(
        AppBarButton{.objectName = u"collectionEditorBack"_s, .toolTip = u"Back to Collections"_s});
    connect(m_back, &QToolButton::clicked, this, [this] { m_router.go(kCollectionsListLocation); });
    m_headerTitle = bar->addTitle(isNew() ? u"New collection"_s : u"Collection"_s,
                                  AppBarTitle{.themed = false, .textStyle = u"titleLarge"_s});
    m_headerTitle->setObjectName(u"collectionEditorTitle"_s);
    m_headerTitle->setMinimumWidth(0);
    m_saveRing = new ProgressRing(18, 2.0, QColor(), bar);
    m_saveRing->hide();
    bar->addWidget(m_saveRing);
    m_save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary),
                        isNew() ? u"Create"_s : u"Save"_s, bar);
    m_save->setObjectName(u"collectionEditorSave"_s);
    connect(m_save, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"collection editor save"_s); });
    bar->addWidget(m_save);
    root->addWidget(bar);

    m_pages = new QStackedWidget(this);
    m_pages->addWidget(centredPage(new ProgressRing(32, 3.0, QColor())));
    m_failure = plainLabel(QString(), m_pages);
    m_failure->setObjectName(u"collectionEditorFailure"_s);
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    m_pages->addWidget(m_failure);
    m_tabs = new QTabWidget(m_pages);
    m_tabs->setObjectName(u"collectionEditorTabs"_s);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(buildDetailsTab(), u"Details"_s);
    if (isNew()) {
        m_tabs->tabBar()->hide();
    } else {
        m_productsTab = new CollectionProductsTab(m_container, m_tabs);
        m_tabs->addTab(m_productsTab, u"Products"_s);
    }
    m_pages->addWidget(m_tabs);
    root->addWidget(m_pages, 1);

    if (isNew()) {
        // A new collection starts with the default rule, shown once the type is smart.
        m_rules = {collectionDefaultRule()};
        m_hydrated = true;
        rebuildRuleRows();
    }
    setType(CollectionType::manual);
    m_controller = m_container.listen(
        collectionCrudControllerProvider,
        [this](const CollectionCrudState *, const CollectionCrudState &) { showBusy(); });
    if (m_collectionId) {
        m_detail = m_container.listen(collectionDetailProvider(*m_collectionId),
                                      [this](const AsyncValue<CollectionDetail> *,
                                             const AsyncValue<CollectionDetail> &) { render(); });
    }
    render();
}

CollectionEditorScreen::~CollectionEditorScreen()
{
    m_detail.close();
    m_controller.close();
    m_tasks.end();
}

QWidget *CollectionEditorScreen::buildDetailsTab()
{
    QScrollArea *scroll = makeEditorScroll(this, u"collectionEditorDetails"_s);
    auto *page = new QWidget;
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 32);
    auto *form = new QWidget(page);
    form->setMaximumWidth(kCollectionEditorMaxWidth);
    m_cards = new QVBoxLayout(form);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(16);
    centre->addStretch(1);
    centre->addWidget(form, 100);
    centre->addStretch(1);
    scroll->setWidget(page);

    // Basics
    auto *basics = new CollectionSectionCard(u"Basics"_s, LineIcon::info, false, form);
    QVBoxLayout *basicsColumn = basics->content();
    basicsColumn->addWidget(collectionFieldLabel(u"Title *"_s, basics));
    m_title = new QLineEdit(basics);
    m_title->setObjectName(u"collectionTitle"_s);
    m_title->setPlaceholderText(u"e.g. Summer essentials"_s);
    basicsColumn->addWidget(m_title);
    m_titleError = fieldErrorLabel(basics);
    m_titleError->setObjectName(u"collectionTitleError"_s);
    basicsColumn->addWidget(m_titleError);
    connect(m_title, &QLineEdit::textEdited, m_titleError, [this] { m_titleError->hide(); });
    basicsColumn->addWidget(collectionFieldLabel(u"Slug"_s, basics));
    auto *slugRow = new QHBoxLayout;
    QLabel *prefix = plainLabel(u"/collections/"_s, basics);
    prefix->setProperty("muted", true);
    slugRow->addWidget(prefix);
    m_slug = new QLineEdit(basics);
    m_slug->setObjectName(u"collectionSlug"_s);
    m_slug->setPlaceholderText(u"auto-generated if blank"_s);
    slugRow->addWidget(m_slug, 1);
    basicsColumn->addLayout(slugRow);
    basicsColumn->addWidget(collectionFieldLabel(u"Description"_s, basics));
    m_description = collectionLimitedText(5000, 2, 5, basics, basicsColumn);
    m_description->setObjectName(u"collectionDescription"_s);
    m_imageUrl = new QLineEdit(basics);
    m_imageUrl->setObjectName(u"collectionImageUrl"_s);
    if (isNew()) {
        m_pendingField = new CollectionPendingImageField(m_imageUrl, basics);
        m_pendingField->onChoose = [this] {
            m_tasks.start(pickPendingImage(), u"collection pending image"_s);
        };
        m_pendingField->onRemove = [this] {
            m_pending.reset();
            m_pendingField->setPending(std::nullopt);
        };
        basicsColumn->addWidget(m_pendingField);
    } else {
        // A saved collection's address is kept here and shown by the image card.
        m_imageUrl->hide();
    }
    m_cards->addWidget(basics);

    // Type
    auto *typeCard = new CollectionSectionCard(u"Type"_s, LineIcon::tune, false, form);
    auto *typeGroup = new QButtonGroup(typeCard);
    const auto addChoice = [&](const QString &title, const QString &line, CollectionType type) {
        auto *choice = new QRadioButton(title, typeCard);
        typeGroup->addButton(choice);
        typeCard->content()->addWidget(choice);
        QLabel *below = plainLabel(line, typeCard);
        below->setProperty("muted", true);
        below->setContentsMargins(24, 0, 0, 0);
        typeCard->content()->addWidget(below);
        connect(choice, &QRadioButton::clicked, this, [this, type] { setType(type); });
        return choice;
    };
    m_manual = addChoice(u"Manual"_s, u"You hand-pick the products in this collection."_s,
                         CollectionType::manual);
    m_manual->setObjectName(u"collectionTypeManual"_s);
    m_smart = addChoice(u"Smart (rules)"_s,
                        u"Products are added automatically when they match the rules."_s,
                        CollectionType::automated);
    m_smart->setObjectName(u"collectionTypeSmart"_s);
    m_cards->addWidget(typeCard);

    // Rules
    m_rulesCard = new CollectionSectionCard(u"Rules"_s, LineIcon::tune, false, form);
    m_rulesCard->setObjectName(u"collectionRulesCard"_s);
    auto *previewControl = new QWidget;
    auto *previewRow = new QHBoxLayout(previewControl);
    previewRow->setContentsMargins(0, 0, 0, 0);
    m_previewRing = new ProgressRing(16, 2.0, QColor(), previewControl);
    m_previewRing->hide();
    previewRow->addWidget(m_previewRing);
    m_previewButton =
        makeButton(ButtonKind::text, lineIcon(LineIcon::eye, appliedTheme().colors().primary),
                   u"Preview"_s, previewControl);
    m_previewButton->setObjectName(u"collectionPreviewButton"_s);
    connect(m_previewButton, &QPushButton::clicked, this,
            [this] { m_tasks.start(runPreview(), u"collection preview"_s); });
    previewRow->addWidget(m_previewButton);
    m_rulesCard->setHeaderControl(previewControl);
    m_matchMode = new CollectionMatchModeSelector(m_rulesCard);
    m_matchMode->onChanged = [this](bool matchAny) {
        m_matchAny = matchAny;
        m_matchMode->setValue(matchAny);
    };
    m_rulesCard->content()->addWidget(m_matchMode);
    m_ruleColumn = new QVBoxLayout;
    m_ruleColumn->setSpacing(8);
    m_rulesCard->content()->addLayout(m_ruleColumn);
    m_addRule =
        makeButton(ButtonKind::text, lineIcon(LineIcon::plus, appliedTheme().colors().primary),
                   u"Add rule"_s, m_rulesCard);
    m_addRule->setObjectName(u"collectionAddRule"_s);
    connect(m_addRule, &QPushButton::clicked, this, [this] {
        m_rules.append(collectionDefaultRule());
        rebuildRuleRows();
    });
    m_rulesCard->content()->addWidget(m_addRule, 0, Qt::AlignLeft);
    m_preview = new CollectionPreviewPanel(m_rulesCard);
    m_preview->hide();
    m_rulesCard->content()->addWidget(m_preview);
    m_cards->addWidget(m_rulesCard);

    // Sort
    auto *sortCard =
        new CollectionSectionCard(u"Sort products by"_s, LineIcon::arrowDownward, false, form);
    sortCard->content()->addWidget(collectionFieldLabel(u"Sort order"_s, sortCard));
    m_sort = new QComboBox(sortCard);
    m_sort->setObjectName(u"collectionSortOrder"_s);
    for (const CollectionSortOrder order : CollectionSortOrderX::all())
        m_sort->addItem(CollectionSortOrderX::label(order), int(order));
    sortCard->content()->addWidget(m_sort);
    m_cards->addWidget(sortCard);

    // Visibility
    auto *visibility = new CollectionSectionCard(u"Visibility"_s, LineIcon::eye, false, form);
    m_published = new QCheckBox(u"Published"_s, visibility);
    m_published->setObjectName(u"collectionPublished"_s);
    m_published->setChecked(true);
    visibility->content()->addWidget(m_published);
    m_publishedLine = plainLabel(QString(), visibility);
    m_publishedLine->setProperty("muted", true);
    visibility->content()->addWidget(m_publishedLine);
    const auto showPublished = [this] {
        m_publishedLine->setText(m_published->isChecked() ? u"Visible in storefront and POS"_s
                                                          : u"Hidden — only visible to staff"_s);
    };
    connect(m_published, &QCheckBox::toggled, this, showPublished);
    showPublished();
    m_cards->addWidget(visibility);

    // Search engine listing
    m_seoCard = new CollectionSectionCard(u"Search engine listing"_s, LineIcon::search, true, form);
    m_seoCard->setObjectName(u"collectionSeoCard"_s);
    m_seoCard->content()->addWidget(collectionFieldLabel(u"SEO title"_s, m_seoCard));
    m_seoTitle = collectionLimitedLine(70, m_seoCard, m_seoCard->content());
    m_seoTitle->setObjectName(u"collectionSeoTitle"_s);
    m_seoCard->content()->addWidget(collectionFieldLabel(u"SEO description"_s, m_seoCard));
    m_seoDescription = collectionLimitedText(160, 2, 4, m_seoCard, m_seoCard->content());
    m_seoDescription->setObjectName(u"collectionSeoDescription"_s);
    m_cards->addWidget(m_seoCard);
    m_cards->addStretch(1);
    return scroll;
}

CollectionEditorScreen::View CollectionEditorScreen::view() const
{
    switch (m_pages->currentIndex()) {
    case 0:
        return View::loading;
    case 1:
        return View::failed;
    default:
        return View::form;
    }
}

void CollectionEditorScreen::render()
{
    if (!m_collectionId) {
        m_pages->setCurrentIndex(2);
        showBusy();
        return;
    }
    const AsyncValue<CollectionDetail> value =
        m_container.read(collectionDetailProvider(*m_collectionId));
    if (value.hasError()) {
        m_failure->setText(u"Failed to load: "_s + failureSentence(value.error()));
        m_pages->setCurrentIndex(1);
    } else if (const CollectionDetail *detail = value.valueOrNull()) {
        if (!m_hydrated) {
            hydrateFrom(detail->collection);
            // The title loaded first stays, whatever a save changes.
            m_headerTitle->setText(detail->collection.title());
        }
        m_productsTab->setDetail(*detail);
        m_pages->setCurrentIndex(2);
    } else {
        m_pages->setCurrentIndex(0);
    }
    showBusy();
}

void CollectionEditorScreen::hydrateFrom(const CollectionAdminModel &collection)
{
    fillForm(collection);
    m_imageSection = new CollectionImageSection(m_container, collection.id(),
                                                collection.webImageUrl(), m_cards->parentWidget());
    m_imageSection->onChanged = [this](std::optional<QString> url) {
        m_imageUrl->setText(url.value_or(QString()));
    };
    m_cards->insertWidget(1, m_imageSection);
    m_hydrated = true;
}

void CollectionEditorScreen::fillForm(const CollectionAdminModel &collection)
{
    m_title->setText(collection.title());
    m_slug->setText(collection.slug().value_or(QString()));
    m_description->setPlainText(collection.description().value_or(QString()));
    m_imageUrl->setText(collection.webImageUrl().value_or(QString()));
    m_seoTitle->setText(collection.seoTitle().value_or(QString()));
    m_seoDescription->setPlainText(collection.seoDescription().value_or(QString()));
    m_sort->setCurrentIndex(int(CollectionSortOrderX::all().indexOf(collection.sortOrder())));
    m_published->setChecked(collection.isPublished());
    m_matchAny = collection.disjunctive();
    m_matchMode->setValue(m_matchAny);
    m_rules = collection.rules().isEmpty() ? QList<CollectionRule>{collectionDefaultRule()}
                                           : collection.rules();
    rebuildRuleRows();
    setType(collection.collectionType());
    if (m_imageSection)
        m_imageSection->setImageUrl(collection.webImageUrl());
}

CollectionAdminModel CollectionEditorScreen::draftFromForm(std::optional<QString> id) const
{
    CollectionAdminModel::Fields fields;
    fields.id = id.value_or(QString());
    fields.title = m_title->text().trimmed();
    fields.collectionType = m_type;
    fields.slug = collectionTrimmedOrNone(m_slug->text());
    fields.description = collectionTrimmedOrNone(m_description->toPlainText());
    // Only a web address is sent as the image.
    fields.imageUrl = collectionTrimmedOrNone(m_imageUrl->text());
    if (fields.imageUrl && !CollectionAdminModel::isWebImageAddress(*fields.imageUrl))
        fields.imageUrl.reset();
    fields.sortOrder = CollectionSortOrderX::all().value(m_sort->currentIndex());
    if (m_type == CollectionType::automated) {
        for (const CollectionRule &rule : m_rules) {
            if (!rule.column().isEmpty() && !rule.relation().isEmpty())
                fields.rules.append(rule);
        }
    }
    fields.disjunctive = m_matchAny;
    fields.seoTitle = collectionTrimmedOrNone(m_seoTitle->text());
    fields.seoDescription = collectionTrimmedOrNone(m_seoDescription->toPlainText());
    return CollectionAdminModel(std::move(fields));
}

void CollectionEditorScreen::setType(CollectionType type)
{
    m_type = type;
    m_manual->setChecked(type == CollectionType::manual);
    m_smart->setChecked(type == CollectionType::automated);
    m_rulesCard->setVisible(type == CollectionType::automated);
}

void CollectionEditorScreen::rebuildRuleRows()
{
    for (CollectionRuleRow *row : std::as_const(m_ruleRows)) {
        row->hide();
        row->deleteLater();
    }
    m_ruleRows.clear();
    for (int at = 0; at < m_rules.size(); ++at) {
        auto *row = new CollectionRuleRow(m_rules[at], at, m_rulesCard);
        row->setRemovable(m_rules.size() > 1);
        row->onChanged = [this, at](CollectionRule rule) {
            if (at < m_rules.size())
                m_rules[at] = std::move(rule);
        };
        row->onRemove = [this, at] {
            if (m_rules.size() <= 1 || at >= m_rules.size())
                return;
            m_rules.removeAt(at);
            rebuildRuleRows();
        };
        m_ruleColumn->addWidget(row);
        m_ruleRows.append(row);
    }
}

void CollectionEditorScreen::showBusy()
{
    const bool busy = m_container.notifier(collectionCrudControllerProvider)->state().isLoading();
    m_save->setVisible(view() == View::form);
    m_save->setEnabled(!busy);
    m_save->setIcon(busy ? QIcon() : lineIcon(LineIcon::save, appliedTheme().colors().onPrimary));
    m_saveRing->setVisible(busy && view() == View::form);
    m_previewButton->setEnabled(!m_previewing);
    m_previewRing->setVisible(m_previewing);
}

void CollectionEditorScreen::snack(const QString &text)
{
    SnackBar::show(this, text);
}

QCoro::Task<> CollectionEditorScreen::pickPendingImage()
{
    QPointer<CollectionEditorScreen> self = this;
    auto picking = pickCollectionImage(this);
    std::optional<CollectionPickedImage> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    m_pending = std::move(picked);
    m_imageUrl->clear();
    m_pendingField->setPending(m_pending);
}

QCoro::Task<> CollectionEditorScreen::save()
{
    if (m_title->text().trimmed().isEmpty()) {
        m_titleError->setText(u"Required"_s);
        m_titleError->show();
        co_return;
    }
    m_titleError->hide();
    if (m_type == CollectionType::automated && m_rules.isEmpty()) {
        snack(u"Add at least one rule"_s);
        co_return;
    }
    QPointer<CollectionEditorScreen> self = this;
    // Messages that must be read after the page has gone go over its window.
    QPointer<QWidget> window = this->window();
    const bool published = m_published->isChecked();
    auto controller = m_container.notifier(collectionCrudControllerProvider);
    if (isNew()) {
        const std::optional<CollectionPickedImage> pending = m_pending;
        std::optional<CollectionAdminModel> created;
        try {
            created = co_await controller->create(draftFromForm(std::nullopt), published);
        } catch (...) {
            const QString message = u"Save failed: "_s + failureSentence(std::current_exception());
            if (self)
                self->snack(message);
            else if (window)
                SnackBar::show(window, message);
            co_return;
        }
        bool uploadFailed = false;
        if (pending && !pending->bytes.isEmpty()) {
            try {
                co_await controller->uploadImage(created->id(), pending->bytes,
                                                 collectionImageContentType(pending->name),
                                                 pending->name);
            } catch (...) {
                uploadFailed = true;
                const QString message = u"Created, but image upload failed: "_s +
                                        failureSentence(std::current_exception());
                if (self)
                    self->snack(message);
                else if (window)
                    SnackBar::show(window, message);
            }
        }
        if (!self)
            co_return;
        // One message shows at a time: a failed upload's, which says it was created, stays.
        if (!uploadFailed)
            snack(u"Created \""_s + created->title() + u"\""_s);
        // The new collection's editor takes this page's place, once this action has ended.
        QPointer<Router> router = &m_router;
        const QString location = AppRoutes::backofficeCollectionEditor(created->id());
        QMetaObject::invokeMethod(
            &m_router,
            [router, location] {
                if (!router)
                    return;
                if (router->canPop())
                    router->pop();
                router->push(location);
            },
            Qt::QueuedConnection);
        co_return;
    }
    std::optional<CollectionAdminModel> saved;
    try {
        saved =
            co_await controller->save(draftFromForm(m_collectionId), *m_collectionId, published);
    } catch (...) {
        const QString message = u"Save failed: "_s + failureSentence(std::current_exception());
        if (self)
            self->snack(message);
        else if (window)
            SnackBar::show(window, message);
        co_return;
    }
    if (!self)
        co_return;
    // The form shows what the server kept, so a cleared field it did not take shows again.
    fillForm(*saved);
    snack(u"Collection saved"_s);
}

QCoro::Task<> CollectionEditorScreen::runPreview()
{
    if (m_rules.isEmpty() || m_previewing)
        co_return;
    QPointer<CollectionEditorScreen> self = this;
    m_previewing = true;
    showBusy();
    auto controller = m_container.notifier(collectionCrudControllerProvider);
    try {
        const CollectionPreviewResult result = co_await controller->preview(m_matchAny, m_rules);
        if (!self)
            co_return;
        m_preview->setResult(result);
        m_preview->show();
    } catch (...) {
        if (self)
            snack(u"Preview failed: "_s + failureSentence(std::current_exception()));
    }
    if (!self)
        co_return;
    m_previewing = false;
    showBusy();
}

} // namespace kelvra

#include "moc_collection_editor_screen.cpp"
