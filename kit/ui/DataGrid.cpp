/*
 * Shows a Dataset in a table: a DatasetModel over the dataset feeds GridRows, which sorts,
 * filters, groups and sums the rows the QTableView displays, and the grid maps view rows back to
 * dataset rows for its signals and queries. A second horizontal header under the table, fed by a
 * QStandardItemModel, shows the summaries and follows the header's section sizes, hidden sections
 * and scroll offset. Column widths come one of three ways: weights from each column's tag, a best
 * fit over sampled rows, or that best fit stretched to the viewport, with text columns eliding
 * before figure columns. Key and mouse events on the view go through eventFilter first, for group
 * folding, Enter and type-ahead search. Resets and layout changes of GridRows restore widths,
 * hidden columns, the sort arrow and group spans, and queue the type-ahead fold.
 */
#include "kit/ui/DataGrid.h"

#include "kit/data/Dataset.h"
#include "kit/data/DatasetModel.h"
#include "kit/sys/Platform.h"
#include "kit/ui/ExcelExport.h"
#include "kit/ui/GridDelegate.h"
#include "kit/ui/GridHeader.h"
#include "kit/ui/GridRowIndicator.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace kit {

namespace {
// Typing after this pause starts a new search instead of extending the last one.
constexpr int kTypeAheadMs = 1500;
// Added to a cell's text advance when a column is measured.
constexpr int kCellPadding = 12;
constexpr int kHeaderPadding = 24;    // room for the sort arrow
constexpr int kMinimumShownWidth = 8; // narrower than this, a shown column cannot be seen
// Also the floor of the cap search in applyStretchedWidths: however little room there is, no text
// column is capped below it.
constexpr int kMinimumTextWidth = 40; // a text column given way to figures still shows "Ab…"
} // namespace

