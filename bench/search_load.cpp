// Catalogue searches on a running application server, as dealers type them, over HTTP.
//
//   search_load --write-log FILE --db DB [--count 4000]
//       writes a deterministic query log drawn from the catalogue in DB: one search a line,
//       "kind<TAB>text", the kinds being a part code, an OEM number or a fragment of one,
//       and names of one, two and three words, typed in upper or lower case through the
//       client's letter mapping;
//   search_load --port N --log FILE --clients C[,C...] --seconds S [--runs R] [--pace-ms M]
//               [--server-pid P]
//       C clients, each on its own kept-alive connection logged in by a demo dealer's
//       workstation, run the log from evenly spaced starting points for S seconds (or once
//       through, whichever ends first), back to back or one every M ms each, with the client's own call
//       (StokAraGetirKelvar into a dataset), R times for each count, and print the median and range over the
//       runs of p50 / p90 / p99 per kind and overall, calls/s, the rows returned and the server's memory: its
//       private memory (RssAnon) at start and the highest seen, and apart from it the pages of the database
//       file it has mapped (RssFile: the OS's page cache, shared and dropped under pressure). Exit status 0
//       only when no call failed; a search that finds nothing counts as failed, as every search in the log
//       was drawn from a part.
#include "appserver/db/Database.h"
#include "kit/data/Dataset.h"
#include "kit/net/Connection.h"
#include "server/proxim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <array>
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

struct Query {
    QString kind;
    QString text;
};

// What a dealer's keyboard sends: the client maps Turkish letters as they are typed, so a
// name typed in lower case arrives as "rotil", "yag filtresi", "amortIsor" (ı -> I).
QString typed(const QString& upper, bool lower) {
    static const QString turkish = QStringLiteral("İŞĞÜÖÇ");
    static const QString plain = QStringLiteral("ISGUOC");
    QString out;
    for (const QChar c : upper) {
        const qsizetype i = turkish.indexOf(c);
        const QChar p = i >= 0 ? plain[i] : c;
        out += lower && c != QLatin1Char('I') ? p.toLower() : p; // ı maps to I
    }
    return out;
}

