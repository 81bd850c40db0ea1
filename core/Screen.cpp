#include "core/Screen.h"

#include "core/ClientContext.h"
#include "kit/tasks/UserAction.h"
#include "kit/ui/BusyIndicator.h"
#include "kit/ui/TSonuc.h"

#include <QHideEvent>
#include <QShowEvent>

const QString Screen::kLoad = QStringLiteral("load");

Screen::Screen(std::shared_ptr<ClientContext> context, const QString& title, const QString& busyName,
               QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_title(title)
    , m_caption(title)
    , m_busy(new kit::BusyIndicator(this))
    , m_calls(new RemoteCalls(this, *m_context)) {
    m_busy->setObjectName(busyName);
    m_busy->setFixedSize(28, 28);
    m_busy->hide();
    m_calls->setBusyIndicator(m_busy);
    connect(m_calls, &RemoteCalls::started, this, [this](const QString& kind) {
        if (kind == kLoad) kit::runUserAction([this] { beforeLoad(); });
    });
    connect(m_calls, &RemoteCalls::finished, this, [this](const QString& kind, const CallOutcome& outcome) {
        if (kind != kLoad) return;
        kit::runUserAction([&] { afterLoad(outcome.failed()); });
        emit loadFinished(outcome.failed());
    });
}

Screen::~Screen() {
    // The calls go first: nothing they hold may outlive what they would touch.
    delete m_calls;
    // Placed in the frame's search bar, the indicator still goes with the screen (unless the
    // frame has already taken it down).
    delete m_busy.data();
}

CallOptions Screen::loadOptions(CallFailure failure) {
    CallOptions options;
    options.failure = failure;
    options.kind = kLoad;
    options.fillsGrids = true;
    return options;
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
    m_calls->addGrid(grid, dataset);
}

void Screen::addLoadControl(std::function<void(bool)> setEnabled) {
    m_calls->addControl(std::move(setEnabled));
}

void Screen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous()) return;
    // Only a tab chosen (or the first showing) loads: a window shown again, or a message box
    // that took the focus and gave it back, is no reason to ask the server again.
    const bool chosen = !m_shownOnce || m_pageHidden;
    m_shownOnce = true;
    m_pageHidden = false;
    if (chosen) kit::runUserAction([this] { shown(); });
}

void Screen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // The screen's page went while its window stayed: another tab was chosen.
    if (window()->isVisible()) m_pageHidden = true;
}