// Builds the chain dataset model, GridRows, view; hooks the header, footer and model signals; and
// lays out the view above the footer row.
DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent)
    , m_source(new DatasetModel(this))
    , m_rows(new GridRows(this))
    , m_view(new QTableView(this))
    , m_delegate(new GridDelegate(this, m_columns, *m_rows, m_focusRect))
    , m_footer(new QHeaderView(Qt::Horizontal, this))
    , m_footerModel(new QStandardItemModel(this))
    , m_footerRow(new QHBoxLayout) {
    // The view shows GridRows, never the source directly, so every view row must go through
    // datasetRow before it means a dataset record.
    m_rows->setSource(m_source);
    m_view->setModel(m_rows);
    m_view->setItemDelegate(m_delegate);
    // Cells are never edited in place, so a double-click only emits doubleClicked, which becomes
    // cellDoubleClicked and rowActivated below.
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Key presses on the view reach eventFilter before the view: group keys, Enter and type-ahead.
    m_view->installEventFilter(this);
    // The viewport's resizes come through here as well; they re-stretch the columns when auto
    // width is on.
    m_view->viewport()->installEventFilter(this); // clicks on group headers

    // Fixed row heights: the view never measures rows, whatever their number. The vertical
    // header is the row indicator, hidden until asked for.
    auto* indicator = new GridRowIndicator(m_view);
    m_view->setVerticalHeader(indicator);
    indicator->hide();

    auto* header = new GridHeader(m_view);
    m_view->setHorizontalHeader(header);
    // A section counts as filtered when its field's set of ticked values is non-empty, the same
    // empty-means-all rule that showFilterPopup and setColumnFilter keep.
    header->isFiltered = [this](int section) {
        return !m_rows->columnFilter(m_rows->fieldAt(section)).isEmpty();
    };
    // The header's filter button opens the same value list as the context menu's filter entry, at
    // the point the header gives.
    connect(header, &GridHeader::filterButtonClicked, this,
            [this](int section, const QPoint& at) { showFilterPopup(m_rows->fieldAt(section), at); });
    header->setHighlightSections(false);
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // Sorting is ours rather than QTableView's, which would sort on its own when switched on.
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        if (!m_sortingAllowed) return;
        const QString field = m_rows->fieldAt(section);
        // A click on the column already sorted ascending turns it descending; any other click,
        // including one on a descending column, sorts ascending. Clicks on one column thus go
        // ascending, descending, ascending. Fields match without regard to case.
        const bool again = m_rows->sortField().compare(field, Qt::CaseInsensitive) == 0 &&
                           m_rows->sortOrder() == Qt::AscendingOrder;
        sortBy(field, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    // The menu starts with the column chooser's entries; over a section it adds a filter entry
    // and, when that column is filtered, one to remove the filter. An empty menu is not shown.
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& pos) {
        // The unique_ptr deletes the menu, and with it its actions and their lambdas, once exec
        // returns.
        std::unique_ptr<QMenu> menu(createColumnMenu(this));
        const int section = header->logicalIndexAt(pos);
        if (const GridColumn* c = column(section)) {
            const QString field = c->field;
            // The popup opens where the menu was asked for, not where the entry is clicked.
            const QPoint at = header->mapToGlobal(pos);
            if (!menu->actions().isEmpty()) menu->addSeparator();
            menu->addAction(QStringLiteral("Süz: %1...").arg(c->headerText()), this,
                            [this, field, at] { showFilterPopup(field, at); });
            if (m_rows->isFiltered(field))
                menu->addAction(QStringLiteral("Süzmeyi kaldır"), this,
                                [this, field] { setColumnFilter(field, {}); });
        }
        if (!menu->actions().isEmpty()) menu->exec(header->mapToGlobal(pos));
    });
    // The footer's sections follow the header's widths one by one; its own resize mode is Fixed,
    // so they cannot be dragged there.
    connect(header, &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { m_footer->resizeSection(section, size); });
    // Sideways scrolling moves the footer by the header's offset, so the sums stay under their
    // columns.
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { m_footer->setOffset(m_view->horizontalHeader()->offset()); });

    // A reset (a load, a filter) rebuilds the header's sections: keep widths and hidden columns.
    auto widths = std::make_shared<QVector<int>>();
    // The shared vector carries the widths from the about-to-reset signal to the reset one. They
    // are put back only when the column count is unchanged, since otherwise they would land on
    // other columns.
    connect(m_rows, &QAbstractItemModel::modelAboutToBeReset, this, [this, widths] {
        widths->clear();
        for (int i = 0; i < m_view->horizontalHeader()->count(); ++i)
            widths->push_back(m_view->horizontalHeader()->sectionSize(i));
    });
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this, widths] {
        if (widths->size() == m_rows->columnCount())
            for (int i = 0; i < widths->size(); ++i)
                m_view->horizontalHeader()->resizeSection(i, widths->at(i));
        // Hidden columns and the sort arrow are taken again from m_columns and GridRows.
        applyColumnStates();
    });
    // Any change of the summaries refills the footer.
    connect(m_rows, &GridRows::summariesChanged, this, &DataGrid::updateFooter);
    // Group headers move with every change of the rows; the view keeps no spans of its own
    // through a reset or a layout change.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &DataGrid::applyGroupSpans);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &DataGrid::applyGroupSpans);
    // Inserted or removed rows shift the header rows of the groups below them, so the spans are
    // set again.
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, &DataGrid::applyGroupSpans);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, &DataGrid::applyGroupSpans);
    // Type-ahead folds the focused column's texts once per row order; doing it on the idle
    // turn after a load, sort or filter (or a move to another column) keeps it off the
    // first keystroke: on 100,000 names it is about 8 ms, a keystroke then 0.1 to 0.3 ms.
    connect(m_rows, &QAbstractItemModel::modelReset, this, &DataGrid::prepareTypeAhead);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &DataGrid::prepareTypeAhead);
    // The fold is per column, so moving the current cell to another column folds again for that
    // one.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            &DataGrid::prepareTypeAhead);

    // A view row with no dataset row (datasetRow below 0) emits nothing.
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int row = m_rows->datasetRow(index.row());
        if (row < 0) return;
        emit cellDoubleClicked(row, m_rows->fieldAt(index.column()));
        emit rowActivated(row);
    });
    // The signal carries GridRows' dataset row for the new current view row, not the view row
    // itself.
    connect(
        m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { emit currentRowChanged(m_rows->datasetRow(current.row())); });

    // The footer is a header view whose header items are the summary texts; it has no rows of its
    // own.
    m_footer->setModel(m_footerModel);
    m_footer->setSectionsClickable(false);
    m_footer->setSectionResizeMode(QHeaderView::Fixed);
    m_footer->setStretchLastSection(false);
    m_footer->hide();
    // An Ignored width lets the footer take what the row layout gives it instead of widening the
    // grid to its sections' total.
    m_footer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_footer->setFixedHeight(m_footer->fontMetrics().height() + 10);

    // Margins equal to the view's frame put the footer's first section where the header's starts;
    // setRowIndicator widens the left one.
    m_footerRow->setContentsMargins(m_view->frameWidth(), 0, m_view->frameWidth(), 0);
    m_footerRow->addWidget(m_footer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addLayout(m_footerRow);
    // Focus given to the grid goes to the view, where the key filter works.
    setFocusProxy(m_view);
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataset(Dataset* dataset) {
    m_source->setDataset(dataset);
}

Dataset* DataGrid::dataset() const {
    return m_source->dataset();
}

// Replacing the columns drops any sort and its arrow before GridRows gets the new fields and
// captions in order; index i in m_columns is section i in the header from then on.
void DataGrid::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    QStringList fields;
    QStringList captions;
    for (const GridColumn& c : columns) {
        fields << c.field;
        captions << c.caption;
    }
    m_rows->clearSort();
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_rows->setColumns(fields, captions);
    updateFooter();
}

