/*
 * Customer picker for a logged-in user: it searches customers, or lists them by order state, into
 * a grid, shows the current row's card beside it, and on a choice writes that customer into the
 * caller's login record and accepts. Ac first fetches the basket and state counters on the
 * opener's calls and only then builds the window modally, reporting the dialog's result, or -1, to
 * its callback. List fetches run on the window's calls with one shared set of options; the grid's
 * popup menu asks for PDF reports and for balances.
 */
#include "salesrep/seccariu.h"

#include "core/ClientContext.h"
#include "core/Deployment.h"
#include "core/DocumentFile.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/data/DayCount.h"
#include "kit/data/NumberFormat.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/WindowPlacement.h"
#include "salesrep/CustomerChoice.h"
#include "salesrep/tarihsecu.h"
#include "server/TSonucBilgisi.h"
#include "server/TTusSonuclari.h"
#include "server/proxim.h"
#include "ui_seccariu.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>

namespace {
using kit::GridColumn;
// Width of the card pane in the splitter; the list gets the rest, at least 200 pixels.
constexpr int kKartGenisligi = 380;
} // namespace

Tseccari::Tseccari(QWidget* owner, ClientContext& context, TSonucBilgisi& bilgim_)
    : QDialog(owner)
    , ui(std::make_unique<Ui::Tseccari>())
    , m_context(context)
    , bilgim(bilgim_)
    , m_calls(nullptr) {
    ui->setupUi(this);
    m_calls = RemoteCalls::ofWindow(this, context, QStringLiteral("gifcari"), ui->ustDuzen, 2);
    // The card stays hidden until a valid row becomes current.
    ui->GroupBox1->hide();
    // On resize the list (pane 0) takes the extra width while the card keeps its size.
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    kolonlariKur();
    grid()->setDataset(&CARILER);
    m_calls->addGrid(grid(), &CARILER);

    kit::onUserAction(ui->sBitBtn2, &QToolButton::clicked, this, &Tseccari::sBitBtn2Click);
    // Each button's number, 1 to 7, goes to CariSepetVer as is; after the request starts, focus
    // goes back to the search box.
    const std::pair<QToolButton*, int> durumlar[] = {
        {ui->sepettus, 1},          {ui->alinditus, 2},     {ui->onaylanditus, 3}, {ui->goruldutus, 4},
        {ui->parcalihazirlandi, 5}, {ui->hazirlanditus, 6}, {ui->sevktus, 7},
    };
    for (const auto& [tus, n] : durumlar) {
        kit::onUserAction(tus, &QToolButton::clicked, this, [this, n = n] {
            DurumListele(n);
            aramayaDon();
        });
    }
    kit::onUserAction(ui->Button1, &QPushButton::clicked, this, &Tseccari::CariSec);
    kit::onUserAction(ui->Button2, &QPushButton::clicked, this, &Tseccari::Button2Click);
    kit::onUserAction(grid(), &kit::DataGrid::rowActivated, this, &Tseccari::CariSec);
    // The card follows the current row; a negative row hides it.
    connect(grid(), &kit::DataGrid::currentRowChanged, this, &Tseccari::kartGoster);
    // Return and Enter in the search box are caught in eventFilter to start a search.
    ui->NEdit1->installEventFilter(this);

    // Adds a named entry to the grid's popup that runs the given member function as a user action.
    const auto menuItem = [this](const char* ad, const QString& yazi, void (Tseccari::*islem)()) {
        kit::onUserAction(grid()->addPopupAction(ad, yazi), &QAction::triggered, this, islem);
    };
    menuItem("C1", QStringLiteral("Cari Özeti Göster"), &Tseccari::C1Click);
    grid()->addPopupSeparator();
    menuItem("B1", QStringLiteral("Bakiyelerini Göster"), &Tseccari::B1Click);
    grid()->addPopupSeparator();
    menuItem("CariAlSatTablosuSatcl1", QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"),
             &Tseccari::CariAlSatTablosuSatcl1Click);
    menuItem("CariTopluAlacakVadeleri1", QStringLiteral("Cari Toplu Alacak Vadeleri"),
             &Tseccari::CariTopluAlacakVadeleri1Click);
    ui->NEdit1->setFocus();
}

Tseccari::~Tseccari() = default;

QMenu* Tseccari::popup() const {
    return grid()->popup();
}

kit::DataGrid* Tseccari::grid() const {
    return ui->cxGrid1;
}

