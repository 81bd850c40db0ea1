/*
 * Opens the demo client on three offscreen screens of different sizes and collects layout faults
 * as text: money figures and dates cut short by their label, grid column, footer or caption; grids
 * squeezed below three rows; and windows that leave their screen or, for the main window, do not
 * fill it. initTestCase starts the demo server and writes a large amount into the dealer's figures
 * before any window is shown. Each data row then moves the logged-in main window to one screen and
 * opens one window through its tab action, with a callback registered beforehand that measures the
 * window and closes it. The check helpers only append to a shared fault list, and the test fails
 * once at the end.
 */
#include "account/OrdersTab.h"
#include "account/PaymentTab.h"
#include "account/StatementTab.h"
#include "account/ayrinti_faturau.h"
#include "account/ayrinti_siparisu.h"
#include "account/ayrinti_tahsilatu.h"
#include "appserver/db/Database.h"
#include "appserver/db/Statement.h"
#include "balances/BalancesTab.h"
#include "balances/bakiyesiparisleru.h"
#include "basket/BasketTab.h"
#include "basket/ONAYSIPU.h"
#include "catalogue/StockTab.h"
#include "catalogue/hareket_stoku.h"
#include "core/Screen.h"
#include "core/tumsiparislerU.h"
#include "kit/ui/Application.h"
#include "kit/ui/CountTabWidget.h"
#include "kit/ui/DataGrid.h"
#include "tests/support/DemoServerFixture.h"
#include "tests/support/ModalAnswer.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Written into every amount by largeAmounts, so each figure is as wide as an amount with seven
// integer digits and cents can be.
constexpr double kLarge = 9999999.99;

// A money figure ("9.999.999,99", "-1.576,27") or a date ("19.12.2026").
const QRegularExpression& figure() {
    // Unanchored, so it finds a figure inside longer text, and static, so it is compiled once. For
    // "-1.576,27" the minus, one group of three digits after the dot and the two decimals all
    // belong to the match. For "1234,56" only "234,56" matches, because the first group holds at
    // most three digits.
    static const QRegularExpression re(
        QStringLiteral("-?\\d{1,3}(\\.\\d{3})*,\\d{2}|\\d{1,2}\\.\\d{1,2}\\.\\d{4}"));
    return re;
}
bool holdsFigure(const QString& text) {
    return figure().match(text).hasMatch();
}

// Every shown label with a figure, whole in its place: the figure itself always, and the
// line it stands on unless the label wraps.
void checkLabels(QWidget& root, const QString& where, QStringList& faults) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        // The text of a rich-text label is its markup, whose measured width is not the width it
        // shows.
        if (!label->isVisible() || label->textFormat() == Qt::RichText) continue;
        const QString text = label->text();
        if (!holdsFigure(text)) continue;
        // The room is the contents width less the margin on both sides and the indent, and a
        // negative indent counts as none. For example, with contents 120 wide, margin 2 and indent
        // -1, the room is 116.
        const int room = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
        const QFontMetrics fm = label->fontMetrics();
        // Each line is laid out on its own, so each is measured on its own.
        for (const QString& line : text.split(u'\n')) {
            auto it = figure().globalMatch(line);
            while (it.hasNext()) {
                const QString f = it.next().captured();
                // Each figure is checked even in a wrapping label, because wrapping breaks lines
                // at spaces and cannot split a figure.
                if (fm.horizontalAdvance(f) > room)
                    faults << QStringLiteral("%1: label %2 cuts %3 (%4 > %5)")
                                  .arg(where, label->objectName(), f)
                                  .arg(fm.horizontalAdvance(f))
                                  .arg(room);
            }
            // A whole line is a fault only when it cannot wrap and holds a figure, so a long line
            // of plain words is never reported.
            if (!label->wordWrap() && holdsFigure(line) && fm.horizontalAdvance(line) > room)
                faults << QStringLiteral("%1: label %2 cuts \"%3\" (%4 > %5)")
                              .arg(where, label->objectName(), line)
                              .arg(fm.horizontalAdvance(line))
                              .arg(room);
        }
    }
}

