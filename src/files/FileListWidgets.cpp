// SPDX-License-Identifier: MIT
#include "files/FileListWidgets.h"

#include "files/FileSelection.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFutureWatcher>
#include <QMouseEvent>
#include <QPromise>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace qdv::files {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

// Width of a name in a font, summed per character from a table: near enough
// to find the widest of many names without laying each one out. Names
// beyond ASCII are measured whole.
class NameWidths {
public:
    explicit NameWidths(const QFontMetrics& metrics) : m_metrics(metrics) { m_ascii.fill(-1); }

    int operator()(const QString& name) {
        int width = 0;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80)
                return m_metrics.horizontalAdvance(name);
            if (m_ascii[u] < 0)
                m_ascii[u] = m_metrics.horizontalAdvance(c);
            width += m_ascii[u];
        }
        return width;
    }

private:
    QFontMetrics m_metrics;
    std::array<int, 0x80> m_ascii;
};

} // namespace

// Indents each entry by its depth below the root (folder entries). The rows
// are of one height and the view measures one of them only; that one is
// measured as the widest entry on show, so that the list still scrolls
// sideways to the end of every name.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setWidest(const QString& text, int depth) {
        m_widest = text;
        m_widestDepth = depth;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(indent(option) * index.data(DepthRole).toInt(), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem measured(option);
        initStyleOption(&measured, index);
        int depth = index.data(DepthRole).toInt();
        if (!m_widest.isEmpty()) {
            measured.text = m_widest;
            depth = m_widestDepth;
        }
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(), widget);
        size.rwidth() += indent(option) * depth;
        return size;
    }

    static int indent(const QStyleOptionViewItem& option) {
        return option.fontMetrics.averageCharWidth();
    }

private:
    QString m_widest;
    int m_widestDepth = 0;
};

// A flat list's rows. The view lays out every row after a reset and asks
// for each row's index twice; Qt's own index() asks for the row and column
// counts through virtual calls each time, a third of that layout's cost.
class FlatRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    QModelIndex index(int row, int column = 0,
                      const QModelIndex& parent = QModelIndex()) const override {
        if (row < 0 || row >= m_count || column != 0 || parent.isValid())
            return QModelIndex();
        return createIndex(row, column);
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_count;
    }

protected:
    // Between beginResetModel and endResetModel.
    void setCount(qsizetype count) { m_count = int(count); }

private:
    int m_count = 0;
};

// The names of one folder, held once; the rows are the indices of the names
// on show, in order, so that a new filter only replaces the indices.
class FileRows : public FlatRows {
public:
    using FlatRows::FlatRows;

    const QStringList& names() const { return m_names; }
    const std::vector<qsizetype>& rows() const { return m_rows; }
    const QString& name(int row) const { return m_names[m_rows[size_t(row)]]; }

    void setNames(QStringList names) {
        beginResetModel();
        m_names = std::move(names);
        m_rows.clear();
        setCount(0);
        endResetModel();
    }
    // Takes the rows out of `rows` and leaves the old ones there.
    void swapRows(std::vector<qsizetype>& rows) {
        beginResetModel();
        m_rows.swap(rows);
        setCount(qsizetype(m_rows.size()));
        endResetModel();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        return name(index.row());
    }

private:
    QStringList m_names;
    std::vector<qsizetype> m_rows;
};

// The open folder's ancestors and the open folder (the chain), then its
// subfolders; a subfolder's path is only put together when asked for.
class FolderRows : public FlatRows {
public:
    using FlatRows::FlatRows;

    // The icons come from `style` as it is now.
    void setFolder(const QString& folder, QList<FolderStep> chain, QStringList subfolders,
                   const QStyle* style) {
        beginResetModel();
        m_open = style->standardIcon(QStyle::SP_DirOpenIcon);
        m_closed = style->standardIcon(QStyle::SP_DirClosedIcon);
        m_folder = folder;
        m_chain = std::move(chain);
        m_subfolders = std::move(subfolders);
        setCount(m_chain.size() + m_subfolders.size());
        endResetModel();
    }
    // Puts the subfolders after the chain, which keeps its rows.
    void setSubfolders(QStringList subfolders) {
        if (!m_subfolders.isEmpty()) {
            beginResetModel();
            m_subfolders = std::move(subfolders);
            setCount(m_chain.size() + m_subfolders.size());
            endResetModel();
        } else if (!subfolders.isEmpty()) {
            beginInsertRows(QModelIndex(), chainSize(),
                            int(m_chain.size() + subfolders.size()) - 1);
            m_subfolders = std::move(subfolders);
            setCount(m_chain.size() + m_subfolders.size());
            endInsertRows();
        }
    }
    const QList<FolderStep>& chain() const { return m_chain; }
    int chainSize() const { return int(m_chain.size()); }
    QString label(int row) const {
        return row < chainSize() ? m_chain[row].label : m_subfolders[row - chainSize()];
    }
    QString path(int row) const {
        return row < chainSize() ? m_chain[row].path
                                 : joinPath(m_folder, m_subfolders[row - chainSize()]);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid))
            return QVariant();
        const int row = index.row();
        const bool ancestor = row < chainSize();
        switch (role) {
        case Qt::DisplayRole:
            return label(row);
        case Qt::DecorationRole:
            return ancestor ? m_open : m_closed;
        case PathRole:
            return path(row);
        case DepthRole:
            return ancestor ? row : chainSize();
        default:
            return QVariant();
        }
    }

