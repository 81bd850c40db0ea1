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
    void stop();                       // stops loading the page
    QUrl url() const { return m_url; } // the last address asked for
    bool hasEngine() const { return m_page != nullptr; }
    QString loadError() const { return m_loadError; }

    // Whether the engine module loads here (asked once; the module then stays loaded).
    static bool engineAvailable();

signals:
    // A page began to load (true) or ended, loaded or not (false): a window shows its busy
    // sign meanwhile, since the first page also loads the engine.
    void loading(bool busy);

private slots:
    void pageLoadFinished(bool ok);

private:
    QWidget* m_page = nullptr;
    QUrl m_url;
    QString m_loadError;
    QVBoxLayout* m_layout;
};

} // namespace kit
