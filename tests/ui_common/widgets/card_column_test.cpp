// A column of cards rebuilt whole: cards land above the closing stretch in order, a clear
// leaves only the stretch and hides the cards at once, and a card may clear the column from
// its own button's signal.

#include "ui_common/widgets/card_column.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kelvra;

namespace {

QFrame *namedCard(const QString &name, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    return card;
}

void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(CardColumn, CardsStayAboveTheClosingStretchInTheOrderAdded)
{
    CardColumn *column = nullptr;
    std::unique_ptr<QScrollArea> scroll(
        CardColumn::scrolling(nullptr, column, QStringLiteral("list"), QMargins(16, 12, 16, 4)));
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(scroll->objectName(), QStringLiteral("list"));
    EXPECT_EQ(scroll->widget(), column);
    EXPECT_TRUE(scroll->widgetResizable());
    EXPECT_EQ(column->layout()->contentsMargins(), QMargins(16, 12, 16, 4));
    EXPECT_TRUE(column->isEmpty());

    QFrame *first = namedCard(QStringLiteral("shiftCard"), nullptr);
    auto *header = new QWidget; // no frame: a line between cards, not a card
    QFrame *second = namedCard(QStringLiteral("shiftCard"), nullptr);
    QFrame *other = namedCard(QStringLiteral("otherCard"), nullptr);
    column->addCard(first);
    column->addCard(header);
    column->addCard(second, Qt::AlignLeft);
    column->addCard(other);

    EXPECT_EQ(column->items(), (QList<QWidget *>{first, header, second, other}));
    EXPECT_EQ(column->cards(), (QList<QFrame *>{first, second, other}));
    EXPECT_EQ(column->cards(QStringLiteral("shiftCard")), (QList<QFrame *>{first, second}));
    EXPECT_EQ(first->parentWidget(), column);
    QLayout *layout = column->layout();
    ASSERT_EQ(layout->count(), 5);
    EXPECT_NE(layout->itemAt(4)->spacerItem(), nullptr) << "the stretch closes the column";
    EXPECT_EQ(layout->itemAt(2)->alignment(), Qt::AlignLeft);
}

TEST(CardColumn, ClearLeavesTheStretchAndHidesCardsBeforeDeletingThem)
{
    CardColumn column(QMargins(), 8);
    column.show();
    QPointer<QFrame> first = namedCard(QStringLiteral("card"), &column);
    QPointer<QFrame> second = namedCard(QStringLiteral("card"), &column);
    column.addCard(first);
    column.addCard(second);

    column.clear();
    EXPECT_TRUE(column.isEmpty());
    EXPECT_TRUE(column.cards().isEmpty());
    ASSERT_EQ(column.layout()->count(), 1);
    EXPECT_NE(column.layout()->itemAt(0)->spacerItem(), nullptr);
    ASSERT_TRUE(first && second) << "deleted later, not at once";
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    runDeferredDeletes();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);

    column.addCard(namedCard(QStringLiteral("again"), nullptr));
    EXPECT_EQ(column.cards().size(), 1) << "the column takes cards again after a clear";
}

TEST(CardColumn, ACardsOwnButtonMayRebuildTheColumn)
{
    CardColumn column(QMargins(), 8);
    int rebuilt = 0;
    std::function<void()> rebuild = [&] {
        column.clear();
        QFrame *card = namedCard(QStringLiteral("card"), nullptr);
        auto *button = new QPushButton(QStringLiteral("Clear flag"), card);
        QObject::connect(button, &QPushButton::clicked, &column, [&] {
            ++rebuilt;
            rebuild();
        });
        column.addCard(card);
    };
    rebuild();
    QPushButton *button = column.cards().first()->findChild<QPushButton *>();
    ASSERT_NE(button, nullptr);
    button->click(); // the card goes while its own signal runs
    runDeferredDeletes();
    EXPECT_EQ(rebuilt, 1);
    ASSERT_EQ(column.cards().size(), 1);
    EXPECT_NE(column.cards().first()->findChild<QPushButton *>(), button);
}
