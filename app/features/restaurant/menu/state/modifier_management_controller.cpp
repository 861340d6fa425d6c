#include "features/restaurant/menu/state/modifier_management_controller.h"

#include "features/restaurant/menu/state/modifier_editor_form.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/restaurant_context_provider.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QString modifierGroupSummary(const ModifierGroupModel &group)
{
    const QString maximum =
        group.maxSelections() == 0 ? u"unlimited"_s : QString::number(group.maxSelections());
    return (group.isRequired() ? u"Required"_s : u"Optional"_s) + u" | "_s +
           (group.maxSelections() == 1 ? u"Single choice"_s : u"Multiple choices"_s) + u" | "_s +
           QString::number(group.minSelections()) + u"-"_s + maximum + u" selections | "_s +
           QString::number(group.modifiers().size()) + u" options"_s;
}

QString modifierOptionDetail(const ModifierModel &option)
{
    QString detail =
        !option.price().isZero() ? u"+"_s + option.price().amountText() : u"No charge"_s;
    if (option.isDefault())
        detail += u" | Default"_s;
    if (option.is86d())
        detail += u" | Unavailable"_s;
    return detail;
}

QString modifierCardKey(const std::optional<QString> &restaurantId, const QString &groupId)
{
    return restaurantId.value_or(QString()) + u":"_s + groupId;
}

ModifierDeleteQuestion modifierDeleteQuestion(const ModifierGroupModel &group,
                                              const std::optional<ModifierModel> &option)
{
    if (option)
        return {u"Delete option?"_s, option->name()};
    return {u"Delete group?"_s,
            group.name() + u"\nGroups assigned to menu items must be unassigned first."_s};
}

ModifierManagementController::ModifierManagementController(ProviderContainer &container)
    : m_container(&container)
{}

std::optional<QString> ModifierManagementController::restaurantId() const
{
    return m_container->read(selectedRestaurantIdProvider);
}

ModifierManagementState ModifierManagementController::state() const
{
    return m_container->read(modifierManagementProvider);
}

QCoro::Task<> ModifierManagementController::load()
{
    const std::shared_ptr<ModifierManagementNotifier> holder =
        m_container->notifier(modifierManagementProvider);
    auto loading = holder->load();
    co_await std::move(loading);
}

QCoro::Task<bool> ModifierManagementController::refresh()
{
    const std::shared_ptr<ModifierManagementNotifier> holder =
        m_container->notifier(modifierManagementProvider);
    auto refreshing = holder->refresh();
    co_return co_await std::move(refreshing);
}

QCoro::Task<bool> ModifierManagementController::remove(ModifierGroupModel group,
                                                       std::optional<ModifierModel> option,
                                                       ModifierDeleteUi ui)
{
    // The controller may go with its screen while the question is open.
    ProviderContainer *container = m_container;
    const std::optional<QString> askedFor = container->read(selectedRestaurantIdProvider);
    auto asking = ui.ask(modifierDeleteQuestion(group, option));
    const bool yes = co_await std::move(asking);
    if (!yes || !ui.shown())
        co_return false;
    if (container->read(selectedRestaurantIdProvider) != askedFor) {
        ui.tell(deleteCancelledText());
        co_return false;
    }
    const std::shared_ptr<ModifierManagementNotifier> holder =
        container->notifier(modifierManagementProvider);
    if (option) {
        auto deleting = holder->deleteOption(group.id(), option->id());
        co_return co_await std::move(deleting);
    }
    auto deleting = holder->deleteGroup(group.id());
    co_return co_await std::move(deleting);
}

QCoro::Task<ModifierEditorOutcome>
ModifierManagementController::save(ModifierEditorForm form, std::optional<QString> openedFor)
{
    ProviderContainer *container = m_container;
    if (!openedFor || container->read(selectedRestaurantIdProvider) != openedFor)
        co_return ModifierEditorOutcome(false, editorRestaurantChangedText());
    const std::optional<QString> groupId = form.groupId();
    if (form.optionMode() && !groupId)
        co_return ModifierEditorOutcome(false, editorReopenText());
    Json body = form.body();
    const std::shared_ptr<ModifierManagementNotifier> holder =
        container->notifier(modifierManagementProvider);
    bool saved = false;
    if (form.optionMode()) {
        auto saving = holder->saveOption(*groupId, form.optionId(), std::move(body));
        saved = co_await std::move(saving);
    } else {
        auto saving = holder->saveGroup(groupId, std::move(body));
        saved = co_await std::move(saving);
    }
    if (saved)
        co_return ModifierEditorOutcome(true, std::nullopt);
    // The holder written to, not one made since for another restaurant.
    co_return ModifierEditorOutcome(false, holder->state().error.value_or(editorReopenText()));
}

bool ModifierManagementController::canAssign(const std::optional<QString> &openedFor) const
{
    return openedFor && restaurantId() == openedFor && !state().isSaving;
}

QCoro::Task<bool> ModifierManagementController::assign(MenuItemModel item, QString groupId,
                                                       bool assigned,
                                                       std::optional<QString> openedFor)
{
    if (!canAssign(openedFor))
        co_return false;
    const std::shared_ptr<ModifierManagementNotifier> holder =
        m_container->notifier(modifierManagementProvider);
    auto assigning = holder->assignItem(std::move(item), std::move(groupId), assigned);
    co_return co_await std::move(assigning);
}

} // namespace kelvra
