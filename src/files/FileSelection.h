// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The path rules of the file selection dialog, free of widgets: separators,
// roots, the shortened folder label, name patterns, drives and the three
// branches of OK.

namespace qdv::files {

// The platform's separator; '/' is accepted everywhere because Qt reads it.
QChar separator();
bool isSeparator(QChar c);

// Length of the root at the start of a path: "C:\" (3) on Windows, "/" (1)
// on POSIX, 0 for a relative path.
int rootLength(const QString& path);

// True when the path is a root (only its root part).
bool isRoot(const QString& path);

// Absolute, cleaned, native form of a folder path.
QString cleanFolder(const QString& path);

// A typed folder, relative ones taken from `base` (the folder on show).
QString resolveFolder(const QString& base, const QString& typed);

// folder + separator (unless the folder already ends with one) + name.
QString joinPath(const QString& folder, const QString& name);

// Existing folder whose entries can be listed by this process.
bool canListFolder(const QString& path);

// The folder label's text. A path wider than `limitTwips` is shown as its
// root, "..." + separator and its last component (C:\...\Analyses,
// /.../Analyses). A path with no folder between the root and the last
// component stays whole: shortening it would hide nothing.
inline constexpr int DirLabelWidthTwips = 2055;
QString dirLabelText(const QString& path, int pathWidthTwips, int limitTwips = DirLabelWidthTwips);

// Names case folded once, code unit for code unit as NamePattern folds
// them, into one block of text: matching a pattern against all of them then
// reads memory in order and folds nothing again.
class FoldedNames {
public:
    FoldedNames() = default;
    explicit FoldedNames(const QStringList& names);

    qsizetype size() const { return qsizetype(m_ends.size()); }
    QStringView operator[](qsizetype i) const {
        const qsizetype from = i == 0 ? 0 : m_ends[size_t(i) - 1];
        return QStringView(m_text).sliced(from, m_ends[size_t(i)] - from);
    }

private:
    QString m_text;
    std::vector<qsizetype> m_ends;
};

// A wildcard pattern compiled once and matched against many names, without
// regard to letter case and without copying them: '*' any run, '?' one
// character. A blank pattern and "*.*" match every name. "*.qdv" is kept as
// its runs between stars, "" and ".qdv", so it is only a suffix test.
class NamePattern {
public:
    explicit NamePattern(const QString& pattern = QString());

    bool matches(QStringView name) const;
    bool matchesEverything() const { return m_everything; }
    // Puts the indices of the names that match, in order, into `found`,
    // whose room is used again: filtering at every keystroke then takes
    // no new memory.
    void matching(const FoldedNames& names, std::vector<qsizetype>& found) const;

private:
    struct Run {
        qsizetype from;
        qsizetype size;
    };
    // `Fold` gives the folded unit of a name at an index.
    template <typename Fold> bool matchesWith(QStringView name, Fold fold) const;
    template <typename Fold>
    bool runMatchesAt(const Run& run, QStringView name, qsizetype at, Fold fold) const;

    QString m_folded; // the trimmed pattern, case folded
    std::vector<Run> m_runs;
    bool m_everything = false;
    bool m_hasStar = false;
};

bool matchesPattern(const QString& name, const QString& pattern);

// Sorts names as the lists show them: by name without regard to letter case,
// as QDir::Name | QDir::IgnoreCase does; names that differ only in case by
// their code units, so that the order does not depend on the reading.
void sortByName(QStringList& names);

// A folder's entries, read in one pass, hidden ones left out, each list in
// name order. Symbolic links count as what they point to; broken links,
// devices, pipes and sockets are in neither list.
struct FolderContents {
    QStringList folders;
    QStringList files;
};

// A folder opened for listing. Opening tells at once whether the folder can
// be listed; reading its entries can take long (a big folder, a network
// share) and may run on another thread.
class FolderReader {
public:
    // Empty when the folder cannot be listed (see canListFolder).
    static std::optional<FolderReader> open(const QString& path);

    FolderReader(FolderReader&& other) noexcept;
    FolderReader& operator=(FolderReader&& other) noexcept;
    ~FolderReader();

    const QString& path() const { return m_path; }
    // Reads the entries; a second reading finds none. `cancelled` is asked
    // before each entry: once it says true the reading stops there, closes
    // the folder and gives nothing.
    FolderContents read(const std::function<bool()>& cancelled = {});

private:
    explicit FolderReader(QString path) : m_path(std::move(path)) {}

    QString m_path;
    int m_fd = -1; // the open folder, where the platform lists through one
    bool m_read = false;
};

// Opens and reads at once. Empty when the folder cannot be listed.
std::optional<FolderContents> readFolder(const QString& path);

// A folder and its ancestors, from the root down to the folder itself.
struct FolderStep {
    QString label; // the component ("/" or "C:\" for the root)
    QString path;  // full path to that folder
};
QList<FolderStep> folderChain(const QString& path);

// The machine's roots and mounted volumes, as native paths, sorted. Tests
// may replace the source.
QStringList machineDrives();
void setDriveSource(std::function<QStringList()> source);

// The drive a path lies on: the longest drive that holds it; empty when none.
QString driveOf(const QString& path, const QStringList& drives);

// The folder a drive opens on: the working folder when it lies on that
// drive, otherwise the drive's root.
QString driveFolder(const QString& drive, const QString& workingFolder, const QStringList& drives);

// What OK does, decided from the dialog's state.
enum class OkBranch {
    OpenSelectedFolder, // folder list changed since the name box
    MoveToFolder,       // a path was typed: show its folder, keep the name
    Accept,             // a name: return folder + name
    EmptyName,          // blanks only: beep
};

struct OkDecision {
    OkBranch branch = OkBranch::EmptyName;
    QString folder;   // MoveToFolder: typed folder part, final separator dropped
    QString name;     // MoveToFolder: part after the last separator; Accept: trimmed name
    QString filePath; // Accept
    QString caption;  // text for the main window's caption
};

OkDecision decideOk(bool dirPending, const QString& nameText, const QString& folder);

} // namespace qdv::files
