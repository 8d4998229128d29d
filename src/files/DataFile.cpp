#include "files/DataFile.h"

#include "files/DataItems.h"
#include "model/Portfolio.h"

#include <QIODevice>
#include <QtCore5Compat/QTextCodec>

#include <cmath>

namespace qdv::datafile {

QString fileMark() {
    return QStringLiteral("*QDV V1.0 Win*");
}

namespace {

// --- reading ---------------------------------------------------------------

struct ReadFailure {
    QString why;
};

class LayoutReader {
public:
    explicit LayoutReader(QIODevice& device) : m_items(device) {}

    Item item() {
        std::optional<Item> item = m_items.next();
        if (!item)
            throw ReadFailure{m_items.errorString()};
        return *item;
    }

    QString text() { return item().text; }

    qint16 count(int capacity, const char* what) {
        const Item it = item();
        if (it.kind == Item::Kind::Empty)
            return 0;
        if (it.kind == Item::Kind::Quoted)
            throw ReadFailure{QStringLiteral("a text where the %1 is expected").arg(what)};
        const std::optional<double> v = parseNumber(it.text);
        if (!v || *v != std::floor(*v))
            throw ReadFailure{QStringLiteral("\"%1\" is no whole number for the %2")
                                  .arg(it.text, QLatin1String(what))};
        if (*v < 0 || *v > capacity)
            throw ReadFailure{QStringLiteral("%1 %2 lies outside 0..%3")
                                  .arg(QLatin1String(what))
                                  .arg(*v)
                                  .arg(capacity)};
        return static_cast<qint16>(*v);
    }

