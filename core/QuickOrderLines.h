#pragma once

#include "core/QuickOrderParser.h"
#include "kit/data/Dataset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TServerMethods1Client;
class TSonucBilgisi;

// The quick order's lines between the paste and the basket: each line's parts as the
// server matched its code, the part chosen when several match, its quantity rounded to
// whole boxes and its state; then the lines that can be ordered go into the basket with the
// line editor's rules (a part already there gets its quantity increased).
class QuickOrderLines {
public:
    enum class State { Bulundu, Bulunamadi, BirdenFazla, StoktaYok, Hatali };

    struct Report {
        int eklenen = 0;        // lines that went into the basket (new or added to a line)
        QStringList eklenmeyen; // "<code>: <reason>", one per line left out
    };

    void setLines(QList<QuickOrderParser::Line> lines);
    int count() const { return int(m_lines.size()); }
    const QuickOrderParser::Line& line(int i) const { return m_lines[i].parsed; }
    // The codes to match: those of the lines without an error, in order.
    QStringList codes() const;
    // The server's answer for codes() (StokKodlariEslestir).
    void setMatches(std::unique_ptr<kit::Dataset> matches);

    State state(int i) const;
    QString stateText(int i) const; // "Bulundu", "Bulunamadı", ... or the line's error
    int candidateCount(int i) const { return int(m_lines[i].candidates.size()); }
    QString candidateText(int i, int c) const;            // code, name, brand and net price
    int chosen(int i) const { return m_lines[i].chosen; } // -1 while several wait for a choice
    void choose(int i, int c);
    int adet(int i) const; // the quantity in whole boxes of the chosen part; 0 without one
    // The chosen part's row of the matches (its cursor placed there); false without one.
    bool position(int i) const;
    const kit::Dataset& matches() const { return *m_matches; }

    // Whether the line goes into the basket: a part found (out of stock only when asked).
    bool eklenir(int i, bool stoktaYokDahil) const;
    // What goes into the basket, taken from the lines on the GUI thread: one part a basket
    // line (its lines' quantities summed) with the values the line editor would send, and
    // the lines left out with their reasons.
    struct Parca {
        int stokno = 0;
        double adet = 0;
        QStringList kodlar; // the codes of its lines, for the report
        QString barkod, adi;
        double kdv = 0, fiyat = 0;
        std::array<double, 4> oranlar{};
        int k = 0;
    };
    struct Gonderim {
        QList<Parca> parcalar;
        QStringList eklenmeyen;
    };
    Gonderim hazirla(bool stoktaYokDahil) const;
    // On a call's worker: the parts into the basket as the line editor adds them, on one
    // connection; sepet is the server's basket just fetched (a part already there gets
    // more). A server's refusal of one part leaves its lines out with its reason; a broken
    // connection leaves out the rest.
    static Report gonder(const Gonderim& gonderim, TServerMethods1Client& call, const TSonucBilgisi& kopya,
                         kit::Dataset& sepet);

private:
    struct Entry {
        QuickOrderParser::Line parsed;
        QList<int> candidates; // rows of m_matches
        int chosen = -1;       // index into candidates
    };
    QString quantityError(int i) const;

    QList<Entry> m_lines;
    std::unique_ptr<kit::Dataset> m_matches = std::make_unique<kit::Dataset>();
};