// Fields match without regard to case; when two columns share a field the first one wins; -1 when
// none matches.
int DataGrid::columnIndex(const QString& field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Null for an index out of range, such as the -1 logicalIndexAt gives below empty header space.
const GridColumn* DataGrid::column(int index) const {
    return index >= 0 && index < m_columns.size() ? &m_columns[index] : nullptr;
}

// An unknown field is ignored. The flag in m_columns is what applyColumnStates restores after each
// reset; the view and the footer change at once.
void DataGrid::setColumnVisible(const QString& field, bool visible) {
    const int i = columnIndex(field);
    if (i < 0) return;
    m_columns[i].visible = visible;
    m_view->setColumnHidden(i, !visible);
    m_footer->setSectionHidden(i, !visible);
    // A column hidden before it was ever laid out comes back with no width at all.
    if (visible && m_view->horizontalHeader()->sectionSize(i) < kMinimumShownWidth) fitColumn(i);
}

bool DataGrid::isColumnVisible(const QString& field) const {
    const int i = columnIndex(field);
    return i >= 0 && !m_view->isColumnHidden(i);
}

// Only customisable columns are listed in createColumnMenu.
void DataGrid::setColumnCustomisable(const QString& field, bool customisable) {
    const int i = columnIndex(field);
    if (i >= 0) m_columns[i].customisable = customisable;
}

void DataGrid::applyColumnSwitch(const QString& field, bool visible, bool customisable) {
    setColumnVisible(field, visible);
    setColumnCustomisable(field, customisable);
}

// Runs after every reset of GridRows. The sort arrow is shown again only when sorting is allowed
// and a sort field is set; it is never hidden here.
void DataGrid::applyColumnStates() {
    for (int i = 0; i < m_columns.size(); ++i)
        m_view->setColumnHidden(i, !m_columns[i].visible);
    if (m_sortingAllowed && !m_rows->sortField().isEmpty()) {
        m_view->horizontalHeader()->setSortIndicatorShown(true);
        m_view->horizontalHeader()->setSortIndicator(m_rows->columnOf(m_rows->sortField()),
                                                     m_rows->sortOrder());
    }
}

// Turning sorting off clears GridRows' sort and hides the arrow; turning it on again sorts nothing
// until a header click or sortBy.
void DataGrid::setSortingAllowed(bool allowed) {
    m_sortingAllowed = allowed;
    if (!allowed) {
        m_rows->clearSort();
        m_view->horizontalHeader()->setSortIndicatorShown(false);
    }
}

// Returns false, with nothing changed, when sorting is off or the field has no column. The sort
// moves the current row, so it is scrolled back into view.
bool DataGrid::sortBy(const QString& field, Qt::SortOrder order) {
    const int section = m_rows->columnOf(field);
    if (!m_sortingAllowed || section < 0) return false;
    m_rows->sortBy(field, order);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    m_view->horizontalHeader()->setSortIndicator(section, order);
    if (m_view->currentIndex().isValid()) m_view->scrollTo(m_view->currentIndex());
    return true;
}

QStringList DataGrid::distinctValues(const QString& field) const {
    return m_rows->distinctValues(field);
}

// An empty set means no filter on that field; showFilterPopup passes one when every value is
// ticked.
void DataGrid::setColumnFilter(const QString& field, const QSet<QString>& ticked) {
    m_rows->setColumnFilter(field, ticked);
    m_view->horizontalHeader()->viewport()->update(); // the filter buttons show which columns filter
}

void DataGrid::clearFilters() {
    m_rows->clearFilters();
    m_view->horizontalHeader()->viewport()->update();
}

int DataGrid::datasetRow(int viewRow) const {
    return m_rows->datasetRow(viewRow);
}

QVector<int> DataGrid::visibleRows() const {
    return m_rows->visibleRows();
}

// -1 when the view has no current cell.
int DataGrid::currentDatasetRow() const {
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_rows->datasetRow(current.row()) : -1;
}

// The row's group is opened first, since a row in a collapsed group has no view row; a dataset row
// that still has none leaves the focus where it was.
void DataGrid::setCurrentDatasetRow(int datasetRow) {
    const int group = m_rows->groupOfDatasetRow(datasetRow);
    if (group >= 0) m_rows->setGroupExpanded(group, true);
    const int row = m_rows->viewRow(datasetRow);
    if (row >= 0) focusViewRow(row);
}

// Moves the given dataset to the grid's current record; RecNo counts from 1, so dataset row 4
// becomes record 5. False, with the dataset untouched, when no row is current, the dataset is
// closed or the row lies past its end.
bool DataGrid::focusedRow(Dataset& dataset) const {
    const int row = currentDatasetRow();
    if (row < 0 || !dataset.isActive() || row >= dataset.recordCount()) return false;
    dataset.setRecNo(row + 1);
    return true;
}

// The menu is made on first use, and only then does the view switch to a custom context menu;
// while it has no actions a right-click shows nothing.
QMenu* DataGrid::popup() {
    if (m_popup) return m_popup;
    m_popup = new QMenu(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!m_popup->actions().isEmpty()) m_popup->popup(m_view->viewport()->mapToGlobal(at));
    });
    return m_popup;
}

QAction* DataGrid::addPopupAction(const char* objectName, const QString& text) {
    QAction* action = popup()->addAction(text);
    action->setObjectName(QString::fromLatin1(objectName));
    return action;
}

void DataGrid::addPopupSeparator() {
    popup()->addSeparator();
}

// The current cell's column (or the first shown one) is kept, so moving between rows does not jump
// sideways; an index GridRows rejects leaves the view untouched.
void DataGrid::focusViewRow(int row) {
    // A group header's one cell is its span's first.
    const int column = m_rows->rowKind(row) == GridRows::RowKind::GroupHeader ? 0 : focusColumn();
    const QModelIndex index = m_rows->index(row, column);
    if (!index.isValid()) return;
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
}

void DataGrid::setSummaries(const QList<GridRows::Summary>& summaries) {
    m_rows->setSummaries(summaries);
}

QString DataGrid::summaryText(const QString& field) const {
    return m_rows->summaryText(field);
}

// The current dataset row is read before regrouping and focused again after, since grouping
// reorders the view rows.
void DataGrid::setGroupField(const QString& field) {
    const int row = currentDatasetRow();
    m_rows->setGroupField(field);
    if (row >= 0) setCurrentDatasetRow(row);
}

QString DataGrid::groupField() const {
    return m_rows->groupField();
}

void DataGrid::setGroupSummaries(const QList<GridRows::Summary>& summaries) {
    m_rows->setGroupSummaries(summaries);
}

QString DataGrid::groupSummaryText(int group, const QString& field) const {
    return m_rows->groupSummaryText(group, field);
}

