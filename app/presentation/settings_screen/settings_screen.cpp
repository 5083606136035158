#include "presentation/settings_screen/settings_screen.h"

#include "presentation/settings_screen/widgets/settings_widgets.h"
#include "toolkit/bottom_sheet.h"
#include "toolkit/content_dialog.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/phrase_confirm_dialog.h"
#include "toolkit/snack_bar.h"
#include "toolkit/switch_button.h"
#include "widgets/page_title_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace settings_widgets;
using Toggle = SettingsController::Toggle;

namespace {

QString lines(std::initializer_list<const char *> parts)
{
    QStringList all;
    for (const char *part : parts)
        all.append(QString::fromUtf8(part));
    return all.join(u'\n');
}

void addGroup(QVBoxLayout *list, const QString &title, const QString &trailing, const QList<QWidget *> &rows,
              const QString &hintText, int gapAfter = 16)
{
    list->addWidget(sectionTitle(title, trailing));
    list->addSpacing(8);
    auto *group = cardGroup(rows);
    if (!hintText.isEmpty()) {
        auto *layout = static_cast<QVBoxLayout *>(group->layout());
        layout->addSpacing(10);
        layout->addWidget(hint(hintText));
    }
    list->addWidget(group);
    list->addSpacing(gapAfter);
}

} // namespace

SettingsScreen::SettingsScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsScreen"));
    // The route's binding supplies a fresh controller; built outside a route, the page keeps its own.
    m_controller = toolkit::DependencyRegistry::instance().find<SettingsController>();
    if (!m_controller) {
        m_ownController = std::make_unique<SettingsController>();
        m_controller = m_ownController.get();
    }
    connect(m_controller, &SettingsController::changed, this, &SettingsScreen::refresh);

    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#settingsScreen { background: #F8F9FA; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitleBar(QStringLiteral("Настройки"), this));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("settingsList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(buildList());
    layout->addWidget(scroll, 1);
    refresh();
}

SettingsScreen::~SettingsScreen() = default;

QWidget *SettingsScreen::toggleRow(Toggle toggle, const QString &objectName, const QString &title,
                                   const QString &subtitle)
{
    const ToggleTile tile = toggleTile(objectName, title, subtitle);
    m_switches.insert(toggle, tile.control);
    connect(tile.control, &QAbstractButton::clicked, this, [this, toggle] {
        m_controller->toggle(toggle);
        if (toggle == Toggle::DarkMode)
            toolkit::SnackBar::notice(this, QStringLiteral("Заглушка"),
                                      QStringLiteral("Тему переключим глобально на следующем шаге"));
    });
    return tile.row;
}

