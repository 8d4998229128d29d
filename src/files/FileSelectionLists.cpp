/*
 * Fills the dialog's folder, file and drive lists and turns what the user does in them into
 * signals carrying or announcing a choice. Each widget raises m_filling while its own code
 * rebuilds or moves the selection, and its signal handlers stay silent meanwhile, so that showing
 * a state is not mistaken for choosing it. The folder and file lists share a delegate that must be
 * told the widest entry before the rows are added. The file list keeps the names of its folder and
 * shows a filtered subset of them, so setFolder supplies the names that later setPattern calls
 * select from.
 */
#include "files/FileSelectionLists.h"

#include "files/FileSelection.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>

namespace qdv::files {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

// Width of a name in a font, summed per character from a table: near enough
// to find the widest of many names without laying each one out. Names
// beyond ASCII are measured whole.
class NameWidths {
public:
    // -1 marks a character not measured yet; 0 would not do, since a character may have no width.
    explicit NameWidths(const QFontMetrics& metrics) : m_metrics(metrics) { m_ascii.fill(-1); }

    int operator()(const QString& name) {
        int width = 0;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            // The sum gathered so far is dropped here: one character beyond ASCII makes the whole
            // name go through the font metrics.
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
        // Only the left edge moves. With an average character 7 pixels wide, an entry at depth 3
        // starts 21 pixels further right. File entries carry no depth, which reads as 0 and leaves
        // them in place.
        indented.rect.adjust(indent(option) * index.data(DepthRole).toInt(), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem measured(option);
        // Takes font and icon from the measured row, so that the icon's room is counted even when
        // the text is replaced below.
        initStyleOption(&measured, index);
        int depth = index.data(DepthRole).toInt();
        // With no widest text set, the row is measured by its own text and depth.
        if (!m_widest.isEmpty()) {
            measured.text = m_widest;
            depth = m_widestDepth;
        }
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(), widget);
        // Must add the same indent that paint takes away on the left, or the deepest names would
        // be cut off.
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

FolderListBox::FolderListBox(QWidget* parent)
    : QListWidget(parent), m_delegate(new RowDelegate(this)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(m_delegate);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !selectedItems().isEmpty())
            emit entrySelected();
    });
    // Clicking the entry that is already selected changes no selection, so the click is reported
    // too. A click on another entry can therefore emit entrySelected twice, and receivers must
    // bear the repeat.
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (!m_filling)
            emit entrySelected();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!m_filling && item)
            emit openRequested(item->data(PathRole).toString());
    });
}

// Rows are the folder's ancestors, the folder itself, then its subfolders one level deeper. For
// /srv/data with one subfolder, rows 0 to 2 are the chain at depths 0 to 2, and row 3 is the
// subfolder at depth 3.
void FolderListBox::setPath(const QString& folder, const QStringList& subfolders) {
    const QList<FolderStep> chain = folderChain(folder);

    NameWidths width(fontMetrics());
    const int indent = fontMetrics().averageCharWidth();
    QString widest;
    int widestDepth = 0;
    int widestWidth = -1;
    auto consider = [&](const QString& label, int depth) {
        // The indent counts towards the width: with 7 pixel steps, a 56 pixel name at depth 3
        // needs 77 and beats a 70 pixel name at the root.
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

    // Clearing the list and selecting the open folder below both change the selection; without the
    // flag they would be reported as the user's choice.
    m_filling = true;
    clear();
    m_delegate->setWidest(widest, widestDepth);
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QStringList labels;
    labels.reserve(chain.size() + subfolders.size());
    for (const FolderStep& step : chain)
        labels.append(step.label);
    labels.append(subfolders);
    addItems(labels);
    {
        // The view lays the new rows out after this anyway; a change signal
        // for every icon and path would cost more than the reading.
        const QSignalBlocker quiet(model());
        for (int row = 0; row < count(); ++row) {
            QListWidgetItem* entry = item(row);
            const bool ancestor = row < chain.size();
            entry->setIcon(ancestor ? open : closed);
            entry->setData(PathRole, ancestor ? chain[row].path
                                              : joinPath(folder, subfolders[row - chain.size()]));
            entry->setData(DepthRole, ancestor ? row : int(chain.size()));
        }
    }
    // The last link of the chain is the folder on show; it becomes the current entry.
    QListWidgetItem* openItem = chain.isEmpty() ? nullptr : item(int(chain.size()) - 1);
    if (openItem) {
        setCurrentItem(openItem);
        scrollToItem(openItem);
    }
    m_path = folder;
    m_filling = false;
}

// With nothing selected, the folder last given to setPath stands in.
QString FolderListBox::selectedPath() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? m_path : selected.first()->data(PathRole).toString();
}

