#pragma once
// "Select destination": the store's pages, products and collections, searched and loaded page
// by page through the editor's loader, and the built-in common destinations. A tapped row
// closes the dialog with that destination.

#include "features/storefront/state/navigation_links.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kelvra {

class Clock;

class DestinationPicker : public QDialog {
    Q_OBJECT
public:
    // Collections only: no other type is offered and the first page loads at once.
    DestinationPicker(MenuDestinationLoader load, bool collectionsOnly, Clock &clock,
                      QWidget *parent = nullptr);
    ~DestinationPicker() override;

    const DestinationPickerLoads &loads() const { return *m_loads; }
    // The tapped destination, once accepted.
    const std::optional<Json> &picked() const { return m_picked; }

    QComboBox *typeBox() const { return m_type; }
    QLineEdit *searchBox() const { return m_search; }
    QToolButton *searchButton() const { return m_searchButton; }
    QProgressBar *progress() const { return m_progress; }
    QLabel *errorLine() const { return m_error; }
    QPushButton *retryButton() const { return m_retry; }
    QListWidget *rows() const { return m_rows; }
    QPushButton *moreButton() const { return m_more; }
    QLabel *emptyLine() const { return m_empty; }
    // Picks the row at `index`, as a tap does.
    void pickRow(int index);

protected:
    void done(int result) override;

private:
    void redraw();

    std::unique_ptr<DestinationPickerLoads> m_loads;
    std::optional<Json> m_picked;
    QList<Json> m_shown;
    QComboBox *m_type = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_retry = nullptr;
    QListWidget *m_rows = nullptr;
    QPushButton *m_more = nullptr;
    QLabel *m_empty = nullptr;
};

// Opens the picker over `parent` and waits: the picked destination, or none. The system clock
// paces the search when `clock` is null.
QCoro::Task<std::optional<Json>> pickMenuDestination(QWidget *parent, MenuDestinationLoader load,
                                                     bool collectionsOnly, Clock *clock = nullptr);

} // namespace kelvra
