#pragma once
// The footer section's link columns (its block list): a title and a text of one link a line
// each, added and edited in a dialog, removed and reordered by dragging, each change reported
// at once with the whole working list. Nothing here talks to the server.

#include "features/storefront/ui/block_list_view.h"
#include "foundation/utils/json.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

// "Add footer column" or "Edit footer column": the title (required) and the links. Keys the
// column carries besides these two come back with it.
class FooterColumnDialog : public QDialog {
    Q_OBJECT
public:
    explicit FooterColumnDialog(std::optional<Json> column, QWidget *parent = nullptr);
    Json result() const;
    QLineEdit *titleEdit() const { return m_title; }
    QPlainTextEdit *linksEdit() const { return m_links; }
    QPushButton *saveButton() const { return m_save; }

private:
    void fitLinks();

    std::optional<Json> m_column;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_links = nullptr;
    QPushButton *m_save = nullptr;
};

class FooterColumnsEditor : public BlockListEditor {
    Q_OBJECT
public:
    FooterColumnsEditor(Json columns, std::function<void(const Json &list)> onChanged,
                        QWidget *parent = nullptr);

    void edit(std::optional<int> index) override;
    void remove(int index) { removeAt(index); }

private:
    QCoro::Task<> editColumn(std::optional<int> index);
    void drawRows() override;
};

} // namespace kelvra
