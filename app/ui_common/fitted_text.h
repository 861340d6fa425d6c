#pragma once
// Texts in a space that may run short. Amounts must never lose characters — a cut
// "MVR 123.45" reads as "MVR 12" — so they are drawn smaller instead, down to a floor and only
// when they do not fit. Names may be cut, but at a word and with an ellipsis, in whole lines.

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QPair>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtWidgets/QLabel>

class QLineEdit;

namespace kelvra {

// `font` `factor` times as large, whether it is sized in pixels (as a style sheet may size it)
// or in points; a font of neither size is left alone.
void scaleFont(QFont &font, qreal factor);

// The largest pixel size from `largestPx` down to `smallestPx` at which `text` fits `width`.
int fittingPixelSize(QFont font, const QString &text, qreal width, int largestPx, int smallestPx);

// The pixel size `text` is drawn at to fit `width`: the font's own when it fits, else smaller,
// down to `smallestScale` of it.
int shrunkPixelSize(const QFont &font, const QString &text, qreal width, double smallestScale);

// `text` broken on words into at most `lines` lines of `width`; the last one cut with an
// ellipsis when the text goes on, at its end or, with Qt::ElideMiddle, in its middle so the
// end of the text still shows. With a `keptEnd` the text ends with (a variant after a long
// product name), a middle cut falls just before it, which stays whole while it takes at most
// two thirds of the width.
QStringList elidedLines(const QString &text, const QFont &font, qreal width, int lines,
                        Qt::TextElideMode mode = Qt::ElideRight, const QString &keptEnd = {});

// A name in at most a number of lines, cut as elidedLines does for the width it gets.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, int lines = 1, QWidget *parent = nullptr);

    int lines() const { return m_lines; }
    // Where the last line is cut: its end by default; see elidedLines for `keptEnd`.
    void setElideMode(Qt::TextElideMode mode, const QString &keptEnd = {});
    Qt::TextElideMode elideMode() const { return m_mode; }
    // What is drawn for the width it has now.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_lines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_lines = 1;
    Qt::TextElideMode m_mode = Qt::ElideRight;
    QString m_keptEnd;
    // The last heights asked for: a layout asks for the same few widths (its minimum and its
    // preferred) again and again, and each answer lays the text out.
    struct HeightAnswers {
        QString text;
        QFont font;
        QMargins margins;
        // Width and height, newest first.
        QList<QPair<int, int>> heights;
    };
    mutable HeightAnswers m_heights;
};

class FittedLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(const QString &text = {}, QWidget *parent = nullptr);

    // The smallest share of the font's size it may be drawn at (0.5 by default).
    void setSmallestScale(double scale) { m_smallestScale = scale; }
    // The pixel size the text is drawn at now (the font's own when it fits).
    int drawnPixelSize() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_smallestScale = 0.5;
};

// Keeps the field's text inside its width: the font's pixel size follows the text and the
// width, from `largestPx` down to `smallestPx`.
void fitLineEditText(QLineEdit *field, int largestPx, int smallestPx);

} // namespace kelvra
