#pragma once
// The modifier screens' texts and flows without widgets: the summary of a group card and the
// detail line of an option, the key a card's open state is kept under, the delete question,
// and the writes the screen, the editor and the assignment dialog make through the modifier
// holder. Every write is tied to the restaurant its dialog was opened for: once another one
// is selected nothing is sent and the dialog says so.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/modifier_editor_form.h"
#include "features/restaurant/menu/state/modifier_management_provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

// "Required | Single choice | 1-1 selections | 3 options"; a maximum of 0 reads "unlimited".
QString modifierGroupSummary(const ModifierGroupModel &group);
// "+1.50 | Default | Unavailable"; a price of 0 reads "No charge".
QString modifierOptionDetail(const ModifierModel &option);
// The restaurant, ":" and the group: another restaurant's cards start closed.
QString modifierCardKey(const std::optional<QString> &restaurantId, const QString &groupId);

struct ModifierDeleteQuestion {
    QString title;
    QString body;
};
// "Delete group?" with the group's name and the note about assigned groups, or "Delete
// option?" with the option's name.
ModifierDeleteQuestion modifierDeleteQuestion(const ModifierGroupModel &group,
                                              const std::optional<ModifierModel> &option);

// What the delete flow needs of its screen.
struct ModifierDeleteUi {
    // Shows the question; true for "Delete", false for "Cancel" or a dismissal.
    std::function<QCoro::Task<bool>(ModifierDeleteQuestion question)> ask;
    // Whether the screen is still shown.
    std::function<bool()> shown;
    // A short message on the screen.
    std::function<void(QString text)> tell;
};

// The outcome of an editor's save: closed on success, else the text to show.
struct ModifierEditorOutcome {
    ModifierEditorOutcome(bool saved, std::optional<QString> error)
        : saved(saved)
        , error(std::move(error))
    {}
    bool saved;
    std::optional<QString> error;
};

class ModifierManagementController {
public:
    explicit ModifierManagementController(ProviderContainer &container);

    std::optional<QString> restaurantId() const;
    ModifierManagementState state() const;

    // The holder's load and refresh; the holder is kept for the call's length, so a
    // restaurant switch that replaces it cannot free it meanwhile.
    QCoro::Task<> load();
    QCoro::Task<bool> refresh();

    // Reads the restaurant, asks, and deletes the option (or the group) only on a yes while
    // the screen is shown and that restaurant is still selected. A yes after a switch sends
    // nothing and tells deleteCancelledText(). True when the holder deleted.
    QCoro::Task<bool> remove(ModifierGroupModel group, std::optional<ModifierModel> option,
                             ModifierDeleteUi ui);

    // Sends the form for `openedFor`; refused unsent once another restaurant is selected.
    QCoro::Task<ModifierEditorOutcome> save(ModifierEditorForm form,
                                            std::optional<QString> openedFor);

    // Whether the assignment dialog opened for `openedFor` may still write.
    bool canAssign(const std::optional<QString> &openedFor) const;
    // Ticks or unticks the item's row; false, unsent, when canAssign does not hold.
    QCoro::Task<bool> assign(MenuItemModel item, QString groupId, bool assigned,
                             std::optional<QString> openedFor);

    static QString emptyTitle() { return QStringLiteral("No modifier groups yet."); }
    static QString emptyHint()
    {
        return QStringLiteral("Create a group, add options and assign it to menu items.");
    }
    static QString noOptionsText()
    {
        return QStringLiteral("No options yet. Add options before using this group.");
    }
    static QString deleteCancelledText()
    {
        return QStringLiteral("Restaurant changed. Delete cancelled.");
    }
    static QString editorRestaurantChangedText()
    {
        return QStringLiteral("Restaurant changed. Close this editor and try again.");
    }
    static QString editorReopenText()
    {
        return QStringLiteral("Restaurant changed. Reopen this editor.");
    }
    static QString assignTitle(const QString &groupName)
    {
        return QStringLiteral("Assign ") + groupName;
    }
    static QString assignRestaurantChangedText()
    {
        return QStringLiteral("Restaurant changed. Close this dialog.");
    }
    static QString assignNote()
    {
        return QStringLiteral("Changes save immediately. Other modifier groups are preserved.");
    }
    static QString assignNoItemsText()
    {
        return QStringLiteral("No menu items. Create a menu item first.");
    }

private:
    ProviderContainer *m_container;
};

} // namespace kelvra
