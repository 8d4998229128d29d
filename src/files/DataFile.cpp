// SPDX-License-Identifier: MIT
#include "files/DataFile.h"

#include "files/DataItems.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "ui/FileWriting.h"

#include <QIODevice>

#include <cmath>
#include <cstring>
#include <string_view>

namespace qdv::files {

// Turns a portfolio record into the items of a data file and back. read() works on a copy of the
// record, pulls items through LayoutReader in the fixed order of the layout and replaces the
// caller's record only at the end. encode() sends the same fields in the same order through
// LayoutWriter into a string, which write() hands to the device. Items carry no field names, so a
// change of order on one side has to be made on the other too. Errors travel as ReadFailure and
// WriteFailure exceptions, which read() and encode() catch and turn into fields of their results.
QString fileMark() {
    return QStringLiteral("*QDV V1.0 Win*");
}

namespace {

// --- reading ---------------------------------------------------------------

struct ReadFailure {
    QString why;
};

// An item as a message quotes it: its start only, on one line.
QString quotedItem(std::string_view bytes) {
    // One byte more than is shown gets decoded, so that shortened() can tell that the item goes
    // on: 30 bytes give 24 characters and an ellipsis, 24 bytes appear whole.
    return QStringLiteral("\u201C") + shortened(decode(bytes.substr(0, 25)), 24) +
           QStringLiteral("\u201D");
}

// The item is `word` (upper case ASCII) in any case.
bool sameText(std::string_view bytes, std::string_view word) {
    if (bytes.size() != word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = bytes[i];
        // Only a to z are folded, whatever the locale. `word` is not folded, so a lower case
        // letter in it would never match.
        if ((c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c) != word[i])
            return false;
    }
    return true;
}

// Gives the next item as the type the layout expects at that point. Failures are thrown, so the
// functions that walk the layout need no checks between items.
class LayoutReader {
public:
    explicit LayoutReader(QIODevice& device) : m_items(device) {}

    // The bytes are a view into the reader's buffer and hold only until the next item is read; a
    // caller has to finish with them first.
    ItemReader::RawItem raw() {
        std::optional<ItemReader::RawItem> item = m_items.nextRaw();
        if (!item)
            throw ReadFailure{m_items.errorString()};
        return *item;
    }

    // Takes an item of any kind: a bare 12 becomes the text "12".
    QString text() { return decode(raw().bytes); }

    // An empty item counts as 0. With a capacity of 10, 3 is taken, 3.5 is refused as not whole
    // and 11 as outside the range.
    qint16 count(int capacity, const char* what) {
        const ItemReader::RawItem it = raw();
        if (it.kind == Item::Kind::Empty)
            return 0;
        if (it.kind == Item::Kind::Quoted)
            fail(
                QStringLiteral("a text stands where the %1 is expected.").arg(QLatin1String(what)));
        const ScannedNumber n = scanNumber(it.bytes);
        if (size_t(n.length) != it.bytes.size() || n.overflow || n.value != std::floor(n.value))
            fail(QStringLiteral("%1 is no whole number for the %2.")
                     .arg(quotedItem(it.bytes), QLatin1String(what)));
        if (n.value < 0 || n.value > capacity)
            fail(QStringLiteral("the %1 is %2, outside 0..%3.")
                     .arg(QLatin1String(what), quotedItem(it.bytes))
                     .arg(capacity));
        // The range check has to stay before this cast, since converting a double that does not
        // fit has no defined result. The count also bounds the loops that index the record's
        // arrays.
        return static_cast<qint16>(n.value);
    }

