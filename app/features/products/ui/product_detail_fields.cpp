#include "features/products/ui/product_detail_fields.h"

#include "features/products/state/product_crud_provider.h"
#include "features/products/state/product_detail_fields.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/item_list_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kProductFieldMaxLength = 255;
constexpr int kProductNameListHeight = 220;
constexpr int kProductTagListHeight = 200;
constexpr int kProductTagChipGap = 6;

QLabel *productFieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", u"labelLarge"_s);
    return label;
}

// The names of a suggestion entry, kept while it refreshes; none while it first loads or after
// a failure.
template<typename Async> QStringList productKnownNames(const Async &value)
{
    return value.hasValue() ? value.value() : QStringList();
}

} // namespace

ProductSuggestionInput::ProductSuggestionInput(int listHeight, QWidget *parent)
    : QWidget(parent)
    , m_input(new QLineEdit(this))
    , m_list(new QListWidget(this))
{
    m_input->setMaxLength(kProductFieldMaxLength);
    m_input->installEventFilter(this);
    m_list->setObjectName(u"productSuggestions"_s);
    m_list->setMaximumHeight(listHeight);
    m_list->setFrameShape(QFrame::StyledPanel);
    m_list->setProperty("card", true);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->hide();
    connect(m_input, &QLineEdit::textEdited, this, [this] { refreshSuggestions(); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item && (item->flags() & Qt::ItemIsSelectable))
            choose(item->text());
    });
}

QStringList ProductSuggestionInput::suggestions() const
{
    return productFieldSuggestions(m_known, m_input->text(), taken());
}

void ProductSuggestionInput::setKnown(QStringList known)
{
    m_known = std::move(known);
    refreshSuggestions();
}

void ProductSuggestionInput::setLoading(bool loading, QString loadingText)
{
    m_loading = loading;
    m_loadingText = std::move(loadingText);
    refreshSuggestions();
}

void ProductSuggestionInput::refreshSuggestions()
{
    m_list->clear();
    if (m_loading) {
        auto *row = new QListWidgetItem(m_loadingText, m_list);
        row->setFlags(Qt::ItemIsEnabled);
    }
    for (const QString &name : suggestions())
        m_list->addItem(name);
    if (m_list->count() > 0 && !m_loading)
        m_list->setCurrentRow(0);
    const bool offered =
        !suggestions().isEmpty() || (m_loading && !m_input->text().trimmed().isEmpty());
    m_list->setVisible(m_input->hasFocus() && offered);
}

void ProductSuggestionInput::choose(const QString &suggestion)
{
    m_input->setText(suggestion);
    m_input->setCursorPosition(int(suggestion.size()));
    refreshSuggestions();
}

void ProductSuggestionInput::takeHighlighted()
{
    if (!m_list->isVisible())
        return;
    QListWidgetItem *current = m_list->currentItem();
    if (current && (current->flags() & Qt::ItemIsSelectable))
        choose(current->text());
}

void ProductSuggestionInput::enter()
{
    takeHighlighted();
}

