#include "ui_common/keyed_host.h"

#include <QtWidgets/QVBoxLayout>

namespace kelvra {

KeyedHost::KeyedHost(Factory factory, QString key, QWidget *parent)
    : QWidget(parent)
    , m_factory(std::move(factory))
    , m_key(std::move(key))
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    make();
}

void KeyedHost::setKey(const QString &key)
{
    if (key == m_key)
        return;
    m_key = key;
    make();
}

void KeyedHost::make()
{
    if (m_child) {
        // Later, as the old child may be the sender of the change that asked for this.
        m_column->removeWidget(m_child);
        m_child->hide();
        m_child->deleteLater();
    }
    m_child = m_factory ? m_factory(m_key, this) : nullptr;
    if (m_child)
        m_column->addWidget(m_child);
}

} // namespace kelvra

#include "moc_keyed_host.cpp"