private:
    QIcon m_open;
    QIcon m_closed;
    QString m_folder;
    QList<FolderStep> m_chain;
    QStringList m_subfolders;
};

// One folder's reading. Whoever takes it first, a worker or complete(),
// reads the folder, or drop() closes it unread; only that one touches the
// reader.
struct FolderReading::Task {
    explicit Task(FolderReader folder) : reader(std::move(folder)) {}

    bool take() { return !taken.exchange(true); }
    void read() {
        FolderContents contents = reader->read([this] { return promise.isCanceled(); });
        reader.reset();
        promise.addResult(std::move(contents)); // nothing is added once cancelled
        promise.finish();
    }
    void close() {
        reader.reset();
        promise.finish();
    }

    std::optional<FolderReader> reader;
    QPromise<FolderContents> promise;
    std::atomic<bool> taken{false};
};

namespace {

std::function<void(QThreadPool&)>& readingPoolHook() {
    static std::function<void(QThreadPool&)> hook;
    return hook;
}

} // namespace

void setReadingPoolHook(std::function<void(QThreadPool&)> hook) {
    readingPoolHook() = std::move(hook);
}

FolderReading::FolderReading(QObject* parent) : QObject(parent), m_pool(new QThreadPool(this)) {
    // One worker may still be on its last entry of a folder left behind
    // while the next one begins.
    m_pool->setMaxThreadCount(2);
    if (readingPoolHook())
        readingPoolHook()(*m_pool);
}

FolderReading::~FolderReading() {
    drop();
    m_pool->waitForDone();
}

void FolderReading::start(FolderReader reader) {
    drop();
    m_folder = reader.path();
    m_task = std::make_shared<Task>(std::move(reader));
    // Started here, so that a wait before the worker picks it up waits.
    m_task->promise.start();
    m_watcher = new QFutureWatcher<FolderContents>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &FolderReading::deliver);
    m_watcher->setFuture(m_task->promise.future());
    m_pool->start([task = m_task] {
        if (task->take())
            task->read();
    });
}

void FolderReading::drop() {
    if (!m_task)
        return;
    m_watcher->disconnect(this);
    m_watcher->cancel(); // a worker's reading stops at its next entry
    if (m_task->take())
        m_task->close(); // no worker has begun it
    m_watcher->deleteLater();
    m_watcher = nullptr;
    m_task.reset();
}

void FolderReading::complete() {
    if (!m_task)
        return;
    if (m_task->take())
        m_task->read();
    else
        m_watcher->waitForFinished();
    deliver();
}

void FolderReading::deliver() {
    if (!m_watcher)
        return;
    QFutureWatcher<FolderContents>* watcher = std::exchange(m_watcher, nullptr);
    watcher->disconnect(this);
    QFuture<FolderContents> future = watcher->future();
    watcher->deleteLater();
    m_task.reset();
    const FolderContents contents =
        future.resultCount() > 0 ? future.takeResult() : FolderContents{};
    emit arrived(m_folder, contents);
}

void FolderEntriesView::waitForReading() const {
    if (m_reading)
        m_reading->complete();
}

bool FolderEntriesView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
        waitForReading();
        break;
    default:
        break;
    }
    return QListView::event(event);
}

bool FolderEntriesView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::ToolTip:
    case QEvent::TouchBegin:
        waitForReading();
        break;
    default:
        break;
    }
    return QListView::viewportEvent(event);
}

void FolderEntriesView::showRows(QAbstractItemModel* rows, QAbstractItemDelegate* delegate,
                                 std::function<void()> picked) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(delegate);
    setModel(rows);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, picked] {
        if (!m_filling && selectionModel()->hasSelection())
            picked();
    });
    connect(this, &QListView::clicked, this, [this, picked] {
        if (!m_filling)
            picked();
    });
}

FolderListBox::FolderListBox(QWidget* parent)
    : FolderEntriesView(parent), m_rows(new FolderRows(this)), m_delegate(new RowDelegate(this)) {
    showRows(m_rows, m_delegate, [this] { emit entrySelected(); });
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (!m_filling && index.isValid())
            emit openRequested(m_rows->path(index.row()));
    });
}

void FolderListBox::setPath(const QString& folder, const QStringList& subfolders) {
    QList<FolderStep> chain = folderChain(folder);
    m_filling = true;
    measureWidest(chain, subfolders);
    const int open = int(chain.size()) - 1;
    m_rows->setFolder(folder, std::move(chain), subfolders, style());
    if (open >= 0) {
        const QModelIndex openIndex = m_rows->index(open);
        selectionModel()->setCurrentIndex(openIndex, QItemSelectionModel::ClearAndSelect);
        scrollTo(openIndex);
    }
    m_path = folder;
    m_filling = false;
}