    // An empty item gives an empty Value, not 0. The two truth words are tried before the number
    // scan, which has to use up the whole item.
    Value value(bool single = false) {
        const ItemReader::RawItem it = raw();
        if (it.kind == Item::Kind::Empty)
            return Value();
        if (it.kind == Item::Kind::Quoted)
            fail(QStringLiteral("a text stands where a number is expected."));
        if (sameText(it.bytes, "#TRUE#"))
            return Value::truth(true);
        if (sameText(it.bytes, "#FALSE#"))
            return Value::truth(false);
        const ScannedNumber number = scanNumber(it.bytes);
        if (number.length == 0 || size_t(number.length) != it.bytes.size())
            fail(QStringLiteral("%1 is no number.").arg(quotedItem(it.bytes)));
        if (number.overflow)
            fail(QStringLiteral("%1 lies beyond the range of numbers.").arg(quotedItem(it.bytes)));
        // A single-precision field takes a number written with a single's
        // digits as a single, a longer one as a double, so that saving it
        // again gives the same text. A value a single cannot hold as
        // written (beyond its range, or too fine) stays a double.
        if (single && number.digits <= 7) {
            // Both readings are put into file form and compared as bytes. 0.1 comes out as .1 from
            // the single at 7 digits and from the double at 15, so it is kept as a single.
            const ScannedNumber v = scanNumber(it.bytes, Precision::Single);
            char asSingle[32];
            char asDouble[32];
            const int a = writeNumber(asSingle, v.value, 7);
            const int b = writeNumber(asDouble, number.value, 15);
            if (!v.overflow && a == b && std::memcmp(asSingle, asDouble, size_t(a)) == 0)
                return Value::single(float(v.value));
        }
        return Value::number(number.value);
    }

private:
    [[noreturn]] void fail(const QString& why) {
        throw ReadFailure{QStringLiteral("Line %1: %2").arg(m_items.line()).arg(why)};
    }

    // Reads ahead in chunks, so the device usually stands past the last item used. One reader
    // therefore has to serve the whole analysis.
    ItemReader m_items;
};

void readGroupNames(LayoutReader& in, qint16& count, CriteriaTexts& labels, const char* what) {
    // The count has to be in the record before readGroupValues() runs, which takes its numbers of
    // pairs, weights and rating lines from it.
    count = in.count(MaxCriteria, what);
    for (int c = 1; c <= count; ++c)
        labels(c) = in.text();
}

void readGroupValues(LayoutReader& in, GroupFields g, int sbus) {
    const int pairs = pairCount(g.Count);
    for (int k = 1; k <= pairs; ++k)
        g.Dir(k) = in.value(false);
    for (int k = 1; k <= pairs; ++k)
        g.Pair(k) = in.value(false);
    // The weights are the only numbers for which a single is allowed.
    for (int c = 1; c <= g.Count; ++c)
        g.Weights(c) = in.value(true);
    // The array is indexed (SBU, criterion), but the file has one line per criterion, so the
    // criterion loop is the outer one. With 3 SBUs the order is (1,1), (2,1), (3,1), then (1,2).
    for (int c = 1; c <= g.Count; ++c)
        for (int s = 1; s <= sbus; ++s)
            g.Values(s, c) = in.value(false);
}

// --- writing ---------------------------------------------------------------

// The name of a written field, put together only when it cannot be written:
// the group's name, then `name` with `a` and `b` for %1 and %2.
struct Field {
    const char* name = "";
    const char* group = nullptr;
    int a = 0;
    int b = 0;

    QString text() const {
        QString s = QString::fromLatin1(name);
        // %2 is looked for first, as a name that holds it holds %1 as well. "rating (SBU %1,
        // criterion %2)" with group MA, 3 and 2 gives "MA rating (SBU 3, criterion 2)".
        if (s.contains(QLatin1String("%2")))
            s = s.arg(a).arg(b);
        else if (s.contains(QLatin1String("%1")))
            s = s.arg(a);
        return group ? QLatin1String(group) + QLatin1Char(' ') + s : s;
    }
};

struct WriteFailure {
    Unwritable problem;
};

// Builds the file in one string and sets the commas itself: the first item after endLine() gets
// none. A throw may leave half an item in the string, which does no harm because encode() takes
// the bytes only after the last item.
class LayoutWriter {
public:
    LayoutWriter() { m_out.reserve(4096); }

    void text(const QString& t, const Field& field) {
        separator();
        // Characters can be counted as bytes here, since each one the code page can hold takes one
        // byte. The bound is the one ItemReader applies, so an accepted text can be read again.
        if (t.size() > MaxItemBytes)
            throw WriteFailure{
                {field.text(), shortened(t, 40),
                 QStringLiteral("It is %1 characters long, and a data file holds no text of "
                                "more than %2.")
                     .arg(t.size())
                     .arg(boundText(MaxItemBytes))}};
        m_out += '"';
        // The quote needs its own test: it has a byte in the code page, so encodeTo() would take
        // it, but the reader would end the text there.
        if (t.contains(QLatin1Char('"')) || !encodeTo(m_out, t))
            throw WriteFailure{{field.text(), t, unwritableCharacters(t)}};
        m_out += '"';
    }