    Value value(bool single = false) {
        const Item it = item();
        if (it.kind == Item::Kind::Empty)
            return Value();
        if (it.kind == Item::Kind::Quoted)
            throw ReadFailure{QStringLiteral("a text where a number is expected")};
        if (it.text.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
            return Value::truth(true);
        if (it.text.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
            return Value::truth(false);
        const std::optional<double> number = parseNumber(it.text);
        // A single-precision field takes a number written with a single's
        // digits as a single, a longer one as a double, so that saving it
        // again gives the same text. A value a single cannot hold as
        // written (beyond its range, or too fine) stays a double.
        if (number && single && significantDigits(it.text) <= 7) {
            const std::optional<float> v = parseSingle(it.text);
            if (v && formatNumber(*v, 7) == formatNumber(*number, 15))
                return Value::single(*v);
        }
        if (number)
            return Value::number(*number);
        throw ReadFailure{QStringLiteral("\"%1\" is no number of its field").arg(it.text)};
    }

private:
    ItemReader m_items;
};

void readGroupNames(LayoutReader& in, qint16& count, CriteriaTexts& labels, const char* what) {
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
    for (int c = 1; c <= g.Count; ++c)
        g.Weights(c) = in.value(true);
    for (int c = 1; c <= g.Count; ++c)
        for (int s = 1; s <= sbus; ++s)
            g.Values(s, c) = in.value(false);
}

// --- writing ---------------------------------------------------------------

struct WriteFailure {
    Unwritable problem;
};

class LayoutWriter {
public:
    void text(const QString& t, const QString& field) {
        const QString back = codec()->toUnicode(codec()->fromUnicode(t));
        if (t.contains(QLatin1Char('"')) || back != t) {
            QString bad;
            for (qsizetype i = 0; i < t.size(); ++i) {
                const bool quote = t[i] == QLatin1Char('"');
                const bool outside = i >= back.size() || back[i] != t[i];
                if ((quote || outside) && !bad.contains(t[i]))
                    bad += t[i];
            }
            throw WriteFailure{
                {field, t,
                 QStringLiteral("It holds %1, and a data file can hold neither double quotes nor "
                                "characters outside the Windows-1252 code page.")
                     .arg(bad.isEmpty()
                              ? QStringLiteral("a character it cannot store")
                              : QStringLiteral("\u201C") + bad + QStringLiteral("\u201D"))}};
        }
        item(QLatin1Char('"') + t + QLatin1Char('"'));
    }

    void number(double v, const QString& field) { value(Value::number(v), field); }

    void value(const Value& v, const QString& field) {
        const std::optional<QString> s = formatValue(v);
        if (!s)
            throw WriteFailure{{field, QString::number(v.toDouble()),
                                QStringLiteral("It is not a finite number.")}};
        item(*s);
    }

    void endLine() {
        m_out += m_line;
        m_out += QStringLiteral("\r\n");
        m_line.clear();
        m_items = 0;
    }

    const QString& out() const { return m_out; }

private:
    void item(const QString& s) {
        if (m_items++ > 0)
            m_line += QLatin1Char(',');
        m_line += s;
    }

    QString m_out;
    QString m_line;
    int m_items = 0;
};

void checkCount(int count, int capacity, const QString& field) {
    if (count < 0 || count > capacity)
        throw WriteFailure{{field, QString::number(count),
                            QStringLiteral("It lies outside 0..%1.").arg(capacity)}};
}

// A judgement stored as a reciprocal is written as its rounded inverse.
Value pairItem(const Value& v) {
    if (v.isNumber() && v.toDouble() > 0 && v.toDouble() < 1)
        return Value::number(std::floor(1.0 / v.toDouble() + 0.5));
    return v;
}

void writeGroupNames(LayoutWriter& out, qint16 count, const CriteriaTexts& labels,
                     const QString& name) {
    out.number(count, name + QStringLiteral(" criteria count"));
    out.endLine();
    for (int c = 1; c <= count; ++c) {
        out.text(labels(c), name + QStringLiteral(" criterion label %1").arg(c));
        out.endLine();
    }
}

void writeGroupValues(LayoutWriter& out, const Portfolio& p, Group which, int sbus) {
    GroupFields g = const_cast<Portfolio&>(p).group(which);
    const QString name = which == Group::MA ? QStringLiteral("MA") : QStringLiteral("CP");
    const int pairs = pairCount(g.Count);
    if (pairs > 0) {
        for (int k = 1; k <= pairs; ++k)
            out.value(g.Dir(k), name + QStringLiteral(" direction %1").arg(k));
        out.endLine();
        for (int k = 1; k <= pairs; ++k)
            out.value(pairItem(g.Pair(k)), name + QStringLiteral(" pair value %1").arg(k));
        out.endLine();
    }
    if (g.Count > 0) {
        for (int c = 1; c <= g.Count; ++c)
            out.value(g.Weights(c), name + QStringLiteral(" weight %1").arg(c));
        out.endLine();
    }
    if (sbus > 0) {
        for (int c = 1; c <= g.Count; ++c) {
            for (int s = 1; s <= sbus; ++s)
                out.value(g.Values(s, c),
                          name + QStringLiteral(" rating (SBU %1, criterion %2)").arg(s).arg(c));
            out.endLine();
        }
    }
}

} // namespace

ReadResult read(QIODevice& device, Portfolio& portfolio) {
    ReadResult result;
    Portfolio p = portfolio;
    try {
        LayoutReader in(device);
        const Item first = in.item();
        result.firstItemRead = true;
        result.marked = first.text == fileMark();
        p.CompanyDest = result.marked ? in.text() : first.text;

        p.SbuCount = in.count(MaxSbus, "number of SBUs");
        readGroupNames(in, p.MACount, p.MALabels, "number of MA criteria");
        readGroupNames(in, p.CPCount, p.CPLabels, "number of CP criteria");
        readGroupValues(in, p.group(Group::MA), p.SbuCount);
        readGroupValues(in, p.group(Group::CP), p.SbuCount);
        for (int s = 1; s <= p.SbuCount; ++s) {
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
    portfolio = p;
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
        out.text(fileMark(), QString());
        out.endLine();
        out.text(p.CompanyDest, QStringLiteral("Company / Destination"));
        out.endLine();
        out.number(p.SbuCount, QString());
        out.endLine();
        writeGroupNames(out, p.MACount, p.MALabels, QStringLiteral("MA"));
        writeGroupNames(out, p.CPCount, p.CPLabels, QStringLiteral("CP"));
        writeGroupValues(out, p, Group::MA, p.SbuCount);
        writeGroupValues(out, p, Group::CP, p.SbuCount);
        for (int s = 1; s <= p.SbuCount; ++s) {
            out.number(s, QString());
            out.text(p.SbuLabels(s), QStringLiteral("SBU label %1").arg(s));
            out.value(p.ImpValue(s), QStringLiteral("Importance value %1").arg(s));
            out.value(p.CPScore(s), QStringLiteral("CP score %1").arg(s));
            out.value(p.MAScore(s), QStringLiteral("MA score %1").arg(s));
            out.endLine();
        }
        result.bytes = codec()->fromUnicode(out.out());
    } catch (const WriteFailure& failure) {
        result.problem = failure.problem;
    }
    return result;
}

WriteResult write(QIODevice& device, const Portfolio& portfolio) {
    WriteResult result;
    EncodeResult encoded = encode(portfolio);
    if (encoded.problem) {
        result.problem = encoded.problem;
        result.errorString =
            encoded.problem->field + QStringLiteral(": ") + encoded.problem->reason;
        return result;
    }
    const qint64 written = device.write(encoded.bytes);
    if (written != encoded.bytes.size()) {
        result.errorString = device.errorString();
        if (result.errorString.isEmpty())
            result.errorString = QStringLiteral("the device took %1 of %2 bytes")
                                     .arg(written)
                                     .arg(encoded.bytes.size());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace qdv::datafile
