#pragma once
// "Bulk menu creation": many menu items at once into one chosen menu. Rows are typed, or
// extracted by the backend from a CSV file or a photo of a paper menu, reviewed here and sent
// as one import; the page also saves a CSV template and exports the chosen menu. It opens as a
// full page over the menu items page and closes with true only after an import was saved.
// The rules and requests are the controller's; names are shown as typed, never as markup.

#include "data/models/restaurant/menu_model.h"
#include "features/restaurant/menu/state/menu_import_controller.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class MenuImportScreen : public QWidget {
    Q_OBJECT
public:
    struct RowCard {
        QWidget *card = nullptr;
        QLineEdit *category = nullptr;
        QLineEdit *name = nullptr;
        QLineEdit *price = nullptr;
        QCheckBox *kitchen = nullptr;
        QPushButton *remove = nullptr;
    };

    MenuImportScreen(ProviderContainer &container, QList<RestaurantMenuModel> menus,
                     QWidget *parent = nullptr);
    ~MenuImportScreen() override;

    MenuImportController &controller() { return *m_controller; }

    QToolButton *backButton() const { return m_back; }
    QComboBox *menuField() const { return m_menuField; }
    QLabel *noMenusLabel() const { return m_noMenus; }
    QPushButton *photoButton() const { return m_photo; }
    QPushButton *csvButton() const { return m_csv; }
    QPushButton *templateButton() const { return m_template; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *addRowButton() const { return m_addRow; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *saveButton() const { return m_save; }
    const QList<RowCard> &rowCards() const { return m_cards; }

Q_SIGNALS:
    // The page is done: true after a saved import, false when left.
    void finished(bool imported);

private:
    void showState();
    void showRows();
    RowCard makeCard(qsizetype index);
    void leave();

    std::unique_ptr<MenuImportController> m_controller;
    QToolButton *m_back = nullptr;
    QComboBox *m_menuField = nullptr;
    QLabel *m_noMenus = nullptr;
    QPushButton *m_photo = nullptr;
    QPushButton *m_csv = nullptr;
    QPushButton *m_template = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_addRow = nullptr;
    QLabel *m_error = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QList<RowCard> m_cards;
    QPushButton *m_save = nullptr;
};

// Opens the page over the window of `parent`; true when an import was saved.
QCoro::Task<bool> showMenuImportScreen(QWidget *parent, ProviderContainer &container,
                                       QList<RestaurantMenuModel> menus);

} // namespace kelvra
