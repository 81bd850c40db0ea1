// The quick order with 1,000 pasted lines against the in-process server with the demo's
// 50,000 parts, side by side in one run with the bare calls a client would make line by line:
//   paste to preview: the real "Hızlı Sipariş" window parsing the text, matching it in one
//   StokKodlariEslestir call and filling its preview grid;
//   "Sepete Ekle" to the reloaded basket: the window fetching the basket, adding the 1,000
//   lines on one connection and reloading the basket;
//   bare SepetEkle2: the same 1,000 lines as 1,000 SepetEkle2 calls on one connection, the
//   prices taken beforehand.
// The basket is emptied between repetitions, outside the timing.
#include "BenchRun.h"
#include "appserver/AppServer.h"
#include "core/BasketLines.h"
#include "core/ClientContext.h"
#include "core/QuickOrderWindow.h"
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "server/proxim.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {
constexpr int kParts = 50000;
constexpr int kLines = 1000;

AppServer* server = nullptr;
TSonucBilgisi dealer;
std::shared_ptr<ClientContext> context;
QString pasted;

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

std::unique_ptr<kit::Connection> connection() {
    auto c = std::make_unique<kit::Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(QString::number(server->port()));
    c->open();
    return c;
}

void emptyBasket() {
    auto c = connection();
    TServerMethods1Client(*c).SepetHepsiniSil(&dealer);
}

void BM_PasteToPreview(benchmark::State& state) {
    QuickOrderWindow window(nullptr, *context);
    for (auto _ : state) {
        window.setText(pasted);
        window.Kontrol();
    }
    if (window.satirlar.recordCount() != kLines) state.SkipWithError("the preview is short");
}

void BM_AddToReloadedBasket(benchmark::State& state) {
    QuickOrderWindow window(nullptr, *context);
    window.findChild<QCheckBox*>(QStringLiteral("stoktaYokEkle"))->setChecked(true); // every line goes in
    window.setText(pasted);
    window.Kontrol();
    for (auto _ : state) {
        emptyBasket();
        const auto t0 = Clock::now();
        window.SepeteEkle();
        state.SetIterationTime(seconds(t0, Clock::now()));
        if (window.eklenen() != kLines || context->sepet().sepet.recordCount() != kLines) {
            state.SkipWithError("not every line went in");
            break;
        }
    }
}

void BM_BareSepetEkle2(benchmark::State& state) {
    auto c = connection();
    TServerMethods1Client client(*c);
    QStringList codes;
    for (const QString& line : pasted.split(QLatin1Char('\n')))
        codes << line.section(QLatin1Char('\t'), 0, 0);
    const auto parts = client.StokKodlariEslestir(codes, &dealer);
    for (auto _ : state) {
        emptyBasket();
        const auto t0 = Clock::now();
        int i = 0;
        for (parts->first(); !parts->eof(); parts->next(), ++i)
            client.SepetEkle2(&dealer, dealer.CARINO(), parts->value("STOK_STOKNO").toInt(),
                              parts->text("BARKOD"), parts->text("ADI"), i % 5 + 1,
                              parts->value("KDV").toInt(), parts->value("FIYAT").toDouble(),
                              parts->value("IND1").toDouble(), dealer.Sirano(), parts->value("K").toInt(),
                              parts->value("IND2").toDouble(), parts->value("IND3").toDouble(),
                              parts->value("IND4").toDouble());
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    ServerSettings settings;
    settings.databasePath = dir.filePath(QStringLiteral("quickorder.sqlite"));
    settings.demoParts = kParts;
    settings.port = 0;
    settings.webPort = 0;
    server = new AppServer(settings);
    server->start();
    kit::Connection bagc;
    bagc.setHostName(QStringLiteral("127.0.0.1"));
    bagc.setPort(QString::number(server->port()));
    {
        auto c = connection();
        TServerMethods1Client client(*c);
        auto login = client.BuyukGetir(QStringLiteral("DEMO-BAYI-1"));
        if (!login) qFatal("no login record");
        dealer = *login;
        // 1,000 parts spread over the catalogue, by their codes as a dealer's list holds them.
        QStringList lines;
        for (int i = 0; i < kLines; ++i) {
            const int stokno = 1 + (i * 47) % kParts;
            const auto found = client.StokAraGetirKelvar(
                QStringLiteral("STK%1").arg(stokno, 7, 10, QLatin1Char('0')), &dealer);
            if (!found->locate(QStringLiteral("STOK_STOKNO"), stokno)) qFatal("no part %d", stokno);
            lines << found->text(QStringLiteral("BARKOD")) + QLatin1Char('\t') + QString::number(i % 5 + 1);
        }
        pasted = lines.join(QLatin1Char('\n'));
    }
    context = std::make_shared<ClientContext>(bagc, dealer, nullptr);

    const auto repeat = [](benchmark::internal::Benchmark* b) {
        BenchRun::medianAndRange(b->Unit(benchmark::kMillisecond)->Iterations(3), 5);
    };
    repeat(benchmark::RegisterBenchmark("BM_PasteToPreview", BM_PasteToPreview)->UseRealTime());
    repeat(benchmark::RegisterBenchmark("BM_AddToReloadedBasket", BM_AddToReloadedBasket)->UseManualTime());
    repeat(benchmark::RegisterBenchmark("BM_BareSepetEkle2", BM_BareSepetEkle2)->UseManualTime());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    context.reset();
    server->stop();
    delete server;
    return 0;
}
