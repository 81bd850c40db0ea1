/*
 * Builds benchmark rows from a seeded Mersenne Twister and the demo catalogue, one cell per
 * stock-search column, and loads them into a kit::Dataset column by column. Names and types come
 * from CustomerPrices::stockColumns(), and append writes cell c into field c, so each row's cell
 * order must match that list. The constructor also totals the text size of every cell through
 * text(), which rawBytes returns.
 */
#include "StockRows.h"

#include "appserver/db/SearchText.h"
#include "appserver/demo/DemoCatalogue.h"
#include "appserver/methods/CustomerPrices.h"
#include "kit/data/Dataset.h"
#include "server/Pricing.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <cmath>
#include <iterator>
#include <random>

const std::vector<StockRows::Field>& StockRows::fields() {
    // The server's own column list; the names kept as Latin-1 for the callers' C strings.
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> out;
        for (const auto& c : CustomerPrices::stockColumns())
            out.push_back(c.name.toLatin1());
        return out;
    }();
    static const std::vector<Field> list = [] {
        std::vector<Field> out;
        for (std::size_t i = 0; i < names.size(); ++i)
            out.push_back({names[i].constData(), CustomerPrices::stockColumns()[i].type});
        return out;
    }();
    return list;
}

std::string StockRows::text(const Cell& cell) {
    // The alternatives are tried in turn. A monostate cell falls through to an empty string.
    if (auto* i = std::get_if<std::int64_t>(&cell)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&cell))
        return QString::number(*d, 'g', QLocale::FloatingPointShortest).toStdString();
    if (auto* b = std::get_if<bool>(&cell)) return *b ? "1" : "0";
    if (auto* s = std::get_if<std::string>(&cell)) return *s;
    return {};
}

StockRows::StockRows(int rows, unsigned seed) {
    std::mt19937 rng(seed);
    // below(n) gives 0..n-1 and needs n > 0. All draws come in a fixed order from the seed, so
    // moving any call changes every row after it.
    auto below = [&](int n) { return int(rng() % unsigned(n)); };
    // The dealer's discounts: a general pair for every brand, 25+5 on one brand.
    const double general[2] = {double(5 * below(5)), double(5 * below(2))};
    const auto types = DemoCatalogue::partTypes();
    const auto brands = DemoCatalogue::brands();
    const auto vehicles = DemoCatalogue::vehicles();
    const auto states = DemoCatalogue::centralStates();
    const auto branch = DemoCatalogue::branchStates();
    const auto branch4 = DemoCatalogue::fourthBranchStates();
    auto pick = [&](auto items) { return items[std::size_t(below(int(items.size())))]; };
    // Drawn once per generator. Rows of this brand get 25 + 5 in place of the general pair.
    const int ownBrand = below(int(brands.size()));
    m_rows.reserve(std::size_t(rows));
    for (int r = 0; r < rows; ++r) {
        // Drawn independently for each row, so a stock number can repeat.
        const int stokno = 1 + below(1000000);
        const DemoCatalogue::PartType& type = pick(types);
        const int brand = below(int(brands.size()));
        const std::string brandName = brands[std::size_t(brand)];
        const std::string vehicle = pick(vehicles);
        // A part code starts with the first three letters of its brand's folded name.
        const std::string prefix = SearchText::fold(QString::fromUtf8(brandName)).left(3).toStdString();
        // For example, stokno 3 gives 100000 + 21 % 900000 = 100021. stokno * 7 stays under
        // 7,000,001, which fits an int.
        const std::string barkod = prefix + std::to_string(100000 + stokno * 7 % 900000);
        // The number is "869" followed by stokno zero-padded to nine digits: twelve digits in all,
        // since stokno has at most seven.
        std::string ean =
            "869" + std::string(9 - std::to_string(stokno).size(), '0') + std::to_string(stokno);
        int sum = 0;
        // Weights are 1 at even positions and 3 at odd positions. The check digit is (10 - sum %
        // 10) % 10, e.g. sum 87 gives 3 and sum 90 gives 0.
        for (int i = 0; i < 12; ++i)
            sum += (ean[std::size_t(i)] - '0') * (i % 2 ? 3 : 1);
        ean += char('0' + (10 - sum % 10) % 10);
        auto oem = [&] {
            return std::to_string(1000 + below(9000)) + ' ' + std::to_string(100 + below(900)) + ' ' +
                   std::to_string(100 + below(900));
        };
        const std::string oem1 = oem();
        // A second OEM number comes in about half the rows and a third in about a quarter;
        // otherwise the cell is empty. oem() draws only when it is called, so the number of draws
        // per row varies.
        const std::string oem2 = below(2) ? oem() : std::string();
        const std::string oem3 = below(4) == 0 ? oem() : std::string();
        // Between 0.6 and 1.799 times the type's base price, rounded to cents.
        const double list = Pricing::round2(type.basePrice * (0.6 + below(1200) / 1000.0));
        // About one row in twenty is on campaign, priced at 85% of the list price, and that
        // becomes the row's price.
        const bool campaign = below(20) == 0;
        const double campaignPrice = campaign ? Pricing::round2(list * 0.85) : 0.0;
        const double price = campaign ? campaignPrice : list;
        const Pricing::Discounts d{brand == ownBrand ? 25.0 : general[0],
                                   brand == ownBrand ? 5.0 : general[1]};
        const double net = Pricing::net(price, d);
        // The cells follow stockColumns() position by position. Moving one here shifts every later
        // column in the dataset.
        std::vector<Cell> row = {
            std::int64_t(stokno),
            barkod,
            std::string(type.name) + ' ' + vehicle,
            brandName,
            vehicle,
            "FN" + std::to_string(100000 + below(900000)),
            std::int64_t(20),
            price,
            net,
            Pricing::round2(net * 1.2),
            list,
            campaignPrice,
            list,
            d.ind1,
            d.ind2,
            d.ind3,
            d.ind4,
            Pricing::discountText(d).toStdString(),
            d.ind1,
            std::int64_t(campaign ? 1 : 0),
            std::int64_t(pick(states)),
            std::string(pick(branch)),
            std::string(pick(branch)),
            std::string(pick(branch)),
            std::string(pick(branch4)),
            oem1,
            oem2,
            oem3,
            std::string(),
            prefix + '-' + std::to_string(10000 + below(90000)),
            std::int64_t(stokno % 50 == 1 ? 1 : 0),
            ean,
            brandName + ' ' + type.name,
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
    // Fields are added only to a dataset that has none. A dataset that already has fields must
    // hold these ones, in this order.
    if (dataset.fieldCount() == 0)
        for (const Field& f : fields())
            dataset.addField(QString::fromLatin1(f.name), f.type);
    append(dataset, m_rows);
}

void StockRows::append(kit::Dataset& dataset, const std::vector<std::vector<Cell>>& rows) {
    // Controls stay off through the whole append and the commit, and are turned back on only
    // after.
    dataset.disableControls();
    for (const auto& row : rows) {
        // Cell c goes to field c, so a row must not have more cells than the dataset has fields.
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
    // All the appended values are committed as rows in one step, after every column has been
    // filled.
    dataset.commitRows();
    dataset.enableControls();
}
