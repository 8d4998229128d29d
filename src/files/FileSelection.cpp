// SPDX-License-Identifier: MIT
#include "files/FileSelection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <utility>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qdv::files {

namespace {

std::function<QStringList()>& driveSource() {
    static std::function<QStringList()> source;
    return source;
}

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

int lastSeparator(const QString& text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (isSeparator(text[i]))
            return int(i);
    }
    return -1;
}

// True when `path` is `folder` or lies below it.
bool liesOn(const QString& path, const QString& folder) {
    if (!path.startsWith(folder, PathCase))
        return false;
    if (path.size() == folder.size() || folder.isEmpty())
        return true;
    return isSeparator(folder.back()) || isSeparator(path[folder.size()]);
}

// The case-folded code unit at `i`, as name.toCaseFolded()[i] but without
// the copy; Qt folds code point for code point, so a pair of surrogates is
// folded as one. ASCII, the common case, is kept short enough to inline.
Q_NEVER_INLINE char16_t foldedBeyondAscii(QStringView name, qsizetype i) {
    const char16_t c = name[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
        return QChar::highSurrogate(
            QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1].unicode())));
    if (QChar::isLowSurrogate(c) && i > 0 && name[i - 1].isHighSurrogate())
        return QChar::lowSurrogate(
            QChar::toCaseFolded(QChar::surrogateToUcs4(name[i - 1].unicode(), c)));
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

inline char16_t foldedAt(QStringView name, qsizetype i) {
    const char16_t c = name.utf16()[i];
    if (c >= 0x80)
        return foldedBeyondAscii(name, i);
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

inline char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Sorting by name. A name's key is its lower case text: an ASCII name is
// lowered as its key is read, any other is lowered once beforehand (U+0130
// becomes two units). The keys are sorted a few code units at a time: the
// entries are ordered by the next units packed into one integer, and each
// run that shares them is ordered on by the units after. So a prefix that
// many names share (Analysis 00001, Analysis 00002...) is read once per
// name and level, not again in every comparison. Eight units of seven bits
// fit when every key is ASCII, four of sixteen bits otherwise.
struct NameKey {
    quint64 word;
    const char16_t* key;
    qsizetype size;
    qsizetype index;
};

// `Units` units of the key from `at`; a key that has ended reads as zeros,
// so it comes before every longer key that it begins.
template <int Units> inline quint64 keyWord(const NameKey& k, qsizetype at) {
    constexpr int Bits = 64 / Units;
    quint64 word = 0;
    for (qsizetype i = at; i < at + Units; ++i)
        word = (word << Bits) | (i < k.size ? asciiLower(k.key[i]) : 0u);
    return word;
}

template <int Units>
void sortKeys(NameKey* first, NameKey* last, qsizetype at, const QList<QStringView>& names) {
    if (last - first < 2)
        return;
    for (NameKey* k = first; k != last; ++k)
        k->word = keyWord<Units>(*k, at);
    const bool oneWord =
        std::all_of(first + 1, last, [&](const NameKey& k) { return k.word == first->word; });
    if (!oneWord) {
        std::sort(first, last, [](const NameKey& a, const NameKey& b) { return a.word < b.word; });
    }
    for (NameKey* run = first; run != last;) {
        NameKey* end =
            std::find_if(run + 1, last, [&](const NameKey& k) { return k.word != run->word; });
        const bool ended =
            std::all_of(run, end, [&](const NameKey& k) { return k.size <= at + Units; });
        if (end - run > 1 && !ended) {
            sortKeys<Units>(run, end, at + Units, names);
        } else if (end - run > 1) {
            // Keys alike but for zero units a name would not hold: the
            // shorter first; one key, by the names' own code units.
            std::sort(run, end, [&](const NameKey& a, const NameKey& b) {
                return a.size != b.size ? a.size < b.size : names[a.index] < names[b.index];
            });
        }
        run = end;
    }
}

// The order in which the lists show `names`: indices into them.
std::vector<qsizetype> nameOrder(const QList<QStringView>& names) {
    QStringList lowered; // the keys of names beyond ASCII
    std::vector<NameKey> keys;
    keys.reserve(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        QStringView key = names[i];
        if (!isAscii(key)) {
            lowered.append(key.toString().toLower());
            key = lowered.back();
        }
        keys.push_back({0, reinterpret_cast<const char16_t*>(key.utf16()), key.size(), i});
    }
    NameKey* first = keys.data();
    NameKey* last = first + keys.size();
    if (lowered.isEmpty())
        sortKeys<8>(first, last, 0, names);
    else
        sortKeys<4>(first, last, 0, names);
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const NameKey& k : keys)
        order.push_back(k.index);
    return order;
}

