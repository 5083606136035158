#include "engine/plugin_registry.h"
#include "platform/clipboard.h"
#include "platform/native_plugins.h"
#include "tests/support/test_registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The host's clipboard facility reaches the display's clipboard both ways.
class ClipboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        engine::PluginRegistry::instance().publish<platform::Clipboard>(std::shared_ptr<platform::Clipboard>());
    }

    void pluginPublishesTheSystemClipboard()
    {
        auto &registry = engine::PluginRegistry::instance();
        auto registrar = registry.registrarFor(QString::fromLatin1(platform::ClipboardPlugin::key));
        platform::ClipboardPlugin::registerWith(registrar);
        platform::Clipboard *clipboard = registry.facility<platform::Clipboard>();
        QVERIFY(clipboard);

        clipboard->setText(u"SK-7Q2-Ключ"_s);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"SK-7Q2-Ключ"_s);
        QGuiApplication::clipboard()->setText(u"вставлено извне"_s);
        QCOMPARE(clipboard->text(), u"вставлено извне"_s);
    }
};

VELMORANDA_TEST(ClipboardTest)

#include "clipboard_test.moc"
