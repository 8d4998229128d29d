// SPDX-License-Identifier: MIT
#pragma once

#include "model/Portfolio.h"

#include <QByteArray>

#include <ostream>
#include <random>

// The fixture files of the data file tests and the records they describe.
// Each fill function sets exactly the fields a load of its file sets.

namespace qdv::test {

QByteArray bytes(const char* name);
QString path(const char* name);

void fillExample(Portfolio& p);         // example.qdv: the two-SBU example
void fillNothingEntered(Portfolio& p);  // nothing_entered.qdv
void fillOneSbu(Portfolio& p);          // one_sbu.qdv: N = 1, m = 3, p = 0
void fillFiveCriteria(Portfolio& p);    // five_criteria.qdv: m = 5, p = 2
void fillQuotedComma(Portfolio& p);     // quoted_comma.qdv: commas inside texts
void fillReciprocalPairs(Portfolio& p); // reciprocal_pairs.qdv (writing only)

// A record after some earlier work: every field differs from its start value
// and from what the fixtures set.
Portfolio usedRecord();

// A valid analysis with texts of the code page (commas, blanks, accents),
// every kind of value and all counts the dialogs allow.
Portfolio randomAnalysis(std::mt19937& rng);

} // namespace qdv::test

namespace qdv {
// Readable failure output: the working fields and the record as a file.
void PrintTo(const Portfolio& p, std::ostream* os);
} // namespace qdv
