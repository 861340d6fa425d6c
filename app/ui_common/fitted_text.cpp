#include "ui_common/fitted_text.h"

#include <QtCore/QEvent>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace kelvra {

void scaleFont(QFont &font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * factor))));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
}
namespace {

class LineEditFitter : public QObject {
public:
    LineEditFitter(QLineEdit *field, int largest, int smallest)
        : QObject(field)
        , m_field(field)
        , m_largest(largest)
        , m_smallest(smallest)
    {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this, [this] { fit(); });
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            fit();
        return false;
    }

private:
    void fit()
    {
        // What the field leaves for the text: its frame, padding and text margins, and a
        // little for the cursor.
        QStyleOptionFrame option;
        option.initFrom(m_field);
        option.rect = m_field->contentsRect();
        option.lineWidth =
            m_field->hasFrame()
                ? m_field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, m_field)
                : 0;
        const QRect area =
            m_field->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_field);
        const QMargins margins = m_field->textMargins();
        const double width = area.width() - margins.left() - margins.right() - 8;
        QFont font = m_field->font();
        const QString text =
            m_field->text().isEmpty() ? m_field->placeholderText() : m_field->text();
        const int px = fittingPixelSize(font, text, width, m_largest, m_smallest);
        if (font.pixelSize() != px) {
            font.setPixelSize(px);
            m_field->setFont(font);
        }
    }

    QLineEdit *m_field;
    int m_largest;
    int m_smallest;
};

} // namespace

int fittingPixelSize(QFont font, const QString &text, qreal width, int largestPx, int smallestPx)
{
    for (int px = largestPx; px > smallestPx; --px) {
        font.setPixelSize(px);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width)
            return px;
    }
    return std::max(1, smallestPx);
}

int shrunkPixelSize(const QFont &font, const QString &text, qreal width, double smallestScale)
{
    const int natural = QFontInfo(font).pixelSize();
    const int smallest = std::max(1, int(std::lround(natural * smallestScale)));
    return fittingPixelSize(font, text, width, natural, smallest);
}

namespace {

QString elidedLastLine(const QString &line, const QFontMetricsF &metrics, qreal width,
                       Qt::TextElideMode mode, const QString &keptEnd)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    if (mode == Qt::ElideMiddle && !keptEnd.isEmpty() && line.size() > keptEnd.size() &&
        line.endsWith(keptEnd)) {
        const qreal endWidth = metrics.horizontalAdvance(keptEnd);
        if (endWidth <= width * 2 / 3) {
            const QString head = line.left(line.size() - keptEnd.size());
            return metrics.elidedText(head, Qt::ElideRight, width - endWidth) + keptEnd;
        }
    }
    return metrics.elidedText(line, mode, width);
}

} // namespace

QStringList elidedLines(const QString &text, const QFont &font, qreal width, int lines,
                        Qt::TextElideMode mode, const QString &keptEnd)
{
    const QFontMetricsF metrics(font);
    QStringList shown;
    QString rest = text.trimmed();
    while (!rest.isEmpty() && shown.size() < lines) {
        // A line break starts a new line; on the last line the rest runs on and is cut.
        const qsizetype lineBreak = rest.indexOf(QLatin1Char('\n'));
        const QString paragraph = lineBreak < 0 ? rest : rest.left(lineBreak).trimmed();
        if (shown.size() == lines - 1) {
            shown << elidedLastLine(QString(rest).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                                    metrics, width, mode, keptEnd);
            break;
        }
        if (metrics.horizontalAdvance(paragraph) <= width) {
            shown << paragraph;
            if (lineBreak < 0)
                break;
            rest = rest.mid(lineBreak + 1).trimmed();
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(wrap);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(width);
        const int cut = std::max(1, line.textStart() + line.textLength());
        layout.endLayout();
        shown << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    return shown;
}

ElidedLabel::ElidedLabel(const QString &text, int lines, QWidget *parent)
    : QLabel(text, parent)
    , m_lines(std::max(1, lines))
{
    setTextFormat(Qt::PlainText);
    // Any width will do: the text is cut to it.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(m_lines > 1);
    setSizePolicy(policy);
    setMinimumWidth(24);
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode, const QString &keptEnd)
{
    m_mode = mode;
    m_keptEnd = keptEnd;
    update();
}

QStringList ElidedLabel::shownLines() const
{
    return elidedLines(text(), font(), contentsRect().width(), m_lines, m_mode, m_keptEnd);
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right(),
                 fontMetrics().lineSpacing() + margins.top() + margins.bottom());
}

int ElidedLabel::heightForWidth(int width) const
{
    constexpr qsizetype kKeptHeights = 4;
    const QMargins margins = contentsMargins();
    HeightAnswers &known = m_heights;
    if (known.margins != margins || known.text != text() || known.font != font()) {
        known = {text(), font(), margins, {}};
    } else {
        for (const QPair<int, int> &answer : std::as_const(known.heights)) {
            if (answer.first == width)
                return answer.second;
        }
    }
    const qsizetype shown =
        elidedLines(text(), font(), width - margins.left() - margins.right(), m_lines).size();
    const int height = fontMetrics().lineSpacing() * int(std::max<qsizetype>(1, shown)) +
                       margins.top() + margins.bottom();
    known.heights.prepend({width, height});
    if (known.heights.size() > kKeptHeights)
        known.heights.removeLast();
    return height;
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(24, fontMetrics().lineSpacing() + margins.top() + margins.bottom());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QStringList shown = shownLines();
    const QRect area = contentsRect();
    const int spacing = fontMetrics().lineSpacing();
    const int height = spacing * int(shown.size());
    int y = area.top();
    if (alignment() & Qt::AlignVCenter)
        y += std::max(0, (area.height() - height) / 2);
    else if (alignment() & Qt::AlignBottom)
        y += std::max(0, area.height() - height);
    for (const QString &line : shown) {
        painter.drawText(QRect(area.left(), y, area.width(), spacing),
                         int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
        y += spacing;
    }
}

FittedLabel::FittedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

int FittedLabel::drawnPixelSize() const
{
    return shrunkPixelSize(font(), text(), contentsRect().width(), m_smallestScale);
}

// A layout may give it down to the smallest share of its natural width; it then draws smaller.
QSize FittedLabel::minimumSizeHint() const
{
    const QSize natural = QLabel::minimumSizeHint();
    return QSize(int(std::ceil(natural.width() * m_smallestScale)), natural.height());
}

void FittedLabel::paintEvent(QPaintEvent *event)
{
    const QFont base = font();
    const int natural = QFontInfo(base).pixelSize();
    const int px = drawnPixelSize();
    if (px >= natural) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QFont smaller = base;
    smaller.setPixelSize(px);
    painter.setFont(smaller);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, text());
}

void fitLineEditText(QLineEdit *field, int largestPx, int smallestPx)
{
    new LineEditFitter(field, largestPx, smallestPx);
}

} // namespace kelvra

#include "moc_fitted_text.cpp"
