/*
 * Maps an announcement's or advertisement's tag to a target with `hedef`, and `git` acts on it
 * through the context's page and search callbacks; a callback that is not set is skipped.
 */
#include "promotions/PromotionTag.h"

#include "core/ClientContext.h"
#include "core/CustomerTypeSwitches.h"

PromotionTag::Hedef PromotionTag::hedef(const QString& arama, int musteriTipi) {
    if (arama.trimmed().isEmpty()) return Hicbiri;
    // Matched exactly: a marker with spaces around it falls through and becomes a stock search,
    // since only the blank check trims.
    if (arama == QLatin1String("#KAMPANYA#"))
        return CustomerTypeSwitches::showsKampanyaliTab(musteriTipi) ? Kampanyali : Hicbiri;
    // QStringLiteral is needed here because "İ" is outside Latin-1, which QLatin1String cannot
    // hold.
    if (arama == QStringLiteral("#YENİ#")) return Yeniler;
    return Arama;
}

void PromotionTag::git(ClientContext& context, const QString& arama) {
    switch (hedef(arama, context.sbilgi().MusteriTipi())) {
    case Kampanyali:
        if (context.sayfaGoster) context.sayfaGoster(ClientContext::Sayfa::Kampanyali);
        break;
    case Yeniler:
        if (context.sayfaGoster) context.sayfaGoster(ClientContext::Sayfa::Yeniler);
        break;
    case Arama:
        if (context.stokAra) context.stokAra(arama);
        break;
    case Hicbiri:
        break;
    }
}
