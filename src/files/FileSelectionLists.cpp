#include "files/FileSelectionLists.h"

#include "files/FileSelection.h"

#include <QDir>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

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

bool FolderListBox::setPath(const QString& path) {
    const QString folder = cleanFolder(path);
    if (!canListFolder(folder))
        return false;
    const QStringList subfolders =
        QDir(QDir::fromNativeSeparators(folder))
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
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
    return true;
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

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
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

void FileListBox::setFolder(const QString& folder) {
    m_folder = folder;
    const QStringList names = QDir(QDir::fromNativeSeparators(folder))
                                  .entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    m_filling = true;
    clear();
    addItems(names);
    m_filling = false;
    applyPattern();
}

void FileListBox::setPattern(const QString& pattern) {
    m_pattern = pattern;
    applyPattern();
}

void FileListBox::applyPattern() {
    m_filling = true;
    for (int row = 0; row < count(); ++row)
        setRowHidden(row, !matchesPattern(item(row)->text(), m_pattern));
    if (QListWidgetItem* current = currentItem(); current && isRowHidden(row(current))) {
        clearSelection();
        setCurrentItem(nullptr);
    }
    m_filling = false;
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
