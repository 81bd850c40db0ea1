/*
 * Holds the parsed quick-order lines and the server's matches for their codes, then prepares and
 * sends basket lines. setLines drops old matches; setMatches maps each match row back to its line
 * through SATIR, an index into codes(), and chooses single candidates. Each query moves the one
 * shared cursor of m_matches to the line's chosen row before reading, so a read is only right
 * right after that positioning. hazirla groups the lines by part on the GUI thread, and gonder
 * sends those groups on a worker and reports each code left out.
 */
#include "core/QuickOrderLines.h"

#include "core/BoxQuantity.h"
#include "kit/net/NetError.h"
#include "server/proxim.h"

#include <QLocale>
#include <cmath>

namespace {
QString field(const char* name) {
    return QString::fromLatin1(name);
}
} // namespace

void QuickOrderLines::setLines(QList<QuickOrderParser::Line> lines) {
    m_lines.clear();
    m_lines.reserve(lines.size());
    for (QuickOrderParser::Line& l : lines)
        m_lines.append(Entry{std::move(l), {}, -1});
    // The old matches go because their SATIR values point into the previous list of codes.
    m_matches = std::make_unique<kit::Dataset>();
}

QStringList QuickOrderLines::codes() const {
    QStringList result;
    for (const Entry& e : m_lines)
        if (e.parsed.error.isEmpty()) result << e.parsed.code;
    return result;
}

void QuickOrderLines::setMatches(std::unique_ptr<kit::Dataset> matches) {
    m_matches = matches ? std::move(matches) : std::make_unique<kit::Dataset>();
    QList<int> lineOfCode; // a code's place in codes() -> its line
    for (int i = 0; i < m_lines.size(); ++i) {
        m_lines[i].candidates.clear();
        m_lines[i].chosen = -1;
        if (m_lines[i].parsed.error.isEmpty()) lineOfCode << i;
    }
    // An inactive answer leaves every valid line without candidates, so each reads as Bulunamadi.
    if (!m_matches->isActive()) return;
    for (int row = 0; row < m_matches->recordCount(); ++row) {
        // setRecNo counts from 1 while candidates keep 0-based rows; a SATIR outside codes() is
        // ignored.
        m_matches->setRecNo(row + 1);
        const int satir = m_matches->value(field("SATIR")).toInt();
        if (satir >= 0 && satir < lineOfCode.size()) m_lines[lineOfCode[satir]].candidates << row;
    }
    // Only a lone candidate is chosen here; a line with several stays at -1 until choose().
    for (Entry& e : m_lines)
        if (e.candidates.size() == 1) e.chosen = 0;
}

bool QuickOrderLines::position(int i) const {
    const Entry& e = m_lines[i];
    if (e.chosen < 0 || e.chosen >= e.candidates.size()) return false;
    // Const, yet it moves the shared cursor; callers read the chosen part's fields right after it.
    m_matches->setRecNo(e.candidates[e.chosen] + 1);
    return true;
}

void QuickOrderLines::choose(int i, int c) {
    // An out-of-range choice is ignored and the previous one stays.
    if (c >= 0 && c < m_lines[i].candidates.size()) m_lines[i].chosen = c;
}

int QuickOrderLines::adet(int i) const {
    if (!position(i)) return 0;
    // KOLIADEDI is read from the row position() has just selected.
    return BoxQuantity::roundUp(m_lines[i].parsed.quantity, m_matches->value(field("KOLIADEDI")).toInt());
}

QString QuickOrderLines::quantityError(int i) const {
    if (adet(i) > BoxQuantity::kMaxQuantity)
        return QStringLiteral("Miktar en fazla %1 olabilir")
            .arg(QLocale(QLocale::Turkish).toString(BoxQuantity::kMaxQuantity));
    return {};
}

QuickOrderLines::State QuickOrderLines::state(int i) const {
    const Entry& e = m_lines[i];
    // Checked in order: parse error, no match, no choice yet, a quantity over
    // BoxQuantity::kMaxQuantity (also Hatali), then stock, where DURUM 0 means StoktaYok.
    if (!e.parsed.error.isEmpty()) return State::Hatali;
    if (e.candidates.isEmpty()) return State::Bulunamadi;
    if (e.chosen < 0) return State::BirdenFazla;
    if (!quantityError(i).isEmpty()) return State::Hatali;
    position(i);
    return m_matches->value(field("DURUM")).toInt() == 0 ? State::StoktaYok : State::Bulundu;
}

QString QuickOrderLines::stateText(int i) const {
    switch (state(i)) {
    case State::Bulundu:
        return QStringLiteral("Bulundu");
    case State::Bulunamadi:
        return QStringLiteral("Bulunamadı");
    case State::BirdenFazla:
        return QStringLiteral("Birden fazla parça");
    case State::StoktaYok:
        return QStringLiteral("Stokta yok");
    case State::Hatali:
        break;
    }
    // Hatali comes from either the parse error or the quantity check, so the parse error is shown
    // first when there is one.
    const QString error = m_lines[i].parsed.error;
    return error.isEmpty() ? quantityError(i) : error;
}

QString QuickOrderLines::candidateText(int i, int c) const {
    // c must be below candidateCount(i).
    m_matches->setRecNo(m_lines[i].candidates[c] + 1);
    return QStringLiteral("%1 — %2 (%3) — %4 TL")
        .arg(m_matches->text(field("BARKOD")), m_matches->text(field("ADI")), m_matches->text(field("MARKA")),
             QLocale(QLocale::Turkish).toString(m_matches->value(field("NETFIYAT")).toDouble(), 'f', 2));
}