QStringList FolderListBox::entries() const {
    QStringList labels;
    for (int row = 0; row < count(); ++row)
        labels.append(item(row)->text());
    return labels;
}

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent), m_delegate(new RowDelegate(this)) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(m_delegate);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !selectedItems().isEmpty())
            emit entryClicked();
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (!m_filling)
            emit entryClicked();
    });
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
    QListWidget::mousePressEvent(event);
}

// Acts on the selected file wherever the pointer is, because the list may have moved under it
// since the first press.
void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !selectedItems().isEmpty()) {
        event->accept();
        emit entryChosen();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void FileListBox::setFolder(const QString& folder, QStringList names) {
    m_folder = folder;
    m_names = std::move(names);
    measureNames();
    m_filling = true;
    clear();
    // m_rows holds indices into the previous folder's names. Left in place, equal indices in the
    // new folder would make showRows return early over a list that was just emptied.
    m_rows.clear();
    m_filling = false;
    applyPattern();
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    applyPattern();
}

// Walks the names in order, so the indices come out ascending, which the binary search in showRows
// relies on.
void FileListBox::applyPattern() {
    const NamePattern pattern(m_pattern);
    std::vector<qsizetype> rows;
    if (pattern.matchesEverything())
        rows.reserve(size_t(m_names.size()));
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (pattern.matches(m_names[i]))
            rows.push_back(i);
    }
    showRows(std::move(rows));
}

void FileListBox::showRows(std::vector<qsizetype> rows) {
    if (rows == m_rows)
        return; // nothing to redo, and the selection stays as it is
    // The current entry stays current, and selected if it was, while shown.
    qsizetype kept = -1;
    bool keptSelected = false;
    if (const QListWidgetItem* current = currentItem()) {
        // List row n shows the name at m_rows[n]. The index into m_names is remembered rather than
        // the row, since filtering shifts rows but not names.
        kept = m_rows[size_t(row(current))];
        keptSelected = current->isSelected();
    }
    QStringList labels;
    labels.reserve(qsizetype(rows.size()));
    qsizetype widest = -1;
    for (const qsizetype r : rows) {
        labels.append(m_names[r]);
        // Uses the widths measured once per folder, so that a change of pattern measures no text
        // again.
        if (widest < 0 || m_widths[size_t(r)] > m_widths[size_t(widest)])
            widest = r;
    }
    m_filling = true;
    // Has to come before the rows are added, as the view takes its one measurement from the
    // delegate. An empty text goes with an empty list.
    m_delegate->setWidest(widest < 0 ? QString() : m_names[widest], 0);
    clear();
    addItems(labels);
    m_rows = std::move(rows);
    if (kept >= 0) {
        // With m_rows 0, 3, 7, a kept index 3 is found at row 1. A kept 5 lands on 7, which
        // differs, so no entry is made current.
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), kept);
        if (at != m_rows.end() && *at == kept) {
            setCurrentRow(int(at - m_rows.begin()), keptSelected
                                                        ? QItemSelectionModel::ClearAndSelect
                                                        : QItemSelectionModel::NoUpdate);
        }
    }
    m_filling = false;
}

// Keeps m_widths parallel to m_names; it must run whenever the names are replaced.
void FileListBox::measureNames() {
    NameWidths width(fontMetrics());
    m_widths.resize(size_t(m_names.size()));
    for (qsizetype i = 0; i < m_names.size(); ++i)
        m_widths[size_t(i)] = width(m_names[i]);
}

QStringList FileListBox::shownNames() const {
    QStringList names;
    for (int row = 0; row < count(); ++row) {
        if (!isRowHidden(row))
            names.append(item(row)->text());
    }
    return names;
}

// Goes by the selection, not the current entry, which showRows may restore unselected; empty when
// nothing is selected.
QString FileListBox::selectedName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling && currentIndex() >= 0)
            emit driveChosen(drive());
    });
}

void DriveListBox::setDrives(const QStringList& drives) {
    // A combo box makes its first added item current by itself, which would otherwise emit
    // driveChosen for a drive nobody picked.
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

// Shows a drive without emitting driveChosen. A drive not in the list leaves the current one as it
// is.
void DriveListBox::showDrive(const QString& drive) {
    const int index = findData(drive);
    if (index < 0)
        return;
    m_filling = true;
    setCurrentIndex(index);
    m_filling = false;
}

} // namespace qdv::files
