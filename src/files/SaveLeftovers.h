// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// Leftovers of saves that were cut off. QSaveFile writes the new file
// without a name, links it beside the target as NAME.XXXXXX and renames
// that over the target; a process killed between the two leaves NAME.XXXXXX
// behind, the target whole. Each save keeps a record of its new file in a
// folder of the user's own, locked while the save runs, written once the
// new file holds all its bytes. A later save removes such a file only when
// it is provably the one recorded: the same device and inode, and what a
// reused inode cannot repeat, the file's birth time and the digest of its
// bytes, under a leftover's name, the user's, with no other name, and last
// written before this process began. Where the file system tells no birth
// time, nothing is recorded and nothing removed: a stray file is a
// nuisance, a deleted one a loss.
//
// A record is a file <device>-<inode> (hexadecimal) in saveRecordFolder():
//   /home/ann/acme.qdv                 the file the save replaces
//   born 1714555800.250000000          the new file's birth time
//   sha256 9f2c...                     the digest of its bytes

namespace qdv::files {

// $XDG_STATE_HOME/quadrivel/saving, by default ~/.local/state/quadrivel/saving.
QString saveRecordFolder();

// `entry` is the name QSaveFile gives the new file of a save of `name`:
// NAME, a dot and six letters or digits.
bool isLeftoverName(const QString& entry, const QString& name);

// When this process began, near enough: when the program was loaded.
std::chrono::system_clock::time_point processStart();

// The record of one save to `target` whose new file, open as `fd`, holds
// every byte of the save (written and flushed), from its making until it
// goes, which tells that the save has ended. Without a private folder for
// records, or where the file's birth time cannot be had, the save goes on
// unrecorded.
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
// runs, that are provably the files recorded and that were last written
// before `before`; the full paths removed. The records of any target whose
// file is gone or does not match go too, the file left as it is.
QStringList removeSaveLeftovers(const QString& target,
                                std::chrono::system_clock::time_point before = processStart());

} // namespace qdv::files
