#include "appserver/http/RemoteServer.h"

#include "appserver/db/Database.h"
#include "appserver/db/DatabaseError.h"
#include "appserver/db/DatabasePool.h"
#include "appserver/http/AuditLog.h"
#include "appserver/http/CallContext.h"
#include "appserver/http/CallerAddress.h"
#include "appserver/http/Dispatcher.h"
#include "appserver/http/Faults.h"
#include "appserver/http/HttpServer.h"
#include "appserver/http/MethodError.h"
#include "appserver/http/ServerSettings.h"
#include "kit/net/JsonOut.h"
#include "kit/net/NetError.h"

#include <chrono>
#include <cstdio>
#include <httplib.h>
#include <optional>
#include <stdexcept>
#include <strings.h>
#include <thread>

namespace {
const QString kPrefix = QStringLiteral("TServerMethods1.");
std::pair<int, std::string> failure(int status, const QString& text) {
    return {status, kit::WireWriter::error(text)};
}

// The database went away. A commit it cut may or may not be stored, so the caller gets what
// a proxy answers for a server it lost (no text, 502): the client settles an order by
// sending it again with its key. Otherwise nothing was written and the caller is told to
// try again later.
std::pair<int, std::string> databaseFailure(const QString& method, const std::string& from,
                                            const DatabaseError& e) {
    std::fprintf(stderr, "kelvar-appserver: %s (%s): %s\n", qPrintable(method), from.c_str(), e.what());
    if (e.outcomeUnknown()) return {502, {}};
    return failure(503,
                   QStringLiteral("Veritabanına şu anda ulaşılamıyor. Lütfen biraz sonra tekrar deneyiniz."));
}

// What went wrong inside goes to the log; the caller learns only that it did.
std::pair<int, std::string> internalFailure(const QString& method, const std::string& from,
                                            const char* detail) {
    std::fprintf(stderr, "kelvar-appserver: %s (%s): %s\n", qPrintable(method), from.c_str(), detail);
    return failure(500,
                   QStringLiteral("Sunucuda bir hata oluştu, işlem yapılamadı. Lütfen tekrar deneyiniz."));
}

// Runs until the call's deadline interrupts it: a staged query that never ends alone.
void slowQuery(Database& db) {
    Statement q = db.prepare("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
                             "SELECT COUNT(*) FROM c");
    q.step();
}
} // namespace

RemoteServer::RemoteServer(const ServerSettings& settings, DatabasePool& pool, const Dispatcher& methods,
                           Faults& faults)
    : m_settings(settings)
    , m_pool(pool)
    , m_methods(methods)
    , m_faults(faults) {
    m_limits.maxBodyBytes = settings.maxRequestBytes;
}

RemoteServer::~RemoteServer() {
    stop();
}

int RemoteServer::start(const QString& address, int port) {
    m_server = std::make_unique<HttpServer>();
    m_server->set_payload_max_length(m_limits.maxBodyBytes);
    const std::string tooLarge = kit::WireWriter::error(
        QStringLiteral("İstek çok büyük: bir çağrı en çok %1 MB olabilir.").arg(m_limits.maxBodyBytes >> 20));
    // cpp-httplib closes a connection after 5 requests by default; a client that sends its
    // next call just as the close arrives loses that call, so connections stay open.
    m_server->set_keep_alive_max_count(100000);
    m_server->set_tcp_nodelay(true); // small replies go out at once, not after a delayed ACK
    // The body is read here, piece by piece, so a chunked one is held to the same limit as a
    // declared one: past it, reading stops and the request is refused.
    m_server->Post("/datasnap/call", [this, tooLarge, caller = CallerAddress(m_settings.trustedProxies)](
                                         const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& read) {
        // A body declared over the limit is read away by the library, not kept, and the read
        // fails; a chunked one stops here at the limit.
        std::string body;
        bool over = false;
        const bool whole = read([&](const char* data, std::size_t length) {
            over = body.size() + length > m_limits.maxBodyBytes;
            if (!over) body.append(data, length);
            return !over;
        });
        if (over || !whole) {
            response.status = 413;
            response.set_content(tooLarge, "application/json; charset=utf-8");
            return;
        }
        std::vector<std::pair<std::string, std::string>> headers;
        for (const auto& [name, value] : request.headers)
            if (name.size() > 7 && strncasecmp(name.c_str(), "Kelvar-", 7) == 0)
                headers.emplace_back(name, value);
        auto [status, text] = handle(std::move(body), caller.of(request), CallHeaders(std::move(headers)));
        response.status = status;
        // The reply's own string is the body (set_content would copy it), and goes back to the
        // replies' pool when the response is destroyed, once it has been sent. httplib calls
        // this releaser from its destructor and offers no other hook after the send; the body
        // itself goes out the ordinary way, an empty one and one sent while stopping included.
        response.body = std::move(text);
        response.set_header("Content-Type", "application/json; charset=utf-8");
        response.content_provider_resource_releaser_ = [&response](bool) {
            kit::JsonOut::recycle(std::move(response.body));
        };
    });
    return m_server->start(address, port);
}

