#include "account/ayrinti_tahsilatu.h"

#include "core/ClientContext.h"
#include "core/DocumentFile.h"
#include "core/ScopedCall.h"
#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/DataGrid.h"

#include <QPushButton>

namespace {
using kit::GridColumn;
constexpr QSize kBoyut(1064, 529);
} // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* owner, ClientContext& context)
    : DetailWindow(owner, QStringLiteral("Evrak Ayrıntı"))
    , m_context(context)
    , m_belgeyaz(new QPushButton(QStringLiteral("PDF Al"), this)) {
    m_belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
    m_belgeyaz->setAutoDefault(false);
    m_belgeyaz->setMinimumSize(100, 30);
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

bool Tayrinti_tahsilat::TahsilatAl(int belgeNo) {
    sirano = 0;
    ScopedCall call(m_context.connection(), 1);
    if (!call) return false;
    auto satirlar = call->Tahsilat(belgeNo);
    sirano = call->SanalposSiranoVer(belgeNo);
    VeriYukle(veri, std::move(satirlar));
    return true;
}

void Tayrinti_tahsilat::EnIyile() {
    OndalikBicimVer(veri);
    grid()->applyBestFit();
    m_belgeyaz->setVisible(sirano > 0);
}

void Tayrinti_tahsilat::belgeyazClick() {
    if (sirano <= 0) return;
    const std::unique_ptr<kit::Connection> con = m_context.connection();
    con->open(); // plain open: a failure goes to the error report
    QByteArray pdf;
    try {
        TServerMethods1Client istemci(*con);
        qint64 boy = 0;
        const QByteArray akis = istemci.SAnalPosPdfVer(sirano, boy);
        pdf = AkisYukle(akis, boy);
    } catch (const std::exception&) {
        // A broken transfer saves nothing and says nothing.
    }
    con->close();
    DocumentFile::saveAndOpen(QStringLiteral("sanalposodeme%1.pdf").arg(sirano), pdf);
}

void Tayrinti_tahsilat::Goster(ClientContext& context, int belgeNo) {
    Tayrinti_tahsilat pencere(context.window(), context);
    pencere.TahsilatAl(belgeNo);
    pencere.EnIyile();
    pencere.centreOn(context.window(), kBoyut);
    pencere.exec();
}
