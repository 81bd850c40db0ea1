#pragma once

#include <QStyledItemDelegate>

// Draws an announcement row: its picture, decoded once when the row was made, in a
// 605 x 405 cell at the row's left; a row without a picture stays blank.
class AnnouncementDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGenislik = 605;
    static constexpr int kYukseklik = 405;
    static constexpr int kResimRol = Qt::UserRole + 1; // QPixmap
    static constexpr int kBaslikRol = Qt::UserRole + 2;
    static constexpr int kAramaRol = Qt::UserRole + 3;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
