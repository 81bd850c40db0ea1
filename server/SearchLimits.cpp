/*
 * Checks a search text against the length and word limits; words are space-separated runs, so
 * repeated spaces add none.
 */
#include "server/SearchLimits.h"

#include <QStringList>

QString SearchLimits::refusal(const QString& text) {
    if (text.size() <= kMaxLength && text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() <= kMaxWords)
        return {};
    return QStringLiteral("Arama metni çok uzun: en fazla %1 karakter ve %2 kelime aranabilir.")
        .arg(kMaxLength)
        .arg(kMaxWords);
}
