/*
 * Builds the demo server's HTTP routes on an HttpServer created in start(): pictures read from the
 * part_pictures table, the caller's address as text, a registration form filled from query
 * parameters and stored as one JSON row when posted, the payment page's own routes, the update
 * package with its optional signature, and a site page. The package bytes start as the built-in
 * installer script and are replaced by publishUpdate. The handlers read m_setup and m_signature on
 * each request, so what was published last is what gets served.
 */
#include "appserver/web/WebServer.h"

#include "appserver/db/DatabasePool.h"
#include "appserver/http/HttpServer.h"
#include "kit/data/DayCount.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>

namespace {
const char* kHtml = "text/html; charset=utf-8";

// Goes through QString so the text is read as UTF-8 and comes back as UTF-8 with &, <, > and "
// turned into entities; the form puts the result inside a quoted value attribute.
std::string escapeHtml(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Title and body are inserted as given, without escaping, so callers must pass fixed markup or
// text that is already escaped.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>body{font-family:sans-serif;margin:2em;color:#1d2b3a}h1{color:#b3121b}"
           "table{border-collapse:collapse}td{padding:4px 10px;border-bottom:1px solid "
           "#ddd}</style></head><body>" +
           body + "</body></html>";
}

// The demo update package: a shell installer that records that it ran.
const char* kInstaller = R"(#!/bin/sh
# Kelvar Otomotiv B2B demo update package.
dir="${XDG_DATA_HOME:-$HOME/.local/share}/kelvarotomotiv"
mkdir -p "$dir"
echo "$(date -Iseconds) KelvarSetup ran $*" >> "$dir/setup.log"
)";

// Each entry is the input's name and id, then its visible label; the GET handler renders them in
// this order, and the POST handler does not consult the list.
const char* kFormFields[][2] = {{"firmaadi", "Firma Adı"}, {"yetkili", "Yetkili"},  {"adres1", "Adres"},
                                {"ilce", "İlçe"},          {"sehir", "Şehir"},      {"telefon", "Telefon"},
                                {"mail", "E-posta"},       {"vd", "Vergi Dairesi"}, {"vn", "Vergi No"},
                                {"idsi", "Bilgisayar No"}};
} // namespace

// The payment page gets the same pool and caller resolver; the package starts as the demo script,
// so the download answers even before any publishUpdate.
WebServer::WebServer(DatabasePool& pool, const CallerAddress& caller, bool paymentPage)
    : m_pool(pool)
    , m_caller(caller)
    , m_payment(pool, caller, paymentPage)
    , m_setup(demoSetup()) {}

QByteArray WebServer::demoSetup() {
    return QByteArray(kInstaller);
}

// Both parts are replaced together, so a package is never served with the previous package's
// signature.
void WebServer::publishUpdate(QByteArray setup, QByteArray signature) {
    m_setup = std::move(setup);
    m_signature = std::move(signature);
}

WebServer::~WebServer() {
    // Listening stops before the members that the handlers reach through this are destroyed.
    stop();
}

int WebServer::start(const QString& address, int port) {
    m_server = std::make_unique<HttpServer>();
    // Request bodies are capped at 1 << 20 = 1,048,576 bytes, and the HTTP layer enforces this
    // before any handler runs; the payment routes share the same cap.
    m_server->set_payload_max_length(1 << 20);
    // The routes are registered on the new server before it starts listening.
    routes();
    return m_server->start(address, port);
}

void WebServer::stop() {
    if (m_server) m_server->stopListening();
}