QWidget *SettingsScreen::buildList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("settingsListBody"));
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(16, 12, 16, 24);
    layout->setSpacing(0);
    layout->addWidget(headerCard(QStringLiteral("Параметры приложения"),
                                 QStringLiteral("Здесь будут настройки уведомлений, интерфейса, безопасности и сети.")));
    layout->addSpacing(14);

    addGroup(layout, QStringLiteral("Уведомления"), QStringLiteral("управление"),
             {toggleRow(Toggle::Push, QStringLiteral("settingsPush"), QStringLiteral("Push-уведомления"),
                        QStringLiteral("Общие уведомления от Velmoranda")),
              toggleRow(Toggle::Messages, QStringLiteral("settingsMessages"), QStringLiteral("Сообщения"),
                        QStringLiteral("Уведомлять о новых сообщениях и чатах")),
              toggleRow(Toggle::TrainingReminders, QStringLiteral("settingsTrainingReminders"),
                        QStringLiteral("Напоминания о тренировках"),
                        QStringLiteral("За 1 час / за 1 день (потом добавим выбор)"))},
             lines({"Дальше можно расширить:", "• отдельные типы: игры/события/оценки/посещаемость",
                    "• тихие часы (ночью не беспокоить)", "• критические уведомления (травма/медкарта)",
                    "• выбор звука и вибрации"}));

    const ActionTile password = actionTile(QStringLiteral("settingsChangePassword"), QStringLiteral("Сменить пароль"),
                                           QStringLiteral("Откроем форму (пока заглушка)"));
    connect(password.row, &QPushButton::clicked, this, [this] { showChangePasswordStub(); });
    addGroup(layout, QStringLiteral("Безопасность"), QStringLiteral("доступ"),
             {toggleRow(Toggle::FaceId, QStringLiteral("settingsFaceId"), QStringLiteral("Face ID / Touch ID"),
                        QStringLiteral("Быстрый вход без пароля (заглушка)")),
              toggleRow(Toggle::AutoLock, QStringLiteral("settingsAutoLock"), QStringLiteral("Автоблокировка"),
                        QStringLiteral("Блокировать при сворачивании (позже таймер)")),
              password.row},
             lines({"Что можно добавить:", "• 2FA (код на email)", "• список устройств и выход со всех устройств",
                    "• PIN-код внутри приложения"}));

    const ActionTile language = actionTile(QStringLiteral("settingsLanguage"), QStringLiteral("Язык"), QString());
    m_languageSubtitle = language.subtitle;
    connect(language.row, &QPushButton::clicked, this, [this] { showLanguagePicker(); });
    addGroup(layout, QStringLiteral("Интерфейс"), QStringLiteral("вид"),
             {toggleRow(Toggle::DarkMode, QStringLiteral("settingsDarkMode"), QStringLiteral("Тёмная тема"),
                        QStringLiteral("Реальное переключение темы подключим позже")),
              toggleRow(Toggle::Haptics, QStringLiteral("settingsHaptics"), QStringLiteral("Вибрация"),
                        QStringLiteral("Отклик на нажатия и действия")),
              toggleRow(Toggle::Sounds, QStringLiteral("settingsSounds"), QStringLiteral("Звуки"),
                        QStringLiteral("Звуки уведомлений и интерфейса")),
              language.row},
             lines({"Можно расширить:", "• размер шрифта", "• компактный режим списков",
                    "• настройка главного экрана (блоки/порядок)", "• цветовой акцент клуба/команды"}));

    addGroup(layout, QStringLiteral("Видео и медиа"), QStringLiteral("контент"),
             {toggleRow(Toggle::Autoplay, QStringLiteral("settingsAutoplay"), QStringLiteral("Автовоспроизведение видео"),
                        QStringLiteral("Reels / упражнения / лента (пока заглушка)")),
              toggleRow(Toggle::PreloadImages, QStringLiteral("settingsPreloadImages"),
                        QStringLiteral("Предзагрузка изображений"), QStringLiteral("Быстрее лента, но больше трафика"))},
             lines({"Потом добавим:", "• качество загрузки фото/видео", "• ограничение по мобильной сети",
                    "• выбор кодека/сжатия"}));

    const ActionTile cache = actionTile(QStringLiteral("settingsClearCache"), QStringLiteral("Очистить кэш"),
                                        QStringLiteral("Удалить временные файлы (заглушка)"));
    connect(cache.row, &QPushButton::clicked, this, [this] { showClearCacheDialog(); });
    addGroup(layout, QStringLiteral("Сеть и кэш"), QStringLiteral("память"),
             {toggleRow(Toggle::WifiOnlyUploads, QStringLiteral("settingsWifiOnlyUploads"),
                        QStringLiteral("Загрузка только по Wi-Fi"), QStringLiteral("Фото/видео/файлы — только по Wi-Fi")),
              cache.row},
             lines({"Подключим позже:", "• реальный размер кэша (MB)", "• очистка превью видео (thumbnails)",
                    "• офлайн-режим для планов и схем"}));

    struct Notice
    {
        const char *objectName;
        const char *title;
        const char *subtitle;
        const char *noticeTitle;
        const char *noticeMessage;
    };
    const Notice about[] = {
        {"settingsVersion", "Версия", "Заглушка: позже возьмём версию из данных пакета", "Velmoranda",
         "Версия: 1.0.0 (stub)"},
        {"settingsPrivacyPolicy", "Политика конфиденциальности", "Откроем страницу/вебвью (позже)", "Заглушка",
         "Откроем WebView"},
        {"settingsSupport", "Поддержка", "Чат/почта/тикет (позже)", "Заглушка", "Откроем поддержку"},
    };
    QList<QWidget *> aboutRows;
    for (const Notice &entry : about) {
        const ActionTile tile = actionTile(QString::fromUtf8(entry.objectName), QString::fromUtf8(entry.title),
                                           QString::fromUtf8(entry.subtitle));
        connect(tile.row, &QPushButton::clicked, this, [this, entry] {
            toolkit::SnackBar::notice(this, QString::fromUtf8(entry.noticeTitle), QString::fromUtf8(entry.noticeMessage));
        });
        aboutRows.append(tile.row);
    }
    addGroup(layout, QStringLiteral("О приложении"), QStringLiteral("инфо"), aboutRows, QString(), 18);

    layout->addWidget(sectionTitle(QStringLiteral("Опасная зона"), QString()));
    layout->addSpacing(8);
    layout->addWidget(dangerCard(QStringLiteral("Удаление аккаунта"),
                                 QStringLiteral("Аккаунт будет удалён без возможности восстановления.\n"
                                                "Потом добавим экспорт данных и подтверждение по email."),
                                 QStringLiteral("Удалить аккаунт"), [this] { showDeleteAccountStub(); }));
    layout->addStretch();
    return list;
}

void SettingsScreen::refresh()
{
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it)
        it.value()->setChecked(m_controller->value(it.key()));
    m_languageSubtitle->setText(QStringLiteral("Сейчас: ") + m_controller->language());
}

