// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// Leftovers of saves that were cut off. QSaveFile writes the new file
// without a name, links it beside the target as NAME.XXXXXX and renames
// that over the target; a process killed between the two leaves NAME.XXXXXX
// behind, the target whole. Each save keeps a record of its new file (which
// file, for which target) in a folder of the user's, locked while the save
// runs. A later save of the same target removes the files of records whose
// save no longer runs and that were last written before this process began:
// never a file the user made, whatever its name, nor one of a save under
// way.

namespace qdv::files {

// $XDG_STATE_HOME/quadrivel/saving, by default ~/.local/state/quadrivel/saving.
QString saveRecordFolder();

// When this process began, near enough: when the program was loaded.
std::chrono::system_clock::time_point processStart();

// The record of one save to `target` writing the open file `fd`, from its
// making until it goes, which tells that the save has ended. Without a
// folder for records the save goes on unrecorded.
class SaveRecord {
public:
    SaveRecord(const QString& target, int fd);
    ~SaveRecord();
    SaveRecord(const SaveRecord&) = delete;
    SaveRecord& operator=(const SaveRecord&) = delete;

    bool recorded() const { return m_fd >= 0; }

private:
    QString m_path;
    int m_fd = -1;
};

// Removes the recorded leftovers of saves to `target` whose save no longer
// runs and that were last written before `before`, and the records that no
// longer name a file; the full paths removed.
QStringList removeSaveLeftovers(const QString& target,
                                std::chrono::system_clock::time_point before = processStart());

} // namespace qdv::files
