#include "promotions/acilisreklamu.h"

#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/WindowPlacement.h"
#include "promotions/PromotionTag.h"
#include "server/TAcilisEkranlariki.h"
#include "server/proxim.h"
#include "ui_acilisreklamu.h"

#include <QImage>
#include <QKeyEvent>
#include <QPixmap>

namespace {
constexpr QSize kBoyut(606, 480);

// What one load brought back to the window.
struct Yuklenen {
    bool geldi = false; // the count and an advertisement were received
    int adet = 0;
    QString baslik;
    QString arama;
    QImage resim;
};
} // namespace

Tacilisreklam::Tacilisreklam(QWidget* owner, ClientContext& context)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tacilisreklam>())
    , m_calls(new RemoteCalls(this, context)) {
    ui->setupUi(this);
    ui->gifstokara->hide();
    m_calls->setBusyIndicator(ui->gifstokara);
    m_calls->setCancelOnHide(true);
    m_calls->addControl([this](bool acik) {
        ui->Button1->setEnabled(acik);
        ui->Button2->setEnabled(acik);
    });
    kit::WindowPlacement::centre(this, kBoyut, owner);
    kit::onUserAction(ui->Button1, &QToolButton::clicked, this, &Tacilisreklam::Button1Click);
    kit::onUserAction(ui->Button2, &QToolButton::clicked, this, &Tacilisreklam::Button2Click);
    kit::onUserAction(ui->Button1xxx, &QPushButton::clicked, this, &Tacilisreklam::Button1xxxClick);
    kit::onUserAction(ui->cxImage1, &kit::ZoomPicture::clicked, this, &Tacilisreklam::cxImage1Click);
    // Keys reach the window before any control: the arrows page, every other key closes.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::Ac() {
    sirasi = 1;
    REsimGoster(1);
}

void Tacilisreklam::sayacYaz() {
    ui->Label2->setText(QStringLiteral("%1 / %2").arg(sirasi).arg(adet));
}

bool Tacilisreklam::isLoading() const {
    return m_calls->isBusy();
}

// ReklamYukle: the count and advertisement i in one call. A failed advertisement leaves the
// window as it was, without a message (the standard one when the server cannot be reached).
void Tacilisreklam::REsimGoster(int i) {
    m_calls->run<Yuklenen>(
        [i](TServerMethods1Client& istemci) {
            Yuklenen sonuc;
            try {
                sonuc.adet = istemci.AcilisReklamAdet();
                const auto ekran = istemci.AcilisREklamVer(i - 1);
                if (ekran) {
                    sonuc.geldi = true;
                    sonuc.baslik = ekran->Baslik();
                    sonuc.arama = ekran->Arama();
                    sonuc.resim = QImage::fromData(HexCoz(ekran->Resim()), "JPEG");
                }
            } catch (const std::exception&) {
                sonuc.geldi = false;
            }
            return sonuc;
        },
        [this](Yuklenen sonuc, const CallOutcome& durum) {
            if (!durum.failed() && sonuc.geldi) {
                adet = sonuc.adet;
                ui->Label1->setText(sonuc.baslik);
                ui->cxImage1->setPixmap(QPixmap::fromImage(sonuc.resim)); // none: no picture
                arama = sonuc.arama;
                if (adet > 0 && sirasi > adet) {
                    // Fewer advertisements than when this one was asked for: the last one.
                    sirasi = adet;
                    REsimGoster(sirasi);
                    sayacYaz();
                    return;
                }
                sayacYaz();
                m_gosterilen = sirasi;
            } else if (sirasi != m_gosterilen) {
                // The window stays as it was: the counter too names the one still shown.
                sirasi = m_gosterilen;
                sayacYaz();
            }
            emit yuklendi();
        });
}

void Tacilisreklam::Button1Click() {
    if (isLoading() || sirasi <= 1) return;
    --sirasi;
    REsimGoster(sirasi);
    sayacYaz();
}

void Tacilisreklam::Button2Click() {
    // Never past the count, also when the count has shrunk since.
    if (isLoading() || sirasi >= adet) return;
    ++sirasi;
    REsimGoster(sirasi);
    sayacYaz();
}

void Tacilisreklam::cxImage1Click() {
    if (arama.trimmed().isEmpty())
        reject();
    else
        accept();
}

void Tacilisreklam::Button1xxxClick() {
    reject();
}

void Tacilisreklam::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left)
        kit::runUserAction([this] { Button1Click(); });
    else if (event->key() == Qt::Key_Right)
        kit::runUserAction([this] { Button2Click(); });
    else
        reject();
    event->accept();
}

bool Tacilisreklam::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tacilisreklam::Goster(QWidget* owner, ClientContext& context, int adet) {
    if (adet == 0) return;
    QString arama;
    {
        Tacilisreklam pencere(owner, context);
        pencere.Ac();
        if (pencere.exec() != QDialog::Accepted) return;
        arama = pencere.arama;
    }
    PromotionTag::git(context, arama);
}