void RemoteServer::stop() {
    if (m_server) m_server->stopListening();
}

std::pair<int, std::string> RemoteServer::handle(std::string body, const std::string& from,
                                                 const CallHeaders& headers) {
    if (m_faults.takeRefusal()) return failure(503, QStringLiteral("Sunucu bu çağrıyı reddetti."));
    QString name;
    std::optional<DatabasePool::Lease> lease;
    try {
        lease.emplace(m_pool.lease()); // the call's turn: a few calls work at once
    } catch (const DatabaseError& e) {
        return databaseFailure(QStringLiteral("bağlantı"), from, e);
    }
    Database& db = **lease;
    db.clearDeadline(); // a failed call before this one may have left its deadline
    try {
        kit::WireReader params(body, "params", m_limits);
        const QString command = params.command();
        const Dispatcher::Entry* method =
            command.startsWith(kPrefix) ? m_methods.find(command.mid(kPrefix.size())) : nullptr;
        if (!method) return failure(400, QStringLiteral("Bilinmeyen komut: \"%1\"").arg(command.left(100)));
        name = command.mid(kPrefix.size());
        if (const int delay = m_faults.delayOf(name); delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        if (const auto text = m_faults.failureOf(name)) return failure(500, *text);
        // One run of the method on the request's values: it reads all of them before it works,
        // and finish() confirms that. A body that did not run the checks its policy names
        // answers nothing (a writer's transaction is undone). The authenticated user comes
        // back for the audit.
        const auto run = [&](kit::WireReader& values, kit::WireWriter& out) {
            CallContext context{values, out, db, m_settings, m_faults, from, headers, method->policy};
            method->method(context);
            values.finish();
            if (context.checked != method->policy.checks())
                throw std::logic_error("the method did not run its policy's checks");
            return context.user;
        };
        // Writers queue here rather than in SQLite, whose busy handler waits in growing sleeps;
        // readers run beside them (WAL).
        std::unique_lock<std::mutex> writing(m_writes, std::defer_lock);
        if (method->policy.writes()) writing.lock();
        // The deadline counts from here: waiting for the writers' turn is not the call's work.
        db.setDeadline(std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(m_settings.callDeadlineMs));
        if (m_faults.slowQueryIn(name)) slowQuery(db);
        std::optional<kit::WireWriter> result;
        if (writing.owns_lock()) {
            // A write and its audit row are one transaction: both or neither. A conflict with
            // another process's write (PostgreSQL's serializable isolation) undoes it and runs
            // it again, from the request's first value.
            std::optional<kit::WireReader> values;
            db.transaction([&] {
                values.emplace(body, "params", m_limits);
                values->command();
                result.emplace(kit::WireWriter::reply());
                AuditLog::write(db, QString::fromStdString(from), run(*values, *result), name);
            });
        } else {
            result.emplace(kit::WireWriter::reply());
            run(params, *result);
        }
        db.clearDeadline();
        return {200, result->finish()};
    } catch (const kit::NetError& e) {
        QString text = e.text();
        text.remove(QStringLiteral("Sunucudan gelen veri bozuk: ")); // the reader's wording is the client's
        return failure(400, QStringLiteral("Geçersiz istek: %1").arg(text));
    } catch (const MethodError& e) {
        return failure(e.status(), QString::fromUtf8(e.what()));
    } catch (const DatabaseError& e) {
        if (e.unreachable()) return databaseFailure(name, from, e);
        if (e.diskFull()) {
            // The call's transaction failed whole: nothing of it is stored.
            std::fprintf(stderr, "kelvar-appserver: %s (%s): %s\n", qPrintable(name), from.c_str(), e.what());
            return failure(503, QString::fromUtf8(DatabaseError::kDiskFullText));
        }
        if (db.pastDeadline()) {
            std::fprintf(stderr, "kelvar-appserver: %s (%s): süre aşıldı\n", qPrintable(name), from.c_str());
            return failure(503, QStringLiteral("İşlem çok uzun sürdü ve durduruldu. Lütfen daha dar bir "
                                               "arama ile tekrar deneyiniz."));
        }
        return internalFailure(name, from, e.what());
    } catch (const std::exception& e) {
        return internalFailure(name, from, e.what());
    }
}
