/*
 * Shows the announcements as a single-column list view over a QStandardItemModel, and refetches
 * them on every show. The server call runs on a worker thread, which also decodes each picture
 * from hex into a QImage. The GUI-thread completion then rebuilds the model's rows, storing the
 * picture, title and tag in the delegate's roles. The public accessors read those same roles back.
 * A double-click hands the current row's tag to PromotionTag.
 */
#include "promotions/AnnouncementsTab.h"

#include "core/utils.h"
#include "kit/tasks/UserAction.h"
#include "promotions/AnnouncementDelegate.h"
#include "promotions/PromotionTag.h"
#include "server/TAcilisEkranlariki.h"
#include "server/proxim.h"

#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
using Rol = AnnouncementDelegate;

// One announcement as the worker prepared it: the picture already decoded.
struct Duyuru {
    QImage resim;
    QString baslik;
    QString arama;
};

// A picture that cannot be decoded leaves its row without one; the row and its tag stay.
QImage resimCoz(const QString& hex) {
    // An empty hex string gives a null image without trying to decode it.
    if (hex.isEmpty()) return {};
    try {
        // A null image from fromData, or an exception during decoding, both leave the row with no
        // picture.
        return QImage::fromData(HexCoz(hex));
    } catch (const std::exception&) {
        return {};
    }
}
} // namespace

AnnouncementsTab::AnnouncementsTab(std::shared_ptr<ClientContext> context)
    : Screen(std::move(context), QStringLiteral("Duyurular"), QStringLiteral("gifduyuru"))
    , m_view(new QListView(this))
    , m_model(new QStandardItemModel(this)) {
    m_view->setObjectName(QStringLiteral("cxGridduyuru"));
    auto* duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(m_view);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new AnnouncementDelegate(m_view));
    // Safe to promise uniform sizes because the delegate's sizeHint is a constant, so the view can
    // skip measuring each row.
    m_view->setUniformItemSizes(true);
    // Scrolling by pixel with 20-pixel steps, because whole-row steps would jump 405 pixels at a
    // time.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalScrollBar()->setSingleStep(20);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_view->setSpacing(0);
    // The list is disabled while a load runs and enabled again when it ends.
    addLoadControl([this](bool acik) { m_view->setEnabled(acik); });
    kit::onUserAction(m_view, &QAbstractItemView::doubleClicked, this,
                      &AnnouncementsTab::cxGridduyuruBandedDuyuruDblClick);
}

int AnnouncementsTab::rowCount() const {
    return m_model->rowCount();
}

QString AnnouncementsTab::arama(int row) const {
    return m_model->index(row, 0).data(Rol::kAramaRol).toString();
}

QString AnnouncementsTab::baslik(int row) const {
    return m_model->index(row, 0).data(Rol::kBaslikRol).toString();
}

bool AnnouncementsTab::hasPicture(int row) const {
    // Rows whose picture failed have no data in that role, so value<QPixmap>() gives a null
    // pixmap.
    return !m_model->index(row, 0).data(Rol::kResimRol).value<QPixmap>().isNull();
}

void AnnouncementsTab::shown() {
    sTabSheetduyuruShow();
}

void AnnouncementsTab::sTabSheetduyuruShow() {
    // DuyurulariAl: the pictures are decoded on the worker, once; the rows are made here.
    load<QList<Duyuru>>(
        [](TServerMethods1Client& istemci) {
            QList<Duyuru> liste;
            const auto ekranlar = istemci.AcilisEkranlarVer2();
            // A null reply gives an empty list; since the call did not fail, the completion still
            // clears every row.
            if (!ekranlar) return liste;
            for (const auto& ekran : ekranlar->Ekranlar()) {
                if (!ekran) continue;
                // A QImage is built on the worker; the QPixmap is made only in the completion,
                // because QPixmap belongs to the GUI thread.
                liste.append({resimCoz(ekran->Resim()), ekran->Baslik(), ekran->Arama()});
            }
            return liste;
        },
        [this](QList<Duyuru> liste, const CallOutcome& sonuc) {
            if (sonuc.failed()) return; // the rows stay as they were
            // Cleared before appending, so a reload replaces the rows instead of adding
            // duplicates.
            m_model->clear();
            for (const Duyuru& d : liste) {
                auto* satir = new QStandardItem;
                satir->setEditable(false);
                if (!d.resim.isNull()) satir->setData(QPixmap::fromImage(d.resim), Rol::kResimRol);
                satir->setData(d.baslik, Rol::kBaslikRol);
                satir->setData(d.arama, Rol::kAramaRol);
                satir->setToolTip(d.baslik);
                m_model->appendRow(satir);
            }
        });
}

// Emitted after every load, failed or not.
void AnnouncementsTab::afterLoad(bool) {
    emit yuklendi();
}

void AnnouncementsTab::cxGridduyuruBandedDuyuruDblClick() {
    const QModelIndex odak = m_view->currentIndex();
    // Without a current row there is no tag to follow, so nothing happens.
    if (!odak.isValid()) return;
    PromotionTag::git(context(), odak.data(Rol::kAramaRol).toString());
}
