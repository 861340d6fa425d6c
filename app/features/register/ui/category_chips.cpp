#include "features/register/ui/category_chips.h"

#include "features/register/state/product_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QIcon categoryChipsLightning(const QColor &color)
{
    const qreal ratio = 2.0;
    QPixmap pixmap(QSize(18, 18) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bolt;
    bolt.moveTo(10.5, 1.5);
    bolt.lineTo(3.5, 10.5);
    bolt.lineTo(8.5, 10.5);
    bolt.lineTo(7.5, 16.5);
    bolt.lineTo(14.5, 7.5);
    bolt.lineTo(9.5, 7.5);
    bolt.closeSubpath();
    painter.fillPath(bolt, color);
    return QIcon(pixmap);
}

QPushButton *categoryChip(const QString &text, QWidget *parent)
{
    auto *chip = new QPushButton(withoutMnemonic(text), parent);
    chip->setCheckable(true);
    chip->setAutoExclusive(false);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(32);
    chip->setFocusPolicy(Qt::TabFocus);
    // The theme's filter chip look, which follows a theme change.
    chip->setProperty("filterChip", true);
    // Wide enough for the whole title whatever the application's style adds.
    chip->setMinimumWidth(chip->fontMetrics().horizontalAdvance(text) + 32);
    return chip;
}

} // namespace

CategoryChips::CategoryChips(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kBarHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(8);

    auto *quickPick = categoryChip(tr("Quick Pick"), this);
    m_quickPickChip = quickPick;
    paintQuickPickIcon();
    quickPick->setMinimumWidth(quickPick->minimumWidth() + 24);
    layout->addWidget(quickPick, 0, Qt::AlignVCenter);
    connect(quickPick, &QPushButton::clicked, this, [this](bool checked) {
        // The chip shows the mode, not its own toggling: the screen sets it back.
        m_quickPickChip->setChecked(m_quickPick);
        Q_EMIT quickPickToggled(checked);
    });

    QFrame *rule = divider(this, Qt::Vertical);
    rule->setFixedHeight(24);
    layout->addWidget(rule, 0, Qt::AlignVCenter);

    m_row = new QScrollArea(this);
    m_row->setFrameShape(QFrame::NoFrame);
    m_row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_row->setWidgetResizable(true);
    m_row->viewport()->setAutoFillBackground(false);
    m_rowContent = new QWidget(m_row);
    m_rowContent->setAutoFillBackground(false);
    m_rowLayout = new QHBoxLayout(m_rowContent);
    m_rowLayout->setContentsMargins(0, 0, 8, 0);
    m_rowLayout->setSpacing(8);
    m_rowLayout->addStretch();
    m_row->setWidget(m_rowContent);
    m_row->viewport()->installEventFilter(this);
    m_rowContent->installEventFilter(this);
    layout->addWidget(m_row, 1);

    rebuildChips();
}

CategoryChips::~CategoryChips() = default;

void CategoryChips::bind(ProviderContainer &container)
{
    m_container = &container;
    m_subscriptions.clear();
    m_subscriptions.push_back(container.listenSelect(
        productProvider, [](const ProductListState &state) { return state.collections; },
        [this](const QList<CollectionModel> *, const QList<CollectionModel> &collections) {
            setCollections(collections);
        }));
    m_subscriptions.push_back(container.listenSelect(
        productProvider, [](const ProductListState &state) { return state.selectedCollectionId; },
        [this](const std::optional<QString> *, const std::optional<QString> &selected) {
            setSelectedCollectionId(selected);
        }));
    const ProductListState state = container.read(productProvider);
    m_selected = state.selectedCollectionId;
    setCollections(state.collections);
}

void CategoryChips::setCollections(const QList<CollectionModel> &collections)
{
    if (collections == m_collections && !m_chips.isEmpty())
        return;
    m_collections = collections;
    rebuildChips();
}

void CategoryChips::setSelectedCollectionId(const std::optional<QString> &collectionId)
{
    m_selected = collectionId;
    refreshSelection();
}

void CategoryChips::setQuickPickMode(bool on)
{
    m_quickPick = on;
    refreshSelection();
}

int CategoryChips::selectedChipIndex() const
{
    if (m_quickPick)
        return -1;
    if (!m_selected || m_selected->isEmpty())
        return 0;
    for (int i = 0; i < m_collections.size(); ++i)
        if (!m_collections.at(i).id().isEmpty() && m_collections.at(i).id() == *m_selected)
            return i + 1;
    return -1;
}

void CategoryChips::rebuildChips()
{
    // The row's offset is kept: the content is refilled, the scroll area stays.
    const int offset = m_row->horizontalScrollBar()->value();
    for (QAbstractButton *chip : std::as_const(m_chips))
        delete chip;
    m_chips.clear();
    auto add = [this](const QString &title) {
        QPushButton *chip = categoryChip(title, m_rowContent);
        const int index = int(m_chips.size());
        m_rowLayout->insertWidget(index, chip, 0, Qt::AlignVCenter);
        connect(chip, &QPushButton::clicked, this, [this, index] { choose(index); });
        m_chips.append(chip);
    };
    add(tr("All"));
    for (const CollectionModel &collection : std::as_const(m_collections))
        add(collection.title());
    refreshSelection();
    // The new chips are measured now, so the kept offset finds its range.
    m_rowLayout->activate();
    QCoreApplication::sendPostedEvents(m_rowContent, QEvent::LayoutRequest);
    QScrollBar *bar = m_row->horizontalScrollBar();
    bar->setValue(std::clamp(offset, bar->minimum(), bar->maximum()));
}

void CategoryChips::refreshSelection()
{
    m_quickPickChip->setChecked(m_quickPick);
    const int selected = selectedChipIndex();
    for (int i = 0; i < m_chips.size(); ++i)
        m_chips.at(i)->setChecked(i == selected);
}

void CategoryChips::choose(int index)
{
    const bool alreadySelected = index == selectedChipIndex();
    refreshSelection(); // a chip's own toggle never decides what is selected
    if (alreadySelected)
        return;
    const QString id = index == 0 ? QString() : m_collections.at(index - 1).id();
    Q_EMIT collectionChosen(id);
    if (m_container) {
        auto notifier = m_container->notifier(productProvider);
        m_tasks.start(
            notifier->filterByCollection(id.isEmpty() ? std::nullopt : std::optional<QString>(id)),
            u"[CategoryChips] filter"_s);
    }
}

void CategoryChips::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void CategoryChips::paintQuickPickIcon()
{
    m_themeRedraw.drawn();
    m_quickPickChip->setIcon(categoryChipsLightning(appliedTheme().colors().secondary));
}

bool CategoryChips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel &&
        (watched == m_row->viewport() || watched == m_rowContent)) {
        QScrollBar *bar = m_row->horizontalScrollBar();
        if (bar->maximum() <= bar->minimum())
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint pixels = wheel->pixelDelta();
        const QPoint angle = wheel->angleDelta();
        // Content moves the way a vertical wheel scrolls a page: rolling down goes right.
        const int dy = pixels.y() != 0 ? pixels.y() : angle.y();
        const int dx = pixels.x() != 0 ? pixels.x() : angle.x();
        const int step = dy != 0 ? -dy : -dx;
        bar->setValue(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_category_chips.cpp"