int writeLog(const QString& path, const QString& dbPath, int count) {
    Database db(dbPath);
    int parts = 0;
    {
        Statement q = db.prepare("SELECT MAX(stokno) FROM parts");
        if (q.step()) parts = q.int32(0);
    }
    if (parts == 0) {
        std::fprintf(stderr, "search_load: no parts in %s\n", qPrintable(dbPath));
        return 1;
    }
    std::mt19937 rng{20261213};
    auto below = [&](int n) { return int(rng() % std::uint32_t(n)); };
    Statement part = db.prepare("SELECT barkod, kod, barkod_no, oem1, adi, marka, alt_grup, model FROM parts "
                                "WHERE stokno = ?");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "search_load: cannot write %s\n", qPrintable(path));
        return 1;
    }
    QTextStream log(&out);
    // Dealers mostly type codes; names come with a vehicle or a brand to narrow them.
    const std::pair<const char*, int> mix[] = {
        {"kod", 40}, {"oem", 20}, {"ad1", 10}, {"ad2", 15}, {"ad3", 15}};
    for (int i = 0; i < count; ++i) {
        int pick = below(100);
        const char* kind = "kod";
        for (const auto& [k, share] : mix) {
            if (pick < share) {
                kind = k;
                break;
            }
            pick -= share;
        }
        part.reset();
        part.bind(1, 1 + below(parts));
        if (!part.step()) continue;
        const QString barkod = part.text(0), kod = part.text(1), ean = part.text(2), oem = part.text(3);
        const QStringList type = part.text(6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString brand = part.text(5).split(QLatin1Char(' ')).first();
        QStringList vehicle;
        for (const QString& w : part.text(7).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (w.size() >= 3 && !w.contains(QLatin1Char('.'))) vehicle << w;
        // The word that names the part: the longest of the type's words.
        const QString head = *std::max_element(
            type.begin(), type.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
        // Now and then a word is cut short, as typing stops once the list looks right.
        auto word = [&](const QString& w) {
            return w.size() > 5 && below(4) == 0 ? w.left(4 + below(2)) : w;
        };
        QString text;
        const QString k = QString::fromLatin1(kind);
        if (k == QLatin1String("kod")) {
            const int form = below(10);
            text = form < 8 ? barkod : form < 9 ? kod : ean;
        } else if (k == QLatin1String("oem")) {
            const int form = below(3);
            const QString bare = QString(oem).remove(QLatin1Char(' '));
            text = form == 0 ? oem : form == 1 ? bare : bare.mid(below(3), 5 + below(3));
        } else if (k == QLatin1String("ad1")) {
            text = word(head);
        } else if (k == QLatin1String("ad2")) {
            text = word(head) + QLatin1Char(' ') +
                   (below(2) ? vehicle.value(below(int(vehicle.size()))) : brand);
        } else {
            const QString second = type.size() > 1 ? type.first() : brand;
            const QString third = vehicle.value(below(int(vehicle.size())), brand);
            text =
                (second == head ? brand : second) + QLatin1Char(' ') + word(head) + QLatin1Char(' ') + third;
        }
        log << kind << '\t' << typed(text, below(5) < 3) << '\n';
    }
    return 0;
}

struct Results {
    std::mutex mutex;
    std::map<QString, std::vector<double>> ms; // by kind
    std::map<QString, std::vector<int>> rows;
    int calls = 0;
    std::vector<QString> failures;
    std::vector<std::pair<double, QString>> slowest; // the ten slowest calls of the run
};

long statusKb(qint64 pid, const char* key) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

void client(int port, const std::vector<Query>& log, std::size_t first, Clock::time_point deadline,
            int paceMs, Results& out) {
    std::map<QString, std::vector<double>> ms;
    std::map<QString, std::vector<int>> rows;
    std::vector<QString> failures;
    std::vector<std::pair<double, QString>> slowest;
    int calls = 0;
    try {
        kit::Connection connection;
        connection.setHostName(QStringLiteral("127.0.0.1"));
        connection.setPort(QString::number(port));
        connection.open();
        TServerMethods1Client methods(connection);
        const auto login = methods.BuyukGetir(QStringLiteral("DEMO-BAYI-1"));
        if (!login || !login->Varmi()) throw std::runtime_error("DEMO-BAYI-1 is not registered");
        // At a pace, the searches start every paceMs (from a random offset, so the clients
        // do not start together); a search that takes longer delays only the next one.
        std::mt19937 rng{std::uint32_t(first)};
        auto next = Clock::now() + std::chrono::milliseconds(paceMs > 0 ? rng() % std::uint32_t(paceMs) : 0);
        for (std::size_t i = 0; i < log.size() && Clock::now() < deadline; ++i) {
            if (paceMs > 0) {
                std::this_thread::sleep_until(next);
                next += std::chrono::milliseconds(paceMs);
            }
            const Query& q = log[(first + i) % log.size()];
            const auto start = Clock::now();
            try {
                auto table = methods.StokAraGetirKelvar(q.text, login.get());
                const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                ms[q.kind].push_back(took);
                slowest.emplace_back(took, q.kind + QLatin1Char(' ') + q.text);
                rows[q.kind].push_back(table->recordCount());
                if (table->recordCount() == 0)
                    failures.push_back(QStringLiteral("%1 bulunamadı").arg(q.text));
            } catch (const std::exception& e) {
                failures.push_back(q.text + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
            ++calls;
        }
    } catch (const std::exception& e) {
        failures.push_back(QString::fromUtf8(e.what()));
    }
    std::lock_guard<std::mutex> lock(out.mutex);
    for (auto& [k, v] : ms)
        out.ms[k].insert(out.ms[k].end(), v.begin(), v.end());
    for (auto& [k, v] : rows)
        out.rows[k].insert(out.rows[k].end(), v.begin(), v.end());
    out.calls += calls;
    out.slowest.insert(out.slowest.end(), slowest.begin(), slowest.end());
    std::sort(out.slowest.rbegin(), out.slowest.rend());
    if (out.slowest.size() > 10) out.slowest.resize(10);
    out.failures.insert(out.failures.end(), failures.begin(), failures.end());
}

template <class T>
T at(std::vector<T> v, double p) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[std::size_t(p * double(v.size() - 1) + 0.5)];
}

std::vector<Query> readLog(const QString& path) {
    std::vector<Query> log;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return log;
    for (const QByteArray& line : in.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0) log.push_back({QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1))});
    }
    return log;
}

// One run's figures: per kind and "all", the percentiles and calls; calls/s and memory.
struct Figures {
    std::map<QString, std::array<double, 4>> ms; // p50, p90, p99, max
    std::map<QString, std::size_t> calls;
    std::map<QString, int> rows;
    double callsPerSecond = 0;
    long privateKbStart = -1, privateKbMax = -1, fileKbMax = -1;
    std::size_t failed = 0;
};