// Every shown grid: a column holding figures holds each of them and its caption whole,
// with the delegate's margins (the grid scrolls sideways instead).
void checkGrids(QWidget& root, const QString& where, QStringList& faults) {
    for (kit::DataGrid* grid : root.findChildren<kit::DataGrid*>()) {
        if (!grid->isVisible()) continue;
        QTableView* view = grid->view();
        QAbstractItemModel* model = view->model();
        // This is the text margin the item view's style leaves on each side of a cell.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        // A shown grid line takes one pixel of the column's width.
        const int grid1 = view->showGrid() ? 1 : 0;
        const QFontMetrics cells = view->fontMetrics();
        const QFontMetrics captions = view->horizontalHeader()->fontMetrics();
        const int headerMargin = view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view);
        // A list shows rows, not one squeezed between its header and what is under it.
        const int rows = std::min(model->rowCount(), 3);
        // The row height is capped at three text lines, so an oversized default section does not
        // ask for more. With a default of 60 and a font 16 high, one row counts as 48.
        const int rowHeight =
            std::min(view->verticalHeader()->defaultSectionSize(), 3 * view->fontMetrics().height());
        if (view->viewport()->height() < rows * rowHeight)
            faults << QStringLiteral("%1: %2 shows less than %3 rows (%4 high)")
                          .arg(where, grid->objectName())
                          .arg(rows)
                          .arg(view->viewport()->height());
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c)) continue;
            const int width = view->columnWidth(c);
            bool figures = false;
            QString widest; // a column's faults in one line: its widest figure
            // Only the first 200 rows are read, which bounds the time spent on long lists.
            for (int r = 0; r < std::min(model->rowCount(), 200); ++r) {
                const QString text = model->index(r, c).data().toString();
                // Only cells that are a single figure count. "9.999.999,99 TL" matches 12
                // characters of its 15 and is skipped.
                if (!holdsFigure(text) || figure().match(text).capturedLength() != text.trimmed().size())
                    continue;
                figures = true;
                // The widest figure is chosen by pixels, not characters, because glyph widths can
                // differ.
                if (cells.horizontalAdvance(text) > cells.horizontalAdvance(widest)) widest = text;
            }
            // A figure 90 wide with a margin of 3 and a grid line needs 97, so a column 96 wide is
            // reported.
            if (figures && cells.horizontalAdvance(widest) + 2 * margin + grid1 > width)
                faults << QStringLiteral("%1: %2 column %3 cuts %4 (%5 wide)")
                              .arg(where, grid->objectName(), model->headerData(c, Qt::Horizontal).toString(),
                                   widest)
                              .arg(width);
            // The footer's sum under the column.
            const kit::GridColumn* column = grid->column(c);
            // A column with no grid column has an empty sum, which holds no figure and is never
            // checked.
            const QString sum = column ? grid->summaryText(column->field) : QString();
            // The footer's sum is checked even when the cells above it hold no figures, and it
            // uses the footer's own font.
            if (holdsFigure(sum) &&
                grid->footer()->fontMetrics().horizontalAdvance(sum) + 2 * headerMargin > width)
                faults << QStringLiteral("%1: %2 footer under %3 cuts %4 (%5 wide)")
                              .arg(where, grid->objectName(), model->headerData(c, Qt::Horizontal).toString(),
                                   sum)
                              .arg(width);
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            // Captions are checked only over figure columns.
            if (figures && captions.horizontalAdvance(caption) + 2 * headerMargin > width)
                faults << QStringLiteral("%1: %2 caption %3 cut (%4 wide)")
                              .arg(where, grid->objectName(), caption)
                              .arg(width);
        }
    }
}