void Tseccari::kolonlariKur() {
    // The headers are the field names; every hidden column can be shown from the header.
    const std::pair<const char*, bool> kolonlar[] = {
        {"CARINO", false},
        {"CARIKOD", true},
        {"CARIADI", true},
        {"SATICISI", true},
        {"TLBAKIYE", true},
        {"DURUM", true},
        {"OZELKOD", false},
        {"KOD1", false},
        {"KOD2", false},
        {"KOD3", false},
        {"KOD4", false},
        {"KOD5", false},
        {"TEL1", false},
        {"TEL2", false},
        {"ILCE", false},
        {"IL", false},
        {"GSM", false},
        {"SEPET", true},
        {"YETKILI", false},
        {"INDIRIM", false},
        {"VADE", false},
        {"VADEKONTROLGUN", false},
        {"VADEKONTROLAY", false},
        {"VERGIDAIRESI", false},
        {"VERGINO", false},
        {"ADRES1", false},
        {"ADRES2", false},
        {"ANAGRUP", false},
        {"ALTGRUP", false},
        {"FAX1", false},
        {"FAX2", false},
        {"EMAIL", false},
        {"ALINDI", true},
        {"ONAYLANDI", true},
        {"GORULDU", true},
        {"HAZIRLANDI", true},
        {"PARCALIHAZIRLANDI", true},
    };
    QList<GridColumn> liste;
    for (const auto& [alan, gorunur] : kolonlar)
        liste.append(GridColumn::of(alan, "", 1, gorunur));
    grid()->setColumns(liste);
    grid()->setSummaries({{QStringLiteral("CARIKOD"), kit::GridRows::Summary::Count}});
    grid()->setRowSelect(true);
}

// A separate copy of the login record for a worker lambda to capture, so no worker reads bilgim
// itself.
TSonucBilgisi Tseccari::kopya() const {
    TSonucBilgisi k;
    k.Kopyala(bilgim);
    return k;
}

// Runs on a worker: two server calls in sequence on one client, the basket count, then the state
// counters.
Tseccari::Sayaclar Tseccari::SayaclariVer(TServerMethods1Client& istemci, const TSonucBilgisi& kopya) {
    Sayaclar s;
    s.sepet = istemci.SepetSayisi(&kopya);
    s.tuslar = istemci.TusSonuclariVer(&kopya);
    return s;
}

// The window is built only in the completion step, after the counters arrive; context and bilgim
// are captured by reference and must outlive the call, while the owner is watched through a
// QPointer.
void Tseccari::Ac(RemoteCalls& yol, QWidget* owner, ClientContext& context, TSonucBilgisi& bilgim,
                  std::function<void(int)> bitti) {
    TSonucBilgisi k;
    k.Kopyala(bilgim);
    CallOptions o;
    o.plainOpen = true;
    yol.run<Sayaclar>([k](TServerMethods1Client& c) { return SayaclariVer(c, k); },
                      [owner = QPointer<QWidget>(owner), &context, &bilgim,
                       bitti = std::move(bitti)](Sayaclar sayaclar, const CallOutcome& sonuc) {
                          // bitti gets -1 both for a failed call and for an owner that is gone;
                          // otherwise it gets exec's result.
                          if (sonuc.failed() || !owner) {
                              if (bitti) bitti(-1);
                              return;
                          }
                          Tseccari pencere(owner, context, bilgim);
                          pencere.SepetSayisiYaz(sayaclar.sepet);
                          pencere.TusSonuclari(sayaclar.tuslar.get());
                          const int cevap = pencere.exec();
                          if (bitti) bitti(cevap);
                      },
                      o);
}

kit::BusyIndicator* Tseccari::busyIndicator() const {
    return m_calls->busyIndicator();
}

bool Tseccari::isLoading() const {
    return m_calls->isBusy();
}

void Tseccari::SepetSayisiYaz(int sayi) {
    // A count below 1 leaves the caption empty instead of showing 0.
    ui->sepettus->setText(sayi < 1 ? QString() : QString::number(sayi));
}

// With a null pointer the buttons show the counters of a freshly constructed TTusSonuclari.
void Tseccari::TusSonuclari(const TTusSonuclari* sayac) {
    TTusSonuclari t;
    if (sayac) t.Kopyala(*sayac);
    ui->alinditus->setText(QString::number(t.Alindi()));
    ui->onaylanditus->setText(QString::number(t.Onaylandi()));
    ui->goruldutus->setText(QString::number(t.Goruldu()));
    ui->parcalihazirlandi->setText(QString::number(t.ParcaliHazirlandi()));
    ui->hazirlanditus->setText(QString::number(t.Hazirlandi()));
    ui->sevktus->setText(QString::number(t.SevkEdildi()));
}