Figures run(int port, const std::vector<Query>& log, int clients, int seconds, int paceMs, qint64 serverPid) {
    Figures f;
    f.privateKbStart = serverPid > 0 ? statusKb(serverPid, "RssAnon:") : -1;
    std::atomic<bool> done{false};
    std::atomic<long> rssMax{f.privateKbStart};
    std::atomic<long> fileMax{0};
    std::thread sampler([&] {
        while (serverPid > 0 && !done) {
            rssMax = std::max(rssMax.load(), statusKb(serverPid, "RssAnon:"));
            fileMax = std::max(fileMax.load(), statusKb(serverPid, "RssFile:"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    Results results;
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(client, port, std::cref(log), log.size() * std::size_t(c) / std::size_t(clients),
                             deadline, paceMs, std::ref(results));
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    sampler.join();
    std::vector<double> all;
    for (const auto& [kind, v] : results.ms) {
        all.insert(all.end(), v.begin(), v.end());
        f.ms[kind] = {at(v, 0.5), at(v, 0.9), at(v, 0.99), at(v, 1.0)};
        f.calls[kind] = v.size();
        f.rows[kind] = at(results.rows[kind], 0.5);
    }
    f.ms[QStringLiteral("all")] = {at(all, 0.5), at(all, 0.9), at(all, 0.99), at(all, 1.0)};
    f.calls[QStringLiteral("all")] = all.size();
    f.callsPerSecond = results.calls / elapsed;
    f.privateKbMax = rssMax;
    f.fileKbMax = fileMax;
    f.failed = results.failures.size();
    for (std::size_t i = 0; i < results.failures.size() && i < 10; ++i)
        std::printf("  %s\n", qPrintable(results.failures[i]));
    if (qEnvironmentVariableIsSet("SEARCH_LOAD_SLOWEST"))
        for (const auto& [took, text] : results.slowest)
            std::printf("  slow: %.1f ms %s\n", took, qPrintable(text));
    return f;
}

// Median and range of one figure over the runs.
QString spread(std::vector<double> v, const char* format) {
    std::sort(v.begin(), v.end());
    const auto text = [&](double x) { return QString::asprintf(format, x); };
    return v.size() == 1 ? text(v[0])
                         : text(v[v.size() / 2]) + QStringLiteral(" (") + text(v.front()) +
                               QStringLiteral("–") + text(v.back()) + QLatin1Char(')');
}

int report(const std::vector<Figures>& runs, int clients) {
    std::size_t failed = 0;
    std::vector<double> rate, priv, file;
    for (const Figures& f : runs) {
        failed += f.failed;
        rate.push_back(f.callsPerSecond);
        priv.push_back(double(f.privateKbMax) / 1024);
        file.push_back(double(f.fileKbMax) / 1024);
    }
    std::printf("%d clients, %zu runs (median and range): %s calls/s, %zu failed calls\n", clients,
                runs.size(), qPrintable(spread(rate, "%.0f")), failed);
    std::printf("  %-4s %6s %5s  %-22s %-22s %-22s\n", "kind", "calls", "rows", "p50 ms", "p90 ms", "p99 ms");
    for (const auto& [kind, unused] : runs.front().ms) {
        std::vector<double> p[3];
        for (const Figures& f : runs)
            for (int i = 0; i < 3; ++i)
                p[i].push_back(f.ms.count(kind) ? f.ms.at(kind)[std::size_t(i)] : 0.0);
        std::printf("  %-4s %6zu %5s  %-22s %-22s %-22s\n", qPrintable(kind), runs.front().calls.at(kind),
                    runs.front().rows.count(kind) ? qPrintable(QString::number(runs.front().rows.at(kind)))
                                                  : "",
                    qPrintable(spread(p[0], "%.2f")), qPrintable(spread(p[1], "%.2f")),
                    qPrintable(spread(p[2], "%.2f")));
    }
    if (runs.front().privateKbStart >= 0)
        std::printf(
            "  server: private memory %ld MB at start, highest %s MB; mapped database pages highest %s MB\n",
            runs.front().privateKbStart / 1024, qPrintable(spread(priv, "%.0f")),
            qPrintable(spread(file, "%.0f")));
    return failed == 0 ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    auto option = [](const char* name, const char* about, const char* value) {
        return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(about), QStringLiteral("V"),
                                  QString::fromLatin1(value));
    };
    parser.addOptions({option("write-log", "Write the query log to this file.", ""),
                       option("db", "Catalogue database for the log.", ""),
                       option("count", "Searches in the log.", "4000"),
                       option("port", "Server port.", "9090"), option("log", "Query log to run.", ""),
                       option("clients", "Concurrent clients, or a list of counts (1,10,50).", "1"),
                       option("runs", "Runs of each count; medians and ranges are printed.", "1"),
                       option("pace-ms", "Each client starts a search this often (0: at once).", "0"),
                       option("seconds", "Longest duration.", "30"),
                       option("server-pid", "Server process, for its memory.", "0")});
    parser.process(app);
    if (parser.isSet(QStringLiteral("write-log")))
        return writeLog(parser.value(QStringLiteral("write-log")), parser.value(QStringLiteral("db")),
                        parser.value(QStringLiteral("count")).toInt());
    const std::vector<Query> log = readLog(parser.value(QStringLiteral("log")));
    if (log.empty()) {
        std::fprintf(stderr, "search_load: no searches in %s\n",
                     qPrintable(parser.value(QStringLiteral("log"))));
        return 1;
    }
    const int port = parser.value(QStringLiteral("port")).toInt();
    const qint64 pid = parser.value(QStringLiteral("server-pid")).toLongLong();
    const int seconds = parser.value(QStringLiteral("seconds")).toInt();
    int status = 0;
    for (const QString& c : parser.value(QStringLiteral("clients")).split(QLatin1Char(','))) {
        const int clients = std::max(1, c.toInt());
        std::vector<Figures> runs;
        for (int r = 0; r < std::max(1, parser.value(QStringLiteral("runs")).toInt()); ++r)
            runs.push_back(
                run(port, log, clients, seconds, parser.value(QStringLiteral("pace-ms")).toInt(), pid));
        status |= report(runs, clients);
        std::fflush(stdout);
    }
    return status;
}