bool ProductSuggestionInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            refreshSuggestions();
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                enter();
                return true;
            }
            if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && m_list->count() > 0) {
                const int step = key->key() == Qt::Key_Down ? 1 : -1;
                m_list->setCurrentRow(
                    std::clamp(m_list->currentRow() + step, 0, m_list->count() - 1));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

VendorAutocompleteField::VendorAutocompleteField(ProviderContainer &container, QWidget *parent)
    : ProductSuggestionInput(kProductNameListHeight, parent)
{
    setObjectName(u"vendorField"_s);
    input()->setObjectName(u"vendorInput"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(productFieldLabel(u"Vendor"_s, this));
    column->addWidget(input());
    column->addWidget(suggestionList());
    loadVendorNames(container);
}

void VendorAutocompleteField::loadVendorNames(ProviderContainer &container)
{
    setLoading(true, u"Loading vendors..."_s);
    // Read once for this field: no retry, no message; a failure leaves no suggestions.
    m_names = container.listen(
        productVendorNamesProvider,
        [this](const auto *, const auto &next) {
            if (next.isLoading() && !next.hasValue() && !next.hasError())
                return;
            setKnown(productKnownNames(next));
            setLoading(false, {});
        },
        true);
}

ProductTypeAutocompleteField::ProductTypeAutocompleteField(ProviderContainer &container,
                                                           QWidget *parent)
    : ProductSuggestionInput(kProductNameListHeight, parent)
{
    setObjectName(u"productTypeField"_s);
    input()->setObjectName(u"productTypeInput"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(productFieldLabel(u"Product type"_s, this));
    column->addWidget(input());
    column->addWidget(suggestionList());
    m_types = container.listen(
        productTypesProvider,
        [this](const auto *, const auto &next) {
            const bool firstLoad = next.isLoading() && !next.hasValue();
            setKnown(productKnownNames(next));
            setLoading(firstLoad, u"Loading product types..."_s);
        },
        true);
}

TagsField::TagsField(ProviderContainer &container, QStringList &tags, std::function<void()> changed,
                     QWidget *parent)
    : ProductSuggestionInput(kProductTagListHeight, parent)
    , m_tags(tags)
    , m_changed(std::move(changed))
{
    setObjectName(u"tagsField"_s);
    input()->setObjectName(u"tagInput"_s);
    input()->setPlaceholderText(u"Add a tag\u2026"_s);
    input()->setFrame(false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(productFieldLabel(u"Tags"_s, this));
    auto *box = new QFrame(this);
    box->setProperty("card", true);
    auto *inside = new QVBoxLayout(box);
    m_chipArea = new QWidget(box);
    new WrappingItemLayout(m_chipArea, kProductTagChipGap);
    inside->addWidget(m_chipArea);
    inside->addWidget(input());
    column->addWidget(box);
    column->addWidget(suggestionList());
    auto *help = new QLabel(u"Press Enter or comma to add. Suggestions from your store."_s, this);
    help->setProperty("muted", true);
    help->setWordWrap(true);
    column->addWidget(help);
    connect(input(), &QLineEdit::textChanged, this, [this](const QString &text) {
        if (const std::optional<QString> before = productTagBeforeTrailingComma(text))
            commit(*before);
    });
    m_known = container.listen(
        productTagsProvider,
        [this](const auto *, const auto &next) { setKnown(productKnownNames(next)); }, true);
    drawChips();
}

void TagsField::commit(const QString &text)
{
    bool added = false;
    if (!commitProductTag(m_tags, text, &added))
        return;
    if (added) {
        drawChips();
        if (m_changed)
            m_changed();
    }
    input()->clear();
    refreshSuggestions();
}

void TagsField::choose(const QString &suggestion)
{
    commit(suggestion);
}

void TagsField::enter()
{
    commit(input()->text());
    takeHighlighted();
    input()->setFocus();
}

void TagsField::drawChips()
{
    // A chip may be the sender of the click that brought us here.
    for (QToolButton *chip : std::as_const(m_chips)) {
        m_chipArea->layout()->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    m_chips.clear();
    const ColorScheme &colors = appliedTheme().colors();
    for (const QString &tag : std::as_const(m_tags)) {
        auto *chip = new QToolButton(m_chipArea);
        chip->setObjectName(u"productTagChip"_s);
        chip->setText(tag);
        chip->setToolTip(u"Remove "_s + tag);
        chip->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        chip->setLayoutDirection(Qt::RightToLeft);
        connect(chip, &QToolButton::clicked, this, [this, tag] {
            m_tags.removeOne(tag);
            drawChips();
            refreshSuggestions();
            if (m_changed)
                m_changed();
        });
        m_chipArea->layout()->addWidget(chip);
        m_chips << chip;
    }
    m_chipArea->setVisible(!m_tags.isEmpty());
}

} // namespace kelvra

#include "moc_product_detail_fields.cpp"