    // For counts and SBU numbers, which are finite, so the result of appendNumber() is not needed.
    void number(double v) {
        separator();
        appendNumber(m_out, v, 15);
    }

    // An empty Value adds nothing after its separator. The reader turns the gap between two
    // commas, or an empty line, back into an empty item.
    void value(const Value& v, const Field& field) {
        separator();
        if (!appendValue(m_out, v))
            throw WriteFailure{{field.text(), notFinite(v.toDouble()),
                                QStringLiteral("It is not a finite number.")}};
    }

    void endLine() {
        m_out += "\r\n";
        m_started = false;
    }

    QByteArray bytes() const { return QByteArray(m_out.data(), qsizetype(m_out.size())); }

private:
    void separator() {
        if (m_started)
            m_out += ',';
        m_started = true;
    }

    static QString notFinite(double v) {
        // NaN is tested first because v < 0 is false for it and it would be shown as inf.
        return std::isnan(v) ? QStringLiteral("nan")
               : v < 0       ? QStringLiteral("-inf")
                             : QStringLiteral("inf");
    }

    // Runs only after a text was refused, and encodes each character alone to find the culprits.
    // Each is listed once: a"α" gives the quote and α.
    static QString unwritableCharacters(const QString& t) {
        QString bad;
        std::string scratch;
        for (qsizetype i = 0; i < t.size(); ++i) {
            // A surrogate pair is tested and shown as one character; the step at the end of the
            // loop skips its second half.
            const qsizetype n = t[i].isHighSurrogate() && i + 1 < t.size() ? 2 : 1;
            const QStringView c = QStringView(t).mid(i, n);
            scratch.clear();
            if ((c == u"\"" || !encodeTo(scratch, c)) && !bad.contains(c))
                bad += c;
            i += n - 1;
        }
        return QStringLiteral("It holds %1, and a data file can hold neither double quotes nor "
                              "characters outside the Windows-1252 code page.")
            .arg(bad.isEmpty() ? QStringLiteral("a character it cannot store")
                               : QStringLiteral("\u201C") + bad + QStringLiteral("\u201D"));
    }

