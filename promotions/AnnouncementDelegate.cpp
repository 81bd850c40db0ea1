/*
 * Paints one announcement row. It fills the cell's background, then draws the row's QPixmap role,
 * shrunk to fit if needed and centred in a fixed kGenislik × kYukseklik box at the row's top-left.
 * A row without a pixmap keeps just the background, and sizeHint gives the same fixed box for
 * every row.
 */
#include "promotions/AnnouncementDelegate.h"

#include <QPainter>
#include <QPixmap>

void AnnouncementDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    painter->fillRect(option.rect, option.palette.base());
    const QPixmap resim = index.data(kResimRol).value<QPixmap>();
    if (resim.isNull()) return;
    const QRect hucre(option.rect.topLeft(), QSize(kGenislik, kYukseklik));
    // Scaled into the cell when larger, its proportions kept; never blown up.
    QSize boyut = resim.size();
    if (boyut.width() > hucre.width() || boyut.height() > hucre.height())
        boyut.scale(hucre.size(), Qt::KeepAspectRatio);
    QRect hedef(QPoint(), boyut);
    // Centring within the box: a 300×200 picture sits 152 pixels in from the left and 102 pixels
    // down.
    hedef.moveCenter(hucre.center());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(hedef, resim);
}

QSize AnnouncementDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {kGenislik, kYukseklik};
}
