#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace testing {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

// Test classes of one program register here; the shared main runs them all in turn.
bool registerTestClass(const char *name, TestFactory factory);

} // namespace testing

// Registers a Qt Test class with the program's shared main.
#define VELMORANDA_TEST(TestClass)                                                                   \
    static const bool TestClass##Registered =                                                       \
        ::testing::registerTestClass(#TestClass, [] { return std::make_unique<TestClass>(); });
