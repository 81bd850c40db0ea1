#pragma once

#include <QString>

namespace kit {

// A tab caption taken apart: "12=Sepet" is a count of 12 and the title "Sepet"; a caption
// without "=", or whose part before the first "=" is not a whole number, is all title.
struct TSonuc {
    static constexpr int kBaslikMax = 100;

    int sayi = 0;
    QString baslik;

    static TSonuc parse(const QString& caption);
    // The caption back: "12=Sepet" (any count, 0 too), the form parse() takes apart.
    QString caption() const;
    // The badge drawn beside the title: "(12)", or nothing when there is no positive count.
    QString rozet() const;
};

} // namespace kit