QCoro::Task<> SettingsScreen::showLanguagePicker()
{
    QPointer<SettingsScreen> guard(this);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString &label : SettingsController::languages()) {
        auto *row = radioRow(label, label == m_controller->language());
        connect(row, &QPushButton::clicked, content, [content, label] { toolkit::ModalLayer::finishFrom(content, label); });
        layout->addWidget(row);
    }
    layout->addSpacing(8);
    layout->addWidget(hint(QStringLiteral("Настоящую локализацию подключим позже через переводы приложения.\n"
                                          "Сейчас это просто сохранение выбора.")));
    toolkit::BottomSheetOptions options;
    options.objectName = QStringLiteral("languageSheet");
    const QVariant chosen
        = co_await toolkit::BottomSheet::show(this, bottomSheetContainer(QStringLiteral("Язык приложения"), content), options);
    if (!guard || !chosen.isValid())
        co_return;
    const QString label = chosen.toString();
    m_controller->setLanguage(label);
    toolkit::SnackBar::notice(this, QStringLiteral("Готово"), QStringLiteral("Язык: ") + label + QStringLiteral(" (пока заглушка)"));
}

QCoro::Task<> SettingsScreen::showChangePasswordStub()
{
    QPointer<SettingsScreen> guard(this);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(passwordField(QStringLiteral("currentPassword"), QStringLiteral("Текущий пароль")));
    layout->addWidget(passwordField(QStringLiteral("newPassword"), QStringLiteral("Новый пароль")));
    layout->addWidget(passwordField(QStringLiteral("repeatPassword"), QStringLiteral("Повтор нового пароля")));
    auto *save = new QPushButton(QStringLiteral("Сохранить"), content);
    save->setObjectName(QStringLiteral("changePasswordSave"));
    save->setStyleSheet(QStringLiteral("QPushButton { background: #00A750; color: white; border-radius: 14px; padding: 10px; }"));
    connect(save, &QPushButton::clicked, content, [content] { toolkit::ModalLayer::finishFrom(content, true); });
    layout->addWidget(save);
    layout->addWidget(hint(lines({"Что будет дальше:", "• проверка текущего пароля", "• правила сложности",
                                  "• обновление на сервере",
                                  "• принудительный logout на других устройствах (опционально)"})));
    toolkit::BottomSheetOptions options;
    options.objectName = QStringLiteral("changePasswordSheet");
    options.maxHeightShare = 1.0;
    const QVariant saved
        = co_await toolkit::BottomSheet::show(this, bottomSheetContainer(QStringLiteral("Сменить пароль"), content), options);
    if (!guard || !saved.toBool())
        co_return;
    toolkit::SnackBar::notice(this, QStringLiteral("Заглушка"),
                              QStringLiteral("Потом подключим API: change_password.php\nи валидацию + правила сложности."));
}

QCoro::Task<> SettingsScreen::showClearCacheDialog()
{
    QPointer<SettingsScreen> guard(this);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Очистить кэш?"), content);
    title->setObjectName(QStringLiteral("clearCacheTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 13pt;"));
    layout->addWidget(title);
    auto *body = new QLabel(QStringLiteral("Удалим локальные временные файлы: изображения, превью, списки.\n\n"
                                           "Позже подключим реальную очистку (cache manager / файловая папка)."),
                            content);
    body->setWordWrap(true);
    layout->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Отмена"), content);
    cancel->setObjectName(QStringLiteral("clearCacheCancel"));
    cancel->setFlat(true);
    auto *confirm = new QPushButton(QStringLiteral("Очистить"), content);
    confirm->setObjectName(QStringLiteral("clearCacheConfirm"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: #00A750; color: white; border-radius: 8px; padding: 6px 14px; }"));
    connect(cancel, &QPushButton::clicked, content, [content] { toolkit::ModalLayer::finishFrom(content, false); });
    connect(confirm, &QPushButton::clicked, content, [content] { toolkit::ModalLayer::finishFrom(content, true); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    toolkit::ContentDialogOptions options;
    options.objectName = QStringLiteral("clearCacheDialog");
    const QVariant answer = co_await toolkit::ContentDialog::show(this, content, options);
    if (!guard || !answer.toBool())
        co_return;
    toolkit::SnackBar::notice(this, QStringLiteral("Готово"), QStringLiteral("Кэш очищен (пока заглушка)"));
}

QCoro::Task<> SettingsScreen::showDeleteAccountStub()
{
    QPointer<SettingsScreen> guard(this);
    toolkit::PhraseConfirmOptions options;
    options.title = QStringLiteral("Удалить аккаунт навсегда?");
    options.prompt = QStringLiteral("Это действие необратимо.\n\nДля подтверждения введите фразу:\n«Удалить аккаунт»");
    options.phrase = QStringLiteral("удалить аккаунт");
    options.hint = QStringLiteral("Введите: Удалить аккаунт");
    options.confirmText = QStringLiteral("Удалить");
    options.confirmColor = QColor(0xFF, 0x3B, 0x30);
    const bool confirmed = co_await toolkit::PhraseConfirmDialog::ask(this, options);
    if (!guard || !confirmed)
        co_return;
    toolkit::SnackBar::notice(this, QStringLiteral("Заглушка"),
                              QStringLiteral("Потом подключим API delete_account.php\nи удаление данных/сессий."));
}
