#pragma once

#include <QLocale>

#include <gtest/gtest.h>

namespace qv::test {

// Runs a table of conversions once in the C locale and once more under a
// decimal-comma locale: none of them may depend on how the system writes numbers.
class LocaleTest : public ::testing::TestWithParam<QLocale::Language> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(GetParam())); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

inline std::string localeName(const ::testing::TestParamInfo<QLocale::Language>& info)
{
    return info.param == QLocale::German ? "German" : "C";
}

} // namespace qv::test

#define QV_LOCALE_SUITE(Suite)                                                                               \
    INSTANTIATE_TEST_SUITE_P(Locales, Suite, ::testing::Values(QLocale::C, QLocale::German),                \
        qv::test::localeName)
