/*
 * Holds the fixed tables behind DemoCatalogue's accessors. Each accessor returns a span over
 * static storage, so callers can index into it and pick entries without copying. All strings are
 * UTF-8 literals, which DemoData converts with QString::fromUtf8. Entries repeated within a table
 * weight the draws toward them.
 */
#include "appserver/demo/DemoCatalogue.h"

namespace {
// Each entry is a name, a group and a base price; DemoData::parts() puts the group into two
// columns and scales the base price by a drawn factor to get the list price. There are 30 entries.
const DemoCatalogue::PartType kTypes[] = {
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

// 16 brands. DemoData also picks a discount brand for each dealer by index, dealer i taking
// brands()[i % 16].
const char* const kBrands[] = {"BOSCH", "MANN-FILTER", "VALEO",   "SACHS", "FEBI BILSTEIN", "LEMFÖRDER",
                               "MAHLE", "NGK",         "GATES",   "SKF",   "TRW",           "DELPHI",
                               "MEYLE", "ŞAHİN OTO",   "ÖZDEMİR", "İŞBİR"};

// 15 vehicles; DemoData appends the vehicle to the part type's name to form the part name.
const char* const kVehicles[] = {"FIAT DOBLO 1.3 MJT",   "RENAULT CLIO IV 1.5 DCI", "FORD TRANSIT 2.2 TDCI",
                                 "VW PASSAT B8 1.6 TDI", "TOYOTA COROLLA 1.4 D4D",  "HYUNDAI ACCENT BLUE 1.6",
                                 "OPEL ASTRA J 1.4",     "PEUGEOT 301 1.6 HDI",     "DACIA DUSTER 1.5 DCI",
                                 "FIAT EGEA 1.3 MJT",    "RENAULT MEGANE IV 1.5",   "FORD FOCUS III 1.6",
                                 "TOFAŞ ŞAHİN 1.6",      "CITROËN C-ELYSÉE 1.6",    "HONDA CIVIC 1.6 İ-VTEC"};

// Twenty entries: twelve of them are 1, three are 0, two are 3, and 2, 4 and 5 appear once each.
// With each entry equally likely, code 1 comes up 12 times in 20.
const int kStates[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 2, 3, 3, 4, 5};
// Three of the five entries are "VAR". This table is drawn separately for each of the first three
// branches.
const char* const kBranch[] = {"VAR", "VAR", "VAR", "YOK", "KRİTİK SEVİYE"};
// Identical to kBranch except for the last text.
const char* const kBranch4[] = {"VAR", "VAR", "VAR", "YOK", "KRİTİK"};
} // namespace

std::span<const DemoCatalogue::PartType> DemoCatalogue::partTypes() {
    // The span takes its length from the array's extent, so adding an entry needs no other change.
    return kTypes;
}

std::span<const char* const> DemoCatalogue::brands() {
    return kBrands;
}

std::span<const char* const> DemoCatalogue::vehicles() {
    return kVehicles;
}

std::span<const int> DemoCatalogue::centralStates() {
    return kStates;
}

std::span<const char* const> DemoCatalogue::branchStates() {
    return kBranch;
}

std::span<const char* const> DemoCatalogue::fourthBranchStates() {
    return kBranch4;
}
