#pragma once

#include <QString>

class ClientContext;

// Where an announcement's or an advertisement's tag leads.
class PromotionTag {
public:
    enum Hedef { Hicbiri, Kampanyali, Yeniler, Arama };
    // "#KAMPANYA#" the campaign tab (none for a customer type that has no campaign tab),
    // "#YENİ#" the new parts, any other text a stock search as it stands, blanks nothing.
    static Hedef hedef(const QString& arama, int musteriTipi);
    // Follows the tag for the context's login record.
    static void git(ClientContext& context, const QString& arama);
};
