// Starts each program repeatedly with a fresh configuration folder and measures the wall time
// from spawning it to its "[STARTUP] first screen shown" line; prints medians and their ratio.
//   bench_startup [runs] [platform]
// The platform is "offscreen" unless given: "xcb" (with DISPLAY set) also counts what only a
// real display costs, such as loading the system's OpenGL driver.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double startOnce(const QString &program, const QString &platform)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray output;
    while (!output.contains("[STARTUP] first screen shown") && timer.elapsed() < 20000) {
        process.waitForReadyRead(50);
        output += process.readAll();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    process.kill();
    process.waitForFinished();
    return output.contains("[STARTUP] first screen shown") ? ms : -1;
}

double median(const QString &program, const QString &platform, int runs)
{
    startOnce(program, platform); // warm the page cache: "cold" means a new process, not a cold disk
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(startOnce(program, platform));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    const QString platform = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("offscreen");
    const double app = median(QStringLiteral(VELMORANDA_PROGRAM), platform, runs);
    const double minimal = median(QStringLiteral(MINIMAL_PROGRAM), platform, runs);
    QTextStream(stdout) << "velmoranda cold start to first screen: " << app << " ms (median of " << runs << ", "
                        << platform << ")\n"
                        << "minimal Qt Widgets program:           " << minimal << " ms\n"
                        << "ratio: " << (minimal > 0 ? app / minimal : 0) << "\n";
    return app > 0 && minimal > 0 ? 0 : 1;
}
