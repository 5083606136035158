#pragma once

#include "tests/account_periphery/periphery_fixture.h"

namespace account_testing {

// The route fixture over preferences that hold the given user (none for 0).
struct PageFixture : periphery_testing::RouteFixture
{
    explicit PageFixture(qint64 userId = 7);
};

} // namespace account_testing
