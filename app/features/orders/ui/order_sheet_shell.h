#pragma once
// The frame of the refund and payment proofs screens, the same in a bottom sheet and as a
// routed page: a one-line bold title, header actions, a close button ("Close"), a divider and
// a scrolling body. Closing is the opener's: a sheet ends its dialog, a page goes back.

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QHBoxLayout;
class QScrollArea;
class QToolButton;

namespace kelvra {

class BottomSheet;

class OrderSheetShell : public QWidget {
    Q_OBJECT
public:
    explicit OrderSheetShell(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // Takes ownership; replaces the previous body.
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }
    // Placed before the close button.
    void addHeaderAction(QWidget *action);
    QToolButton *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }

Q_SIGNALS:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideTitle();

    QString m_title;
    QLabel *m_titleLabel = nullptr;
    QHBoxLayout *m_actions = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
};

// Opens `content` in a bottom sheet over `caller`'s window at 85 % of its height; the sheet
// deletes itself when closed.
BottomSheet *openOrderScreenSheet(QWidget *caller, QWidget *content, const QString &objectName);

} // namespace kelvra
