// Names each case of a parameterised test by its `name` field.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace wavenest::test {

// ctest lists the cases by meaning ("TabPercentages.ParseOrRefuse/empty_text"),
// the same in every build; a name holds letters, digits and '_' only.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace wavenest::test
