#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

class Database;
struct ServerSettings;

// Fills a new database with a deterministic demo: a parts catalogue with Turkish names,
// OEM numbers, prices, stock states and pictures; dealers and sales representatives with
// their users, workstations and discount conditions; orders in every state with partial
// deliveries; statements with invoices, collections and card payments; announcements,
// advertisements, banners and the news text. The machine's own workstation is registered
// to the demo dealer.
class DemoData {
public:
    DemoData(Database& db, const ServerSettings& settings);
    void generate();

    // The demo accounts (README and docs/appserver.md list them).
    static constexpr const char* kDealerUser = "BAYI";
    static constexpr const char* kDealerPassword = "KELVAR1";
    static constexpr const char* kDealerWorkstation = "DEMO-BAYI-1";
    // The dealer with the long statement (ServerSettings::demoStatementRows): BAYI3.
    static constexpr int kLargeStatementDealer = 3;

private:
    std::uint32_t next();
    int below(int n) { return int(next() % std::uint32_t(n)); }
    template <class T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[below(int(N))];
    }
    template <class T>
    const T& pick(std::span<const T> items) {
        return items[std::size_t(below(int(items.size())))];
    }

    void fixedLists();
    void parts();
    void pictures();
    void people();
    void orders();
    void statements();
    void movements();
    void screens();
    QByteArray picture(const QString& title, const QString& subtitle, int width, int height,
                       const char* format);

    Database& m_db;
    const ServerSettings& m_settings;
    std::uint64_t m_state;
    int m_parts = 0;
};
