#pragma once
// A modal panel that slides up from the bottom edge of its parent's window: full window width
// up to a maximum, as tall as its content needs (at most 90% of the window). The sheet covers
// the window with a scrim; a tap on the scrim, Escape or dragging the panel down dismisses it
// (rejected).

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCloseEvent;
class QFrame;
class QMouseEvent;
class QPropertyAnimation;
class QVBoxLayout;

namespace kelvra {

// A sheet that rests at a share of the window's height instead of its content's, and is
// dragged between two shares; below the least it is dragged away like any sheet.
struct SheetHeightShares {
    double initial = 0.9;
    double least = 0.5;
    double most = 0.95;
};

class BottomSheet : public QDialog {
    Q_OBJECT
public:
    explicit BottomSheet(QWidget *parent);

    // Takes ownership; replaces any previous content.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    QFrame *panel() const { return m_panel; }

    void setMaxSheetWidth(int width);
    // Each opening starts at `initial`.
    void setHeightShares(SheetHeightShares shares);
    int maxSheetWidth() const { return m_maxWidth; }

    // The slide-in; off for tests that look at the final layout.
    void setAnimated(bool animated) { m_animated = animated; }

    // Like showModal(this): resolves with the result code without a nested event loop.
    QCoro::Task<int> execAsync();

public Q_SLOTS:
    // A tap on the scrim, a drag, Escape: refused while `mayDismiss` says no.
    void reject() override;

protected:
    // False while the sheet must stay open (a write it sent is on its way).
    virtual bool mayDismiss() const { return true; }
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void place();
    QRect restingPanelRect() const;
    bool dragPanel(QMouseEvent *event);

    QFrame *m_panel = nullptr;
    QVBoxLayout *m_panelLayout = nullptr;
    QWidget *m_content = nullptr;
    QPropertyAnimation *m_slide = nullptr;
    QPointer<QWidget> m_anchor;
    int m_maxWidth = 640;
    bool m_animated = true;
    std::optional<int> m_dragStartY; // global y of the press that may become a drag
    int m_dragOffset = 0;
    std::optional<SheetHeightShares> m_shares;
    double m_share = 0.9;
    double m_dragStartShare = 0.9;
};

// A list of entries that scrolls inside a sheet's content (it fills `content`): the entries go
// into `column`, children of `list`.
struct SheetScrollList {
    QWidget *list = nullptr;
    QVBoxLayout *column = nullptr;
};
SheetScrollList addSheetScrollList(QWidget *content);

} // namespace kelvra
