// SPDX-License-Identifier: MIT
#include "app/RecoveryDialog.h"

#include "model/NumberFormat.h"
#include "ui/FixedDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qdv::app {

namespace {

// Where an item keeps the number of its entry.
constexpr int EntryRole = Qt::UserRole;

} // namespace

// Entries are listed in the order given, and their positions in that order are the numbers that
// choice() reports.
RecoveryDialog::RecoveryDialog(std::vector<Entry> entries, QWidget* parent)
    : QDialog(parent), m_entries(std::move(entries)) {
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(QStringLiteral("Unsaved analyses"));
    setSizeGripEnabled(true);
    // Modal at the start: minimised, nothing would show where it went.
    ui::restoreWhenMinimised(this);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("These analyses were not saved before their program ended. Restore one "
                       "of them, discard the ones you choose, or keep them all for the next "
                       "start."),
        this);
    intro->setObjectName(QStringLiteral("Intro"));
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    auto* caption = new QLabel(QStringLiteral("&Analyses not saved:"), this);
    caption->setObjectName(QStringLiteral("ListCaption"));
    layout->addWidget(caption);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("Copies"));
    m_list->setAccessibleName(QStringLiteral("Analyses not saved"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Company / Destination"), QStringLiteral("SBUs"),
                             QStringLiteral("Last changed")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setTextElideMode(Qt::ElideRight);
    // The caption's Alt+A reaches the list only through this buddy.
    caption->setBuddy(m_list);
    const QLocale locale = QLocale::system();
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const Entry& e = m_entries[std::size_t(i)];
        // The date is no number of the analysis: it is shown as the user's
        // locale writes dates.
        auto* item = new QTreeWidgetItem(
            m_list, {e.company, format(e.sbus, QStringLiteral("0")),
                     locale.toString(e.changed.toLocalTime(), QLocale::ShortFormat)});
        // The number is kept in the item because rows move up when others are discarded, while
        // Choice must go on naming the entries as they were passed in.
        item->setData(0, EntryRole, i);
        // Shows the whole name where the column cuts it short.
        item->setToolTip(0, e.company);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    QHeaderView* header = m_list->header();
    // The last column would otherwise take the spare width, which is meant for the company names.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    layout->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_restore = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    m_restore->setObjectName(QStringLiteral("Restore"));
    m_discard = buttons->addButton(QStringLiteral("&Discard"), QDialogButtonBox::DestructiveRole);
    m_discard->setObjectName(QStringLiteral("Discard"));
    m_keep =
        buttons->addButton(QStringLiteral("&Keep All for Later"), QDialogButtonBox::RejectRole);
    m_keep->setObjectName(QStringLiteral("Keep"));
    // Without this, Enter would press whichever button has the focus. Now it goes to Restore, the
    // default button, even when Discard or Keep has the focus.
    for (QPushButton* b : {m_restore, m_discard, m_keep})
        b->setAutoDefault(false);
    m_restore->setDefault(true);
    layout->addWidget(buttons);

    connect(m_restore, &QPushButton::clicked, this, &RecoveryDialog::restoreChosen);
    connect(m_discard, &QPushButton::clicked, this, &RecoveryDialog::discardChosen);
    // Rejecting does not undo earlier discards: they stay in m_choice, and the caller reads it
    // however the dialog ended.
    connect(m_keep, &QPushButton::clicked, this, &QDialog::reject);
    // A double click passes the same check as the button, so it does nothing unless exactly one
    // row is selected.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &RecoveryDialog::restoreChosen);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &RecoveryDialog::updateButtons);

    // In this selection mode making a row current also selects it, so Restore can be used at once.
    if (QTreeWidgetItem* first = m_list->topLevelItem(0))
        m_list->setCurrentItem(first);
    m_list->setFocus();
    // Needed for an empty list, where no selection change has set the buttons.
    updateButtons();
    resize(sizeHint().expandedTo(
        QSize(fontMetrics().averageCharWidth() * 72, fontMetrics().height() * 18)));
}

// Gives entry numbers, not rows, from top to bottom. Once the first of three rows is discarded,
// row 0 holds entry 1.
std::vector<int> RecoveryDialog::chosen() const {
    std::vector<int> entries;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (item->isSelected())
            entries.push_back(item->data(0, EntryRole).toInt());
    }
    return entries;
}

void RecoveryDialog::updateButtons() {
    const std::size_t n = chosen().size();
    m_restore->setEnabled(n == 1);
    m_discard->setEnabled(n >= 1);
}

void RecoveryDialog::restoreChosen() {
    const std::vector<int> entries = chosen();
    if (entries.size() != 1)
        return;
    // This entry cannot be in m_choice.discard as well, since discarded rows have left the list.
    m_choice.restore = entries.front();
    accept();
}

void RecoveryDialog::discardChosen() {
    // Collected before the loop below deletes the items that hold the numbers.
    const std::vector<int> entries = chosen();
    if (entries.empty())
        return;
    int next = -1;
    // Goes from the bottom up, so taking a row off does not shift those still to be visited. next
    // ends as the topmost row taken: with rows 1 and 3 of five gone it is 1, where old row 2 now
    // stands. With rows 3 and 4 gone it is 3, which is capped below to row 2, the last one left.
    for (int row = m_list->topLevelItemCount() - 1; row >= 0; --row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (!item->isSelected())
            continue;
        next = row;
        // Taking an item off the list hands over its ownership, so it must be deleted here.
        delete m_list->takeTopLevelItem(row);
    }
    m_choice.discard.insert(m_choice.discard.end(), entries.begin(), entries.end());
    // Discards made in several rounds can arrive out of order: entry 2 and then entry 0 become 0,
    // 2.
    std::sort(m_choice.discard.begin(), m_choice.discard.end());
    // With nothing left to choose the dialog ends by itself, and restore is still -1.
    if (m_list->topLevelItemCount() == 0) {
        accept();
        return;
    }
    // The focus stays in the list, on the row after the ones taken off.
    m_list->setCurrentItem(m_list->topLevelItem(std::min(next, m_list->topLevelItemCount() - 1)));
    m_list->setFocus();
    updateButtons();
}

} // namespace qdv::app
