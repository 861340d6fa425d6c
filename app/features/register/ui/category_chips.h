#pragma once
// The register's category bar (48 high): a "Quick Pick" chip, a divider, and a sideways row of
// collection chips with "All" first. A mouse wheel over the row scrolls it sideways (vertical
// delta, else horizontal), clamped, without animation; the row shows no scroll bar and keeps
// its offset when the collections are set again.

#include "data/models/product_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <optional>
#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QScrollArea;

namespace kelvra {

class ProviderContainer;

class CategoryChips : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 48;

    explicit CategoryChips(QWidget *parent = nullptr);
    ~CategoryChips() override;

    // Follows the register's product list (collections and the selected one), and on a chip's
    // selection emits collectionChosen, then filters the list by it. The screen's handler of
    // collectionChosen (connected directly) cancels its search debounce, clears the search
    // text and turns quick pick off before the filter starts.
    void bind(ProviderContainer &container);

    void setCollections(const QList<CollectionModel> &collections);
    void setSelectedCollectionId(const std::optional<QString> &collectionId);
    // While on, no collection chip is selected.
    void setQuickPickMode(bool on);
    bool quickPickMode() const { return m_quickPick; }

    QAbstractButton *quickPickChip() const { return m_quickPickChip; }
    // "All" first, then one per collection in list order.
    QList<QAbstractButton *> collectionChips() const { return m_chips; }
    // The selected collection chip's index, or -1 (quick pick on).
    int selectedChipIndex() const;
    QScrollArea *row() const { return m_row; }

Q_SIGNALS:
    // The quick pick chip asked for this state of quick pick mode.
    void quickPickToggled(bool on);
    // A chip that was not selected was tapped; empty for "All".
    void collectionChosen(const QString &collectionId);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintQuickPickIcon();
    void rebuildChips();
    void refreshSelection();
    void choose(int index);

    QAbstractButton *m_quickPickChip = nullptr;
    QScrollArea *m_row = nullptr;
    QWidget *m_rowContent = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
    QList<QAbstractButton *> m_chips;
    QList<CollectionModel> m_collections;
    std::optional<QString> m_selected;
    bool m_quickPick = false;
    // The lightning of Quick Pick is painted in the theme's colours.
    ThemeRedraw m_themeRedraw{this, [this] { paintQuickPickIcon(); }};
    ProviderContainer *m_container = nullptr;
    std::vector<Subscription> m_subscriptions;
    TaskScope m_tasks;
};

} // namespace kelvra
