#pragma once
// The frame of every tabbed hub page: a scrollable tab bar on top and the page of the current
// tab filling the rest. A tab's page is made the first time its tab is shown.

#include <QtCore/QStringList>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>

class QStackedWidget;
class QTabBar;

namespace kelvra {

class HubTabs : public QWidget {
    Q_OBJECT
public:
    using PageMaker = std::function<QWidget *()>;

    explicit HubTabs(QWidget *parent = nullptr);

    void addTab(const QString &label, PageMaker makePage, const QIcon &icon = {});
    // Call once the tabs are added; an index outside the tabs opens the first.
    void start(int index);

    int count() const;
    int currentIndex() const;
    // The label as it was added (the bar holds it with its "&" doubled).
    QString tabText(int index) const;
    void setCurrentIndex(int index);
    // The page of a tab, made now if it was not yet.
    QWidget *page(int index);
    QTabBar *tabBar() const { return m_bar; }

Q_SIGNALS:
    void currentChanged(int index);

private:
    void show(int index);

    QTabBar *m_bar;
    QStackedWidget *m_stack;
    QList<PageMaker> m_makers;
    QStringList m_labels;
    QList<QWidget *> m_pages;
};

} // namespace kelvra
