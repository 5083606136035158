#include "presentation/my_programs_screen/my_programs_screen.h"

#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"
#include "core/utils/pref_utils.h"
#include "widgets/empty_states/zad_empty_state.h"
#include "widgets/page_title_bar.h"
#include "widgets/sign_in_prompt.h"

#include <QCborArray>
#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

constexpr auto loadLimit = 12s;

QLabel *centredText(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

MyProgramsScreen::MyProgramsScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("myProgramsScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitleBar(QStringLiteral("Мои программы"), this));
    auto *body = new QWidget(this);
    m_views = new QStackedLayout(body);
    layout->addWidget(body, 1);

    auto *loading = new QWidget(body);
    auto *loadingLayout = new QVBoxLayout(loading);
    auto *spinner = new QProgressBar(loading);
    spinner->setObjectName(QStringLiteral("programsLoading"));
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(160);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_views->addWidget(loading);

    m_list = new QListWidget(body);
    m_list->setObjectName(QStringLiteral("programsList"));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_views->addWidget(m_list);

    m_views->addWidget(centredText(QStringLiteral("Программы не найдены"), QStringLiteral("programsEmpty"), body));

    m_failure = new ZadEmptyState(QStringLiteral("Не удалось загрузить программы"), QStringLiteral("Повторить"),
                                  [this] { loadPrograms(); }, body);
    m_views->addWidget(m_failure);

    m_views->addWidget(new SignInPrompt(QStringLiteral("Войдите в аккаунт, чтобы увидеть свои программы"), body));

    loadPrograms();
}

void MyProgramsScreen::show(View view)
{
    m_views->setCurrentIndex(int(view));
}

QCoro::Task<> MyProgramsScreen::loadPrograms()
{
    const std::optional<qint64> userId = PrefUtils::getUserId();
    if (!userId) {
        // The request names whose programs to send by this id alone: without it, ask nothing.
        show(View::SignIn);
        co_return;
    }
    show(View::Loading);
    const int serial = ++m_loadSerial;
    QPointer<MyProgramsScreen> guard(this);
    QCborMap body;
    body.insert(QStringLiteral("coach_id"), *userId);
    const HttpResponse response
        = co_await HttpClient::postJson(Endpoints::api(u"get_training_programs.php"), body, loadLimit);
    if (!guard || serial != m_loadSerial)
        co_return;
    const ApiReply reply = ApiReply::objectFromResponse(response);
    if (!reply.ok()) {
        qDebug().noquote() << "[MY_PROGRAMS]" << "load failed:" << reply.message();
        m_failure->setMessage(reply.message());
        show(View::Failure);
        co_return;
    }
    const QCborMap object = reply.object();
    if (object.value(QStringLiteral("status")).toString() != QStringLiteral("success")) {
        m_programs.clear();
        show(View::Empty);
        co_return;
    }
    const QCborValue programs = object.value(QStringLiteral("programs"));
    if (!programs.isArray()) {
        m_failure->setMessage(ApiReply::messageFor(ApiReply::Failure::NotObject));
        show(View::Failure);
        co_return;
    }
    m_programs.clear();
    for (const QCborValue &program : programs.toArray()) {
        if (program.isMap())
            m_programs.append(program.toMap());
    }
    fillList();
    show(m_programs.isEmpty() ? View::Empty : View::List);
}

void MyProgramsScreen::fillList()
{
    m_list->clear();
    for (const QCborMap &program : std::as_const(m_programs)) {
        const QString title = program.value(QStringLiteral("title")).toString();
        const QString description = program.value(QStringLiteral("description")).toString();
        auto *item = new QListWidgetItem(title + u'\n' + description, m_list);
        item->setData(Qt::UserRole, title);
        item->setData(Qt::UserRole + 1, description);
    }
}
