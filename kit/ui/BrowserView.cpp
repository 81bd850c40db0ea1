#include "kit/ui/BrowserView.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace kit {

namespace {
using CreateView = QWidget* (*)(QWidget* parent);

// Candidates in order: beside the program, then the build tree the program came from.
QStringList moduleCandidates() {
    const QString name = QStringLiteral("libkelvar_webview.so");
    return {QCoreApplication::applicationDirPath() + QLatin1Char('/') + name,
            QStringLiteral(KELVAR_WEBVIEW_DIR "/") + name};
}
} // namespace

BrowserView::BrowserView(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
}

QString BrowserView::modulePath() {
    for (const QString& candidate : moduleCandidates()) {
        if (QFileInfo::exists(candidate)) return candidate;
    }
    return moduleCandidates().constFirst();
}

bool BrowserView::engineAvailable() {
    static const bool available = [] {
        QLibrary module(modulePath());
        return module.resolve("kelvar_create_web_view") != nullptr;
    }();
    return available;
}

void BrowserView::navigate(const QUrl& url) {
    m_url = url;
    if (!m_page && m_loadError.isEmpty()) {
        QLibrary module(modulePath());
        const auto create = reinterpret_cast<CreateView>(module.resolve("kelvar_create_web_view"));
        if (create) m_page = create(this);
        if (m_page) {
            m_layout->addWidget(m_page);
        } else {
            m_loadError = module.errorString();
            auto* notice = new QLabel(QStringLiteral("Tarayıcı bileşeni yüklenemedi: %1\nAdres: %2")
                                          .arg(m_loadError, url.toString()),
                                      this);
            notice->setWordWrap(true);
            notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_layout->addWidget(notice);
        }
    }
    if (m_page) m_page->setProperty("url", url);
}

} // namespace kit
