#include "StockRows.h"

#include "kit/data/Dataset.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cmath>
#include <iterator>
#include <random>

namespace {
struct PartType {
    const char* name;
    const char* group;
    double basePrice;
};

// The demo catalogue's part types, brands and vehicles.
const PartType kTypes[] = {
    {"YAĞ FİLTRESİ", "FİLTRE", 180},        {"HAVA FİLTRESİ", "FİLTRE", 220},
    {"POLEN FİLTRESİ", "FİLTRE", 160},      {"YAKIT FİLTRESİ", "FİLTRE", 340},
    {"ÖN FREN BALATASI", "FREN", 720},      {"ARKA FREN BALATASI", "FREN", 560},
    {"ÖN FREN DİSKİ", "FREN", 1450},        {"DEBRİYAJ SETİ", "DEBRİYAJ", 4800},
    {"TRİGER SETİ", "MOTOR", 3900},         {"V KAYIŞI", "MOTOR", 420},
    {"ÖN AMORTİSÖR", "SÜSPANSİYON", 2100},  {"ARKA AMORTİSÖR", "SÜSPANSİYON", 1700},
    {"ROTİL", "SÜSPANSİYON", 640},          {"ROT BAŞI", "DİREKSİYON", 520},
    {"SALINCAK", "SÜSPANSİYON", 1850},      {"BUJİ", "ATEŞLEME", 210},
    {"ATEŞLEME BOBİNİ", "ATEŞLEME", 1350},  {"SU POMPASI", "SOĞUTMA", 1600},
    {"TERMOSTAT", "SOĞUTMA", 480},          {"RADYATÖR", "SOĞUTMA", 3600},
    {"ŞARJ DİNAMOSU", "ELEKTRİK", 6900},    {"MARŞ MOTORU", "ELEKTRİK", 6200},
    {"SİLECEK SÜPÜRGESİ", "AKSESUAR", 290}, {"FAR AMPULÜ H7", "ELEKTRİK", 150},
    {"KRANK KEÇESİ", "MOTOR", 190},         {"ÖN TEKER RULMANI", "AKTARMA", 980},
    {"AKS KÖRÜĞÜ", "AKTARMA", 260},         {"EGZOZ CONTASI", "EGZOZ", 95},
    {"TURBO HORTUMU", "MOTOR", 870},        {"DİREKSİYON POMPASI", "DİREKSİYON", 5400},
};
// Brand, and the three letters of its folded name that start its part codes.
const char* const kBrands[][2] = {
    {"BOSCH", "BOS"},         {"MANN-FILTER", "MAN"}, {"VALEO", "VAL"},   {"SACHS", "SAC"},
    {"FEBI BILSTEIN", "FEB"}, {"LEMFÖRDER", "LEM"},   {"MAHLE", "MAH"},   {"NGK", "NGK"},
    {"GATES", "GAT"},         {"SKF", "SKF"},         {"TRW", "TRW"},     {"DELPHI", "DEL"},
    {"MEYLE", "MEY"},         {"ŞAHİN OTO", "SAH"},   {"ÖZDEMİR", "OZD"}, {"İŞBİR", "ISB"}};
const char* const kVehicles[] = {"FIAT DOBLO 1.3 MJT",   "RENAULT CLIO IV 1.5 DCI", "FORD TRANSIT 2.2 TDCI",
                                 "VW PASSAT B8 1.6 TDI", "TOYOTA COROLLA 1.4 D4D",  "HYUNDAI ACCENT BLUE 1.6",
                                 "OPEL ASTRA J 1.4",     "PEUGEOT 301 1.6 HDI",     "DACIA DUSTER 1.5 DCI",
                                 "FIAT EGEA 1.3 MJT",    "RENAULT MEGANE IV 1.5",   "FORD FOCUS III 1.6",
                                 "TOFAŞ ŞAHİN 1.6",      "CITROËN C-ELYSÉE 1.6",    "HONDA CIVIC 1.6 İ-VTEC"};
const int kStates[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 2, 3, 3, 4, 5};
const char* const kBranch[] = {"VAR", "VAR", "VAR", "YOK", "KRİTİK SEVİYE"};
const char* const kBranch4[] = {"VAR", "VAR", "VAR", "YOK", "KRİTİK"};

double round2(double v) {
    return std::round(v * 100) / 100;
}

std::string discountText(const double (&d)[4]) {
    std::string out;
    for (double rate : d) {
        if (rate <= 0) continue;
        if (!out.empty()) out += '+';
        out += QByteArray::number(rate, 'g', 6).toStdString();
    }
    return out;
}
} // namespace

