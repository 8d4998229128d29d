// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QIODevice;

// The data file: one analysis of the record as comma-delimited items in the
// Windows-1252 code page, lines ended by CR LF, first line the file mark.
// Layout (N SBUs, m MA and p CP criteria, Pm/Pc their pairs):
//   mark / CompanyDest / N / m / m MA labels / p / p CP labels /
//   MADir(1..Pm) / MAPair(1..Pm) / MAWeights(1..m) / m lines MAValues(1..N, c) /
//   the same four records for CP / N lines: i, SbuLabels(i), ImpValue(i),
//   CPScore(i), MAScore(i)
// A line whose count is 0 is left out. A pair value v in (0, 1) is written as
// the whole number Int(1/v + 0.5).

namespace qdv {
struct Portfolio;
}

namespace qdv::files {

// "*QDV V1.0 Win*"
QString fileMark();

struct ReadResult {
    bool ok = false;
    // The file had a first item, and it was the file mark. A file without
    // the mark is read with its first item as the company name.
    bool firstItemRead = false;
    bool marked = false;
    // Why it failed, one short line for the user ("Line 3: the number of
    // SBUs is “11”, outside 0..10.").
    QString errorString;
};

// Reads one analysis into `portfolio`: the fields of the layout, each array
// up to the counts read; nothing else is touched. The record changes only
// when the whole analysis was read; after any error it is exactly as before.
// Errors: the end of the file before the last item, a damaged item, a text
// where a number is expected, a count that is not whole or lies outside
// 0..capacity, a number beyond the range of its field, an item or a file
// beyond the bounds of DataItems.h (read no further than those bounds), a
// device that fails.
// A weight written with at most 7 significant digits is read as a
// single-precision number, every other number as a double.
ReadResult read(QIODevice& device, Portfolio& portfolio);

// A part of the record that a data file cannot hold, so that saving it
// would give a file that reads back differently.
struct Unwritable {
    QString field;  // e.g. "SBU label 3"
    QString shown;  // the offending text or value
    QString reason; // one sentence
};

struct EncodeResult {
    QByteArray bytes;                  // the whole file, when it can be written
    std::optional<Unwritable> problem; // else what stands in the way
};

// The file for the record. Refused when a written text holds a double quote
// or a character outside Windows-1252, a written number is not finite, a
// count lies outside 0..capacity, or a text or the file is beyond the bounds
// the reader takes. What is written reads back.
EncodeResult encode(const Portfolio& portfolio);

struct WriteResult {
    bool ok = false;
    std::optional<Unwritable> problem;
    QString errorString;
};

// Encodes the record and writes it to an open device (ui::writeWhole: a
// file device is flushed too); fails when the record cannot be encoded
// (nothing is written then) or the device does not take the whole file,
// with the device's reason.
WriteResult write(QIODevice& device, const Portfolio& portfolio);

} // namespace qdv::files
