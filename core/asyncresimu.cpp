#include "core/asyncresimu.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>

TAsyncResim::TAsyncResim(QWidget* parent)
    : QLabel(parent)
    , FHTTPClient(new QNetworkAccessManager(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignCenter);
}

// The manager is a child: deleting it aborts running transfers, and their replies, being
// its children, never reach this object again.
TAsyncResim::~TAsyncResim() = default;

void TAsyncResim::setUrl(const QString& url) {
    if (url == FUrl) return;
    FUrl = url;
    IstekBaslat();
}

void TAsyncResim::IstekBaslat() {
    if (FUrl.isEmpty()) return;
    QNetworkReply* reply = FHTTPClient->get(QNetworkRequest(QUrl(FUrl)));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Geldi(reply); });
}

void TAsyncResim::Geldi(QNetworkReply* reply) {
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) return;
    if (ResmiYukle(reply->header(QNetworkRequest::ContentTypeHeader).toString(), body)) update();
}

bool TAsyncResim::ResmiYukle(const QString& contentType, const QByteArray& body) {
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