// The main window fits its screen whole: a window manager can make it no smaller than its
// minimum, and what is past the screen's edge (the menu button, the banner) is cut.
void checkMainWindow(QWidget& window, const QRect& area, const QString& where, QStringList& faults) {
    // This is the larger of the size hint's minimum and the set minimum, taken in each dimension.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    if (least.width() > area.width() || least.height() > area.height())
        faults << QStringLiteral("%1: the main window needs at least %2x%3 of %4x%5")
                      .arg(where)
                      .arg(least.width())
                      .arg(least.height())
                      .arg(area.width())
                      .arg(area.height());
    // The frame geometry includes the window decorations, so the whole outside of the window must
    // lie inside the available area.
    if (!area.contains(window.frameGeometry()))
        faults << QStringLiteral("%1: the main window is %2x%3 on a screen of %4x%5")
                      .arg(where)
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height())
                      .arg(area.width())
                      .arg(area.height());
    // What a window uses of a larger screen: all of it, once the manager maximised it.
    else if (window.frameGeometry().size() != area.size())
        faults << QStringLiteral("%1: the main window takes %2x%3 of a screen of %4x%5")
                      .arg(where)
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height())
                      .arg(area.width())
                      .arg(area.height());
}

// Other windows need only stay on the screen and need not fill it; then their labels and grids are
// checked.
void checkWindow(QWidget& window, const QRect& area, const QString& where, QStringList& faults) {
    if (!area.contains(window.frameGeometry()))
        faults << QStringLiteral("%1: window at %2,%3 %4x%5 leaves the screen %6x%7")
                      .arg(where)
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y())
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height())
                      .arg(area.width())
                      .arg(area.height());
    checkLabels(window, where, faults);
    checkGrids(window, where, faults);
}
} // namespace

// Money and dates shown whole, and every window whole on its screen, at the sizes dealers
// use: every tab of the main window and every window with money, at large amounts.
class TstLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void figuresAndWindowsWhole_data();
    void figuresAndWindowsWhole();

private:
    bool loginOn(QScreen* screen);
    void largeAmounts();
    void showTab(Screen& screen);
    int statementRow(const QString& turAdi);
    // This is created once in initTestCase and owns the demo server and the main window that all
    // rows share.
    std::unique_ptr<DemoServerFixture> m_demo;
    // This is set to null while a login is in progress, so a failed login forces the next row to
    // log in again.
    QScreen* m_screen = nullptr; // the main window's, logged in
};

void TstLayout::initTestCase() {
    // main describes exactly three screens, so any other count means the offscreen configuration
    // was not read.
    QCOMPARE(QGuiApplication::screens().size(), 3);
    m_demo = std::make_unique<DemoServerFixture>(300);
    // This runs once, before any login, so every window loads the large amounts from the start.
    largeAmounts();
}

void TstLayout::cleanupTestCase() {
    m_demo.reset();
}

// Every price, order line, statement entry, document and movement of the demo dealer at
// 9.999.999,99: totals of tens of millions, balances of billions.
void TstLayout::largeAmounts() {
    // Orders, statement entries, invoices and collections are limited to the demo account, while
    // parts, invoice lines and movements are updated in all rows.
    const int carino = m_demo->account().CARINO();
    Database& db = m_demo->server().pool().local();
    // Both the list price and the campaign price are set, so whichever price a screen shows is
    // large.
    db.prepare("UPDATE parts SET liste_fiyat = ?, kampanya_fiyat = ?").bind(1, kLarge).bind(2, kLarge).run();
    db.prepare("UPDATE order_lines SET fiyat = ? WHERE siparis_sirano IN (SELECT sirano FROM orders WHERE "
               "carino = ?)")
        .bind(1, kLarge)
        .bind(2, carino)
        .run();
    // The CASE keeps a zero side at zero, so a debit entry stays a debit and a credit entry stays
    // a credit.
    db.prepare("UPDATE statement_entries SET borc = CASE WHEN borc <> 0 THEN ? ELSE 0 END, "
               "alacak = CASE WHEN alacak <> 0 THEN ? ELSE 0 END WHERE carino = ?")
        .bind(1, kLarge)
        .bind(2, kLarge)
        .bind(3, carino)
        .run();
    db.prepare(
          "UPDATE invoices SET ara_toplam = ?, iskonto = ?, kdv_tutar = ?, genel_toplam = ? WHERE carino = ?")
        .bind(1, kLarge)
        .bind(2, kLarge)
        .bind(3, kLarge)
        .bind(4, kLarge)
        .bind(5, carino)
        .run();
    db.prepare("UPDATE invoice_lines SET fiyat = ?, tutar = ?, indirim = ?, net_tutar = ?, vergi = ?")
        .bind(1, kLarge)
        .bind(2, kLarge)
        .bind(3, kLarge)
        .bind(4, kLarge)
        .bind(5, kLarge)
        .run();
    db.prepare("UPDATE collections SET tutar = ?, doviz_tutar = ? WHERE carino = ?")
        .bind(1, kLarge)
        .bind(2, kLarge)
        .bind(3, carino)
        .run();
    // The movement discount is set to zero here, while invoice lines above get the large discount.
    db.prepare("UPDATE part_movements SET fiyat = ?, tutar = ?, indirim = 0, net_tutar = ?, vergi = ?")
        .bind(1, kLarge)
        .bind(2, kLarge)
        .bind(3, kLarge)
        .bind(4, kLarge)
        .run();
}

