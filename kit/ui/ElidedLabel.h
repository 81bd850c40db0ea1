#pragma once

#include <QLabel>

namespace kit {

// A one-line label that never widens its window: short of room it shows its text ending in
// "…" and the whole text as its tool tip. text() stays the whole text; the size hint asks
// for it all, the minimum only for the ellipsis.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool isElided() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;
    QString shownText() const;
};

} // namespace kit