// The focus moves to the header of the group it was in, since that group's data rows are no longer
// shown.
void DataGrid::collapseAll() {
    const QModelIndex current = m_view->currentIndex();
    const int group = current.isValid() ? m_rows->groupAt(current.row()) : -1;
    m_rows->setAllGroupsExpanded(false);
    if (group >= 0) focusViewRow(m_rows->groupHeaderRow(group));
}

// When the current cell maps to a dataset row, that row is focused again after expanding;
// otherwise the header of the group it was in is.
void DataGrid::expandAll() {
    const QModelIndex current = m_view->currentIndex();
    const int group = current.isValid() ? m_rows->groupAt(current.row()) : -1;
    const int row = currentDatasetRow();
    m_rows->setAllGroupsExpanded(true);
    if (row >= 0)
        setCurrentDatasetRow(row);
    else if (group >= 0)
        focusViewRow(m_rows->groupHeaderRow(group));
}

void DataGrid::setGroupExpanded(int group, bool expanded) {
    // Collapsing the focused row's group leaves the focus on its header, not on a row
    // further down.
    const QModelIndex current = m_view->currentIndex();
    // Moving the focus before the collapse means the current index never lies among the rows the
    // collapse takes away.
    if (!expanded && current.isValid() && m_rows->groupAt(current.row()) == group &&
        m_rows->rowKind(current.row()) == GridRows::RowKind::Data)
        focusViewRow(m_rows->groupHeaderRow(group));
    m_rows->setGroupExpanded(group, expanded);
}

bool DataGrid::isGroupExpanded(int group) const {
    return m_rows->isGroupExpanded(group);
}

int DataGrid::groupCount() const {
    return m_rows->groupCount();
}

QString DataGrid::groupText(int group) const {
    return m_rows->groupText(group);
}

// Spans are cleared and set again only when the rows are grouped now or were before (m_spanned),
// so an ungrouped grid skips clearSpans on every change. With fewer than two columns there is
// nothing to span; otherwise each group header row spans all columns, one row high.
void DataGrid::applyGroupSpans() {
    if (!m_spanned && !m_rows->isGrouped()) return;
    m_view->clearSpans();
    m_spanned = m_rows->isGrouped();
    const int columns = m_rows->columnCount();
    if (columns < 2) return;
    for (int g = 0; g < m_rows->groupCount(); ++g)
        m_view->setSpan(m_rows->groupHeaderRow(g), 0, 1, columns);
}

// The footer's left margin is the frame plus the indicator's sizeHint width while the indicator
// shows.
void DataGrid::setRowIndicator(bool on) {
    QHeaderView* indicator = m_view->verticalHeader();
    indicator->setVisible(on);
    // The footer's sections stay under their columns, to the right of the indicator.
    const int left = m_view->frameWidth() + (on ? indicator->sizeHint().width() : 0);
    m_footerRow->setContentsMargins(left, 0, m_view->frameWidth(), 0);
}

// isHidden, not isVisible, so the answer does not depend on whether the grid itself is on screen.
bool DataGrid::rowIndicator() const {
    return !m_view->verticalHeader()->isHidden();
}

// The footer shows only while some summary exists. Each section aligns as its column asks, or,
// when the column sets no horizontal alignment, right for numeric dataset fields and left
// otherwise; each new item replaces the section's previous one.
void DataGrid::updateFooter() {
    const bool any = !m_rows->summaries().isEmpty();
    m_footer->setVisible(any);
    if (!any) return;
    const Dataset* d = dataset();
    m_footerModel->setColumnCount(int(m_columns.size()));
    for (int i = 0; i < m_columns.size(); ++i) {
        auto* item = new QStandardItem(m_rows->summaryText(m_columns[i].field));
        const Column* c = d ? d->findField(m_columns[i].field) : nullptr;
        Qt::Alignment a = m_columns[i].alignment & Qt::AlignHorizontal_Mask;
        if (!a) a = c && isNumericType(c->type()) ? Qt::AlignRight : Qt::AlignLeft;
        item->setTextAlignment(a | Qt::AlignVCenter);
        m_footerModel->setHorizontalHeaderItem(i, item);
    }
    syncFooterSizes();
}

// Widths and hidden flags are copied for the sections both headers have, then the scroll offset.
void DataGrid::syncFooterSizes() {
    const QHeaderView* header = m_view->horizontalHeader();
    for (int i = 0; i < m_footer->count() && i < header->count(); ++i) {
        m_footer->resizeSection(i, header->sectionSize(i));
        m_footer->setSectionHidden(i, header->isSectionHidden(i));
    }
    m_footer->setOffset(header->offset());
}

// The minimum section size is lowered to a smaller height so the new default never sits below it;
// it is never raised here.
void DataGrid::setRowHeight(int height) {
    QHeaderView* vh = m_view->verticalHeader();
    vh->setMinimumSectionSize(std::min(height, vh->minimumSectionSize()));
    vh->setDefaultSectionSize(height);
}

int DataGrid::rowHeight() const {
    return m_view->verticalHeader()->defaultSectionSize();
}

void DataGrid::setHeaderHeight(int height) {
    m_view->horizontalHeader()->setFixedHeight(height);
}

