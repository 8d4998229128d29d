#include "files/FileSelectionLists.h"

#include "files/FileSelection.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>

namespace qdv::files {

namespace {

constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

// Indents each folder entry by its depth below the root.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(indent(option) * index.data(DepthRole).toInt(), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += indent(option) * index.data(DepthRole).toInt();
        return size;
    }

private:
    static int indent(const QStyleOptionViewItem& option) {
        return option.fontMetrics.averageCharWidth();
    }
};

} // namespace

// Rows of one height are measured once, on one row; that row is measured as
// the widest name on show, so that the list still scrolls sideways to the
// end of every name.
class WidestRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setWidestText(const QString& text) { m_widest = text; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem measured(option);
        initStyleOption(&measured, index);
        if (!m_widest.isEmpty())
            measured.text = m_widest;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        return style->sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(), widget);
    }

private:
    QString m_widest;
};

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !selectedItems().isEmpty())
            emit entrySelected();
    });
    connect(this, &QListWidget::itemClicked, this, [this] {
        if (!m_filling)
            emit entrySelected();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (!m_filling && item)
            emit openRequested(item->data(PathRole).toString());
    });
}

void FolderListBox::setPath(const QString& folder, const QStringList& subfolders) {
    const QList<FolderStep> chain = folderChain(folder);

    m_filling = true;
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem* openItem = nullptr;
    for (int depth = 0; depth < chain.size(); ++depth) {
        auto* item = new QListWidgetItem(open, chain[depth].label, this);
        item->setData(PathRole, chain[depth].path);
        item->setData(DepthRole, depth);
        openItem = item;
    }
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(closed, name, this);
        item->setData(PathRole, joinPath(folder, name));
        item->setData(DepthRole, int(chain.size()));
    }
    if (openItem) {
        setCurrentItem(openItem);
        scrollToItem(openItem);
    }
    m_path = folder;
    m_filling = false;
}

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

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent), m_delegate(new WidestRowDelegate(this)) {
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
    m_rows.clear();
    m_filling = false;
    applyPattern();
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    applyPattern();
}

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

void FileListBox::showRows(std::vector<qsizetype> rows, bool again) {
    if (!again && rows == m_rows)
        return; // nothing to redo, and the selection stays as it is
    // The current entry stays current, and selected if it was, while shown.
    qsizetype kept = -1;
    bool keptSelected = false;
    if (const QListWidgetItem* current = currentItem()) {
        kept = m_rows[size_t(row(current))];
        keptSelected = current->isSelected();
    }
    QStringList labels;
    labels.reserve(qsizetype(rows.size()));
    qsizetype widest = -1;
    for (const qsizetype r : rows) {
        labels.append(m_names[r]);
        if (widest < 0 || m_widths[size_t(r)] > m_widths[size_t(widest)])
            widest = r;
    }
    m_filling = true;
    m_delegate->setWidestText(widest < 0 ? QString() : m_names[widest]);
    clear();
    addItems(labels);
    m_rows = std::move(rows);
    if (kept >= 0) {
        const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), kept);
        if (at != m_rows.end() && *at == kept) {
            setCurrentRow(int(at - m_rows.begin()), keptSelected
                                                        ? QItemSelectionModel::ClearAndSelect
                                                        : QItemSelectionModel::NoUpdate);
        }
    }
    m_filling = false;
}

// Widths summed per character from a table: enough to find the widest name,
// which the delegate then measures properly, without laying out every name.
void FileListBox::measureNames() {
    const QFontMetrics metrics = fontMetrics();
    std::array<int, 0x80> ascii;
    ascii.fill(-1);
    m_widths.assign(size_t(m_names.size()), 0);
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const QString& name = m_names[i];
        int width = 0;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                width = metrics.horizontalAdvance(name);
                break;
            }
            if (ascii[u] < 0)
                ascii[u] = metrics.horizontalAdvance(c);
            width += ascii[u];
        }
        m_widths[size_t(i)] = width;
    }
}

void FileListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_names.isEmpty()) {
        measureNames();
        showRows(m_rows, true); // the widest name may be another one now
    }
}

QStringList FileListBox::shownNames() const {
    QStringList names;
    for (int row = 0; row < count(); ++row) {
        if (!isRowHidden(row))
            names.append(item(row)->text());
    }
    return names;
}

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