bool QuickOrderLines::eklenir(int i, bool stoktaYokDahil) const {
    const State s = state(i);
    return s == State::Bulundu || (s == State::StoktaYok && stoktaYokDahil);
}

QuickOrderLines::Gonderim QuickOrderLines::hazirla(bool stoktaYokDahil) const {
    Gonderim g;
    // Lines of one part go as one basket line, in the order the part first appears.
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString kod = m_lines[i].parsed.code;
        if (!eklenir(i, stoktaYokDahil)) {
            g.eklenmeyen << QStringLiteral("%1: %2").arg(kod, stateText(i));
            continue;
        }
        const double miktar = adet(i); // positions the matches on the line's part
        const kit::Dataset& m = *m_matches;
        const int stokno = m.value(field("STOK_STOKNO")).toInt();
        // Parts are merged by STOK_STOKNO, so codes matching the same part add their box
        // quantities into one Parca. Example: codes A with 12 and B with 6, both for stokno 7,
        // give one Parca with adet 18 and kodlar {A, B}.
        auto it = std::find_if(g.parcalar.begin(), g.parcalar.end(),
                               [&](const Parca& p) { return p.stokno == stokno; });
        if (it == g.parcalar.end()) {
            Parca p;
            p.stokno = stokno;
            p.barkod = m.text(field("BARKOD"));
            p.adi = m.text(field("ADI"));
            p.kdv = m.value(field("KDV")).toDouble();
            p.fiyat = m.value(field("FIYAT")).toDouble();
            for (int r = 0; r < 4; ++r)
                p.oranlar[r] = m.value(QStringLiteral("IND%1").arg(r + 1)).toDouble();
            p.k = m.value(field("K")).toInt();
            it = g.parcalar.insert(g.parcalar.end(), p);
        }
        it->adet += miktar;
        it->kodlar << kod;
    }
    return g;
}

QuickOrderLines::Report QuickOrderLines::gonder(const Gonderim& g, TServerMethods1Client& call,
                                                const TSonucBilgisi& kopya, kit::Dataset& sepet) {
    Report report;
    report.eklenmeyen = g.eklenmeyen;
    auto leftOut = [&](const Parca& part, const QString& reason) {
        for (const QString& kod : part.kodlar)
            report.eklenmeyen << QStringLiteral("%1: %2").arg(kod, reason);
    };
    for (int p = 0; p < g.parcalar.size(); ++p) {
        const Parca& part = g.parcalar[p];
        try {
            int sonuc = 0;
            // A part already in the basket is updated instead: the new quantity is the basket's
            // MIKTAR plus this part's, and the basket row's own price, VAT and discount rates go
            // back as they are. Example: 40 in the basket plus 12 sends 52.
            if (sepet.isActive() && sepet.locate(field("STOKNO"), part.stokno)) {
                const double miktar = sepet.value(field("MIKTAR")).toDouble() + part.adet;
                // Over the cap the whole part is left out rather than cut down, with both numbers
                // in the reason.
                if (miktar > BoxQuantity::kMaxQuantity) {
                    leftOut(part, QStringLiteral("sepetteki miktarla %1 olur, en fazla %2 olabilir")
                                      .arg(QLocale(QLocale::Turkish).toString(miktar))
                                      .arg(QLocale(QLocale::Turkish).toString(BoxQuantity::kMaxQuantity)));
                    continue;
                }
                sonuc = call.SepetGuncelle2(
                    &kopya, kopya.CARINO(), 0, sepet.text(field("BARKOD")), sepet.text(field("STOKADI")),
                    miktar, int(std::lround(sepet.value(field("KDV")).toDouble())),
                    sepet.value(field("BIRIMFIYAT")).toDouble(),
                    sepet.value(field("INDIRIMORANI1")).toDouble(), kopya.Sirano(),
                    sepet.value(field("SIRANO")).toInt(), sepet.value(field("INDIRIMORANI2")).toDouble(),
                    sepet.value(field("INDIRIMORANI3")).toDouble(),
                    sepet.value(field("INDIRIMORANI4")).toDouble());
            } else {
                sonuc =
                    call.SepetEkle2(&kopya, kopya.CARINO(), part.stokno, part.barkod, part.adi, part.adet,
                                    int(std::lround(part.kdv)), part.fiyat, part.oranlar[0], kopya.Sirano(),
                                    part.k, part.oranlar[1], part.oranlar[2], part.oranlar[3]);
            }
            // Only a result of 1 counts as taken; eklenen counts the part's codes, not the parts.
            if (sonuc == 1)
                report.eklenen += int(part.kodlar.size());
            else
                leftOut(part, QStringLiteral("sunucu satırı almadı"));
        } catch (const kit::NetError& e) {
            const QString reason = QString::fromUtf8(e.what());
            // A Remote error is the server refusing this part, so only it is left out and the loop
            // goes on; any other kind leaves out this and every later part and stops. Example:
            // five parts and a broken connection at p = 2 report parts 2 to 4.
            const int last = e.kind() == kit::NetError::Kind::Remote ? p : int(g.parcalar.size()) - 1;
            for (int q = p; q <= last; ++q)
                leftOut(g.parcalar[q], reason);
            if (last != p) break;
        }
    }
    return report;
}