void DataGrid::setRowSelect(bool wholeRow) {
    m_rowSelect = wholeRow;
    m_view->setSelectionBehavior(wholeRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::setAlternatingRows(bool on) {
    m_view->setAlternatingRowColors(on);
}

void DataGrid::setFocusRectVisible(bool visible) {
    m_focusRect = visible;
    m_view->viewport()->update();
}

// Each column gets its tag times one unit, the unit being the room after kWeightReserve divided by
// the tag total, rounded down; negative tags count as 0, and what rounding leaves goes unused. If
// the room after the reserve is 500, tags 2 and 3 give a unit of 100 and widths 200 and 300. Empty
// when no tag is above 0, which callers take as no weights.
QVector<int> DataGrid::weightedWidths(int gridWidth, const QVector<int>& tags) {
    qint64 sum = 0;
    for (int t : tags)
        sum += std::max(t, 0);
    if (sum <= 0) return {};
    // Room below the reserve gives a unit of 0 and every width 0 rather than negative widths.
    const int unit = int(std::max<qint64>(0, (gridWidth - kWeightReserve) / sum));
    QVector<int> widths;
    widths.reserve(tags.size());
    for (int t : tags)
        widths.push_back(std::max(t, 0) * unit);
    return widths;
}

void DataGrid::applyWeightedWidths(int gridWidth) {
    applyWeightedWidths(gridWidth, {});
}

// Fixed widths, keyed by field with QHash's case-sensitive match, are set first and taken out of
// the room; the other shown columns share the rest by tag.
void DataGrid::applyWeightedWidths(int gridWidth, const QHash<QString, int>& fixedWidths) {
    QVector<int> shown;
    QVector<int> tags;
    int fixedTotal = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_view->isColumnHidden(i)) continue;
        const auto fixed = fixedWidths.constFind(m_columns[i].field);
        if (fixed != fixedWidths.cend()) {
            m_view->horizontalHeader()->resizeSection(i, *fixed);
            fixedTotal += *fixed;
            continue;
        }
        shown.push_back(i);
        tags.push_back(m_columns[i].tag);
    }
    QVector<int> widths = weightedWidths(gridWidth - fixedTotal, tags);
    // With no positive tag among them, best fit takes over, and it refits every shown column, the
    // fixed ones too.
    if (widths.isEmpty()) return applyBestFit();
    // A column of figures narrower than its widest figure takes that width; the others
    // share what is left by their weights, and the grid scrolls when even that is too much.
    const QVector<int> sample = sampleRows(m_rows->rowCount());
    // whole[k] is the column's best width when it holds only figures, else 0, so a text column
    // never pins.
    QVector<int> whole(shown.size());
    for (int k = 0; k < shown.size(); ++k)
        whole[k] = wholeWidth(shown[k], sample);
    QVector<bool> pinned(shown.size(), false);
    // Pinning repeats: pinned columns leave less for the others, which can fall below their own
    // figure widths and pin in turn. Each further pass pins at least one more column, so the loop
    // ends. If the room after the reserve is 600 and the tags are 1, 1, 1, each gets 200; a figure
    // column needing 260 pins, and the other two share 340, 170 each.
    for (bool again = true; again;) {
        again = false;
        for (int k = 0; k < shown.size(); ++k)
            if (!pinned[k] && widths[k] < whole[k]) pinned[k] = again = true;
        if (!again) break;
        int pinnedTotal = 0;
        QVector<int> freeTags;
        for (int k = 0; k < shown.size(); ++k) {
            if (pinned[k]) pinnedTotal += whole[k];
            freeTags.push_back(pinned[k] ? 0 : tags[k]);
        }
        QVector<int> shared = weightedWidths(gridWidth - fixedTotal - pinnedTotal, freeTags);
        // Unpinned columns get 0 when no positive tag is left to share by; the floor below then
        // lifts them to kMinimumShownWidth.
        for (int k = 0; k < shown.size(); ++k)
            widths[k] = pinned[k] ? whole[k] : shared.isEmpty() ? 0 : shared[k];
    }
    // The total may now exceed the room; the view then scrolls sideways.
    for (int k = 0; k < shown.size(); ++k)
        m_view->horizontalHeader()->resizeSection(shown[k], std::max(widths[k], kMinimumShownWidth));
}

// Picks the rows to measure: the first head rows, then spread rows at even steps over the rest,
// skipping a step that lands on the row just added. 1000 rows with head 100 and spread 10 give
// rows 0 to 99, then 100, 190, 280 and so on up to 910.
QVector<int> DataGrid::sampleRows(int rowCount, int head, int spread) {
    QVector<int> rows;
    const int first = std::clamp(head, 0, std::max(rowCount, 0));
    for (int r = 0; r < first; ++r)
        rows.push_back(r);
    const int rest = rowCount - first;
    if (rest <= 0 || spread <= 0) return rows;
    for (int k = 0; k < spread; ++k) {
        // qint64 keeps k times rest from overflowing on large tables.
        const int r = first + int(qint64(k) * rest / spread);
        if (rows.last() != r) rows.push_back(r);
    }
    return rows;
}

// Every shown column is measured over one shared sample.
void DataGrid::applyBestFit() {
    const QVector<int> sample = sampleRows(m_rows->rowCount());
    for (int i = 0; i < m_columns.size(); ++i)
        if (!m_view->isColumnHidden(i)) fitColumn(i, sample);
}

