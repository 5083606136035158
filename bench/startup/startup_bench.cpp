// Starts each program repeatedly with a fresh configuration folder and measures the wall time
// from spawning it to its "[STARTUP] first screen shown" line; prints medians and their ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double startOnce(const QString &program)
{
    QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

double median(const QString &program, int runs)
{
    startOnce(program); // warm the page cache: "cold" means a new process, not a cold disk
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(startOnce(program));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    const double app = median(QStringLiteral(VELMORANDA_PROGRAM), runs);
    const double minimal = median(QStringLiteral(MINIMAL_PROGRAM), runs);
    QTextStream(stdout) << "velmoranda cold start to first screen: " << app << " ms (median of " << runs << ")\n"
                        << "minimal Qt Widgets program:           " << minimal << " ms\n"
                        << "ratio: " << (minimal > 0 ? app / minimal : 0) << "\n";
    return app > 0 && minimal > 0 ? 0 : 1;
}
