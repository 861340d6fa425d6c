#pragma once
// Holds one child made by a factory and makes it again, from nothing, whenever its key
// changes: what the child kept (a half-filled form, a search, a page number) goes with it.
// The same key keeps the child.

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class QVBoxLayout;

namespace kelvra {

class KeyedHost : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget *(const QString &key, QWidget *parent)>;

    KeyedHost(Factory factory, QString key, QWidget *parent = nullptr);

    const QString &key() const { return m_key; }
    QWidget *child() const { return m_child; }
    void setKey(const QString &key);

private:
    void make();

    Factory m_factory;
    QString m_key;
    QPointer<QWidget> m_child;
    QVBoxLayout *m_column = nullptr;
};

} // namespace kelvra
