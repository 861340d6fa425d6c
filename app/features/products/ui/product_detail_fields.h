#pragma once
// The product editor's "Organization" fields: vendor and product type, typed freely with the
// store's existing spellings suggested, and the tags as chips over one input. Suggestions show
// in a list under the input while it has the focus: a tap or Enter on the highlighted row
// takes one. Failed loads only mean no suggestions.

#include "foundation/state/subscription.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace kelvra {

class ProviderContainer;

// An input with the suggestion list below it; what it knows and what choosing does are the
// subclass's.
class ProductSuggestionInput : public QWidget {
    Q_OBJECT
public:
    QLineEdit *input() const { return m_input; }
    QListWidget *suggestionList() const { return m_list; }
    // The rows offered for the current input (the loading row excluded).
    QStringList suggestions() const;

protected:
    ProductSuggestionInput(int listHeight, QWidget *parent);
    void setKnown(QStringList known);
    void setLoading(bool loading, QString loadingText);
    // Names already taken, left out of the suggestions.
    virtual QStringList taken() const { return {}; }
    virtual void choose(const QString &suggestion);
    // Enter in the input; by default takes the highlighted suggestion.
    virtual void enter();
    void takeHighlighted();
    void refreshSuggestions();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_input = nullptr;
    QListWidget *m_list = nullptr;
    QStringList m_known;
    bool m_loading = false;
    QString m_loadingText;
};

class VendorAutocompleteField final : public ProductSuggestionInput {
    Q_OBJECT
public:
    VendorAutocompleteField(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void loadVendorNames(ProviderContainer &container);

    Subscription m_names;
};

class ProductTypeAutocompleteField final : public ProductSuggestionInput {
    Q_OBJECT
public:
    ProductTypeAutocompleteField(ProviderContainer &container, QWidget *parent = nullptr);

private:
    Subscription m_types;
};

class TagsField final : public ProductSuggestionInput {
    Q_OBJECT
public:
    // `tags` belongs to the screen and is changed in place; `changed` follows every change.
    TagsField(ProviderContainer &container, QStringList &tags, std::function<void()> changed,
              QWidget *parent = nullptr);

    const QList<QToolButton *> &chips() const { return m_chips; }
    void commit(const QString &text);

protected:
    QStringList taken() const override { return m_tags; }
    void choose(const QString &suggestion) override;
    void enter() override;

private:
    void drawChips();

    QStringList &m_tags;
    std::function<void()> m_changed;
    QWidget *m_chipArea = nullptr;
    QList<QToolButton *> m_chips;
    Subscription m_known;
};

} // namespace kelvra
