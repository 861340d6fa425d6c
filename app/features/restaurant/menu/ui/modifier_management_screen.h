#pragma once
// The management hub's modifiers page: every modifier group of the selected restaurant as a
// card with its selection rules and options, the group and option editor, deletions after a
// question, and the assignment of a group to menu items. Data and writes are the modifier
// holder's; the texts and flows are the controller's. The page reloads when first shown and
// whenever another restaurant is selected.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/modifier_management_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QFrame;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ModifierAssignmentModel;
class ProviderContainer;
class RestaurantDataGate;
struct ModifierManagementState;

// Ticks the menu items that offer one group; every tick is saved at once. It follows the
// holder and the selected restaurant while open, and takes no more ticks once another
// restaurant is selected.
class ModifierAssignmentDialog : public QDialog {
    Q_OBJECT
public:
    ModifierAssignmentDialog(QWidget *parent, ProviderContainer &container,
                             ModifierGroupModel group);
    ~ModifierAssignmentDialog() override;

    QListView *itemList() const { return m_list; }
    QLabel *noticeLabel() const { return m_notice; }
    QLabel *noItemsLabel() const { return m_noItems; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *doneButton() const { return m_done; }
    // The rows' names and ticks, in list order.
    QStringList rowNames() const;
    QList<bool> rowTicks() const;

    // Refused while a tick is saving.
    void reject() override;

private:
    QCoro::Task<> runAssign(MenuItemModel item, bool assigned);
    void refresh();

    ModifierManagementController m_controller;
    ModifierGroupModel m_group;
    std::optional<QString> m_openedFor;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_restaurantWatch;
    ModifierAssignmentModel *m_model = nullptr;
    QLabel *m_notice = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_noItems = nullptr;
    QListView *m_list = nullptr;
    QPushButton *m_done = nullptr;
};

// Ends when "Done" closes the dialog.
QCoro::Task<> showModifierAssignmentDialog(QWidget *parent, ProviderContainer &container,
                                           ModifierGroupModel group);

class ModifierManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit ModifierManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~ModifierManagementScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *newGroupButton() const { return m_newGroup; }
    QFrame *errorBanner() const { return m_banner; }
    QLabel *errorText() const { return m_bannerText; }
    QProgressBar *progressBar() const { return m_progress; }
    RestaurantDataGate *dataGate() const { return m_gate; }
    QWidget *emptyPage() const { return m_empty; }
    // The card of a group now shown, or nullptr.
    QFrame *groupCard(const QString &groupId) const;
    // The shown cards' group ids, in list order.
    QStringList shownGroupIds() const;
    bool isExpanded(const QString &groupId) const;
    void setExpanded(const QString &groupId, bool expanded);

    // Loads after the current frame, while the page is still there.
    void reload();
    void edit(std::optional<ModifierGroupModel> group, std::optional<ModifierModel> option,
              bool optionMode);
    void remove(ModifierGroupModel group, std::optional<ModifierModel> option);
    void assign(ModifierGroupModel group);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Card {
        ModifierGroupModel group;
        QPointer<QFrame> frame;
        QPointer<QWidget> header;
        QPointer<QToolButton> toggle;
        QPointer<QWidget> body;
    };

    QCoro::Task<> runEdit(std::optional<ModifierGroupModel> group,
                          std::optional<ModifierModel> option, bool optionMode);
    QCoro::Task<> runRemove(ModifierGroupModel group, std::optional<ModifierModel> option);
    QCoro::Task<> runAssign(ModifierGroupModel group);
    void showState();
    void showCards(const ModifierManagementState &state);
    void showEnabled(const ModifierManagementState &state);
    QFrame *makeCard(const ModifierGroupModel &group);
    void showCardBody(Card &card);
    QPushButton *writeButton(QPushButton *button);
    void placeNewGroupButton();

    ProviderContainer &m_container;
    ModifierManagementController m_controller;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_restaurantWatch;
    // Open cards by restaurant and group.
    QSet<QString> m_expanded;
    std::optional<QList<ModifierGroupModel>> m_shownGroups;
    std::optional<QString> m_shownRestaurant;
    QList<Card> m_cards;
    QList<QPointer<QPushButton>> m_writeButtons;

    QToolButton *m_refresh = nullptr;
    QPushButton *m_newGroup = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QProgressBar *m_progress = nullptr;
    RestaurantDataGate *m_gate = nullptr;
    QWidget *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace kelvra
