#pragma once
// The modifier screens' data: the selected restaurant's modifier groups and menu items (for
// assigning groups to items), read from the backend on every load, and every modifier write.
// After a write the rest of the menu side is refreshed (the repository's memory, the back
// office's menu holder, order entry's menu) so order entry offers the change at once, then
// this holder reads its own lists again.
//
// One write at a time: a write asked for while another runs is refused without a word. Loads
// take a latest-load ticket, so the newest load alone applies its lists; loads and writes drop
// an outcome that arrives once another restaurant is selected.

#include "data/models/restaurant/menu_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// Replaced whole on every change.
struct ModifierManagementState {
    QList<ModifierGroupModel> groups;
    // Every item, all pages.
    QList<MenuItemModel> items;
    bool isLoading = false;
    // A write, with its refresh, is running.
    bool isSaving = false;
    // A load has succeeded for this restaurant.
    bool hasLoaded = false;
    // The user text of the last failure, or the refresh message.
    std::optional<QString> error;

    // Empty lists, no flag set, "Select a restaurant to continue.".
    static ModifierManagementState noRestaurant();
};

class ModifierManagementNotifier final : public Notifier<ModifierManagementState> {
public:
    // The selected restaurant, the clients and the refresh are read from the container each
    // time they are needed.
    explicit ModifierManagementNotifier(ProviderContainer &container);

    std::optional<QString> restaurantId() const;

    // Groups, then items, one after the other; failures go into `error`.
    QCoro::Task<> load();
    // A create without an id ("name" from the fields), else an update of that group.
    QCoro::Task<bool> saveGroup(std::optional<QString> groupId, Json fields);
    QCoro::Task<bool> saveOption(QString groupId, std::optional<QString> optionId, Json fields);
    QCoro::Task<bool> deleteGroup(QString groupId);
    QCoro::Task<bool> deleteOption(QString groupId, QString optionId);
    // The item's group ids (first occurrences, in order) with the group added at the end or
    // taken out, sent as its whole group list.
    QCoro::Task<bool> assignItem(MenuItemModel item, QString groupId, bool assigned);
    // The menu refresh and the reload of a write, without a write.
    QCoro::Task<bool> refresh();

    static QString noRestaurantMessage()
    {
        return QStringLiteral("Select a restaurant to continue.");
    }
    // The group ids an assignment sends.
    static QStringList assignedGroupIds(const QStringList &current, const QString &groupId,
                                        bool assigned);

private:
    // True once the write took place, even when the refresh after it failed.
    QCoro::Task<bool> mutate(std::function<QCoro::Task<>()> write, bool saved);
    // The current lists and hasLoaded with the given flags and error.
    ModifierManagementState withFlags(bool isLoading, bool isSaving,
                                      std::optional<QString> error) const;

    ProviderContainer &m_container;
    LatestLoad m_loads;
};

// A new holder (initial state, nothing loaded) whenever the selected restaurant changes;
// creation loads nothing. Store-scoped.
extern const NotifierProvider<ModifierManagementNotifier> modifierManagementProvider;

// Empties the menu repository's memory, discards the back office's menu holder and reloads
// order entry's menu; fails with MenuStateError carrying order entry's error when that load
// left one.
using ModifierMenuRefresh = std::function<QCoro::Task<>()>;
extern const Provider<ModifierMenuRefresh> modifierMenuRefreshProvider;

} // namespace kelvra