const std::vector<StockRows::Field>& StockRows::fields() {
    using kit::FieldType;
    static const std::vector<Field> list = {
        {"STOK_STOKNO", FieldType::Int32},
        {"BARKOD", FieldType::String},
        {"ADI", FieldType::String},
        {"MARKA", FieldType::String},
        {"MODEL", FieldType::String},
        {"FINISHKOD", FieldType::String},
        {"KDV", FieldType::Int32},
        {"FIYAT", FieldType::Float},
        {"NETFIYAT", FieldType::Float},
        {"KDVDAHIL", FieldType::Float},
        {"LISTEFIYAT1", FieldType::Float},
        {"KAMPFIYAT", FieldType::Float},
        {"ESKIFIYAT", FieldType::Float},
        {"IND1", FieldType::Float},
        {"IND2", FieldType::Float},
        {"IND3", FieldType::Float},
        {"IND4", FieldType::Float},
        {"INDIRIMYAZI", FieldType::String},
        {"INDIRIM", FieldType::Float},
        {"K", FieldType::Int32},
        {"DURUM", FieldType::Int32},
        {"TOLVARDURUM", FieldType::String},
        {"KESMIRDURUM", FieldType::String},
        {"ZEMTARSTOKDURUM", FieldType::String},
        {"FIRDALDURUM", FieldType::String},
        {"OEM1", FieldType::String},
        {"OEM2", FieldType::String},
        {"OEM3", FieldType::String},
        {"OEM4", FieldType::String},
        {"URETICIKODU", FieldType::String},
        {"RESIM", FieldType::Int32},
        {"BARKOD_BARKODNO", FieldType::String},
        {"DIGERADI", FieldType::String},
        {"DPKOD", FieldType::String},
        {"OEMNO", FieldType::String},
        {"BIRIM", FieldType::String},
        {"ANAGRUP", FieldType::String},
        {"OZELKOD", FieldType::String},
        {"KALAN", FieldType::Float},
        {"PKOD", FieldType::String},
        {"ALINANSIPARIS", FieldType::Float},
        {"VERILENSIPARIS", FieldType::Float},
        {"Y", FieldType::Int32},
    };
    return list;
}

std::string StockRows::text(const Cell& cell) {
    if (auto* i = std::get_if<std::int64_t>(&cell)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&cell))
        return QString::number(*d, 'g', QLocale::FloatingPointShortest).toStdString();
    if (auto* b = std::get_if<bool>(&cell)) return *b ? "1" : "0";
    if (auto* s = std::get_if<std::string>(&cell)) return *s;
    return {};
}

