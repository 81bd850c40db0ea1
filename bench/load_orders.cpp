// Load on a running application server: many simulated dealers at once, each clearing its
// basket, adding lines, unselecting some and sending the order, for a fixed time. Every
// order is read back and must hold exactly the lines that were selected, and each dealer
// must end with exactly as many orders as it sent. Exit status 0 only when all held.
// Orders go through the client's own OrderSubmission. A call lost on the way (a server of a
// cluster killed, a proxy's 502) is counted, the dealer connects again and starts over
// with a fresh basket; only the order's fate is settled (OrderSubmission).
//
//   load_orders --port N --dealers 50 --seconds 20 --parts 5000 --first-customer 1 --first-user 1
//
// Dealer i is customer first-customer + i with its user first-user + i: the server checks
// that a record's user may act for the customer.
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "kit/net/NetError.h"
#include "server/OrderSubmission.h"
#include "server/proxim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
// The server's answer while its database cannot be reached.
const QString kDatabaseAway =
    QStringLiteral("Veritabanına şu anda ulaşılamıyor. Lütfen biraz sonra tekrar deneyiniz.");

struct Totals {
    std::mutex mutex;
    std::vector<double> latenciesMs;
    int orders = 0;
    int calls = 0;
    int failures = 0;
    int lostCalls = 0;
    int refusedCalls = 0;     // the database was away: a clear error, nothing written
    int lostOrderAnswers = 0; // settled by sending the order again with its key (OrderSubmission)
    int resentOrders = 0;
    std::vector<QString> problems;
};

using Lines = std::multimap<int, double>; // stock number -> quantity

Lines linesOf(const kit::Dataset& t, const char* stock, const char* quantity, const char* filter = nullptr) {
    Lines lines;
    for (int r = 0; r < t.recordCount(); ++r) {
        if (filter && t.fieldByName(QString::fromLatin1(filter)).int32At(r) != 1) continue;
        lines.emplace(t.fieldByName(QString::fromLatin1(stock)).int32At(r),
                      t.fieldByName(QString::fromLatin1(quantity)).doubleAt(r));
    }
    return lines;
}