// Names read from a folder, decoded into one block, then handed out in
// name order: the strings are made one after another in the order the
// list walks them.
class NameBlock {
public:
    // Qt takes file names on Unix as UTF-8; QFile::decodeName gives the
    // same through the locale's decoder, which costs more than the reading.
    // A name is decoded straight into the block, each on its own, a
    // leading byte order mark kept. As in Qt's own listing, a name that is
    // not UTF-8 is left out: no path Qt makes of it would open the file.
    void append(const char* name) {
        const QByteArrayView bytes(name, qsizetype(std::strlen(name)));
        const qsizetype from = m_text.size();
        m_text.resize(from + bytes.size()); // UTF-16 never needs more units than UTF-8 bytes
        QChar* start = m_text.data() + from;
        m_decoder.resetState();
        const QChar* end = m_decoder.appendToBuffer(start, bytes);
        if (m_decoder.hasError()) {
            m_text.resize(from);
            return;
        }
        m_text.resize(from + (end - start));
        m_spans.push_back({from, end - start});
    }

    QStringList sorted() const {
        QList<QStringView> names;
        names.reserve(qsizetype(m_spans.size()));
        for (const auto& [from, size] : m_spans)
            names.append(QStringView(m_text).sliced(from, size));
        QStringList list;
        list.reserve(names.size());
        for (const qsizetype i : nameOrder(names))
            list.append(names[i].toString());
        return list;
    }

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                       QStringDecoder::Flag::ConvertInitialBom};
    QString m_text;
    std::vector<std::pair<qsizetype, qsizetype>> m_spans;
};

} // namespace

QChar separator() {
    return QDir::separator();
}

bool isSeparator(QChar c) {
    return c == u'/' || c == QDir::separator();
}

int rootLength(const QString& path) {
#ifdef Q_OS_WIN
    if (path.size() >= 2 && path[0].isLetter() && path[1] == u':')
        return path.size() >= 3 && isSeparator(path[2]) ? 3 : 2;
#endif
    return !path.isEmpty() && isSeparator(path[0]) ? 1 : 0;
}

bool isRoot(const QString& path) {
    const int root = rootLength(path);
    if (root == 0)
        return false;
    for (qsizetype i = root; i < path.size(); ++i) {
        if (!isSeparator(path[i]))
            return false;
    }
    return true;
}

QString cleanFolder(const QString& path) {
    const QString absolute = QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath();
    return QDir::toNativeSeparators(QDir::cleanPath(absolute));
}

QString resolveFolder(const QString& base, const QString& typed) {
    const QString posix = QDir::fromNativeSeparators(typed);
    if (QDir::isAbsolutePath(posix))
        return cleanFolder(posix);
    return cleanFolder(QDir(QDir::fromNativeSeparators(base)).filePath(posix));
}

QString joinPath(const QString& folder, const QString& name) {
    if (!folder.isEmpty() && isSeparator(folder.back()))
        return folder + name;
    return folder + separator() + name;
}

bool canListFolder(const QString& path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(QDir::fromNativeSeparators(path));
    if (!info.isDir() || !info.isReadable())
        return false;
#ifdef Q_OS_UNIX
    // Without search permission the entries cannot be examined.
    if (!info.isExecutable())
        return false;
#endif
    return true;
}

QString dirLabelText(const QString& path, int pathWidthTwips, int limitTwips) {
    if (pathWidthTwips <= limitTwips)
        return path;
    const int root = rootLength(path);
    const QString rest = path.mid(root);
    const int last = lastSeparator(rest);
    if (last < 0)
        return path;
    return path.left(root) + QStringLiteral("...") + separator() + rest.mid(last + 1);
}

NamePattern::NamePattern(const QString& pattern) {
    const QString wanted = pattern.trimmed();
    // "*.*" means every file, also one without a dot, as users of the
    // Windows pattern expect.
    m_everything = wanted.isEmpty() || wanted == QLatin1String("*.*");
    if (m_everything)
        return;
    m_folded = wanted.toCaseFolded();
    qsizetype from = 0;
    for (qsizetype i = 0; i <= m_folded.size(); ++i) {
        if (i == m_folded.size() || m_folded[i] == u'*') {
            m_runs.push_back({from, i - from});
            from = i + 1;
        }
    }
    m_hasStar = m_runs.size() > 1;
}

