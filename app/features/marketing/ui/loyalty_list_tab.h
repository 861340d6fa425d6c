#pragma once
// One list page of the loyalty administration (accounts, rewards, rules, tiers): a model of
// card rows over the first page the holder holds and a pooled view of cards, each with a
// leading mark (a letter, or an icon filled while the record is active), a title, a summary
// and a menu; the empty panel with its button in place of an empty list.

#include "ui_common/pooled_list_view.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QStackedWidget>

#include <functional>
#include <optional>

class QMenu;
class QPushButton;
class QToolButton;

namespace kelvra {

enum class LineIcon;

struct LoyaltyCardRow {
    QString key; // the record's id, or its customer's for an account
    QString title;
    QString subtitle;
    bool active = true;
    // Shown as a letter in a circle instead of the icon.
    std::optional<QString> initial;
    const QString &id() const { return key; }
    bool operator==(const LoyaltyCardRow &) const = default;
};

class LoyaltyCardsModel : public PagedRowsModel<LoyaltyCardRow> {
    Q_OBJECT
public:
    explicit LoyaltyCardsModel(QObject *parent = nullptr);
    void setCards(const QList<LoyaltyCardRow> &cards) { setRows(cards); }
    const QList<LoyaltyCardRow> &cards() const { return rows(); }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

struct LoyaltyMenuEntry {
    QString label;
    QString value;
};

class LoyaltyCardsView : public PooledListView {
    Q_OBJECT
public:
    LoyaltyCardsView(LoyaltyCardsModel *model, LineIcon icon, QList<LoyaltyMenuEntry> entries,
                     QWidget *parent = nullptr);

    // Runs with the row's key and the entry's value.
    void setOnMenu(std::function<void(const QString &key, const QString &value)> onMenu);
    // The menu of a row in view; null for one scrolled away.
    QMenu *menuAt(int row) const;
    QStringList textsAt(int row) const;

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    LoyaltyCardsModel *m_model;
    LineIcon m_icon;
    QList<LoyaltyMenuEntry> m_entries;
    std::function<void(const QString &, const QString &)> m_onMenu;
};

class LoyaltyListTab : public QStackedWidget {
    Q_OBJECT
public:
    struct Look {
        QString objectName;
        LineIcon icon;
        QString emptyTitle;
        QString emptyAction;
        LineIcon emptyActionIcon;
        QList<LoyaltyMenuEntry> entries;
    };

    // `leading`: scrolls above the cards (taken by the tab); null for none.
    LoyaltyListTab(const Look &look, QWidget *leading, QWidget *parent = nullptr);

    void setCards(const QList<LoyaltyCardRow> &cards);
    bool showsEmpty() const { return currentIndex() == 0; }
    QPushButton *emptyButton() const { return m_emptyButton; }
    LoyaltyCardsView *view() const { return m_view; }
    LoyaltyCardsModel *model() const { return m_model; }

Q_SIGNALS:
    void emptyActionClicked();
    void menuChosen(const QString &key, const QString &value);
    void refreshRequested();

private:
    LoyaltyCardsModel *m_model;
    LoyaltyCardsView *m_view;
    QPushButton *m_emptyButton;
};

} // namespace kelvra
