#pragma once
// A row of small chips that wraps onto more lines when the width runs out.

#include <QtWidgets/QWidget>

class QLabel;

namespace kelvra {

class ChipFlow : public QWidget {
    Q_OBJECT
public:
    enum class Tone { tertiary, secondary, neutral, outlined };

    explicit ChipFlow(bool wrap, QWidget *parent = nullptr);

    QLabel *addChip(const QString &text, Tone tone);
    QStringList texts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;

    QList<QLabel *> m_chips;
    bool m_wrap;
};

} // namespace kelvra
