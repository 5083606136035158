#include "presentation/club_workspace/zad_staff_access_admin_panel.h"

#include <QApplication>
#include <QCborMap>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int StaffCount = 500;

// 500 members with names, e-mails, role words and a team each; club 0, so nothing is asked of
// a server and the list shows at once.
ZadStaffAccessAdminPanel::Options clubOfFiveHundred()
{
    ZadStaffAccessAdminPanel::Options options;
    options.clubName = u"ФК Север"_s;
    const QStringList roles{u"main"_s, u"assistant"_s, u"doctor"_s, u"press"_s, u"manager"_s};
    for (int i = 1; i <= StaffCount; ++i) {
        QCborMap member;
        member.insert(u"user_id"_s, 1000 + i);
        member.insert(u"full_name"_s, u"Сотрудник %1 Фамилия%2"_s.arg(i).arg(i % 37));
        member.insert(u"email"_s, u"staff%1@club.example"_s.arg(i));
        member.insert(u"role"_s, roles[i % roles.size()]);
        member.insert(u"team_id"_s, 10 + i % 12);
        member.insert(u"team_name"_s, u"U-%1"_s.arg(8 + i % 12));
        options.staff.append(member);
    }
    return options;
}

std::unique_ptr<ZadStaffAccessAdminPanel> shownPanel()
{
    auto panel = std::make_unique<ZadStaffAccessAdminPanel>(clubOfFiveHundred());
    panel->resize(1000, 800);
    panel->show();
    QCoreApplication::processEvents();
    return panel;
}

void buildListOnce(benchmark::State &state)
{
    for (auto _ : state) {
        auto panel = shownPanel();
        benchmark::DoNotOptimize(panel.get());
        state.PauseTiming();
        panel.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(buildListOnce)->Unit(benchmark::kMillisecond);

// Alternately types "7" after "u-1" and erases it: every iteration is one keystroke that
// changes which rows show.
void searchKeystroke(benchmark::State &state)
{
    auto panel = shownPanel();
    auto *search = panel->findChild<QLineEdit *>(u"adminSearchInput"_s);
    search->setText(u"u-1"_s);
    QCoreApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            search->backspace();
        else
            search->insert(u"7"_s);
        typed = !typed;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
