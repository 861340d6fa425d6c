#include "features/storefront/ui/destination_picker.h"

#include "features/storefront/ui/navigation_links.h"

#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

DestinationPicker::DestinationPicker(MenuDestinationLoader load, bool collectionsOnly, Clock &clock,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"destinationPicker"_s);
    setWindowTitle(u"Select destination"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addWidget(styledPlainLabel(u"Select destination"_s, u"titleLarge"_s, this));

    auto *content = new QWidget(this);
    content->setFixedSize(550, 440);
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);

    body->addWidget(styledPlainLabel(u"Destination type"_s, u"labelLarge"_s, content));
    m_type = new QComboBox(content);
    m_type->setObjectName(u"destinationType"_s);
    m_type->setAccessibleName(u"Destination type"_s);
    for (const MenuDestinationType &type : menuDestinationTypes(collectionsOnly))
        m_type->addItem(type.caption, type.key);
    body->addWidget(m_type);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(content);
    m_search->setObjectName(u"destinationSearch"_s);
    m_search->setPlaceholderText(u"Search destinations"_s);
    m_search->setAccessibleName(u"Search destinations"_s);
    searchRow->addWidget(m_search, 1);
    m_searchButton = new QToolButton(content);
    m_searchButton->setObjectName(u"destinationSearchButton"_s);
    m_searchButton->setIcon(lineIcon(LineIcon::search, colors.onSurfaceVariant));
    m_searchButton->setToolTip(u"Search"_s);
    m_searchButton->setAutoRaise(true);
    searchRow->addWidget(m_searchButton);
    body->addLayout(searchRow);

    m_progress = new QProgressBar(content);
    m_progress->setObjectName(u"destinationProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(3);
    body->addWidget(m_progress);

    auto *errorRow = new QHBoxLayout;
    m_error = menuFormErrorLine(content);
    m_error->setObjectName(u"destinationError"_s);
    errorRow->addWidget(m_error, 1);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, content);
    m_retry->setObjectName(u"destinationRetry"_s);
    errorRow->addWidget(m_retry);
    body->addLayout(errorRow);

    m_rows = new QListWidget(content);
    m_rows->setObjectName(u"destinationRows"_s);
    m_rows->setWordWrap(true);
    m_rows->setSpacing(2);
    body->addWidget(m_rows, 1);
    m_more = makeButton(ButtonKind::outlined, u"Load more"_s, content);
    m_more->setObjectName(u"destinationMore"_s);
    body->addWidget(m_more, 0, Qt::AlignHCenter);
    m_empty =
        styledPlainLabel(u"No results. Try a search or another type."_s, u"bodyMedium"_s, content);
    m_empty->setObjectName(u"destinationEmpty"_s);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("muted", true);
    body->addWidget(m_empty, 1);
    column->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    cancel->setObjectName(u"destinationCancel"_s);
    actions->addWidget(cancel);
    column->addLayout(actions);

    m_loads = std::make_unique<DestinationPickerLoads>(std::move(load), collectionsOnly, clock,
                                                       [this] { redraw(); });

    connect(m_type, &QComboBox::activated, this,
            [this](int index) { m_loads->chooseType(m_type->itemData(index).toString()); });
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_loads->editSearch(text); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_loads->submitSearch(); });
    connect(m_searchButton, &QToolButton::clicked, this, [this] { m_loads->submitSearch(); });
    connect(m_retry, &QPushButton::clicked, this, [this] { m_loads->retry(); });
    connect(m_more, &QPushButton::clicked, this, [this] { m_loads->loadMore(); });
    connect(m_rows, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { pickRow(m_rows->row(item)); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    redraw();
    if (collectionsOnly)
        m_loads->submitSearch();
}

DestinationPicker::~DestinationPicker()
{
    // The holder's callback redraws this dialog; nothing may land while it goes.
    m_loads->close();
}

void DestinationPicker::pickRow(int index)
{
    if (m_loads->view().loading || index < 0 || index >= m_shown.size())
        return;
    m_picked = m_shown[index];
    accept();
}

void DestinationPicker::done(int result)
{
    m_loads->close();
    QDialog::done(result);
}

void DestinationPicker::redraw()
{
    const DestinationPickerView &view = m_loads->view();
    const int at = m_type->findData(view.type);
    if (at >= 0 && m_type->currentIndex() != at)
        m_type->setCurrentIndex(at);
    m_progress->setVisible(view.loading);
    m_error->setVisible(view.error.has_value());
    m_error->setText(view.error.value_or(QString()));
    m_retry->setVisible(view.error.has_value());

    m_shown = m_loads->shown();
    const bool listed = !m_shown.isEmpty() || view.loading || view.error;
    m_rows->clear();
    for (const Json &destination : m_shown) {
        const auto [title, url] = menuDestinationText(destination);
        auto *item = new QListWidgetItem(m_rows);
        item->setData(Qt::UserRole, title);
        item->setData(Qt::AccessibleTextRole, title);
        auto *row = new QWidget(m_rows);
        auto *texts = new QVBoxLayout(row);
        texts->setContentsMargins(8, 6, 8, 6);
        texts->setSpacing(0);
        texts->addWidget(styledPlainLabel(title, u"bodyLarge"_s, row));
        QLabel *below = styledPlainLabel(url, u"bodySmall"_s, row);
        below->setProperty("muted", true);
        texts->addWidget(below);
        item->setSizeHint(row->sizeHint());
        m_rows->setItemWidget(item, row);
    }
    m_rows->setEnabled(!view.loading);
    m_rows->setVisible(listed);
    m_more->setVisible(listed && view.hasMore && !view.error);
    m_more->setEnabled(!view.loading);
    m_empty->setVisible(!listed);
}

QCoro::Task<std::optional<Json>> pickMenuDestination(QWidget *parent, MenuDestinationLoader load,
                                                     bool collectionsOnly, Clock *clock)
{
    HeldDialog dialog(new DestinationPicker(std::move(load), collectionsOnly,
                                            clock ? *clock : Clock::system(), parent));
    const int result = co_await showModal(dialog.get());
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->picked();
}

} // namespace kelvra
