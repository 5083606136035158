#include "tests/account_schools/account_fixture.h"

namespace account_testing {

PageFixture::PageFixture(qint64 userId)
    : RouteFixture(QSize(1024, 768))
{
    if (userId != 0)
        storeUserId(userId);
}

} // namespace account_testing
