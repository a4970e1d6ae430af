#pragma once

#include <string>

namespace chua::test {

// The name of a parameterised test's row, from the row's `name` member:
// INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, testing::ValuesIn(kCases), test::RowName).
inline constexpr auto RowName = [](const auto& info) { return std::string(info.param.name); };

}  // namespace chua::test
