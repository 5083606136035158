#include "tests/support/test_registry.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>

#include <vector>

namespace testing {

namespace {

std::vector<std::pair<const char *, TestFactory>> &registry()
{
    static std::vector<std::pair<const char *, TestFactory>> classes;
    return classes;
}

} // namespace

bool registerTestClass(const char *name, TestFactory factory)
{
    registry().emplace_back(name, std::move(factory));
    return true;
}

} // namespace testing

// Runs every registered test class; the program fails when any of them fails.
int main(int argc, char *argv[])
{
    qputenv("TZ", "UTC");
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("velmoranda-tests"));
    QApplication::setApplicationName(QStringLiteral("velmoranda-tests"));
    QStandardPaths::setTestModeEnabled(true);

    int failures = 0;
    for (const auto &[name, factory] : testing::registry()) {
        const auto test = factory();
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