StockRows::StockRows(int rows, unsigned seed) {
    std::mt19937 rng(seed);
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    // The dealer's discounts: a general pair for every brand, 25+5 on one brand.
    const double general[2] = {double(5 * below(5)), double(5 * below(2))};
    const int ownBrand = below(int(std::size(kBrands)));
    m_rows.reserve(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        const int stokno = 1 + below(1000000);
        const PartType& type = kTypes[below(int(std::size(kTypes)))];
        const int brand = below(int(std::size(kBrands)));
        const std::string vehicle = kVehicles[below(int(std::size(kVehicles)))];
        const std::string prefix = kBrands[brand][1];
        const std::string barkod = prefix + std::to_string(100000 + stokno * 7 % 900000);
        std::string ean =
            "869" + std::string(9 - std::to_string(stokno).size(), '0') + std::to_string(stokno);
        int sum = 0;
        for (int i = 0; i < 12; ++i)
            sum += (ean[std::size_t(i)] - '0') * (i % 2 ? 3 : 1);
        ean += char('0' + (10 - sum % 10) % 10);
        auto oem = [&] {
            return std::to_string(1000 + below(9000)) + ' ' + std::to_string(100 + below(900)) + ' ' +
                   std::to_string(100 + below(900));
        };
        const std::string oem1 = oem();
        const std::string oem2 = below(2) ? oem() : std::string();
        const std::string oem3 = below(4) == 0 ? oem() : std::string();
        const double list = round2(type.basePrice * (0.6 + below(1200) / 1000.0));
        const bool campaign = below(20) == 0;
        const double campaignPrice = campaign ? round2(list * 0.85) : 0.0;
        const double price = campaign ? campaignPrice : list;
        const double d[4] = {brand == ownBrand ? 25.0 : general[0], brand == ownBrand ? 5.0 : general[1], 0,
                             0};
        double net = price;
        for (double rate : d)
            if (rate > 0) net -= net * rate / 100;
        net = round2(net);
        std::vector<Cell> row = {
            std::int64_t(stokno),
            barkod,
            std::string(type.name) + ' ' + vehicle,
            std::string(kBrands[brand][0]),
            vehicle,
            "FN" + std::to_string(100000 + below(900000)),
            std::int64_t(20),
            price,
            net,
            round2(net * 1.2),
            list,
            campaignPrice,
            list,
            d[0],
            d[1],
            d[2],
            d[3],
            discountText(d),
            d[0],
            std::int64_t(campaign ? 1 : 0),
            std::int64_t(kStates[below(int(std::size(kStates)))]),
            std::string(kBranch[below(5)]),
            std::string(kBranch[below(5)]),
            std::string(kBranch[below(5)]),
            std::string(kBranch4[below(5)]),
            oem1,
            oem2,
            oem3,
            std::string(),
            prefix + '-' + std::to_string(10000 + below(90000)),
            std::int64_t(stokno % 50 == 1 ? 1 : 0),
            ean,
            std::string(kBrands[brand][0]) + ' ' + type.name,
            "DP" + std::to_string(below(100)),
            oem1,
            std::string("ADET"),
            std::string(type.group),
            std::string(1, char('A' + below(3))),
            double(below(500)),
            "P" + std::to_string(below(1000)),
            0.0,
            double(below(100)),
            std::int64_t(below(25) == 0 ? 1 : 0),
        };
        for (const Cell& c : row)
            m_rawBytes += text(c).size();
        m_rows.push_back(std::move(row));
    }
}

void StockRows::appendTo(kit::Dataset& dataset) const {
    if (dataset.fieldCount() == 0)
        for (const Field& f : fields())
            dataset.addField(QString::fromLatin1(f.name), f.type);
    append(dataset, m_rows);
}

void StockRows::append(kit::Dataset& dataset, const std::vector<std::vector<Cell>>& rows) {
    dataset.disableControls();
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            kit::Column& column = dataset.field(int(c));
            const Cell& cell = row[c];
            if (auto* i = std::get_if<std::int64_t>(&cell))
                column.appendInt(*i);
            else if (auto* v = std::get_if<double>(&cell))
                column.appendDouble(*v);
            else if (auto* b = std::get_if<bool>(&cell))
                column.appendBool(*b);
            else if (auto* s = std::get_if<std::string>(&cell))
                column.appendBytes(*s);
            else
                column.appendNull();
        }
    }
    dataset.commitRows();
    dataset.enableControls();
}
