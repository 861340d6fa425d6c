#pragma once
// The restaurant's staff page ("/restaurant/staff" and the management hub's "Staff"): the
// members with their role, status, account and PIN state and rate, a status filter, and the
// dialogs that add, edit, set PINs, invite and terminate. Everything shown is the staff
// holder's; the page loads after its first frame (the holder's memory may answer) and again
// after the frame that follows a change of restaurant.

#include "data/models/restaurant/staff_model.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/staff/state/staff_management_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CardColumn;
class ProgressRing;
class ProviderContainer;

class StaffManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit StaffManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~StaffManagementScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    RestaurantErrorBand *errorBand() const { return m_band; }
    QWidget *summaryCards() const { return m_summaryCards; }
    QLabel *summaryLine() const { return m_summaryLine; }
    QComboBox *filterBox() const { return m_filter; }
    QWidget *loadingView() const { return m_loading; }
    QWidget *emptyView() const { return m_empty; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyLine() const { return m_emptyLine; }
    QScrollArea *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    // The shown cards, in order; each carries its member's id as the "staffId" property.
    QList<QFrame *> staffCards() const;
    // A card's actions button and the entries its menu offers.
    static QToolButton *menuButton(QFrame *card);
    static QStringList menuLabels(QFrame *card);
    // The texts of a card's labels, in layout order.
    static QStringList cardTexts(QFrame *card);

    void load();
    void refresh();
    void setFilter(StaffFilter filter);
    // What a card's menu entry does for the member with that id.
    void runMenuAction(const QString &staffId, StaffMenuAction action);
    void openAddDialog();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void renderList();
    void placeAddButton();
    QFrame *makeCard(const RestaurantStaffModel &member, bool saving);
    std::optional<RestaurantStaffModel> memberById(const QString &staffId) const;
    QCoro::Task<> addMember();
    QCoro::Task<> editMember(RestaurantStaffModel member);
    QCoro::Task<> setPin(RestaurantStaffModel member);
    QCoro::Task<> manageInvitation(RestaurantStaffModel member, bool revoke);
    QCoro::Task<> terminate(RestaurantStaffModel member);

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_restaurantWatch;
    StaffFilter m_filterValue = StaffFilter::active;

    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_band = nullptr;
    QWidget *m_summaryHolder = nullptr;
    QWidget *m_summaryCards = nullptr;
    QList<QLabel *> m_summaryValues;
    QLabel *m_summaryLine = nullptr;
    QComboBox *m_filter = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyLine = nullptr;
    QScrollArea *m_list = nullptr;
    CardColumn *m_column = nullptr;
    QPushButton *m_add = nullptr;
    // What the list was last built from.
    std::optional<QList<RestaurantStaffModel>> m_shownStaff;
    std::optional<StaffFilter> m_shownFilter;
    bool m_shownSaving = false;
};

} // namespace kelvra
