#pragma once
// A titled card of the collection editor's details tab: its controls under a header with an
// icon and an optional control at the right. A collapsible card starts collapsed and its header
// toggles it; any other card is always open.

#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

enum class LineIcon;

class CollectionSectionCard : public QFrame {
    Q_OBJECT
public:
    CollectionSectionCard(const QString &title, LineIcon icon, bool collapsible,
                          QWidget *parent = nullptr);

    // Controls go here.
    QVBoxLayout *content() const { return m_content; }
    // Shown at the right of the header.
    void setHeaderControl(QWidget *control);
    bool isExpanded() const { return m_expanded; }
    void toggle();
    QLabel *titleLabel() const { return m_title; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showExpanded();

    bool m_collapsible = false;
    bool m_expanded = true;
    QWidget *m_header = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_indicator = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_content = nullptr;
};

} // namespace kelvra
