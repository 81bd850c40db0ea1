/*
 * A modal order confirmation. Its delivery-state and cargo-type radio groups are filled from
 * datasets fetched before it opens. Choosing a cargo type loads that type's firms through the
 * window's remote calls into `kargo` and the combo, and picking a firm shows that firm's warning.
 * "Evet" checks the choices in OrderChecks' order, keeps the chosen ids in td, kt and KN, and
 * accepts; Button2 rejects.
 */
#include "basket/ONAYSIPU.h"

#include "basket/OrderChecks.h"
#include "core/ClientContext.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/WindowPlacement.h"
#include "server/proxim.h"
#include "ui_ONAYSIPU.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace {
// A radio group's items from a reader: column 0 the id, column 1 the text.
void doldur(QButtonGroup* grup, QWidget* kutu, const kit::Dataset* satirlar) {
    // Old buttons are removed from the group and deleted first, so a refill leaves no stale ids or
    // widgets behind.
    for (QAbstractButton* eski : grup->buttons()) {
        grup->removeButton(eski);
        delete eski;
    }
    // A null reader, or one with fewer than two columns, leaves the group empty.
    if (!satirlar || satirlar->fieldCount() < 2) return;
    for (int r = 0; r < satirlar->recordCount(); ++r) {
        auto* secenek = new QRadioButton(satirlar->field(1).stringAt(r), kutu);
        kutu->layout()->addWidget(secenek);
        // The group id is the row's column-0 id, so checkedId() later yields the server's id
        // rather than the row's position.
        grup->addButton(secenek, int(satirlar->field(0).int64At(r)));
    }
}

void uyar(const QString& mesaj) {
    MesajGoster(mesaj, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
}
} // namespace

TONAYSIP::TONAYSIP(QWidget* AOwner, ClientContext& context, const QString& mesaj, const QString& _toplam,
                   const Secenekler& secenekler)
    : QDialog(AOwner)
    , ui(std::make_unique<Ui::TONAYSIP>())
    , m_context(context)
    , toplam(_toplam)
    , m_teslim(new QButtonGroup(this))
    , m_kargoTuru(new QButtonGroup(this))
    , m_calls(nullptr) {
    ui->setupUi(this);
    // Every cargo-firm load of this window runs on these calls. Their finished signal is passed on
    // as kargolarYuklendi.
    m_calls = RemoteCalls::ofWindow(this, context, QStringLiteral("gifkargo"), ui->tuslar, 1);
    // Button1's enabled state follows what the calls object reports through this control.
    m_calls->addControl([this](bool acik) { ui->Button1->setEnabled(acik); });
    connect(m_calls, &RemoteCalls::finished, this, &TONAYSIP::kargolarYuklendi);
    ui->Label3->setText(mesaj);
    const TSonucBilgisi& sbilgi = m_context.sbilgi();
    ui->Label2->setText(QStringLiteral("Kullanıcı: ") + sbilgi.ADI() + QLatin1Char('\n') +
                        QStringLiteral("Cari     : ") + sbilgi.CariAdi() + QLatin1Char('\n') +
                        QStringLiteral("Tutar    : ") + toplam);
    kit::onUserAction(m_kargoTuru, &QButtonGroup::buttonClicked, this, &TONAYSIP::boxkargoClick);
    kit::onUserAction(ui->kargocombo, &QComboBox::currentTextChanged, this, &TONAYSIP::kargocomboChange);
    kit::onUserAction(ui->Button1, &QPushButton::clicked, this, &TONAYSIP::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    SecenekleriYukle(secenekler);
    // Centred over the owner at the size the form was laid out with.
    kit::WindowPlacement::centre(this, size(), AOwner);
}

TONAYSIP::~TONAYSIP() = default;

QString TONAYSIP::aciklama() const {
    return ui->aciklamagir->toPlainText();
}

// Two server calls in a row, delivery states first, then cargo types. The returned struct owns
// both datasets.
TONAYSIP::Secenekler TONAYSIP::SecenekleriVer(TServerMethods1Client& istemci) {
    Secenekler s;
    s.teslimler = istemci.TeslimVer();
    s.turler = istemci.KargoVer();
    return s;
}

kit::BusyIndicator* TONAYSIP::busyIndicator() const {
    return m_calls->busyIndicator();
}

bool TONAYSIP::isLoading() const {
    return m_calls->isBusy();
}

void TONAYSIP::SecenekleriYukle(const Secenekler& gelen) {
    doldur(m_teslim, ui->teslimbox, gelen.teslimler.get());
    const QList<QAbstractButton*> secenekler = m_teslim->buttons();
    // With two or more delivery states the second one is preselected, and with exactly one, that
    // one. With none, nothing is checked, and "Evet" warns about the delivery state.
    if (secenekler.size() > 1)
        secenekler[1]->setChecked(true);
    else if (secenekler.size() == 1)
        secenekler[0]->setChecked(true);
    // No cargo type is preselected, so the firm combo holds only its blank item until a type is
    // clicked.
    doldur(m_kargoTuru, ui->boxkargo, gelen.turler.get());
}

void TONAYSIP::boxkargoClick() {
    // Cleared first, so a firm's warning from the previous type never stays under the new one.
    ui->uyarikargo->clear();
    if (m_kargoTuru->checkedButton()) KargolarYukle(m_kargoTuru->checkedId());
}

void TONAYSIP::KargolarYukle(int tur) {
    CallOptions secenek;
    secenek.kind = QStringLiteral("kargolar");
    secenek.supersede = true; // another type chosen meanwhile: its firms, not the first one's
    m_calls->run<std::unique_ptr<kit::Dataset>>(
        [tur](TServerMethods1Client& istemci) { return istemci.KargolarVer(tur); },
        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            // Failed: no firm of another type stays offered, and "Evet" asks for one.
            VeriYukle(kargo, sonuc.failed() ? nullptr : std::move(paket));
            // Rebuilt even after a failure, which leaves only the blank item to choose.
            kargolariYaz();
        },
        secenek);
}