template <typename Fold>
inline bool NamePattern::runMatchesAt(const Run& run, QStringView name, qsizetype at,
                                      Fold fold) const {
    const QChar* wanted = m_folded.constData() + run.from;
    for (qsizetype k = 0; k < run.size; ++k) {
        if (wanted[k] != u'?' && wanted[k].unicode() != fold(name, at + k))
            return false;
    }
    return true;
}

// The first run holds at the start and the last at the end; the runs between
// are taken at their leftmost place, which leaves the most room for the rest.
template <typename Fold> inline bool NamePattern::matchesWith(QStringView name, Fold fold) const {
    if (m_everything)
        return true;
    const Run& first = m_runs.front();
    if (!m_hasStar)
        return name.size() == first.size && runMatchesAt(first, name, 0, fold);
    const Run& last = m_runs.back();
    const qsizetype end = name.size() - last.size;
    if (end < first.size || !runMatchesAt(first, name, 0, fold) ||
        !runMatchesAt(last, name, end, fold))
        return false;
    qsizetype at = first.size;
    for (size_t r = 1; r + 1 < m_runs.size(); ++r) {
        const Run& run = m_runs[r];
        while (at + run.size <= end && !runMatchesAt(run, name, at, fold))
            ++at;
        if (at + run.size > end)
            return false;
        at += run.size;
    }
    return true;
}

bool NamePattern::matches(QStringView name) const {
    return matchesWith(name, [](QStringView n, qsizetype i) { return foldedAt(n, i); });
}

void NamePattern::matching(const FoldedNames& names, std::vector<qsizetype>& found) const {
    found.clear();
    if (m_everything) {
        found.resize(size_t(names.size()));
        std::iota(found.begin(), found.end(), qsizetype(0));
        return;
    }
    const auto asFolded = [](QStringView folded, qsizetype i) { return folded.utf16()[i]; };
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (matchesWith(names[i], asFolded))
            found.push_back(i);
    }
}

FoldedNames::FoldedNames(const QStringList& names) {
    qsizetype units = 0;
    for (const QString& name : names)
        units += name.size();
    m_text.resize(units);
    m_ends.reserve(size_t(names.size()));
    char16_t* const start = reinterpret_cast<char16_t*>(m_text.data());
    char16_t* out = start;
    for (const QString& name : names) {
        const char16_t* in = reinterpret_cast<const char16_t*>(name.utf16());
        const qsizetype size = name.size();
        // ASCII folded in one pass without a branch per unit; a name that
        // turns out to hold more is folded again, unit by unit.
        char16_t any = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = in[i];
            any |= c;
            out[i] = char16_t(c + (char16_t(c - u'A') < 26 ? u'a' - u'A' : 0));
        }
        if (any >= 0x80) {
            for (qsizetype i = 0; i < size; ++i)
                out[i] = foldedAt(name, i);
        }
        out += size;
        m_ends.push_back(out - start);
    }
}

bool matchesPattern(const QString& name, const QString& pattern) {
    return NamePattern(pattern).matches(name);
}

void sortByName(QStringList& names) {
    QList<QStringView> views;
    views.reserve(names.size());
    for (const QString& name : std::as_const(names))
        views.append(name);
    const std::vector<qsizetype> order = nameOrder(views);
    QStringList sorted;
    sorted.reserve(names.size());
    for (const qsizetype i : order)
        sorted.append(std::move(names[i]));
    names = std::move(sorted);
}

std::optional<FolderReader> FolderReader::open(const QString& path) {
    if (!canListFolder(path))
        return std::nullopt;
    FolderReader reader(path);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    reader.m_fd = ::open(QFile::encodeName(QDir::fromNativeSeparators(path)).constData(),
                         O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (reader.m_fd < 0)
        return std::nullopt;
#endif
    return reader;
}

FolderReader::FolderReader(FolderReader&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)),
      m_read(std::exchange(other.m_read, true)) {}

FolderReader& FolderReader::operator=(FolderReader&& other) noexcept {
    if (this != &other) {
        FolderReader gone(std::move(*this));
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_read = std::exchange(other.m_read, true);
    }
    return *this;
}

FolderReader::~FolderReader() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

