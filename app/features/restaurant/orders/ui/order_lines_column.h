#pragma once
// The order pane's lines, top to bottom at the column's width, each at its height for that
// width (as a vertical box layout places them). Unlike a box layout, a change places only what
// it moved: an added line moves the parts below it and leaves those above untouched, and a
// part's height is asked again only once it says its size changed.

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVarLengthArray>
#include <QtWidgets/QWidget>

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

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Part {
        QPointer<QWidget> widget;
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
    };
    int spacingUsed() const;
    // The part's hints, asked again only once it said they changed.
    const Part &measured(const Part &part) const;
    int partHeight(const Part &part, int width) const;
    // Forgets the parts' measured heights: all of them, or only those whose own layout asked
    // again since the last placing.
    void forgetHeights(bool all);
    // Places the parts at the current width; only those whose place changed are moved.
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
    // Only compared against the parts' own pointers, never followed.
    QSet<const QWidget *> m_asked;
    // The height last reported to the layout above, so only a change asks it again.
    int m_reportedHeight = -1;
};

} // namespace kelvra
