#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kit {

// Which browser shows a page that needs a full one (the card-payment page): the embedded
// view when its engine module loads, else an installed Chrome or Chromium started as a
// program of its own, else none. Both answers can be replaced, so a test walks every
// branch whatever the machine has.
struct BrowserChoice {
    std::function<bool()> embedded;    // the embedded view's engine loads
    std::function<QString()> external; // the program of an installed Chrome or Chromium; empty when none

    static BrowserChoice system(); // BrowserView::engineAvailable and ChromeYolu

    // The first Chrome or Chromium found: by its program names on PATH, then at the places
    // their packages install to. Empty when there is none.
    static QString ChromeYolu();
    // The arguments that start it maximised on an address.
    static QStringList chromeArguments(const QString& address);
};

} // namespace kit
