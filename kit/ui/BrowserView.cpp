/*
 * Hosts a browser widget made by the web-view module's factory, created on the first navigate and
 * kept afterwards. The widget is driven only through Qt's meta-object system: its url property,
 * its stop method and its loadFinished signal. Its progress is relayed as loading(bool).
 */
#include "kit/ui/BrowserView.h"

#include "kit/sys/RuntimeModule.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kit {

namespace {
using CreateView = QWidget* (*)(QWidget* parent);
} // namespace

BrowserView::BrowserView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
}

bool BrowserView::engineAvailable() {
    static const bool available =
        RuntimeModule::resolve(RuntimeModule::kWebView, "kelvar_create_web_view") != nullptr;
    return available;
}

void BrowserView::navigate(const QUrl& url) {
    m_url = url;
    // Creation is tried only once. When it fails, m_loadError stays set, so later navigations skip
    // this block, record the address and return at the check below.
    if (!m_page && m_loadError.isEmpty()) {
        const auto create = reinterpret_cast<CreateView>(
            RuntimeModule::resolve(RuntimeModule::kWebView, "kelvar_create_web_view", &m_loadError));
        if (create) m_page = create(this);
        if (m_page) {
            m_layout->addWidget(m_page);
            // The engine's view, known here by its meta-object only (it lives in the module).
            connect(m_page, SIGNAL(loadFinished(bool)), this, SLOT(pageLoadFinished(bool)));
        } else {
            if (m_loadError.isEmpty()) m_loadError = QStringLiteral("Tarayıcı bileşeni sayfa oluşturmadı");
            auto* notice = new QLabel(QStringLiteral("%1\nAdres: %2").arg(m_loadError, url.toString()), this);
            notice->setWordWrap(true);
            notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_layout->addWidget(notice);
        }
    }
    if (!m_page) return;
    emit loading(true);
    // Setting the url property starts the load; the matching loading(false) comes from
    // pageLoadFinished or stop.
    m_page->setProperty("url", url);
}

void BrowserView::stop() {
    if (m_page) QMetaObject::invokeMethod(m_page, "stop");
    emit loading(false);
}

void BrowserView::pageLoadFinished(bool) {
    emit loading(false);
}

} // namespace kit