void FolderListBox::setSubfolders(const QStringList& subfolders) {
    m_filling = true;
    measureWidest(m_rows->chain(), subfolders);
    m_rows->setSubfolders(subfolders);
    m_filling = false;
}

void FolderListBox::measureWidest(const QList<FolderStep>& chain, const QStringList& subfolders) {
    NameWidths width(fontMetrics());
    const int indent = fontMetrics().averageCharWidth();
    QString widest;
    int widestDepth = 0;
    int widestWidth = -1;
    auto consider = [&](const QString& label, int depth) {
        const int w = width(label) + indent * depth;
        if (w > widestWidth) {
            widest = label;
            widestDepth = depth;
            widestWidth = w;
        }
    };
    for (int depth = 0; depth < chain.size(); ++depth)
        consider(chain[depth].label, depth);
    for (const QString& name : subfolders)
        consider(name, int(chain.size()));
    m_delegate->setWidest(widest, widestDepth);
}

QString FolderListBox::selectedPath() const {
    waitForReading();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? m_path : m_rows->path(selected.first().row());
}

QStringList FolderListBox::entries() const {
    waitForReading();
    QStringList labels;
    for (int row = 0; row < count(); ++row)
        labels.append(m_rows->label(row));
    return labels;
}

int FolderListBox::count() const {
    waitForReading();
    return m_rows->rowCount();
}

FileListBox::FileListBox(QWidget* parent)
    : FolderEntriesView(parent), m_rows(new FileRows(this)), m_delegate(new RowDelegate(this)) {
    showRows(m_rows, m_delegate, [this] { emit entryClicked(); });
}

// A click narrows the list to the clicked file, which moves away from the
// pointer; the second press of a double click then lands beside it and must
// not drop the choice.
void FileListBox::mousePressEvent(QMouseEvent* event) {
    if (!indexAt(event->position().toPoint()).isValid()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selectionModel()->hasSelection()) {
        event->accept();
        emit entryChosen();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
}

void FileListBox::setFolder(const QString& folder, QStringList names) {
    m_folder = folder;
    m_filling = true;
    m_rows->setNames(std::move(names));
    m_filling = false;
    m_folded = FoldedNames(m_rows->names());
    measureNames();
    applyPattern();
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    applyPattern();
}

void FileListBox::applyPattern() {
    NamePattern(m_pattern).matching(m_folded, m_matches);
    showMatches();
}

void FileListBox::showMatches() {
    if (m_matches == m_rows->rows())
        return; // nothing to redo, and the selection stays as it is
    // The current entry stays current, and selected if it was, while shown.
    qsizetype kept = -1;
    bool keptSelected = false;
    if (const QModelIndex current = currentIndex(); current.isValid()) {
        kept = m_rows->rows()[size_t(current.row())];
        keptSelected = selectionModel()->isSelected(current);
    }
    qsizetype widest = -1;
    for (const qsizetype r : m_matches) {
        if (widest < 0 || m_widths[size_t(r)] > m_widths[size_t(widest)])
            widest = r;
    }
    m_filling = true;
    m_delegate->setWidest(widest < 0 ? QString() : m_rows->names()[widest], 0);
    m_rows->swapRows(m_matches);
    if (kept >= 0) {
        const std::vector<qsizetype>& shown = m_rows->rows();
        const auto at = std::lower_bound(shown.begin(), shown.end(), kept);
        if (at != shown.end() && *at == kept) {
            selectionModel()->setCurrentIndex(m_rows->index(int(at - shown.begin())),
                                              keptSelected ? QItemSelectionModel::ClearAndSelect
                                                           : QItemSelectionModel::NoUpdate);
        }
    }
    m_filling = false;
}

void FileListBox::measureNames() {
    const QStringList& names = m_rows->names();
    NameWidths width(fontMetrics());
    m_widths.resize(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        m_widths[size_t(i)] = width(names[i]);
}

QStringList FileListBox::shownNames() const {
    waitForReading();
    QStringList names;
    names.reserve(count());
    for (int row = 0; row < count(); ++row)
        names.append(m_rows->name(row));
    return names;
}

QString FileListBox::selectedName() const {
    waitForReading();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : m_rows->name(selected.first().row());
}

int FileListBox::count() const {
    waitForReading();
    return m_rows->rowCount();
}

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling && currentIndex() >= 0)
            emit driveChosen(drive());
    });
}

void DriveListBox::setDrives(const QStringList& drives) {
    m_filling = true;
    clear();
    for (const QString& drive : drives) {
        const QString name = QStorageInfo(drive).name();
        const QString text =
            name.isEmpty() || name == drive ? drive : drive + QStringLiteral(" [") + name + u']';
        addItem(text, drive);
    }
    m_filling = false;
}

QStringList DriveListBox::drives() const {
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemData(i).toString());
    return list;
}

QString DriveListBox::drive() const {
    return currentData().toString();
}

void DriveListBox::showDrive(const QString& drive) {
    const int index = findData(drive);
    if (index < 0)
        return;
    m_filling = true;
    setCurrentIndex(index);
    m_filling = false;
}

} // namespace qdv::files
