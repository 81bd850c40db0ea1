#include "kit/ui/TSonuc.h"

namespace kit {

namespace {
// Plain decimal only: an optional sign and digits. QString::toInt alone would also take
// surrounding blanks, so the form is checked first; toInt still rejects values beyond int.
bool toCount(QStringView text, int* out) {
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) digits = digits.mid(1);
    if (digits.isEmpty()) return false;
    for (QChar c : digits)
        if (c < u'0' || c > u'9') return false;
    bool ok = false;
    *out = text.toInt(&ok);
    return ok;
}

QString capped(const QString& text) {
    if (text.size() <= TSonuc::kBaslikMax) return text;
    // Never leave half of a surrogate pair at the cut.
    const int cut =
        text.at(TSonuc::kBaslikMax - 1).isHighSurrogate() ? TSonuc::kBaslikMax - 1 : TSonuc::kBaslikMax;
    return text.left(cut);
}
} // namespace

TSonuc TSonuc::parse(const QString& caption) {
    TSonuc out;
    const qsizetype eq = caption.indexOf(u'=');
    int count = 0;
    if (eq >= 0 && toCount(QStringView(caption).left(eq), &count)) {
        out.sayi = count;
        out.baslik = capped(caption.mid(eq + 1));
    } else {
        out.baslik = capped(caption);
    }
    return out;
}

QString TSonuc::caption() const {
    return QString::number(sayi) + u'=' + baslik;
}

QString TSonuc::rozet() const {
    if (sayi <= 0) return {};
    return u'(' + QString::number(sayi) + u')';
}

} // namespace kit
