#pragma once

#include <QUrl>
#include <QWidget>

class QVBoxLayout;

namespace kit {

// An embedded web browser. The browser engine is large, so it lives in a module of its own
// that is loaded the first time a page opens, never on the start-up path. When the module
// cannot be loaded the view says so in place of the page.
class BrowserView : public QWidget {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);

    void navigate(const QUrl& url);
    QUrl url() const { return m_url; } // the last address asked for
    bool hasEngine() const { return m_page != nullptr; }
    QString loadError() const { return m_loadError; }

    // Whether the engine module loads here (asked once; the module then stays loaded).
    static bool engineAvailable();

private:
    QWidget* m_page = nullptr;
    QUrl m_url;
    QString m_loadError;
    QVBoxLayout* m_layout;
};

} // namespace kit
