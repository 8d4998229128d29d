// The number conversions and the data file codec in locales whose decimal
// point is a comma: each gives exactly what it gives in the C locale. So do
// the system's words for a failed file.

#include "files/DataFile.h"
#include "files/DataItems.h"
#include "files/FileFixtures.h"
#include "model/NumberFormat.h"
#include "model/Portfolio.h"
#include "ui/FileWriting.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace qdv;

namespace {

// Runs `fn` with the whole process in `name`, then back in C.
void inLocale(const char* name, const std::function<void()>& fn) {
    ASSERT_NE(std::setlocale(LC_ALL, name), nullptr)
        << name << " cannot be set: was it built (scripts/build-locales.sh) into LOCPATH ("
        << (std::getenv("LOCPATH") ? std::getenv("LOCPATH") : "not set") << ")?";
    fn();
    std::setlocale(LC_ALL, "C");
}

class CommaLocale : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        inLocale(GetParam(), [] {
            // The C library itself now writes and reads the comma.
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.1f", 2.5);
            ASSERT_STREQ(printed, "2,5");
            ASSERT_EQ(std::strtod("3.5", nullptr), 3.0);
        });
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(CommaLocale, ConversionsGiveTheTextsOfTheCLocale) {
    inLocale(GetParam(), [] {
        const struct {
            double v;
            const char* pattern;
            const char* text;
        } formats[] = {
            {1234.5, "#,##0.00", "1,234.50"},
            {1234567.891, "#,##0.00", "1,234,567.89"},
            {0.75, "#,##0.00", "0.75"},
            {1.0, "##,##0.00", "1.00"},
            {5.5, "##,##00.00", "05.50"},
            {12345.0, "##,##00.00", "12,345.00"},
            {0.019, "0.000", "0.019"},
            {-0.0625, "0.000", "-0.063"},
            {1e20, "#,##0.00", "100,000,000,000,000,000,000.00"},
        };
        for (const auto& f : formats)
            EXPECT_EQ(format(f.v, QString::fromLatin1(f.pattern)), QString::fromLatin1(f.text))
                << f.v << " " << f.pattern;

        EXPECT_EQ(str(0.5), QStringLiteral(" .5"));
        EXPECT_EQ(str(-1.25), QStringLiteral("-1.25"));
        EXPECT_EQ(str(1234.5), QStringLiteral(" 1234.5"));
        EXPECT_EQ(str(0.1 + 0.2), QStringLiteral(" .3"));

        EXPECT_EQ(val(QStringLiteral("3.5")), 3.5);
        EXPECT_EQ(val(QStringLiteral("3,5")), 3.0) << "a comma is no decimal point";
        EXPECT_EQ(val(QStringLiteral("1.234,5")), 1.234);
        EXPECT_EQ(val(QStringLiteral(" 1.5E1")), 15.0);

        EXPECT_EQ(*datafile::formatNumber(0.75, 15), QStringLiteral(".75"));
        EXPECT_EQ(*datafile::formatValue(Value::single(1.0f / 3)), QStringLiteral(".3333333"));
        EXPECT_EQ(*datafile::parseNumber(QStringLiteral("0.75")), 0.75);
        EXPECT_FALSE(datafile::parseNumber(QStringLiteral("0,75")));
        EXPECT_EQ(*datafile::parseSingle(QStringLiteral(".1")), 0.1f);
    });
}

TEST_P(CommaLocale, RandomValuesConvertAsInTheCLocale) {
    std::mt19937_64 rng(20240917);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 12);
    std::vector<double> values;
    for (int k = 0; k < 2000; ++k)
        values.push_back(mantissa(rng) * std::pow(10.0, exponent(rng)));
    const QString patterns[] = {QStringLiteral("#,##0.00"), QStringLiteral("##,##00.00"),
                                QStringLiteral("0.000")};

    auto convert = [&] {
        QStringList out;
        for (double v : values) {
            out << str(v) << QString::number(val(str(v)), 'g', 17);
            for (const QString& pattern : patterns)
                out << format(v, pattern);
            out << *datafile::formatNumber(v, 15) << *datafile::formatNumber(v, 7);
            out << QString::number(*datafile::parseNumber(*datafile::formatNumber(v, 15)), 'g', 17);
        }
        return out;
    };
    const QStringList inC = convert();
    QStringList inTheLocale;
    inLocale(GetParam(), [&] { inTheLocale = convert(); });
    ASSERT_EQ(inTheLocale.size(), inC.size());
    for (qsizetype k = 0; k < inC.size(); ++k)
        ASSERT_EQ(inTheLocale[k].toStdString(), inC[k].toStdString()) << "conversion " << k;
}

TEST_P(CommaLocale, DataFilesAreWrittenAndReadAsInTheCLocale) {
    Portfolio example;
    fixtures::fillExample(example);
    std::mt19937 rng(77);
    std::vector<Portfolio> records{example};
    for (int k = 0; k < 200; ++k)
        records.push_back(fixtures::randomAnalysis(rng));

    auto roundTrip = [&] {
        std::vector<std::pair<QByteArray, Portfolio>> out;
        for (const Portfolio& p : records) {
            const QByteArray bytes = datafile::encode(p).bytes;
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            Portfolio loaded = fixtures::usedRecord();
            EXPECT_TRUE(datafile::read(buffer, loaded).ok);
            out.emplace_back(bytes, loaded);
        }
        return out;
    };
    const auto inC = roundTrip();
    std::vector<std::pair<QByteArray, Portfolio>> inTheLocale;
    inLocale(GetParam(), [&] { inTheLocale = roundTrip(); });
    ASSERT_EQ(inTheLocale.size(), inC.size());
    EXPECT_EQ(inTheLocale.front().first, fixtures::bytes("example.qdv"));
    for (size_t k = 0; k < inC.size(); ++k) {
        ASSERT_EQ(inTheLocale[k].first.toStdString(), inC[k].first.toStdString()) << "record " << k;
        ASSERT_EQ(inTheLocale[k].second, inC[k].second) << "record " << k;
    }
}

TEST_P(CommaLocale, SystemErrorsAreNamedInEnglishAsTheMessagesAroundThem) {
    const QString catalog = QStringLiteral("/usr/share/locale/%1/LC_MESSAGES/libc.mo")
                                .arg(QString::fromLatin1(GetParam()).left(2));
    inLocale(GetParam(), [&] {
        // With the C library's translations (libc-l10n) strerror now speaks
        // the locale's language.
        if (QFile::exists(catalog)) {
            EXPECT_STRNE(std::strerror(EROFS), "Read-only file system");
        }
        EXPECT_EQ(ui::systemErrorText(ENOSPC), QStringLiteral("No space left on device"));
        EXPECT_EQ(ui::systemErrorText(EROFS), QStringLiteral("Read-only file system"));
        EXPECT_EQ(ui::systemErrorText(ENOTDIR), QStringLiteral("Not a directory"));
    });
}

INSTANTIATE_TEST_SUITE_P(Locales, CommaLocale, ::testing::Values("de_DE.UTF-8", "fr_FR.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 5);
                         });

} // namespace
