#pragma once
// A column of cards above a closing stretch, rebuilt whole from a holder's state: the pages
// of the staff room clear it and add their cards again on each change. A card may be cleared
// from a signal of one of its own buttons, so cleared widgets hide at once and go later.

#include <QtCore/QList>
#include <QtCore/QMargins>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QFrame;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class CardColumn final : public QWidget {
public:
    explicit CardColumn(QMargins margins, int spacing = 8, QWidget *parent = nullptr);

    // A borderless scroll area, named `objectName`, whose widget is a new column; `column`
    // is set to it.
    static QScrollArea *scrolling(QWidget *parent, CardColumn *&column, const QString &objectName,
                                  QMargins margins, int spacing = 8);

    // Before the closing stretch, after the cards added so far.
    void addCard(QWidget *card, Qt::Alignment alignment = {});
    // Everything but the closing stretch.
    void clear();
    // The frames in the column, in order; those named `objectName` alone when one is given.
    QList<QFrame *> cards(const QString &objectName = QString()) const;
    // The widgets in the column, in order, the closing stretch aside.
    QList<QWidget *> items() const;
    bool isEmpty() const;

private:
    QVBoxLayout *m_column = nullptr;
};

} // namespace kelvra
