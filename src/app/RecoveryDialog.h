// SPDX-License-Identifier: MIT
// RecoveryDialog: the unsaved analyses that programs which ended left, to restore one, discard some
// or keep all.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QTreeWidget;

// "Unsaved analyses": shown at start-up where instances that no longer run
// left more than one recovery copy, in place of one question for each.
// The list shows each copy's company, SBU count and time of change, newest
// first, and takes one or more choices. "&Restore" takes up the one chosen
// (Enter, or a double click, does too), "&Discard" takes the chosen ones
// off the list to be deleted, "&Keep All for Later" (Esc, or closing the
// window) ends with what is left for the next start. It only collects the
// choice; RecoveryCommands deletes and restores.

namespace qdv::app {

class RecoveryDialog : public QDialog {
    Q_OBJECT
public:
    struct Entry {
        QString company;
        int sbus = 0;
        QDateTime changed; // UTC
    };
    struct Choice {
        int restore = -1;         // the entry to restore, -1 for none
        std::vector<int> discard; // the entries to delete, in the list's order
    };

    explicit RecoveryDialog(std::vector<Entry> entries, QWidget* parent = nullptr);

    // What the user chose, once the dialog has ended.
    const Choice& choice() const { return m_choice; }
    QTreeWidget* list() const { return m_list; }

private:
    void restoreChosen();
    void discardChosen();
    void updateButtons();
    std::vector<int> chosen() const;

    std::vector<Entry> m_entries;
    Choice m_choice;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_restore = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_keep = nullptr;
};

} // namespace qdv::app
