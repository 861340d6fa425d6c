#include "features/products/ui/variant_fields.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QStringList itemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

TEST(VariantFieldsTest, AUnitDropdownShowsItsCodesAndFallsBackToTheFirst)
{
    struct Case {
        QStringList codes;
        QString selected;
        QStringList shown;
        QString current;
    };
    const QStringList all{u"each"_s, u"kg"_s, u"g"_s, u"lb"_s, u"oz"_s, u"ml"_s,
                          u"l"_s,    u"cm"_s, u"m"_s, u"in"_s, u"ft"_s};
    const QStringList weight{u"kg"_s, u"g"_s, u"lb"_s, u"oz"_s};
    const Case cases[] = {
        {{}, u"oz"_s, all, u"oz"_s},
        {weight, u"lb"_s, weight, u"lb"_s},
        {weight, u"ml"_s, weight, u"kg"_s},
        {weight, QString(), weight, u"kg"_s},
    };
    UnitDropdown box(u"unit"_s);
    QStringList chosen;
    box.onChosen([&chosen](const QString &code) { chosen << code; });
    for (const Case &c : cases) {
        box.setUnits(c.codes, c.selected);
        EXPECT_EQ(itemsOf(box), c.shown) << c.selected.toStdString();
        EXPECT_EQ(box.currentText(), c.current) << c.selected.toStdString();
    }
    // Refilling the list is no choice; a pick hands over its code.
    EXPECT_TRUE(chosen.isEmpty());
    Q_EMIT box.activated(2);
    EXPECT_EQ(chosen, QStringList{u"lb"_s});
}

TEST(VariantFieldsTest, APolicyDropdownShowsDenyForAnythingButContinue)
{
    InventoryPolicyDropdown box(u"policy"_s);
    EXPECT_EQ(itemsOf(box), (QStringList{u"Stop at zero"_s, u"Allow oversell"_s}));
    QStringList chosen;
    box.onChosen([&chosen](const QString &policy) { chosen << policy; });
    for (const auto &[given, shown] :
         {std::pair{u"continue"_s, u"Allow oversell"_s}, std::pair{u"deny"_s, u"Stop at zero"_s},
          std::pair{u"CONTINUE"_s, u"Stop at zero"_s}, std::pair{QString(), u"Stop at zero"_s}}) {
        box.setPolicy(given);
        EXPECT_EQ(box.currentText(), shown) << given.toStdString();
    }
    EXPECT_TRUE(chosen.isEmpty());
    Q_EMIT box.activated(1);
    Q_EMIT box.activated(0);
    EXPECT_EQ(chosen, (QStringList{u"continue"_s, u"deny"_s}));
}

TEST(VariantFieldsTest, ALabelledFieldPutsTheTitleOverTheInputAndTheHelpBelow)
{
    QWidget parent;
    auto *input = new QWidget;
    QLabel *title = nullptr;
    QWidget *box =
        labelledVariantField(u"PLU Code"_s, input, u"Price look-up code"_s, &parent, &title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), u"PLU Code"_s);
    EXPECT_EQ(input->parentWidget(), box);
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels.last()->text(), u"Price look-up code"_s);
    EXPECT_TRUE(labels.last()->property("muted").toBool());

    QWidget *bare = labelledVariantField(u"Tare"_s, new QWidget, QString(), &parent);
    EXPECT_EQ(bare->findChildren<QLabel *>().size(), 1) << "no help line without help";
}

} // namespace
} // namespace kelvra