FolderContents FolderReader::read(const std::function<bool()>& cancelled) {
    FolderContents contents;
    if (std::exchange(m_read, true))
        return contents;
    const auto stop = [&cancelled] { return cancelled && cancelled(); };
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // QDirIterator builds a QFileInfo for every entry, which at ten thousand
    // entries costs more than the rest of the dialog. The entry's type comes
    // with it; only links and file systems that do not tell are looked up.
    const int opened = std::exchange(m_fd, -1);
    DIR* dir = fdopendir(opened);
    if (!dir) {
        ::close(opened);
        return contents;
    }
    NameBlock folders;
    NameBlock files;
    const int fd = dirfd(dir);
    bool stopped = false;
    while (!(stopped = stop())) {
        const dirent* entry = readdir(dir);
        if (!entry)
            break;
        if (entry->d_name[0] == '.')
            continue; // hidden, and "." and ".."
        bool isFile = entry->d_type == DT_REG;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target;
            if (fstatat(fd, entry->d_name, &target, 0) != 0)
                continue;
            isFile = S_ISREG(target.st_mode);
            isFolder = S_ISDIR(target.st_mode);
        }
        if (isFile)
            files.append(entry->d_name);
        else if (isFolder)
            folders.append(entry->d_name);
    }
    closedir(dir);
    if (stopped || stop())
        return contents;
    contents.folders = folders.sorted();
    contents.files = files.sorted();
#else
    QDirIterator it(QDir::fromNativeSeparators(m_path),
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        if (stop())
            return FolderContents{};
        it.next();
        (it.fileInfo().isDir() ? contents.folders : contents.files).append(it.fileName());
    }
    sortByName(contents.folders);
    sortByName(contents.files);
#endif
    return contents;
}

std::optional<FolderContents> readFolder(const QString& path) {
    std::optional<FolderReader> reader = FolderReader::open(path);
    if (!reader)
        return std::nullopt;
    return reader->read();
}

QList<FolderStep> folderChain(const QString& path) {
    QList<FolderStep> chain;
    const int root = rootLength(path);
    QString current = path.left(root);
    if (root > 0)
        chain.append({current, current});
    QString component;
    auto flush = [&] {
        if (component.isEmpty())
            return;
        current = current.isEmpty() ? component : joinPath(current, component);
        chain.append({component, current});
        component.clear();
    };
    for (qsizetype i = root; i < path.size(); ++i) {
        if (isSeparator(path[i]))
            flush();
        else
            component += path[i];
    }
    flush();
    return chain;
}

QStringList machineDrives() {
    if (driveSource())
        return driveSource()();
    QStringList drives;
    const QFileInfoList roots = QDir::drives();
    for (const QFileInfo& root : roots)
        drives.append(cleanFolder(root.absoluteFilePath()));
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        // Files bind-mounted into containers show up as volumes too.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            drives.append(cleanFolder(volume.rootPath()));
    }
    drives.removeDuplicates();
    std::sort(drives.begin(), drives.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return drives;
}

void setDriveSource(std::function<QStringList()> source) {
    driveSource() = std::move(source);
}

QString driveOf(const QString& path, const QStringList& drives) {
    QString best;
    for (const QString& drive : drives) {
        if (liesOn(path, drive) && drive.size() > best.size())
            best = drive;
    }
    return best;
}

QString driveFolder(const QString& drive, const QString& workingFolder, const QStringList& drives) {
    const QString working = cleanFolder(workingFolder);
    if (driveOf(working, drives).compare(drive, PathCase) == 0)
        return working;
    return drive;
}

OkDecision decideOk(bool dirPending, const QString& nameText, const QString& folder) {
    OkDecision d;
    if (dirPending) {
        d.branch = OkBranch::OpenSelectedFolder;
        return d;
    }
    const int last = lastSeparator(nameText);
    if (last >= 0) {
        d.branch = OkBranch::MoveToFolder;
        d.folder = nameText.left(last + 1);
        // A root keeps its separator: "/" stays "/" as "C:\" stays "C:\".
        if (d.folder.size() > rootLength(d.folder))
            d.folder.chop(1);
        d.name = nameText.mid(last + 1);
        d.caption = d.folder;
        return d;
    }
    d.name = nameText.trimmed();
    d.caption = d.name;
    if (d.name.isEmpty()) {
        d.branch = OkBranch::EmptyName;
        return d;
    }
    d.branch = OkBranch::Accept;
    d.filePath = joinPath(folder, d.name);
    return d;
}

} // namespace qdv::files
