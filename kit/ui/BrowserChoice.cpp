/*
 * Finds an installed Chrome or Chromium and builds its launch arguments; system() pairs that
 * search with the embedded engine check.
 */
#include "kit/ui/BrowserChoice.h"

#include "kit/ui/BrowserView.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace kit {

BrowserChoice BrowserChoice::system() {
    return {&BrowserView::engineAvailable, &BrowserChoice::ChromeYolu};
}

QString BrowserChoice::ChromeYolu() {
    // Names on PATH are tried first, so a program on PATH wins over the fixed install places
    // below. Within each list, the earlier entry wins.
    for (const char* name : {"google-chrome-stable", "google-chrome", "chromium", "chromium-browser"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty()) return found;
    }
    for (const char* path :
         {"/opt/google/chrome/chrome", "/usr/lib/chromium/chromium", "/snap/bin/chromium"}) {
        const QFileInfo program(QString::fromLatin1(path));
        if (program.isFile() && program.isExecutable()) return program.filePath();
    }
    return {};
}

QStringList BrowserChoice::chromeArguments(const QString& address) {
    return {QStringLiteral("--start-maximized"), address};
}

} // namespace kit