// Starts from best fit, then fits the shown columns to the viewport: with room to spare each grows
// in proportion to its width; with too little, text columns are capped first, and if even that
// does not fit, the capped widths stay and the grid scrolls.
void DataGrid::applyStretchedWidths() {
    applyBestFit();
    QHeaderView* header = m_view->horizontalHeader();
    QVector<int> shown;
    qint64 total = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_view->isColumnHidden(i)) continue;
        shown.push_back(i);
        total += header->sectionSize(i);
    }
    const int room = m_view->viewport()->width();
    // Nothing to stretch: no shown column, no measured width, or a viewport with no width yet.
    if (shown.isEmpty() || total <= 0 || room <= 0) return;
    // Columns of figures keep their best-fit widths at least: they never give way.
    const QVector<int> sample = sampleRows(m_rows->rowCount());
    QVector<int> widths;
    QVector<bool> whole;
    qint64 wholeTotal = 0;
    for (int i : shown) {
        widths.push_back(header->sectionSize(i));
        // Figure columns are marked here; their best-fit widths are never reduced below.
        whole.push_back(wholeWidth(i, sample) > 0);
        if (whole.last()) wholeTotal += widths.last();
    }
    if (total > room) {
        // Too little room: the widest texts give way first (they elide), so that numbers
        // and short codes stay whole. Their widths are capped at one level, found by
        // bisection, that makes them fit; with no room left for them at all the grid
        // scrolls sideways.
        const qint64 textRoom = room - wholeTotal;
        // Total of the text columns' widths, each cut to level.
        const auto capped = [&](int level) {
            qint64 sum = 0;
            for (int k = 0; k < widths.size(); ++k)
                if (!whole[k]) sum += std::min(widths[k], level);
            return sum;
        };
        // Searches for the highest cap, not below kMinimumTextWidth, whose capped total fits
        // textRoom; when even kMinimumTextWidth does not fit, low stays there. Text widths 300 and
        // 100 with a textRoom of 250: a cap of 150 gives exactly 250, so low ends at 150 and the
        // widths are 150 and 100.
        int low = kMinimumTextWidth, high = std::max(low, *std::max_element(widths.begin(), widths.end()));
        while (low < high) {
            // Rounding mid up keeps low = mid from looping forever when high is low + 1.
            const int mid = (low + high + 1) / 2;
            if (capped(mid) <= textRoom)
                low = mid;
            else
                high = mid - 1;
        }
        for (int k = 0; k < widths.size(); ++k)
            if (!whole[k]) widths[k] = std::min(widths[k], low);
        // total now counts the capped widths; still over the room, they are set as they are and
        // the grid scrolls.
        total = wholeTotal + capped(low);
        if (total > room) {
            for (int k = 0; k < shown.size(); ++k)
                header->resizeSection(shown[k], widths[k]);
            return;
        }
    }
    // Each column its share of the room; the last one takes what rounding left.
    int used = 0;
    // By here total is at most the room, so the columns grow in proportion: widths 100 and 300 in
    // a room of 800 become 200 and 600.
    for (int k = 0; k < shown.size(); ++k) {
        const int width = k + 1 == shown.size() ? room - used : int(qint64(widths[k]) * room / total);
        // At least 1 pixel on screen, but used adds the unclamped width, so the last column still
        // takes exactly the remainder.
        header->resizeSection(shown[k], std::max(width, 1));
        used += width;
    }
}

// The connected handlers check m_autoWidth on every call, so turning auto width off needs no
// disconnect.
void DataGrid::setColumnAutoWidth(bool on) {
    if (m_autoWidth == on) return;
    m_autoWidth = on;
    if (on) {
        // Only resets of the source re-stretch here; a reset of GridRows alone does not.
        connect(m_source, &QAbstractItemModel::modelReset, this, [this] {
            if (m_autoWidth) applyStretchedWidths();
        });
        connect(this, &DataGrid::columnsChosen, this, [this] {
            if (m_autoWidth) applyStretchedWidths();
        });
        applyStretchedWidths();
    }
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A hidden grid's view gets its size only when shown: the show does it then.
    if (m_autoWidth && isVisible()) applyStretchedWidths();
}

// The stretch that resizeEvent leaves to the show for a hidden grid happens here.
void DataGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_autoWidth) applyStretchedWidths();
    prepareTypeAhead(); // rows loaded while hidden were not folded
}

// Samples GridRows' view rows as they are now, not the dataset's records.
void DataGrid::fitColumn(int i) {
    fitColumn(i, sampleRows(m_rows->rowCount()));
}

void DataGrid::fitColumn(int i, const QVector<int>& sample) {
    m_view->horizontalHeader()->resizeSection(i, bestWidth(i, sample));
}

// The widest of the caption plus room for the sort arrow and, for text kinds, the sampled data
// cells plus padding; icon, check box, picture and custom columns take the row height plus padding
// instead. Group summaries (in bold) and the footer's summary are measured for every group
// whatever the sample.
int DataGrid::bestWidth(int i, const QVector<int>& sample) const {
    const QFontMetrics cells = m_view->fontMetrics();
    const QFontMetrics captions = m_view->horizontalHeader()->fontMetrics();
    const GridColumn& c = m_columns[i];
    int width = captions.horizontalAdvance(c.headerText()) + kHeaderPadding;
    switch (c.kind) {
    case GridColumn::Kind::IconByValue:
    case GridColumn::Kind::CheckBox:
    case GridColumn::Kind::Picture:
    case GridColumn::Kind::Custom:
        width = std::max(width, rowHeight() + kCellPadding);
        break;
    default:
        for (int r : sample) {
            // Group headers span the row; group footers are measured below, every one.
            if (m_rows->rowKind(r) != GridRows::RowKind::Data) continue;
            width = std::max(width,
                             cells.horizontalAdvance(m_rows->index(r, i).data().toString()) + kCellPadding);
        }
        break;
    }
    // Each group's sum or count, in the bold its footer row is drawn in.
    if (!m_rows->groupSummaries().isEmpty()) {
        QFont bold = m_view->font();
        bold.setBold(true);
        const QFontMetrics sums(bold);
        for (int g = 0; g < groupCount(); ++g)
            width = std::max(width, sums.horizontalAdvance(groupSummaryText(g, c.field)) + kCellPadding);
    }
    // The footer's sum or count fits as well.
    if (!m_rows->summaries().isEmpty())
        width = std::max(width, m_footer->fontMetrics().horizontalAdvance(m_rows->summaryText(c.field)) +
                                    kCellPadding);
    return width;
}

