/*
 * Runs the "Hızlı Sipariş" dialog. Pasted or file text is parsed by QuickOrderParser, its codes
 * are matched by the server through the window's RemoteCalls, and the result is kept in m_lines.
 * doldur rebuilds the satirlar dataset that the grid shows from m_lines. The choice box follows
 * the focused row and writes the picked part back into m_lines, then redraws. SepeteEkle sends a
 * prepared snapshot of the lines in one call that reads the basket, adds to it and refreshes it;
 * then the report closes the dialog with the added count kept for eklenen().
 */
#include "core/QuickOrderWindow.h"

#include "core/BasketLines.h"
#include "core/ClientContext.h"
#include "core/QuickOrderFile.h"
#include "core/RemoteCalls.h"
#include "core/StockStateIcons.h"
#include "core/utils.h"
#include "kit/sys/Platform.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"
#include "ui_QuickOrderWindow.h"

#include <QLocale>

namespace {
using kit::GridColumn;
using Kind = GridColumn::Kind;

constexpr int kMaxLines = 5000;    // what the server matches in one call
constexpr int kReportedLines = 25; // lines named in the report; the rest are counted

// A warning box with a single OK button.
void uyar(const QString& text) {
    MesajGoster(text, kit::MsgDlgType::Warning, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
}
} // namespace

QuickOrderWindow::QuickOrderWindow(QWidget* owner, ClientContext& context)
    : QDialog(owner)
    , ui(std::make_unique<Ui::QuickOrderWindow>())
    , m_context(context)
    , m_calls(nullptr) {
    ui->setupUi(this);
    kolonlariKur();
    grid()->setDataset(&satirlar);
    // Puts a hidden 28×28 busy indicator at index 2 of the girisTuslari row; Escape and the
    // indicator cancel the running call, and hiding the window cancels it too.
    m_calls = RemoteCalls::ofWindow(this, context, QStringLiteral("gifhizlisiparis"), ui->girisTuslari, 2);
    // The grid is disabled while any call runs; neither call here asks for fillsGrids, so its
    // dataset stays attached.
    m_calls->addGrid(grid(), &satirlar);
    // Called with false when a call starts and true when it ends. On true, "Sepete Ekle" needs at
    // least one line, and the choice box needs a focused line with several parts, so neither
    // simply follows acik.
    m_calls->addControl([this](bool acik) {
        for (QWidget* w : {static_cast<QWidget*>(ui->Kontrol), static_cast<QWidget*>(ui->DosyadanAl),
                           static_cast<QWidget*>(ui->SepeteEkle), static_cast<QWidget*>(ui->parcaSecimi)})
            w->setEnabled(acik);
        ui->yapistir->setReadOnly(!acik);
        if (acik) {
            ui->SepeteEkle->setEnabled(m_lines.count() > 0);
            ui->parcaSecimi->setEnabled(m_secimSatiri >= 0);
        }
    });
    kit::onUserAction(ui->Kontrol, &QPushButton::clicked, this, &QuickOrderWindow::Kontrol);
    kit::onUserAction(ui->DosyadanAl, &QPushButton::clicked, this, &QuickOrderWindow::DosyadanAl);
    kit::onUserAction(ui->SepeteEkle, &QPushButton::clicked, this, &QuickOrderWindow::SepeteEkle);
    connect(ui->Kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid(), &kit::DataGrid::currentRowChanged, this,
            [this](int row) { kit::runUserAction([&] { secimGoster(row); }); });
    connect(ui->parcaSecimi, &QComboBox::activated, this,
            [this](int index) { kit::runUserAction([&] { secildi(index); }); });
    ui->parcaSecimi->setPlaceholderText(QStringLiteral("Birden fazla parça bulunan satırda parçayı seçiniz"));
}

QuickOrderWindow::~QuickOrderWindow() = default;

kit::DataGrid* QuickOrderWindow::grid() const {
    return ui->onizleme;
}

// The field order must match the order in which doldur builds each row: the first four fields are
// filled for every line, the other eight only for a matched one.
void QuickOrderWindow::kolonlariKur() {
    using kit::FieldType;
    const std::pair<const char*, FieldType> fields[] = {
        {"SATIR", FieldType::Int32},    {"KOD", FieldType::String},    {"MIKTAR", FieldType::Float},
        {"SONUC", FieldType::String},   {"BARKOD", FieldType::String}, {"ADI", FieldType::String},
        {"MARKA", FieldType::String},   {"ADET", FieldType::Int32},    {"NETFIYAT", FieldType::Float},
        {"KDVDAHIL", FieldType::Float}, {"TUTAR", FieldType::Float},   {"DURUM", FieldType::Int32},
    };
    for (const auto& [name, type] : fields)
        satirlar.addField(QString::fromLatin1(name), type);
    satirlar.open();
    OndalikBicimVer(satirlar);
    satirlar.fieldByName(QStringLiteral("MIKTAR")).setDisplayFormat(QString()); // as pasted: "2,5", "4"
    // DURUM's value picks the stock icon shown in the "Stok" column.
    GridColumn durum = GridColumn::of("DURUM", "Stok", 1, true, true, Kind::IconByValue);
    durum.icons = StockStateIcons::DurumSimgeleri();
    grid()->setColumns({
        GridColumn::of("SATIR", "Satır", 1, true),
        GridColumn::of("KOD", "Yapıştırılan Kod", 2, true),
        GridColumn::of("MIKTAR", "Miktar", 1, true),
        GridColumn::of("SONUC", "Durum", 2, true),
        GridColumn::of("BARKOD", "Parça Kodu", 2, true),
        GridColumn::of("ADI", "Adı", 4, true),
        GridColumn::of("MARKA", "Marka", 2, true),
        GridColumn::of("ADET", "Sepete Girecek", 1, true),
        GridColumn::of("NETFIYAT", "Net Fiyat", 1, true),
        GridColumn::of("KDVDAHIL", "KDV Dahil", 1, true),
        GridColumn::of("TUTAR", "Tutar", 1, true),
        durum,
    });
    // With sorting off, dataset row i stays line i of m_lines, which secimGoster and secildi rely
    // on.
    grid()->setSortingAllowed(false);
    grid()->setColumnAutoWidth(true);
}

void QuickOrderWindow::setText(const QString& text) {
    ui->yapistir->setPlainText(text);
}

void QuickOrderWindow::Kontrol() {
    QList<QuickOrderParser::Line> parsed = QuickOrderParser::parse(ui->yapistir->toPlainText());
    // Both checks run before any call, so an empty or oversized paste never reaches the server.
    // The count is shown with Turkish grouping, for example "5.000".
    if (parsed.isEmpty()) return uyar(QStringLiteral("Yapıştırılan metinde parça kodu yok."));
    if (parsed.size() > kMaxLines)
        return uyar(QStringLiteral("Bir seferde en fazla %1 satır alınabilir; bu metinde %2 satır var.")
                        .arg(QLocale(QLocale::Turkish).toString(kMaxLines))
                        .arg(QLocale(QLocale::Turkish).toString(parsed.size())));
    // Matched into a list of its own: a failed call leaves the preview as it was.
    auto yeni = std::make_shared<QuickOrderLines>();
    yeni->setLines(std::move(parsed));
    const QStringList codes = yeni->codes();
    // When every line failed parsing there is nothing to match, so the lines are shown at once and
    // the signal still fires.
    if (codes.isEmpty()) {
        m_lines = std::move(*yeni);
        doldur();
        emit kontrolEdildi();
        return;
    }
    // Taken on the GUI thread and captured by value, so the worker never touches m_context.
    const TSonucBilgisi kopya = m_context.kopya();
    CallOptions secenek;
    secenek.kind = QStringLiteral("kontrol");
    secenek.supersede = true; // a newer paste's match takes the place of the older one
    m_calls->run<std::unique_ptr<kit::Dataset>>(
        [codes, kopya](TServerMethods1Client& c) { return c.StokKodlariEslestir(codes, &kopya); },
        [this, yeni](std::unique_ptr<kit::Dataset> eslesen, const CallOutcome& sonuc) {
            // A failed or cancelled match keeps the old preview. kontrolEdildi still fires, but
            // not for a match dropped by a newer paste, since a superseded call never completes.
            if (!sonuc.failed()) {
                yeni->setMatches(std::move(eslesen));
                m_lines = std::move(*yeni);
                doldur();
            }
            emit kontrolEdildi();
        },
        secenek);
}

kit::BusyIndicator* QuickOrderWindow::busyIndicator() const {
    return m_calls->busyIndicator();
}

bool QuickOrderWindow::isLoading() const {
    return m_calls->isBusy();
}

// Rebuilds every row, then puts the focus back where it was and refreshes the choice box for it.
void QuickOrderWindow::doldur() {
    const int odak = grid()->currentDatasetRow();
    satirlar.disableControls();
    satirlar.emptyDataSet();
    int bulunan = 0;
    int bekleyen = 0;
    for (int i = 0; i < m_lines.count(); ++i) {
        const QuickOrderParser::Line& l = m_lines.line(i);
        QVariantList row = {l.source, l.code, l.quantity, m_lines.stateText(i)};
        // The part's values are read from matches() right after position(i) succeeds. TUTAR is
        // KDVDAHIL times adet through IkiHaneYuvarla. An unmatched line keeps only its first four
        // values.
        if (m_lines.position(i)) {
            const kit::Dataset& m = m_lines.matches();
            const int adet = m_lines.adet(i);
            const double kdvDahil = m.value(QStringLiteral("KDVDAHIL")).toDouble();
            row << m.text(QStringLiteral("BARKOD")) << m.text(QStringLiteral("ADI"))
                << m.text(QStringLiteral("MARKA")) << adet << m.value(QStringLiteral("NETFIYAT")).toDouble()
                << kdvDahil << IkiHaneYuvarla(kdvDahil * adet) << m.value(QStringLiteral("DURUM")).toInt();
        }
        satirlar.appendRecord(row);
        const QuickOrderLines::State s = m_lines.state(i);
        // For example, 10 lines with 6 Bulundu, 1 StoktaYok and 2 BirdenFazla give "10 satır: 7
        // bulundu, 1 bulunamadı ya da hatalı, 2 seçim bekliyor".
        if (s == QuickOrderLines::State::Bulundu || s == QuickOrderLines::State::StoktaYok) ++bulunan;
        if (s == QuickOrderLines::State::BirdenFazla) ++bekleyen;
    }
    satirlar.enableControls();
    ui->ozet->setText(QStringLiteral("%1 satır: %2 bulundu, %3 bulunamadı ya da hatalı, %4 seçim bekliyor")
                          .arg(m_lines.count())
                          .arg(bulunan)
                          .arg(m_lines.count() - bulunan - bekleyen)
                          .arg(bekleyen));
    ui->SepeteEkle->setEnabled(m_lines.count() > 0);
    // The old focus is restored only while that row still exists.
    if (odak >= 0 && odak < satirlar.recordCount()) grid()->setCurrentDatasetRow(odak);
    secimGoster(grid()->currentDatasetRow());
}

void QuickOrderWindow::secimGoster(int satir) {
    // Only a line with more than one candidate gets a choice; any other row, or no row, sets -1
    // and empties and disables the box.
    m_secimSatiri = satir >= 0 && satir < m_lines.count() && m_lines.candidateCount(satir) > 1 ? satir : -1;
    // Keeps the box's own signals quiet while it is cleared and refilled.
    const QSignalBlocker blocker(ui->parcaSecimi);
    ui->parcaSecimi->clear();
    ui->parcaSecimi->setEnabled(m_secimSatiri >= 0);
    if (m_secimSatiri < 0) return;
    for (int c = 0; c < m_lines.candidateCount(m_secimSatiri); ++c)
        ui->parcaSecimi->addItem(m_lines.candidateText(m_secimSatiri, c));
    ui->parcaSecimi->setCurrentIndex(m_lines.chosen(m_secimSatiri));
}

// After the choice is stored, doldur restores the same focused row and secimGoster shows the new
// pick.
void QuickOrderWindow::secildi(int index) {
    if (m_secimSatiri < 0) return;
    m_lines.choose(m_secimSatiri, index);
    doldur();
}

void QuickOrderWindow::DosyadanAl() {
    const QString path = kit::Platform::instance().openFileName(
        QStringLiteral("Dosyadan Al"),
        QStringLiteral("Sipariş dosyaları (*.csv *.txt *.xlsx *.xls);;Tüm dosyalar (*)"));
    // An empty path means the file dialog was dismissed.
    if (path.isEmpty()) return;
    QString error;
    const QString text = QuickOrderFile::read(path, error);
    // A read error leaves the paste area and the preview unchanged.
    if (!error.isEmpty()) {
        MesajGoster(error, kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
        return;
    }
    setText(text);
    Kontrol();
}

int QuickOrderWindow::SiparisiTekrarla(QWidget* owner, ClientContext& context,
                                       const kit::Dataset& siparisSatirlari) {
    // Written as a spreadsheet copies them: code, tab, quantity.
    QStringList satirlar;
    const kit::Column& barkod = siparisSatirlari.fieldByName(QStringLiteral("BARKOD"));
    const kit::Column& miktar = siparisSatirlari.fieldByName(QStringLiteral("MIKTAR"));
    for (int r = 0; r < siparisSatirlari.recordCount(); ++r)
        satirlar << barkod.stringAt(r) + QLatin1Char('\t') + QString::number(miktar.doubleAt(r), 'g', 15);
    QuickOrderWindow window(owner, context);
    window.setWindowTitle(QStringLiteral("Siparişi Tekrarla"));
    window.setText(satirlar.join(QLatin1Char('\n')));
    // An empty order opens the window without a match.
    if (!satirlar.isEmpty()) window.Kontrol();
    window.exec();
    return window.eklenen();
}

// The "stokta yok" box decides which lines count as addable. The check runs on the GUI thread
// before any call, and gonderim is a snapshot the worker uses instead of m_lines.
void QuickOrderWindow::SepeteEkle() {
    const bool stoktaYok = ui->stoktaYokEkle->isChecked();
    bool var = false;
    for (int i = 0; i < m_lines.count() && !var; ++i)
        var = m_lines.eklenir(i, stoktaYok);
    if (!var) return uyar(QStringLiteral("Sepete eklenecek satır yok."));
    const TSonucBilgisi kopya = m_context.kopya();
    const QuickOrderLines::Gonderim gonderim = m_lines.hazirla(stoktaYok);
    struct Eklenen {
        QuickOrderLines::Report rapor;
        BasketLines::Yenilenen sepet;
    };
    // No kind is given, so this call waits behind a running match instead of replacing it.
    m_calls->run<Eklenen>(
        [gonderim, kopya](TServerMethods1Client& c) {
            Eklenen e;
            // The basket as the server holds it now: a part already there gets more.
            std::unique_ptr<kit::Dataset> sepet = c.SepetVer2(kopya.CARINO());
            // With no basket dataset from the server, the lines are sent against an empty one.
            if (!sepet) sepet = std::make_unique<kit::Dataset>();
            e.rapor = QuickOrderLines::gonder(gonderim, c, kopya, *sepet);
            e.sepet = BasketLines::SepetYenile(c, kopya.CARINO());
            return e;
        },
        [this](Eklenen e, const CallOutcome& sonuc) {
            if (!sonuc.failed()) eklendi(e.rapor, std::move(e.sepet));
        });
}

// Keeps the added count, loads the refreshed basket into the context and reports. Up to 25 lines
// that were not added are named: with 30, 25 are listed and then "... ve 5 satır daha". The box is
// a warning whenever any line was left out, and the dialog then closes as accepted.
void QuickOrderWindow::eklendi(const QuickOrderLines::Report& rapor, BasketLines::Yenilenen sepet) {
    m_eklenen = rapor.eklenen;
    m_context.sepet().Yukle(std::move(sepet));
    QString metin = QStringLiteral("%1 satır sepete eklendi.").arg(rapor.eklenen);
    if (!rapor.eklenmeyen.isEmpty()) {
        metin += QStringLiteral("\n\nEklenmeyen %1 satır:\n").arg(rapor.eklenmeyen.size());
        metin += rapor.eklenmeyen.mid(0, kReportedLines).join(QLatin1Char('\n'));
        if (rapor.eklenmeyen.size() > kReportedLines)
            metin += QStringLiteral("\n... ve %1 satır daha").arg(rapor.eklenmeyen.size() - kReportedLines);
    }
    MesajGoster(metin, rapor.eklenmeyen.isEmpty() ? kit::MsgDlgType::Information : kit::MsgDlgType::Warning,
                {kit::MsgDlgBtn::OK}, kit::MsgDlgBtn::OK);
    accept();
}
