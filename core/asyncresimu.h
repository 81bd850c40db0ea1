#pragma once

#include "kit/net/WebRequest.h"

#include <QImage>
#include <QLabel>
#include <QString>
#include <map>
#include <memory>

// A picture fetched from an address without blocking the window. The picture shown stays
// until a new one has loaded; an answer that is not a PNG, BMP or JPEG picture changes
// nothing. Transfers still running when the control goes away end with it, unseen.
class TAsyncResim : public QLabel {
    Q_OBJECT
public:
    explicit TAsyncResim(QWidget* parent = nullptr);
    ~TAsyncResim() override;

    const QString& Url() const { return FUrl; }
    void setUrl(const QString& url); // an equal address does nothing

    // Decodes by the content type ("image/png", "image/bmp", "image/jpeg" or "image/jpg",
    // any case) and shows the picture; false leaves the picture as it was.
    bool ResmiYukle(const QString& contentType, const QByteArray& body);
    const QImage& picture() const { return m_picture; }
    bool isLoading() const { return !FIstekler.empty(); }

signals:
    void resimGeldi(); // a new picture is shown

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void IstekBaslat();
    void Geldi(quint64 istek, const kit::WebRequest::Reply& reply);

    QString FUrl;
    quint64 FSonIstek = 0;
    std::map<quint64, std::unique_ptr<kit::WebRequest>> FIstekler; // running, by number
    QImage m_picture;
};