void WebServer::routes() {
    m_server->Get("/resimgoster.ashx", [this](const httplib::Request& req, httplib::Response& res) {
        bool ok = false;
        // An id that does not parse as an integer, such as "12a", skips the lookup and falls
        // through to the 404.
        const int id = QString::fromStdString(req.get_param_value("id")).toInt(&ok);
        if (ok) {
            Statement q = m_pool.local().prepare("SELECT mime, data FROM part_pictures WHERE stokno = ?");
            q.bind(1, id);
            // Only the first matching row is used, and its stored mime text becomes the
            // Content-Type.
            if (q.step()) {
                const QByteArray data = q.blob(1);
                res.set_content(data.constData(), std::size_t(data.size()), q.text(0).toStdString());
                return;
            }
        }
        // Reached both for an id that does not parse and for an id that has no picture row.
        res.status = 404;
        res.set_content("Resim yok", "text/plain; charset=utf-8");
    });

    m_server->Get("/ip", [this](const httplib::Request& req, httplib::Response& res) {
        // Answers with whatever the CallerAddress resolver derives from the request, the same
        // resolver the payment page was given.
        res.set_content(m_caller.of(req), "text/plain; charset=utf-8");
    });

    m_server->Get("/formmailgonder.aspx", [](const httplib::Request& req, httplib::Response& res) {
        std::string rows;
        for (const auto& field : kFormFields) {
            // The client opens the form with its workstation identifier as "id".
            std::string value = req.get_param_value(field[0]);
            // Only for idsi, an empty parameter falls back to id: ?id=7 prefills Bilgisayar No
            // with 7, while an explicit idsi=9 wins.
            if (value.empty() && std::string_view(field[0]) == "idsi") value = req.get_param_value("id");
            rows += std::string("<tr><td><label for=\"") + field[0] + "\">" + field[1] +
                    "</label></td><td><input id=\"" + field[0] + "\" name=\"" + field[0] + "\" value=\"" +
                    escapeHtml(value) + "\"></td></tr>";
        }
        res.set_content(
            page("Bayi Başvurusu",
                 "<h1>Bayi Başvuru Formu</h1><form method=\"post\" action=\"/formmailgonder.aspx\"><table>" +
                     rows + "</table><p><button type=\"submit\">Gönder</button></p></form>"),
            kHtml);
    });

    m_server->Post("/formmailgonder.aspx", [this](const httplib::Request& req, httplib::Response& res) {
        // The form has some twenty short fields; anything far beyond is refused, not stored.
        constexpr std::size_t kMaxFields = 40;
        constexpr std::size_t kMaxKey = 50;
        constexpr std::size_t kMaxValue = 1000;
        // Lengths are counted in bytes, so a two-byte letter such as ş counts twice. Example: 41
        // parameters, or a single value of 1001 bytes, refuses the whole request, and once any
        // check fails, fits stays false.
        bool fits = req.params.size() <= kMaxFields;
        for (const auto& [key, value] : req.params)
            fits = fits && key.size() <= kMaxKey && value.size() <= kMaxValue;
        if (!fits) {
            res.status = 400;
            res.set_content(page("Başvuru Alınamadı",
                                 "<h1>Başvuru alınamadı</h1><p>Formdaki bilgiler çok uzun. Lütfen kısaltıp "
                                 "tekrar gönderiniz.</p>"),
                            kHtml);
            return;
        }
        QJsonObject fields;
        // Every posted parameter is stored, not only the table's fields; for a repeated key the
        // last value inserted wins, because QJsonObject::insert overwrites.
        for (const auto& [key, value] : req.params)
            fields.insert(QString::fromStdString(key), QString::fromStdString(value));
        // The time is stored as a kit::DayCount number taken from the local clock.
        const double now = kit::DayCount::fromDateTime(QDateTime::currentDateTime());
        m_pool.local()
            .prepare("INSERT INTO registration_requests (tarih, alanlar) VALUES (?, ?)")
            .bind(1, now)
            .bind(2, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)))
            .run();
        res.set_content(
            page("Başvurunuz Alındı", "<h1>Başvurunuz alındı</h1><p>En kısa sürede size dönülecektir.</p>"),
            kHtml);
    });

    m_payment.install(*m_server);

    m_server->Get("/exe/KelvarSetup.exe", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(m_setup.toStdString(), "application/octet-stream");
        res.set_header("Content-Disposition", "attachment; filename=KelvarSetup.exe");
    });
    m_server->Get("/exe/KelvarSetup.exe.sig", [this](const httplib::Request&, httplib::Response& res) {
        // With no signature published, the route answers 404 with an empty body.
        if (m_signature.isEmpty()) {
            res.status = 404;
            return;
        }
        res.set_content(m_signature.toStdString(), "application/octet-stream");
    });

    m_server->Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(
            page("Kelvar Otomotiv",
                 "<h1>Kelvar Otomotiv</h1><p>Otomotiv yedek parça dağıtımı. Bayilerimiz B2B programı ile "
                 "sipariş verebilir.</p><p><a href=\"/formmailgonder.aspx\">Bayi başvurusu</a></p>"),
            kHtml);
    });
}
