#pragma once
// The menus and categories sheets of the menu items page: the restaurant's menus or
// categories with their counts and flags, "New", and each row's duplicate (menus), edit and
// delete. They follow the menu administration holder while open; a deletion the loaded lists
// show would be refused is answered by "Cannot delete …" and nothing is sent.

#include "features/restaurant/menu/state/menu_sheets_controller.h"
#include "foundation/state/subscription.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

// Both complete when the sheet is closed.
QCoro::Task<> showMenusSheet(QWidget *parent, ProviderContainer &container);
QCoro::Task<> showCategoriesSheet(QWidget *parent, ProviderContainer &container);

// "Cannot delete <name>": the reason and a single filled "OK".
class MenuRefusalDialog : public QDialog {
    Q_OBJECT
public:
    MenuRefusalDialog(QWidget *parent, const QString &title, const QString &message);

    QString title() const { return windowTitle(); }
    QString message() const;
    QPushButton *okButton() const { return m_ok; }

private:
    QLabel *m_message = nullptr;
    QPushButton *m_ok = nullptr;
};

class MenuRecordsSheet : public BottomSheet {
    Q_OBJECT
public:
    enum class Kind { menus, categories };

    MenuRecordsSheet(Kind kind, ProviderContainer &container, QWidget *parent);
    ~MenuRecordsSheet() override;

    Kind kind() const { return m_kind; }
    QPushButton *newButton() const { return m_new; }
    QLabel *emptyLabel() const { return m_empty; }

    struct Row {
        QString id;
        QLabel *title = nullptr;
        QLabel *subtitle = nullptr;
        QToolButton *duplicate = nullptr; // menus only
        QToolButton *edit = nullptr;
        QToolButton *remove = nullptr;
    };
    const QList<Row> &rows() const { return m_rows; }

    MenuSheetsController &controller() { return m_controller; }

private:
    void showState();
    void rebuildRows(const QList<QStringList> &shown);
    void editRecord(const QString &id);
    void deleteRecord(const QString &id);

    Kind m_kind;
    ProviderContainer &m_container;
    MenuSheetsController m_controller;
    Subscription m_stateWatch;
    QPushButton *m_new = nullptr;
    QStackedWidget *m_body = nullptr;
    QLabel *m_empty = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QList<Row> m_rows;
    // Id, title and subtitle of each row shown.
    QList<QStringList> m_shown;
};

} // namespace kelvra
