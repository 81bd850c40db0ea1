#pragma once

#include <QByteArray>
#include <QDialog>
#include <memory>

namespace Ui {
class Tdosyaindir;
}
class UpdateDownload;

// The update window: downloads the current setup program, starts it and ends the client.
class Tdosyaindir : public QDialog {
    Q_OBJECT
public:
    Tdosyaindir(QWidget* owner, int sunucuVersiyonu); // Yeni
    ~Tdosyaindir() override;

    void FormActivate(); // starts the download once
    // Progress of the transfer; nothing changes while the length is unknown (0).
    void NetHTTPClient1ReceiveData(qint64 icerikBoyu, qint64 okunan);
    QString kurulumDosyasi() const; // where the setup program is saved
    QString bilgiText() const;
    QString notText() const;

    void reject() override; // nothing once the download has started

protected:
    bool event(QEvent* event) override;

private:
    void NetHTTPClient1RequestError(const QString& hata);
    void Kur(const QByteArray& govde); // the setup program saved and started, the client ended

    std::unique_ptr<Ui::Tdosyaindir> ui;
    QString m_adres;
    UpdateDownload* m_indirme;
    UpdateDownload* m_imza; // the package's detached signature
    QByteArray m_govde;     // the package, until its signature is checked
    bool basladi = false;
};
