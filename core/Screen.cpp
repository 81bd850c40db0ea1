#include "core/Screen.h"

#include "core/ClientContext.h"
#include "core/utils.h"
#include "kit/net/Connection.h"
#include "kit/tasks/IAwait.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/DataGrid.h"
#include "kit/ui/TSonuc.h"
#include "server/proxim.h"

#include <QShowEvent>

Screen::Screen(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName,
               QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_title(title)
    , m_caption(title)
    , m_busy(new kit::BusyIndicator(this)) {
    m_busy->setObjectName(busyName);
    m_busy->setFixedSize(28, 28);
    m_busy->hide();
}

Screen::~Screen() {
    // Placed in the frame's search bar, the indicator still goes with the screen (unless the
    // frame has already taken it down).
    delete m_busy.data();
}

void Screen::setCount(int count) {
    m_caption = kit::TSonuc{count, m_title}.caption();
    emit captionChanged(m_caption);
}

void Screen::resetCaption() {
    m_caption = m_title;
    emit captionChanged(m_caption);
}

void Screen::addLoadGrid(kit::DataGrid* grid, kit::Dataset* dataset) {
    m_grids.append({grid, dataset});
}

void Screen::addLoadControl(std::function<void(bool)> setEnabled) {
    m_controls.append(std::move(setEnabled));
}

void Screen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) kit::runUserAction([this] { shown(); });
}

void Screen::setControlsEnabled(bool enabled) {
    for (const LoadGrid& g : std::as_const(m_grids)) {
        if (!g.grid) continue;
        g.grid->setEnabled(enabled);
        g.grid->setDataset(enabled ? g.dataset : nullptr);
    }
    for (const auto& control : std::as_const(m_controls))
        control(enabled);
}

void Screen::startLoad(std::function<void(TServerMethods1Client&)> fetch,
                       std::function<void(const LoadOutcome&)> complete, LoadFailure failure, int uyar) {
    m_guard.request([this, fetch = std::move(fetch), complete = std::move(complete), failure, uyar] {
        begin(fetch, complete, failure, uyar);
    });
}

void Screen::begin(const std::function<void(TServerMethods1Client&)>& fetch,
                   const std::function<void(const LoadOutcome&)>& complete, LoadFailure failure, int uyar) {
    m_loading = true;
    if (m_busy) {
        m_busy->show();
        m_busy->start();
    }
    setControlsEnabled(false);
    kit::runUserAction([this] { beforeLoad(); });

    auto outcome = std::make_shared<LoadOutcome>();
    std::shared_ptr<kit::Connection> baglanti = context().connection();
    kit::Async([outcome, baglanti, fetch, uyar] {
        if (!BaglantiAc(*baglanti, uyar)) return;
        try {
            TServerMethods1Client istemci(*baglanti);
            fetch(istemci);
            outcome->failed = false;
        } catch (...) {
            outcome->error = kit::currentErrorText();
        }
        baglanti->close();
    })
        ->Await(
            [this, outcome, complete, failure] {
                kit::runUserAction([&] { complete(*outcome); });
                setControlsEnabled(true);
                m_loading = false;
                if (m_busy) {
                    m_busy->stop();
                    m_busy->hide();
                }
                if (outcome->failed) {
                    const bool unreachable = outcome->error.isEmpty();
                    if (failure == LoadFailure::Standard ||
                        (failure == LoadFailure::StandardOrErrorText && unreachable))
                        MesajGoster(kBaglantiKurulamiyor, kit::MsgDlgType::Error, {kit::MsgDlgBtn::OK},
                                    kit::MsgDlgBtn::OK);
                    else if (failure != LoadFailure::Silent && !unreachable)
                        HataRaporu(outcome->error);
                }
                kit::runUserAction([&] { afterLoad(outcome->failed); });
                emit loadFinished(outcome->failed);
                m_guard.finished();
            },
            this);
}
