#pragma once
// The centred single column of the sign-in pages: its content keeps a limited width while
// the page is wider than 800 logical pixels and takes the full width otherwise.

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace kelvra {

class LimitedWidthColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 800; // wider than this limits the content

    // `fillHeight`: the content takes the whole height instead of its own.
    LimitedWidthColumn(int maxContentWidth, QWidget *parent = nullptr, bool fillHeight = false);

    // The column's own layout; add the page's rows here.
    QVBoxLayout *column() const { return m_column; }
    QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    int m_maxContentWidth;
};

// The column inside a frameless scroll area that fills `parent`.
QWidget *scrollingColumn(LimitedWidthColumn *column, QWidget *parent);

} // namespace kelvra
