#pragma once

class Dispatcher;

// Announcements, opening advertisements, banners, the news text and the tab counts.
class PromotionMethods {
public:
    static void registerAll(Dispatcher& methods);
};