// Loads the packet and fits the columns, then makes the grid's first row current; an empty or
// inactive list hides the card directly.
void Tseccari::listele(std::unique_ptr<kit::Dataset> paket) {
    VeriYukle(CARILER, std::move(paket));
    grid()->applyBestFit();
    if (CARILER.isActive() && CARILER.recordCount() > 0)
        grid()->setCurrentDatasetRow(grid()->datasetRow(0));
    else
        kartGoster(-1);
}

namespace {
// Both list fetches, the search and the state lists, share these options, including the kind
// "liste" and supersede.
CallOptions listeSecenekleri() {
    CallOptions o;
    o.plainOpen = true;
    o.kind = QStringLiteral("liste");
    o.supersede = true;
    return o;
}
} // namespace

void Tseccari::CariListele() {
    const TSonucBilgisi k = kopya();
    const QString metin = CustomerChoice::aramaMetni(ui->NEdit1->text());
    m_calls->run<std::unique_ptr<kit::Dataset>>(
        [k, metin](TServerMethods1Client& c) { return c.CariAra(&k, metin); },
        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            // listelendi is emitted whether the call failed or not.
            if (!sonuc.failed()) listele(std::move(paket));
            emit listelendi();
        },
        listeSecenekleri());
}

void Tseccari::DurumListele(int n) {
    const TSonucBilgisi k = kopya();
    m_calls->run<std::unique_ptr<kit::Dataset>>(
        [k, n](TServerMethods1Client& c) { return c.CariSepetVer(&k, n); },
        [this](std::unique_ptr<kit::Dataset> paket, const CallOutcome& sonuc) {
            if (!sonuc.failed()) listele(std::move(paket));
            emit listelendi();
        },
        listeSecenekleri());
}

// Clears the search text and lists again with it empty.
void Tseccari::sBitBtn2Click() {
    ui->NEdit1->clear();
    CariListele();
    aramayaDon();
}

void Tseccari::aramayaDon() {
    ui->NEdit1->selectAll();
    ui->NEdit1->setFocus();
}

// satir is a dataset row index and setRecNo is 1-based, so row 0 is record 1; fields missing from
// the packet show empty, a missing balance as zero.
void Tseccari::kartGoster(int satir) {
    if (satir < 0 || !CARILER.isActive() || satir >= CARILER.recordCount()) {
        ui->GroupBox1->hide();
        return;
    }
    CARILER.setRecNo(satir + 1);
    // Each value as its plain text; the balance as an amount with its side.
    const auto metin = [&](const char* alan) {
        const kit::Column* c = CARILER.findField(QString::fromLatin1(alan));
        return c ? c->stringAt(satir) : QString();
    };
    ui->carikod->setText(metin("CARIKOD"));
    ui->cariadi->setText(metin("CARIADI"));
    ui->yetkili->setText(metin("YETKILI"));
    ui->ozelkod->setText(metin("OZELKOD"));
    ui->anagrup->setText(metin("ANAGRUP"));
    ui->altgrup->setText(metin("ALTGRUP"));
    ui->adres1->setText(metin("ADRES1"));
    ui->adres2->setText(metin("ADRES2"));
    // ILCE and IL share one label as "ilce/il"; with both empty it shows only "/".
    ui->ilce->setText(metin("ILCE") + u'/' + metin("IL"));
    ui->vergi->setText(metin("VERGIDAIRESI") + u'/' + metin("VERGINO"));
    ui->telefon1->setText(metin("TEL1"));
    ui->telefon2->setText(metin("TEL2"));
    ui->fax1->setText(metin("FAX1"));
    ui->fax2->setText(metin("FAX2"));
    ui->gsm->setText(metin("GSM"));
    ui->email->setText(metin("EMAIL"));
    ui->indirim->setText(metin("INDIRIM"));
    ui->vade->setText(metin("VADE"));
    const kit::Column* bakiye = CARILER.findField(QStringLiteral("TLBAKIYE"));
    // The balance is formatted with grouped thousands and two decimals, then a space and the DURUM
    // text.
    ui->bakiye->setText(kit::NumberFormat::format(bakiye ? bakiye->doubleAt(satir) : 0.0, u"#,###,##0.00") +
                        u' ' + metin("DURUM"));
    ui->GroupBox1->show();
}

void Tseccari::CariSec() {
    // Accepts only when CustomerChoice::sec wrote a row with CARINO above 0 into bilgim; otherwise
    // the window stays open and bilgim stays unchanged.
    if (CustomerChoice::sec(CARILER, grid()->currentDatasetRow(), bilgim)) accept();
}

void Tseccari::Button2Click() {
    // Ends the whole program with code 0, not just this window.
    kit::Platform::instance().exitProcess(0);
    reject(); // where the process goes on (a scripted platform), the window still closes
}

