/*
 * Shows a collection's rows in a modal detail window and, when the collection has a card receipt
 * number, offers that receipt as a PDF. Goster runs TahsilatVer off the window through a
 * RemoteCalls. Its completion then builds the window and calls TahsilatAl, then EnIyile, then
 * exec, in that order. TahsilatAl stores sirano and EnIyile reads it. belgeyazClick downloads the
 * receipt on the window's own calls, saves and opens it, and emits belgeBitti when it ends.
 */
#include "account/ayrinti_tahsilatu.h"

#include "core/ClientContext.h"
#include "core/DocumentFile.h"
#include "core/RemoteCalls.h"
#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"
#include "server/proxim.h"

#include <QPushButton>

namespace {
using kit::GridColumn;
// The size Goster centres the window with.
constexpr QSize kBoyut(1064, 529);
} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* owner, ClientContext& context)
    : DetailWindow(owner, QStringLiteral("Evrak Ayrıntı"))
    , m_context(context)
    , m_belgeyaz(new QPushButton(QStringLiteral("PDF Al"), this)) {
    m_belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    // Keeps Enter in this dialog from starting a PDF download through the button becoming the
    // default.
    m_belgeyaz->setAutoDefault(false);
    m_belgeyaz->setMinimumSize(100, 30);
    // The button stays hidden until EnIyile has seen the receipt number.
    m_belgeyaz->hide();
    addBottomLeft(m_belgeyaz);
    kapat()->setObjectName(QStringLiteral("Kapat"));
    kit::onUserAction(m_belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);

    // The columns have no captions of their own: the server's field names are the headers.
    const QList<GridColumn> kolonlar = {
        GridColumn::of("Tarih", "", 1, true),         GridColumn::of("Türü", "", 1, true),
        GridColumn::of("Cins", "", 1, true),          GridColumn::of("Vade", "", 1, true),
        GridColumn::of("Tutar", "", 1, true),         GridColumn::of("Açıklama", "", 1, true),
        GridColumn::of("EvrakNo", "", 1, false),      GridColumn::of("Ref", "", 1, false),
        GridColumn::of("Saat", "", 1, false),         GridColumn::of("Kur", "", 1, false, false),
        GridColumn::of("KurTL", "", 1, false, false), GridColumn::of("Döviz Tutar", "", 1, false, false),
    };
    kit::DataGrid& g = *grid();
    g.setColumns(kolonlar);
    g.setSummaries({});
    g.setRowHeight(40);
    g.setHeaderHeight(40);
    g.setRowSelect(true);
}

// Static and free of any window, so it can run on the caller's worker: first the rows, then the
// receipt number, both for the same document.
Tayrinti_tahsilat::Tahsilat Tayrinti_tahsilat::TahsilatVer(TServerMethods1Client& istemci, int belgeNo) {
    Tahsilat t;
    t.satirlar = istemci.Tahsilat(belgeNo);
    t.sirano = istemci.SanalposSiranoVer(belgeNo);
    return t;
}

// Must run before EnIyile, which decides the button's visibility from the sirano stored here.
void Tayrinti_tahsilat::TahsilatAl(Tahsilat tahsilat) {
    sirano = tahsilat.sirano;
    VeriYukle(veri, std::move(tahsilat.satirlar));
}

void Tayrinti_tahsilat::EnIyile() {
    OndalikBicimVer(veri);
    grid()->applyBestFit();
    // For example, sirano 0 or -1 keeps "PDF Al" hidden, and sirano 17 shows it.
    m_belgeyaz->setVisible(sirano > 0);
}

void Tayrinti_tahsilat::belgeyazClick() {
    // Repeats the visibility rule, so a direct call with no receipt does nothing.
    if (sirano <= 0) return;
    // Copied so the worker lambda captures a plain value rather than reading the member later.
    const int no = sirano;
    CallOptions secenek;
    secenek.plainOpen = true; // a failure to connect goes to the error report
    useCalls(m_context).run<QByteArray>(
        [no](TServerMethods1Client& istemci) {
            try {
                qint64 boy = 0;
                // boy is an out-parameter filled by the call and passed on with the stream.
                const QByteArray akis = istemci.SAnalPosPdfVer(no, boy);
                return AkisYukle(akis, boy);
            } catch (const std::exception&) {
                return QByteArray(); // a broken transfer saves nothing and says nothing
            }
        },
        [this, no](QByteArray pdf, const CallOutcome& sonuc) {
            // A failed call saves and opens nothing.
            if (!sonuc.failed())
                DocumentFile::saveAndOpen(QStringLiteral("sanalposodeme%1.pdf").arg(no), pdf);
            // Emitted on every outcome, failed or not.
            emit belgeBitti();
        },
        secenek);
}

void Tayrinti_tahsilat::Goster(RemoteCalls& yol, ClientContext& context, int belgeNo) {
    yol.run<Tahsilat>([belgeNo](TServerMethods1Client& c) { return TahsilatVer(c, belgeNo); },
                      [&context](Tahsilat tahsilat, const CallOutcome& sonuc) {
                          if (sonuc.failed()) return;
                          // The window lives on the stack only until this completion returns; exec
                          // keeps it alive while it is shown.
                          Tayrinti_tahsilat pencere(context.window(), context);
                          pencere.TahsilatAl(std::move(tahsilat));
                          pencere.EnIyile();
                          pencere.centreOn(context.window(), kBoyut);
                          pencere.exec();
                      });
}