void dealer(int port, int carino, int user, int parts, Clock::time_point deadline, Totals& totals) {
    std::mt19937 rng{std::uint32_t(carino)};
    kit::Connection connection;
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(QString::number(port));
    std::vector<double> latencies;
    int calls = 0;
    int sent = 0;
    int lost = 0;
    int refused = 0;
    OrderSubmission::Trail trails; // summed over the dealer's orders
    QStringList problems;
    const char* step = "";
    auto timed = [&](auto call) {
        const auto start = Clock::now();
        auto result = call();
        step = "";
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++calls;
        return result;
    };
    try {
        connection.open();
        TServerMethods1Client client(connection);
        // The login record of the dealer's workstation, sent with every call as the client does.
        const auto login = client.BuyukGetir(QStringLiteral("LOAD-%1").arg(user));
        if (!login || !login->Varmi() || login->CARINO() != carino)
            throw std::runtime_error("workstation LOAD-" + std::to_string(user) + " is not registered");
        TSonucBilgisi bilgi;
        bilgi.Kopyala(*login);
        const int ordersBefore = client.OncekiSiparisler(carino)->recordCount();
        while (Clock::now() < deadline) {
            try {
                step = "SepetHepsiniSil";
                timed([&] { return client.SepetHepsiniSil(&bilgi); });
                const int count = 1 + int(rng() % 6);
                for (int i = 0; i < count; ++i) {
                    const int stokno = 1 + int(rng() % std::uint32_t(parts));
                    step = "SepetEkle2";
                    timed([&] {
                        return client.SepetEkle2(&bilgi, carino, stokno, QStringLiteral("B%1").arg(stokno),
                                                 QStringLiteral("YÜK TESTİ"), double(1 + rng() % 9), 20, 100,
                                                 10, carino, 0, 0, 0, 0);
                    });
                }
                step = "SepetVer2";
                auto basket = timed([&] { return client.SepetVer2(carino); });
                // Unselect about a third of the lines; the rest must make the order.
                for (int r = 0; r < basket->recordCount(); ++r) {
                    if (rng() % 3 != 0) continue;
                    const int sirano = basket->fieldByName(QStringLiteral("SIRANO")).int32At(r);
                    step = "SepetSecimGuncelle";
                    timed([&] {
                        client.SepetSecimGuncelle(sirano, 0);
                        return 0;
                    });
                    basket->fieldByName(QStringLiteral("SEC")).setValue(r, 0);
                }
                const Lines expected = linesOf(*basket, "STOKNO", "MIKTAR", "SEC");
                if (expected.empty()) continue;
                step = "SiparisKaydet";
                if (!timed([&] {
                        OrderSubmission::Trail trail;
                        const bool placed = OrderSubmission::send(
                            connection, bilgi, {carino, 2, 1, QString(), carino, 1, std::nullopt, QString()},
                            &trail);
                        trails.attempts += trail.attempts - 1;
                        trails.lostAnswers += trail.lostAnswers;
                        return placed;
                    })) {
                    problems << QStringLiteral("cari %1: sipariş kaydedilmedi").arg(carino);
                    continue;
                }
                ++sent;
                step = "OncekiSiparisler";
                auto orders = timed([&] { return client.OncekiSiparisler(carino); });
                const int order = orders->fieldByName(QStringLiteral("IDNO")).int32At(0);
                step = "SiparisAyrintisi2";
                auto lines = timed([&] { return client.SiparisAyrintisi2(carino, order); });
                if (linesOf(*lines, "STOKNO", "MIKTAR") != expected)
                    problems << QStringLiteral("cari %1: %2 no'lu sipariş seçilen satırları tutmuyor")
                                    .arg(carino)
                                    .arg(order);
            } catch (const kit::NetError& e) {
                if (e.kind() == kit::NetError::Kind::Remote && e.text() == kDatabaseAway) {
                    ++refused; // PostgreSQL restarting: nothing was written; a moment later, start over
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    continue;
                }
                if (e.kind() != kit::NetError::Kind::Transport) throw;
                ++lost; // the server behind the proxy went away mid-call: connect again, start over
                if (!connection.isOpen()) connection.open();
            }
        }
        // A dealer who never got an order through was starved, however fast the others were.
        if (sent == 0) problems << QStringLiteral("cari %1: hiç sipariş gönderemedi").arg(carino);
        const int ordersAfter = client.OncekiSiparisler(carino)->recordCount();
        if (ordersAfter - ordersBefore != sent)
            problems << QStringLiteral("cari %1: %2 sipariş gönderildi, %3 kayıtlı")
                            .arg(carino)
                            .arg(sent)
                            .arg(ordersAfter - ordersBefore);
    } catch (const std::exception& e) {
        problems << QStringLiteral("cari %1, %2: %3")
                        .arg(carino)
                        .arg(QLatin1String(step), QString::fromUtf8(e.what()));
    }
    std::lock_guard<std::mutex> lock(totals.mutex);
    totals.latenciesMs.insert(totals.latenciesMs.end(), latencies.begin(), latencies.end());
    totals.calls += calls;
    totals.orders += sent;
    totals.lostCalls += lost;
    totals.refusedCalls += refused;
    totals.lostOrderAnswers += trails.lostAnswers;
    totals.resentOrders += trails.attempts;
    totals.failures += int(problems.size());
    for (const QString& p : problems)
        totals.problems.push_back(p);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions(
        {{QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("N"),
          QStringLiteral("9090")},
         {QStringLiteral("dealers"), QStringLiteral("Simulated dealers."), QStringLiteral("N"),
          QStringLiteral("50")},
         {QStringLiteral("seconds"), QStringLiteral("Duration."), QStringLiteral("N"), QStringLiteral("20")},
         {QStringLiteral("parts"), QStringLiteral("Parts in the catalogue."), QStringLiteral("N"),
          QStringLiteral("5000")},
         {QStringLiteral("first-customer"), QStringLiteral("First customer number."), QStringLiteral("N"),
          QStringLiteral("1")},
         {QStringLiteral("first-user"), QStringLiteral("The first customer's user."), QStringLiteral("N"),
          QStringLiteral("1")}});
    parser.process(app);
    const int port = parser.value(QStringLiteral("port")).toInt();
    const int dealers = parser.value(QStringLiteral("dealers")).toInt();
    const int parts = std::max(1, parser.value(QStringLiteral("parts")).toInt());
    const int first = parser.value(QStringLiteral("first-customer")).toInt();
    const int firstUser = parser.value(QStringLiteral("first-user")).toInt();
    const auto deadline =
        Clock::now() + std::chrono::seconds(parser.value(QStringLiteral("seconds")).toInt());
    Totals totals;
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (int i = 0; i < dealers; ++i)
        threads.emplace_back(dealer, port, first + i, firstUser + i, parts, deadline, std::ref(totals));
    for (auto& t : threads)
        t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(totals.latenciesMs.begin(), totals.latenciesMs.end());
    auto percentile = [&](double p) {
        return totals.latenciesMs.empty()
                   ? 0.0
                   : totals.latenciesMs[std::size_t(p * double(totals.latenciesMs.size() - 1))];
    };
    std::printf(
        "%d dealers, %.1f s: %d orders, %d calls (%.0f calls/s), latency p50 %.1f ms, p99 %.1f ms, "
        "%d calls lost on the way, %d refused while the database was away, %d orders' answers lost and "
        "settled by its key (%d sent again), %d problems\n",
        dealers, seconds, totals.orders, totals.calls, totals.calls / seconds, percentile(0.5),
        percentile(0.99), totals.lostCalls, totals.refusedCalls, totals.lostOrderAnswers, totals.resentOrders,
        totals.failures);
    for (const QString& p : totals.problems)
        std::printf("  %s\n", qPrintable(p));
    return totals.failures == 0 && totals.orders > 0 ? 0 : 1;
}