bool TstLayout::loginOn(QScreen* screen) {
    // A row on the same screen reuses the session, as long as the main window is still shown.
    if (m_screen == screen && m_demo->window().isVisible()) return true;
    m_screen = nullptr;
    const QRect area = screen->availableGeometry();
    if (!m_demo->login(QStringLiteral("BAYI"), QStringLiteral("KELVAR1"), area.size())) return false;
    TForm1& w = m_demo->window();
    w.setScreen(screen);
    // The window is first set to the whole area; the wait lets its frame become known.
    w.setGeometry(area);
    QTest::qWait(50);
    // As a window manager maximises it: the frame inside the screen.
    const QRect frame = w.frameGeometry();
    // The geometry is shrunk by the frame's margins, so the frame lands on the area's edges. If
    // the frame reaches 30 pixels above the geometry, the top moves down by 30. The right and
    // bottom differences are negative and pull those edges in.
    w.setGeometry(area.adjusted(w.geometry().left() - frame.left(), w.geometry().top() - frame.top(),
                                w.geometry().right() - frame.right(),
                                w.geometry().bottom() - frame.bottom()));
    QTest::qWait(50);
    // If the window ended up on another screen, the caller's QVERIFY fails and m_screen stays
    // null.
    if (w.screen() != screen) return false;
    m_screen = screen;
    return true;
}

void TstLayout::showTab(Screen& screen) {
    // Switching is skipped when the current tab already holds the screen.
    if (m_demo->tabs().currentWidget()->isAncestorOf(&screen)) return;
    m_demo->clickTab(screen);
    QTest::qWait(50);
    // A failing QVERIFY here leaves only showTab, so callers check QTest::currentTestFailed
    // themselves.
    QVERIFY(DemoServerFixture::idle(screen.calls()));
    QTest::qWait(50);
}

int TstLayout::statementRow(const QString& turAdi) {
    StatementTab& tab = m_demo->screen<StatementTab>();
    showTab(tab);
    // Records are numbered from 1 and rows from 0. A match returns its row, no match returns -1,
    // and the dataset stays on the last record visited.
    for (int r = 0; r < tab.EKSTRE.recordCount(); ++r) {
        tab.EKSTRE.setRecNo(r + 1);
        if (tab.EKSTRE.text(QStringLiteral("TURADI")) == turAdi) return r;
    }
    return -1;
}

// There are 8 windows on 3 screens, giving 24 rows named like "fatura 800x600"; the screen column
// holds the name that main gives each screen.
void TstLayout::figuresAndWindowsWhole_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("screen"); // the offscreen screen's name (main())
    const QStringList windows{"tabs",   "siparis",  "tumsiparisler", "bakiyeler",
                              "fatura", "tahsilat", "hareketler",    "onay"};
    const QList<std::pair<QString, QString>> screens{
        {"1600x900", "wide"}, {"1024x700", "mid"}, {"800x600", "small"}};
    for (const auto& [size, name] : screens)
        for (const QString& w : windows)
            QTest::newRow(qPrintable(w + u' ' + size)) << w << name;
}

