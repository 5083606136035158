#include "tests/support/test_registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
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

// "report.xml" becomes "report-ClassName.xml", so that the classes of one program do not
// overwrite each other's report.
QString reportFileFor(const QString &file, const char *className)
{
    if (file == u"-")
        return file;
    const QFileInfo info(file);
    const QString suffix = info.completeSuffix();
    const QString stem = suffix.isEmpty() ? file : file.chopped(suffix.size() + 1);
    return stem + u'-' + QLatin1StringView(className) + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

// The program's arguments for one test class: every "-o file[,format]" names a file of that
// class's own.
QStringList argumentsFor(const QStringList &arguments, const char *className)
{
    QStringList result = arguments;
    for (qsizetype i = 1; i + 1 < result.size(); ++i) {
        if (result.at(i) != u"-o")
            continue;
        QString &output = result[++i];
        const qsizetype comma = output.lastIndexOf(u',');
        const QString file = comma < 0 ? output : output.left(comma);
        output = reportFileFor(file, className) + (comma < 0 ? QString() : output.mid(comma));
    }
    return result;
}

} // namespace

bool registerTestClass(const char *name, TestFactory factory)
{
    registry().emplace_back(name, std::move(factory));
    return true;
}

} // namespace testing

// Runs every registered test class; the program fails when any of them fails. The time zone
// is the environment's (ctest runs some programs in a second zone), UTC when none is set.
// Each run has a home folder of its own: ctest runs the programs side by side, and the
// standard folders of test mode lie under the home folder, so two programs writing their
// preferences or configuration there would otherwise meet.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "UTC");
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velmoranda-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(variable);
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("velmoranda-tests"));
    QApplication::setApplicationName(QStringLiteral("velmoranda-tests"));
    QStandardPaths::setTestModeEnabled(true);

    const QStringList arguments = QCoreApplication::arguments();
    int failures = 0;
    for (const auto &[name, factory] : testing::registry()) {
        const auto test = factory();
        failures += QTest::qExec(test.get(), testing::argumentsFor(arguments, name));
    }
    return failures == 0 ? 0 : 1;
}
