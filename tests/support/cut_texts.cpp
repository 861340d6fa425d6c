#include "support/cut_texts.h"

#include "ui_common/fitted_text.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QTextDocument>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>
#include <QtWidgets/QWidget>

namespace kelvra::test {
namespace {

QString cutTextShown(const QWidget *widget)
{
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text().isEmpty() ? field->placeholderText() : field->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return QString();
}

QList<QWidget *> cutTextWidgets(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(root) && widget->isVisible() && !cutTextShown(widget).isEmpty())
            out << widget;
    }
    return out;
}

// Why the text does not fit, or empty.
QString cutTextOverflow(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget)) {
        const QRect room = label->contentsRect();
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        // A name cut at a word with an ellipsis is meant to be.
        if (rich || qobject_cast<const ElidedLabel *>(label))
            return QString();
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            return needed > label->height()
                       ? QStringLiteral("needs %1 px high, has %2").arg(needed).arg(label->height())
                       : QString();
        }
        QFont font = label->font();
        if (const auto *fitted = qobject_cast<const FittedLabel *>(label))
            font.setPixelSize(fitted->drawnPixelSize());
        const QFontMetrics metrics(font);
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString &line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest > room.width())
            return QStringLiteral("needs %1 px wide, has %2 (%3 px type)")
                .arg(widest)
                .arg(room.width())
                .arg(font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF()));
        const int high = int(lines.size()) * metrics.height();
        if (high > room.height() + 2)
            return QStringLiteral("needs %1 px high, has %2").arg(high).arg(room.height());
        return QString();
    }
    if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
        // The line of text must stand whole inside the field's padding.
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = field->rect();
        option.lineWidth =
            field->hasFrame()
                ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field)
                : 0;
        const QRect text =
            field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
        const int high = field->fontMetrics().height();
        return high > text.height()
                   ? QStringLiteral("needs %1 px high, has %2").arg(high).arg(text.height())
                   : QString();
    }
    const QSize wanted = widget->sizeHint();
    if (wanted.width() > widget->width())
        return QStringLiteral("needs %1 px wide, has %2").arg(wanted.width()).arg(widget->width());
    return QString();
}

// The ancestor that cuts `widget`, walking up to its window or the content of the scroll
// area it is in.
QString cutTextClippedBy(const QWidget *widget)
{
    const QWidget *window = widget->window();
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (const auto *scroll = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            scroll && scroll->viewport() == parent)
            return QString();
        const QRect area(parent->mapTo(window, QPoint(0, 0)), parent->size());
        if (!area.contains(shown)) {
            return QStringLiteral("cut by %1 (%2,%3 %4x%5)")
                .arg(parent->objectName().isEmpty()
                         ? QString::fromLatin1(parent->metaObject()->className())
                         : parent->objectName())
                .arg(area.x())
                .arg(area.y())
                .arg(area.width())
                .arg(area.height());
        }
        if (parent == window)
            break;
    }
    return QString();
}

} // namespace

QStringList cutTexts(QWidget *root)
{
    QStringList out;
    for (QWidget *widget : cutTextWidgets(root)) {
        QString why = cutTextOverflow(widget);
        if (why.isEmpty())
            why = cutTextClippedBy(widget);
        if (!why.isEmpty())
            out << QStringLiteral("\"%1\" %2").arg(cutTextShown(widget), why);
    }
    return out;
}

QStringList coveredTexts(QWidget *root, const QRect &cover, const QWidget *except)
{
    QStringList out;
    const QWidget *window = root->window();
    for (QWidget *widget : cutTextWidgets(root)) {
        if (except && (widget == except || except->isAncestorOf(widget)))
            continue;
        const QRect area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (area.intersects(cover))
            out << QStringLiteral("\"%1\"").arg(cutTextShown(widget));
    }
    return out;
}

} // namespace kelvra::test
