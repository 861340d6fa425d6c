#pragma once
// The order pane's lines, top to bottom at the column's width, each at its height for that
// width (as a vertical box layout places them). Unlike a box layout, a change places only what
// it moved: an added line moves the parts below it and leaves those above untouched (they are
// not even visited), and a part's height is asked again only once it says its size changed.

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QVarLengthArray>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class QWidgetItem;

namespace kelvra {

class OrderLinesColumn : public QWidget {
    Q_OBJECT
public:
    explicit OrderLinesColumn(QWidget *parent = nullptr);
    ~OrderLinesColumn() override;

    void setMargins(const QMargins &margins);
    // Negative: the style's spacing.
    void setSpacing(int spacing);
    // The parts to show, in order. A part new to the column is adopted and shown; one no longer
    // listed is taken out and left to its owner.
    void setParts(const QList<QWidget *> &parts);
    QList<QWidget *> parts() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // Called once the parts were placed again: some may have come into view or left it.
    void setOnPlaced(std::function<void()> placed) { m_onPlaced = std::move(placed); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Part {
        QPointer<QWidget> widget;
        // The same widget, only compared: a loop over a long check reads this row, not each
        // widget's guard. A deleted part is dropped at once (ChildRemoved), before its address
        // can come back.
        const QWidget *raw = nullptr;
        // Caches the part's hints until the part says they changed.
        std::unique_ptr<QWidgetItem> item;
        QRect placed;
        // What the part said when last asked, kept until its layout asks again: a long check's
        // every placing and every size question of the layouts above would otherwise ask each
        // part again (its hints and its height at the placed, hinted and minimum widths).
        mutable bool measured = false;
        mutable bool empty = false;
        mutable int hintWidth = 0;
        mutable int minimumWidth = 0;
        mutable QVarLengthArray<QPair<int, int>, 3> heights;
        // Where the last placing left off after this part, so the next starts below the first
        // part that changed: the y under it, whether any part above took room, and the widest
        // hints so far.
        int end = 0;
        bool anyAbove = false;
        int hintWidthAbove = 0;
        int minimumWidthAbove = 0;
    };
    int spacingUsed() const;
    // The part's hints, asked again only once it said they changed.
    const Part &measured(const Part &part) const;
    int partHeight(const Part &part, int width) const;
    // Forgets the parts' measured heights: all of them, or only those whose own layout asked
    // again since the last placing.
    void forgetHeights(bool all);
    // From this part on, the last placing no longer holds.
    void replaceFrom(std::size_t index);
    // Places the parts at the current width, from the first that changed; only those whose
    // place changed are moved.
    void place();
    // The parts' total height at `width`, the margins included.
    int totalHeight(int width) const;

    std::vector<Part> m_parts;
    QMargins m_margins;
    int m_spacing = 0;
    int m_placedHeight = 0;
    int m_hintWidth = 0;
    int m_minimumWidth = 0;
    // Parts whose layout asked again since the last placing; none known means any may have.
    // Only compared against the parts' own pointers, never followed. Few at a time.
    QVarLengthArray<const QWidget *, 8> m_asked;
    // How many leading parts the last placing still holds for, and where it placed them.
    std::size_t m_placedCount = 0;
    QRect m_placedArea;
    int m_placedSpacing = -1;
    // The height last reported to the layout above, so only a change asks it again.
    int m_reportedHeight = -1;
    std::function<void()> m_onPlaced;
};

} // namespace kelvra