void Tseccari::RaporGoster(int raporno, int carino, const QString& saticiadi, const QDateTime& tarih1,
                           const QDateTime& tarih2) {
    // The file name is the sum of the two numbers: report 6 for customer 12 gives rapor18.pdf, the
    // same name as report 7 for customer 11.
    const QString ad = QStringLiteral("rapor%1.pdf").arg(raporno + carino);
    const int sirano = bilgim.Sirano();
    // Full date-times here, time of day included, unlike the reports window.
    const double t1 = kit::DayCount::fromDateTime(tarih1);
    const double t2 = kit::DayCount::fromDateTime(tarih2);
    CallOptions o;
    o.plainOpen = true; // a failure to connect goes to the error report
    o.readTimeoutMs = Deployment::current().reportTimeoutMs;
    m_calls->run<QByteArray>(
        [=](TServerMethods1Client& istemci) {
            try {
                qint64 boy = 0;
                // raporno fills two parameters; boy is set by the call and passed with the stream
                // to AkisYukle.
                const QByteArray akis =
                    istemci.RaporGetir(raporno, raporno, sirano, carino, saticiadi, t1, t2, boy);
                return AkisYukle(akis, boy);
            } catch (const std::exception&) {
                // A report that could not be made or fetched opens nothing and says nothing.
                return QByteArray();
            }
        },
        [this, ad](QByteArray pdf, const CallOutcome& sonuc) {
            if (!sonuc.failed()) DocumentFile::saveAndOpen(ad, pdf);
            // raporBitti follows every completion, failed or not.
            emit raporBitti();
        },
        o);
}

void Tseccari::C1Click() {
    // Nothing happens without a focused row, or when its CARINO is 0 or less.
    if (!grid()->focusedRow(CARILER)) return;
    const int carino = CARILER.value(QStringLiteral("CARINO")).toInt();
    if (carino <= 0) return;
    const QString satici = CARILER.text(QStringLiteral("SATICISI"));
    Ttarihsec tarih(this, false);
    if (tarih.exec() != QDialog::Accepted) return;
    // The report is asked for with tarih1 as both ends of its range.
    RaporGoster(6, carino, satici, tarih.tarih1(), tarih.tarih1());
}

void Tseccari::CariAlSatTablosuSatcl1Click() {
    if (!grid()->focusedRow(CARILER)) return;
    if (CARILER.value(QStringLiteral("CARINO")).toInt() <= 0) return;
    const QString satici = CARILER.text(QStringLiteral("SATICISI"));
    Ttarihsec tarih(this, true);
    if (tarih.exec() != QDialog::Accepted) return;
    // The login record's customer, as the report has always been asked for.
    RaporGoster(7, bilgim.CARINO(), satici, tarih.tarih1(), tarih.tarih2());
}

void Tseccari::CariTopluAlacakVadeleri1Click() {
    Ttarihsec tarih(this, false);
    if (tarih.exec() != QDialog::Accepted) return;
    // For MusteriTipi 1 the seller name is the login's ADI; any other type sends "." with customer
    // number 0.
    const QString satici = bilgim.MusteriTipi() == 1 ? bilgim.ADI() : QStringLiteral(".");
    RaporGoster(6, 0, satici, tarih.tarih1(), tarih.tarih1());
}

void Tseccari::B1Click() {
    if (!grid()->focusedRow(CARILER)) return;
    // The focused customer's number goes into a copy, so bilgim is left as it is; nothing opens
    // when the context has no bakiyeleriGoster.
    TSonucBilgisi musteri = kopya();
    musteri.setCARINO(CARILER.value(QStringLiteral("CARINO")).toInt());
    if (m_context.bakiyeleriGoster)
        m_context.bakiyeleriGoster(*m_calls, this, musteri, ClientContext::BakiyeAcilis::MusteriSecimi);
}

void Tseccari::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placement runs on the first show only, so later shows keep the size the user chose.
    if (m_yerlesti) return;
    m_yerlesti = true;
    // FormShow: the work area less 100 pixels each way, 50 in from its corner.
    kit::WindowPlacement::inset(this, parentWidget(), 100, QSize(600, 400));
    // Example: a splitter 1000 wide gives 620 to the list and 380 to the card; below 580 wide, the
    // list keeps 200.
    ui->Splitter1->setSizes({std::max(200, ui->Splitter1->width() - kKartGenisligi), kKartGenisligi});
}

bool Tseccari::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->NEdit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both Return keys start a search and are consumed here, so the dialog never receives
        // them.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            kit::runUserAction([this] {
                CariListele();
                aramayaDon();
            });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