void TONAYSIP::kargolariYaz() {
    // The combo's signals stay blocked while it is rebuilt, so clearing and adding items never run
    // kargocomboChange. It is called explicitly below.
    const QSignalBlocker sessiz(ui->kargocombo);
    ui->kargocombo->clear();
    // Index 0 is this blank item, which OrderChecks takes as no firm chosen.
    ui->kargocombo->addItem(QStringLiteral(" "));
    if (kargo.isActive() && kargo.findField(QStringLiteral("ADI"))) {
        for (kargo.first(); !kargo.eof(); kargo.next())
            ui->kargocombo->addItem(kargo.text(QStringLiteral("ADI")));
    }
    // A count of 2 means exactly one firm. It is selected, and its warning is shown by hand,
    // because the blocked signal did not fire.
    if (ui->kargocombo->count() == 2) {
        ui->kargocombo->setCurrentIndex(1);
        kargocomboChange();
    }
}

void TONAYSIP::kargocomboChange() {
    // The firm is found by its ADI text, and its UYARI becomes the warning. The blank item, or a
    // name not found, clears it.
    if (kargo.isActive() && kargo.findField(QStringLiteral("ADI")) &&
        kargo.locate(QStringLiteral("ADI"), ui->kargocombo->currentText()))
        ui->uyarikargo->setText(kargo.text(QStringLiteral("UYARI")));
    else
        ui->uyarikargo->clear();
}

void TONAYSIP::Button1Click() {
    const OrderChecks::Eksik eksik = OrderChecks::kontrol(
        m_teslim->checkedButton(), m_kargoTuru->checkedButton(), ui->kargocombo->currentIndex());
    if (eksik != OrderChecks::Eksik::Yok) {
        uyar(OrderChecks::mesaj(eksik));
        if (eksik == OrderChecks::Eksik::Kargo) ui->kargocombo->setFocus();
        return;
    }
    // If the name cannot be located, KN keeps its previous value (0 on a fresh window).
    if (kargo.locate(QStringLiteral("ADI"), ui->kargocombo->currentText()))
        KN = kargo.value(QStringLiteral("SIRANO")).toInt();
    // These ids are the ones doldur gave the buttons, that is, column 0 of each reader.
    td = m_teslim->checkedId();
    kt = m_kargoTuru->checkedId();
    accept();
}
