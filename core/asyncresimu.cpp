/*
 * Fetches an image from a web address and paints it scaled into the label. Each request gets a
 * rising number and stays in FIstekler until its reply arrives. The reply callback captures this
 * and that number. A reply of type png, bmp or jpeg whose body decodes replaces the shown picture
 * and emits resimGeldi.
 */
#include "core/asyncresimu.h"

#include <QPainter>

TAsyncResim::TAsyncResim(QWidget* parent)
    : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignCenter);
}

// Running transfers end with their requests, unseen.
TAsyncResim::~TAsyncResim() = default;

void TAsyncResim::setUrl(const QString& url) {
    // Setting the same address again starts no request.
    if (url == FUrl) return;
    FUrl = url;
    IstekBaslat();
}

void TAsyncResim::IstekBaslat() {
    if (FUrl.isEmpty()) return;
    // A newer request gets a larger number, and each reply finds its own request by this number.
    const quint64 istek = ++FSonIstek;
    kit::WebRequest::Callbacks callbacks;
    callbacks.finished = [this, istek](const kit::WebRequest::Reply& reply) { Geldi(istek, reply); };
    if (auto request = kit::WebRequest::get(QUrl(FUrl), {}, std::move(callbacks)))
        FIstekler.emplace(istek, std::move(request));
}

void TAsyncResim::Geldi(quint64 istek, const kit::WebRequest::Reply& reply) {
    const auto biten = FIstekler.extract(istek); // its request goes when this returns
    if (reply.body.isEmpty()) return;
    if (ResmiYukle(reply.contentType, reply.body)) update();
}

bool TAsyncResim::ResmiYukle(const QString& contentType, const QByteArray& body) {
    // mid(6) skips the "image/" prefix, so "image/JPEG" gives "jpeg". Any other type is refused.
    const QString kind = contentType.mid(6).toLower();
    const char* format = nullptr;
    if (kind == QLatin1String("png"))
        format = "PNG";
    else if (kind == QLatin1String("bmp"))
        format = "BMP";
    else if (kind == QLatin1String("jpeg") || kind == QLatin1String("jpg"))
        format = "JPEG";
    if (!format) return false;
    QImage image;
    if (!image.loadFromData(body, format)) return false;
    m_picture = std::move(image);
    setPixmap(QPixmap()); // the label's own pixmap would paint under ours
    emit resimGeldi();
    return true;
}

// Stretched to the control, keeping its proportions, centred.
void TAsyncResim::paintEvent(QPaintEvent* event) {
    if (m_picture.isNull()) return QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize size = m_picture.size().scaled(contentsRect().size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(contentsRect().center());
    painter.drawImage(target, m_picture);
}