// Returns the best width of a column holding only figures, else 0. Only Text and CentredLabel
// kinds qualify, and one non-empty sampled cell that is not a figure rules the column out: "12.5"
// and "01/02" pass, "A12" does not. With no non-empty sampled cell, the dataset field's type
// decides: numeric or temporal counts as figures.
int DataGrid::wholeWidth(int i, const QVector<int>& sample) const {
    const GridColumn& c = m_columns[i];
    if (c.kind != GridColumn::Kind::Text && c.kind != GridColumn::Kind::CentredLabel) return 0;
    // Figures: amounts, quantities, dates, times, rates. A text column elides; a figure
    // without its leading digits would read as another figure.
    static const QRegularExpression figure(QStringLiteral("^[-+]?[0-9][0-9.,:/ %-]*$"));
    bool figures = false;
    for (int r : sample) {
        if (m_rows->rowKind(r) != GridRows::RowKind::Data) continue;
        const QString text = m_rows->index(r, i).data().toString().trimmed();
        if (text.isEmpty()) continue;
        if (!figure.match(text).hasMatch()) return 0;
        figures = true;
    }
    if (!figures) {
        const Dataset* d = dataset();
        const Column* field = d ? d->findField(c.field) : nullptr;
        if (!field || !(isNumericType(field->type()) || isTemporalType(field->type()))) return 0;
    }
    return bestWidth(i, sample);
}

// Built fresh on each call and owned by parent. Only customisable columns are listed; toggling an
// entry shows or hides its column and emits columnsChosen, which re-stretches the columns when
// auto width is on.
QMenu* DataGrid::createColumnMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    for (const GridColumn& c : std::as_const(m_columns)) {
        if (!c.customisable) continue;
        QAction* action = menu->addAction(c.headerText());
        action->setCheckable(true);
        action->setChecked(isColumnVisible(c.field));
        action->setData(c.field);
        const QString field = c.field;
        connect(action, &QAction::toggled, this, [this, field](bool on) {
            setColumnVisible(field, on);
            emit columnsChosen();
        });
    }
    return menu;
}

// Lists the field's distinct values, the empty one as "(Boş)", ticked as in the current filter, or
// all ticked when the field is unfiltered.
void DataGrid::showFilterPopup(const QString& field, const QPoint& globalPos) {
    // A popup dialog on the stack; exec returns once OK or Cancel is pressed or a click outside
    // closes it, and anything but OK changes nothing.
    QDialog popup(this, Qt::Popup);
    auto* list = new QListWidget(&popup);
    const QSet<QString> ticked = m_rows->columnFilter(field);
    const QStringList values = distinctValues(field);
    for (const QString& v : values) {
        auto* item = new QListWidgetItem(v.isEmpty() ? QStringLiteral("(Boş)") : v, list);
        // The real value rides in UserRole, since the shown text differs for the empty value.
        item->setData(Qt::UserRole, v);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.isEmpty() || ticked.contains(v) ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &popup);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    connect(buttons, &QDialogButtonBox::accepted, &popup, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &popup, &QDialog::reject);
    auto* layout = new QVBoxLayout(&popup);
    layout->addWidget(list);
    layout->addWidget(buttons);
    popup.move(globalPos);
    if (popup.exec() != QDialog::Accepted) return;
    QSet<QString> chosen;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            chosen.insert(list->item(i)->data(Qt::UserRole).toString());
    // The chosen values come from the listed ones, so equal counts mean every value is ticked,
    // which is stored as no filter.
    setColumnFilter(field, chosen.size() == values.size() ? QSet<QString>() : chosen);
}

// The current column when it is shown; otherwise the first shown column, or the column count when
// every column is hidden.
int DataGrid::focusColumn() const {
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid() && !m_view->isColumnHidden(current.column())) return current.column();
    int column = 0;
    while (column < m_columns.size() && m_view->isColumnHidden(column))
        ++column;
    return column;
}

// Many triggers in one turn of the event loop collapse into one fold on the next turn; a hidden
// grid skips it, and showEvent asks again.
void DataGrid::prepareTypeAhead() {
    if (m_foldPending) return;
    m_foldPending = true;
    QTimer::singleShot(0, this, [this] {
        m_foldPending = false;
        if (isVisible()) m_rows->prepareFind(focusColumn());
    });
}

// Moves to the row GridRows finds whose focused-column text starts with text; false leaves the
// current cell as it was.
bool DataGrid::typeAhead(const QString& text) {
    const int column = focusColumn();
    const int row = m_rows->findPrefix(column, text);
    if (row < 0) return false;
    const QModelIndex index = m_rows->index(row, column);
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    return true;
}