    std::string m_out;
    bool m_started = false;
};

// Has to run before the loops over the record, which trust the counts as array bounds.
void checkCount(int count, int capacity, const QString& field) {
    if (count < 0 || count > capacity)
        throw WriteFailure{{field, QString::number(count),
                            QStringLiteral("It lies outside 0..%1.").arg(capacity)}};
}

// A judgement stored as a reciprocal is written as its rounded inverse.
Value pairItem(const Value& v) {
    // 0.2 is written as 5, and 0.4 as 3, since 2.5 + 0.5 is rounded down to 3. The open bounds
    // leave 1 as it is and keep 0 out of the division.
    if (v.isNumber() && v.toDouble() > 0 && v.toDouble() < 1)
        return Value::number(std::floor(1.0 / v.toDouble() + 0.5));
    return v;
}

void writeGroupNames(LayoutWriter& out, qint16 count, const CriteriaTexts& labels,
                     const char* group) {
    // A count of 0 still gets its line; only the label lines are missing then.
    out.number(count);
    out.endLine();
    for (int c = 1; c <= count; ++c) {
        out.text(labels(c), {"criterion label %1", group, c});
        out.endLine();
    }
}

void writeGroupValues(LayoutWriter& out, const Portfolio& p, Group which, int sbus) {
    // GroupFields refers to the record itself, as read() fills a record through it. Only reads may
    // go through `g` here, or encode() would change the caller's const record.
    GroupFields g = const_cast<Portfolio&>(p).group(which);
    const char* group = which == Group::MA ? "MA" : "CP";
    const int pairs = pairCount(g.Count);
    // A line end without items would be read as one empty item and shift every later field. So a
    // record without values must write no line at all, here as for the weights and ratings below.
    if (pairs > 0) {
        for (int k = 1; k <= pairs; ++k)
            out.value(g.Dir(k), {"direction %1", group, k});
        out.endLine();
        for (int k = 1; k <= pairs; ++k)
            out.value(pairItem(g.Pair(k)), {"pair value %1", group, k});
        out.endLine();
    }
    if (g.Count > 0) {
        for (int c = 1; c <= g.Count; ++c)
            out.value(g.Weights(c), {"weight %1", group, c});
        out.endLine();
    }
    if (sbus > 0) {
        for (int c = 1; c <= g.Count; ++c) {
            for (int s = 1; s <= sbus; ++s)
                out.value(g.Values(s, c), {"rating (SBU %1, criterion %2)", group, s, c});
            out.endLine();
        }
    }
}

} // namespace

ReadResult read(QIODevice& device, Portfolio& portfolio) {
    ReadResult result;
    // Starting from a copy keeps the fields the layout lacks, and the array elements beyond the
    // counts read.
    Portfolio p = portfolio;
    try {
        LayoutReader in(device);
        const QString first = in.text();
        // Set before the next item is asked for, so that a later failure still reports that a
        // first item was there.
        result.firstItemRead = true;
        result.marked = first == fileMark();
        // Without the mark, the first item is already the company name, so no second one may be
        // taken.
        p.CompanyDest = result.marked ? in.text() : first;

        p.SbuCount = in.count(MaxSbus, "number of SBUs");
        readGroupNames(in, p.MACount, p.MALabels, "number of MA criteria");
        readGroupNames(in, p.CPCount, p.CPLabels, "number of CP criteria");
        readGroupValues(in, p.group(Group::MA), p.SbuCount);
        readGroupValues(in, p.group(Group::CP), p.SbuCount);
        for (int s = 1; s <= p.SbuCount; ++s) {
            // The item still has to be consumed, and a text in its place is an error. Its value is
            // not compared with `s`.
            in.value(false); // the SBU's number, not kept
            p.SbuLabels(s) = in.text();
            p.ImpValue(s) = in.value(false);
            p.CPScore(s) = in.value(false);
            p.MAScore(s) = in.value(false);
        }
    } catch (const ReadFailure& failure) {
        result.errorString = failure.why;
        return result;
    }
    portfolio = std::move(p);
    result.ok = true;
    return result;
}

EncodeResult encode(const Portfolio& p) {
    EncodeResult result;
    try {
        checkCount(p.SbuCount, MaxSbus, QStringLiteral("Number of SBUs"));
        checkCount(p.MACount, MaxCriteria, QStringLiteral("MA criteria count"));
        checkCount(p.CPCount, MaxCriteria, QStringLiteral("CP criteria count"));

        LayoutWriter out;
        // The mark holds no quote and only ASCII characters, so it cannot be refused and needs no
        // field name.
        out.text(fileMark(), {});
        out.endLine();
        out.text(p.CompanyDest, {"Company / Destination"});
        out.endLine();
        out.number(p.SbuCount);
        out.endLine();
        writeGroupNames(out, p.MACount, p.MALabels, "MA");
        writeGroupNames(out, p.CPCount, p.CPLabels, "CP");
        writeGroupValues(out, p, Group::MA, p.SbuCount);
        writeGroupValues(out, p, Group::CP, p.SbuCount);
        for (int s = 1; s <= p.SbuCount; ++s) {
            out.number(s);
            out.text(p.SbuLabels(s), {"SBU label %1", nullptr, s});
            out.value(p.ImpValue(s), {"Importance value %1", nullptr, s});
            out.value(p.CPScore(s), {"CP score %1", nullptr, s});
            out.value(p.MAScore(s), {"MA score %1", nullptr, s});
            out.endLine();
        }
        QByteArray bytes = out.bytes();
        // The reader accepts a file of exactly MaxFileBytes and refuses one byte more, hence the
        // same comparison here.
        if (bytes.size() > MaxFileBytes)
            throw WriteFailure{
                {QStringLiteral("The analysis"), QStringLiteral("%1 bytes").arg(bytes.size()),
                 QStringLiteral("A data file holds at most %1.").arg(boundText(MaxFileBytes))}};
        // Set only when nothing was thrown, so the result holds either the bytes or a problem.
        result.bytes = std::move(bytes);
    } catch (const WriteFailure& failure) {
        result.problem = failure.problem;
    }
    return result;
}

WriteResult write(QIODevice& device, const Portfolio& portfolio) {
    WriteResult result;
    // The whole file is encoded before the device is touched. `problem` is set only for a record
    // that cannot be encoded; a device failure shows in `errorString` alone.
    EncodeResult encoded = encode(portfolio);
    if (encoded.problem) {
        result.problem = encoded.problem;
        result.errorString =
            encoded.problem->field + QStringLiteral(": ") + encoded.problem->reason;
        return result;
    }
    const ui::WriteOutcome written = ui::writeWhole(device, encoded.bytes);
    result.ok = written.ok;
    result.errorString = written.reason;
    return result;
}

} // namespace qdv::files
