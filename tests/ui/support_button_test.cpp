#include "engine/plugin_registry.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "widgets/support_button.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using testing::RecordingUrlOpener;

class SupportButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_prefs = std::make_unique<testing::TemporaryPreferences>();
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_endpoints->pointAt(m_server.baseUrl());
    }

    void cleanup()
    {
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(std::shared_ptr<platform::UrlOpener>());
        m_endpoints.reset();
        m_prefs.reset();
    }

    void opensTheSiteSupportPage()
    {
        auto opener = std::make_shared<RecordingUrlOpener>(true);
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(opener);

        SupportButton *button = new SupportButton();
        const std::unique_ptr<QWidget> window(testing::showInWindow(button, QSize(428, 200)));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(button->text(), QStringLiteral("Поддержка"));
        QVERIFY(!button->icon().isNull());
        QSignalSpy outcome(button, &SupportButton::supportPageOpened);

        testing::click(button);
        QCOMPARE(opener->opened, QList<QUrl>{QUrl(m_server.baseUrl() + QStringLiteral("/support"))});
        QCOMPARE(outcome.count(), 1);
        QCOMPARE(outcome.first().first().toBool(), true);
    }

    void failureToOpenIsOnlyTheResult()
    {
        auto opener = std::make_shared<RecordingUrlOpener>(false);
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(opener);

        SupportButton *button = new SupportButton();
        const std::unique_ptr<QWidget> window(testing::showInWindow(button, QSize(428, 200)));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const auto windowsBefore = QApplication::topLevelWidgets().size();
        const QImage before = window->grab().toImage();

        testing::click(button);
        QCOMPARE(opener->opened.size(), 1);
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
        QCOMPARE(window->grab().toImage(), before);

        const Status status = button->openSupportPage();
        QVERIFY(!status.ok());
        QCOMPARE(status.error(), QStringLiteral("Не удалось открыть ") + m_server.baseUrl() + QStringLiteral("/support"));
    }

    void withoutAnOpenerTheOperationFails()
    {
        SupportButton button;
        const Status status = button.openSupportPage();
        QVERIFY(!status.ok());
        QVERIFY(status.error().startsWith(QStringLiteral("Не удалось открыть ")));
    }

private:
    testing::ScriptedHttpServer m_server;
    std::unique_ptr<testing::TemporaryPreferences> m_prefs;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;
};

VELMORANDA_TEST(SupportButtonTest)

#include "support_button_test.moc"