// Right or Plus expands the focused group header, Left or Minus collapses it, Enter toggles
// it; Left on a group's row or footer goes up to its header.
bool DataGrid::groupKey(QKeyEvent* key) {
    // Only a grouped grid, and no key held with Ctrl, Alt or Meta, so shortcuts pass on to the
    // view.
    if (!m_rows->isGrouped() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QModelIndex current = m_view->currentIndex();
    const int group = current.isValid() ? m_rows->groupAt(current.row()) : -1;
    // A cell in no group (groupAt below 0) leaves the key to the view.
    if (group < 0) return false;
    const bool header = m_rows->rowKind(current.row()) == GridRows::RowKind::GroupHeader;
    switch (key->key()) {
    case Qt::Key_Right:
    case Qt::Key_Plus:
        if (!header) return false;
        setGroupExpanded(group, true);
        return true;
    case Qt::Key_Left:
        if (!header) {
            focusViewRow(m_rows->groupHeaderRow(group));
            return true;
        }
        setGroupExpanded(group, false);
        return true;
    case Qt::Key_Minus:
        if (!header) return false;
        setGroupExpanded(group, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!header) return false;
        setGroupExpanded(group, !m_rows->isGroupExpanded(group));
        return true;
    default:
        return false;
    }
}

// A press on a group header's glyph toggles the group; a double-click elsewhere on the
// header does (on the glyph, its first press already has).
bool DataGrid::groupMouse(QMouseEvent* mouse) {
    // Only left-button presses and double-clicks on a group header are taken; true keeps the event
    // from the view.
    if (!m_rows->isGrouped() || mouse->button() != Qt::LeftButton) return false;
    const QPoint pos = mouse->position().toPoint();
    const QModelIndex index = m_view->indexAt(pos);
    if (!index.isValid() || m_rows->rowKind(index.row()) != GridRows::RowKind::GroupHeader) return false;
    const int group = m_rows->groupAt(index.row());
    // The glyph's rectangle is widened by 3 pixels on each side, so it is easier to hit.
    const bool onGlyph =
        GridDelegate::groupGlyphRect(m_view->visualRect(index)).adjusted(-3, -3, 3, 3).contains(pos);
    // A press off the glyph goes on to the view; a press on it focuses the header and then toggles
    // below.
    if (mouse->type() == QEvent::MouseButtonPress) {
        if (!onGlyph) return false;
        m_view->setFocus(Qt::MouseFocusReason);
        focusViewRow(index.row());
    }
    if (mouse->type() == QEvent::MouseButtonPress || !onGlyph)
        setGroupExpanded(group, !m_rows->isGroupExpanded(group));
    return true;
}

// The order matters: the resize check falls through to the rest, mouse presses on the viewport end
// in groupMouse, and only key presses on the view itself reach the keys below.
bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    // A vertical scroll bar coming or going changes the room the stretched columns share.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_autoWidth && isVisible() &&
        static_cast<QResizeEvent*>(event)->oldSize().width() != m_view->viewport()->width())
        applyStretchedWidths();
    if (watched == m_view->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return groupMouse(static_cast<QMouseEvent*>(event));
    if (watched != m_view || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (groupKey(key)) {
        m_typed.clear();
        return true;
    }
    // Enter is taken even when no dataset row is current; it then emits nothing.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        const int row = currentDatasetRow();
        if (row >= 0) emit rowActivated(row);
        return true;
    }
    // Printable text with no Ctrl, Alt or Meta counts as typing; Shift alone is allowed, so
    // capitals search too.
    const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Backspace shortens the search and searches again; once it is empty nothing is searched and
    // the cell stays.
    if (key->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
        m_typed.chop(1);
        m_typedAt.start();
        if (!m_typed.isEmpty()) typeAhead(m_typed);
        return true;
    }
    // Any other key ends the search and goes on to the view.
    if (!typing) {
        m_typed.clear();
        return false;
    }
    // A pause longer than kTypeAheadMs since the last key starts a new search: typing "ab",
    // waiting two seconds, then "c" searches for "c".
    if (!m_typedAt.isValid() || m_typedAt.hasExpired(kTypeAheadMs)) m_typed.clear();
    m_typedAt.start();
    // A letter that matches nothing is dropped, so the search stays on the last match.
    if (typeAhead(m_typed + key->text())) m_typed += key->text();
    return true;
}

// Asks for a path, then writes the shown columns that have a dataset field and the rows GridRows
// shows. Returns the error text, which is empty on success and also when there is no dataset or no
// path; a non-empty error is shown to the user as well.
QString DataGrid::exportExcel() {
    Dataset* data = m_rows->dataset();
    if (!data) return {};
    const QString path =
        Platform::instance().saveFileName(QString(), QStringLiteral("Excel (*.xls*)"), QString());
    if (path.isEmpty()) return {};
    QList<ExcelExport::Column> columns;
    const QHeaderView* header = m_view->horizontalHeader();
    // Visual order, so the file has the columns in the order they stand on screen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical) || logical >= m_columns.size()) continue;
        const GridColumn& column = m_columns[logical];
        if (!data->findField(column.field)) continue; // drawn columns have no value to export
        columns.append({column.field, column.headerText()});
    }
    // Grouped: every group expanded, each under its caption, its summaries after it.
    QList<ExcelExport::Group> groups;
    // Each group's caption, first row and row count; with no groups none are passed, and no group
    // summaries either.
    for (int g = 0; g < m_rows->groupCount(); ++g)
        groups.append({m_rows->groupCaption(g), m_rows->groupFirstRow(g), m_rows->groupRowCount(g)});
    const QString error =
        ExcelExport::write(*data, columns, visibleRows(), path, groups,
                           groups.isEmpty() ? QList<GridRows::Summary>() : m_rows->groupSummaries());
    if (!error.isEmpty()) Platform::instance().showErrorReport(error);
    return error;
}

} // namespace kit