void TstLayout::figuresAndWindowsWhole() {
    QFETCH(QString, window);
    QFETCH(QString, screen);
    QScreen* target = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == screen) target = s;
    QVERIFY(target);
    QVERIFY(loginOn(target));
    QStringList faults;
    // Captures the row's window name and fault list by reference and measures against the target
    // screen's available area.
    const auto look = [&](QWidget& w) {
        QTest::qWait(100); // laid out and painted once
        checkWindow(w, target->availableGeometry(), window, faults);
    };

    if (window == u"tabs") {
        checkMainWindow(m_demo->window(), target->availableGeometry(), QStringLiteral("ana pencere"), faults);
        kit::CountTabWidget& tabs = m_demo->tabs();
        for (int i = 0; i < tabs.count(); ++i) {
            // Tab pages without a Screen are skipped.
            Screen* s = tabs.widget(i)->findChild<Screen*>();
            // "Sanal Pos" is the server's web page, laid out by the browser engine.
            if (!s || qobject_cast<PaymentTab*>(s)) continue;
            showTab(*s);
            // Stops at the first tab that could not be shown, since that failure only left
            // showTab.
            if (QTest::currentTestFailed()) return;
            const QString where = tabs.tabText(i);
            // The whole tab page is checked, including what lies outside its Screen.
            checkLabels(*tabs.widget(i), where, faults);
            checkGrids(*tabs.widget(i), where, faults);
            // Ctrl+End on the statement goes to its last cell: the first columns stay whole
            // or scroll away whole with the grid, never cut at their left.
            if (auto* ekstre = qobject_cast<StatementTab*>(s)) {
                QTableView* view = ekstre->grid()->view();
                view->setFocus();
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                QTest::qWait(50);
                const int tarih = ekstre->grid()->columnIndex(QStringLiteral("TARIH"));
                // A negative position means the date column starts left of the viewport.
                const int left = view->columnViewportPosition(tarih);
                // This is only a fault without a scroll bar; with one, the user can scroll the
                // dates back into view.
                if (left < 0 && view->horizontalScrollBar()->isHidden())
                    faults
                        << QStringLiteral("%1: Ctrl+End cuts the dates' left with no scroll bar").arg(where);
            }
        }
    } else if (window == u"siparis" || window == u"tumsiparisler" || window == u"bakiyeler") {
        OrdersTab& tab = m_demo->screen<OrdersTab>();
        showTab(tab);
        QVERIFY(tab.ONCEKILER.recordCount() > 0);
        QTableView* view = tab.grid()->view();
        // The first order is made current before the action is triggered.
        view->setCurrentIndex(view->model()->index(0, tab.grid()->columnIndex(QStringLiteral("IDNO"))));
        std::shared_ptr<bool> answered;
        // The default action belongs to the "siparis" row; the other two rows replace it below.
        const char* action = "S1";
        if (window == u"siparis") {
            // The callback is registered before the action, because the action opens the window.
            // The callback checks the window, then closes it.
            answered = answerNext<Tayrinti_siparis>([&](Tayrinti_siparis& w) {
                look(w);
                w.close();
            });
        } else if (window == u"tumsiparisler") {
            action = "T1";
            answered = answerNext<Ttumsiparisler>([&](Ttumsiparisler& w) {
                look(w);
                w.close();
            });
        } else {
            action = "SipariBakiyeleriniz1";
            answered = answerNext<Tbakiyesiparisler>([&](Tbakiyesiparisler& w) {
                // Waits up to 20 seconds for loading to end, so the grid is not measured while it
                // is still empty.
                QTRY_VERIFY_WITH_TIMEOUT(!w.isLoading(), 20000);
                look(w);
                w.close();
            });
        }
        child<QAction>(tab, action).trigger();
        // Waits until the callback has run and set the shared flag.
        QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    } else if (window == u"fatura" || window == u"tahsilat") {
        const bool fatura = window == u"fatura";
        const int row = statementRow(fatura ? QStringLiteral("Satış Faturası") : QStringLiteral("Tahsilat"));
        // Without such an entry there is no window to open, so the row is skipped instead of
        // failed.
        if (row < 0) QSKIP("the demo statement has no such entry");
        StatementTab& tab = m_demo->screen<StatementTab>();
        std::shared_ptr<bool> answered;
        if (fatura)
            answered = answerNext<Tayrinti_fatura>([&](Tayrinti_fatura& w) {
                look(w);
                w.close();
            });
        else
            answered = answerNext<Tayrinti_tahsilat>([&](Tayrinti_tahsilat& w) {
                look(w);
                w.close();
            });
        // The row found by statementRow is made current in the grid, so the action opens that
        // entry.
        tab.grid()->setCurrentDatasetRow(row);
        child<QAction>(tab, "H1").trigger(); // "Hareket İncele"
        QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    } else if (window == u"hareketler") {
        StockTab& stok = m_demo->screen<StockTab>();
        showTab(stok);
        // The spy is created before the search is typed, so a quick finish is not missed.
        QSignalSpy found(&stok, &StockTab::aramaBitti);
        m_demo->searchEdit().clear();
        QTest::keyClicks(&m_demo->searchEdit(), QStringLiteral("FILTRE"));
        QTest::keyClick(&m_demo->searchEdit(), Qt::Key_Return);
        QVERIFY(found.wait(20000));
        QVERIFY(stok.stok.recordCount() > 0);
        // The grid filled by the search is checked on its own, before the movements window opens.
        checkGrids(stok, QStringLiteral("Stok Listesi, aranmış"), faults);
        QTableView* view = stok.grid()->view();
        // The first part found is made current for the movements action.
        view->setCurrentIndex(view->model()->index(0, stok.grid()->columnIndex(QStringLiteral("ADI"))));
        auto answered = answerNext<Thareket_stok>([&](Thareket_stok& w) {
            look(w);
            w.close();
        });
        child<QAction>(stok, "StokHareketleri1").trigger();
        QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    } else if (window == u"onay") {
        BasketTab& sepet = m_demo->screen<BasketTab>();
        showTab(sepet);
        // The basket must be enabled for its send button to open the confirmation window.
        QVERIFY(sepet.isEnabled());
        auto answered = answerNext<TONAYSIP>([&](TONAYSIP& w) {
            QTRY_VERIFY_WITH_TIMEOUT(!w.isLoading(), 20000);
            look(w);
            w.reject(); // nothing is sent
        });
        QTest::mouseClick(&child<QPushButton>(sepet, "Button1"), Qt::LeftButton); // "Gönder"
        QTRY_VERIFY_WITH_TIMEOUT(*answered, 20000);
    }
    // A list squeezed to less than three rows is a fault of its own kind: the money is whole,
    // the list is not usable.
    QStringList squeezed;
    // Only checkGrids' row message holds " rows (", so this separates squeezed lists from cut
    // figures.
    for (const QString& f : std::as_const(faults))
        if (f.contains(QStringLiteral(" rows ("))) squeezed << f;
    for (const QString& f : std::as_const(squeezed))
        faults.removeAll(f);
    // Cut figures are reported first, and a squeezed list is reported only when nothing is cut,
    // since QVERIFY2 ends the test at its first failure.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join(u'\n')));
}

// Three screens side by side: a window sized by another screen than its owner's leaves it.
int main(int argc, char** argv) {
    QTemporaryDir home;
    // A temporary home keeps the configuration file out of the user's own directory, and the file
    // is removed when the test ends.
    qputenv("HOME", home.path().toUtf8());
    QFile config(home.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly)) return 1;
    // The screens sit side by side, each starting where the one before it ends: 0, 1600, and 1600
    // + 1024 = 2624.
    config.write(R"({"screens": [
        {"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "mid", "x": 1600, "y": 0, "width": 1024, "height": 700, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "small", "x": 2624, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    config.close();
    // This is set before the application is built, because the platform plugin is chosen when the
    // application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
    kit::Application app(argc, argv);
    // In the Turkish locale figures show dots between digit groups and a comma before the
    // decimals, which is the form figure() expects.
    app.useLanguage(QLocale(QLocale::Turkish, QLocale::Turkey));
    TstLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layout.moc"
