#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "widgets/empty_states/empty_state.h"
#include "widgets/empty_states/hint.h"
#include "widgets/empty_states/zad_empty_state.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

class EmptyStatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyRecordsOfferWhatTheUserMayDo_data()
    {
        QTest::addColumn<bool>("canUpload");
        QTest::addColumn<bool>("canCreate");
        QTest::addColumn<QString>("text");
        QTest::newRow("neither") << false << false
                                 << QStringLiteral("Когда в основном разделе появятся данные, они будут показаны здесь.");
        QTest::newRow("create only") << false << true << QStringLiteral("Создайте первый документ Velmoranda OS.");
        QTest::newRow("upload only") << true << false
                                     << QStringLiteral("Создайте документ Velmoranda OS или перетащите сюда файл.");
        QTest::newRow("both") << true << true << QStringLiteral("Создайте документ Velmoranda OS или перетащите сюда файл.");
    }

    void emptyRecordsOfferWhatTheUserMayDo()
    {
        QFETCH(bool, canUpload);
        QFETCH(bool, canCreate);
        QFETCH(QString, text);
        int created = 0;
        int uploaded = 0;
        auto *view = new EmptyState({.canUpload = canUpload,
                                     .canCreate = canCreate,
                                     .onCreate = [&created] { ++created; },
                                     .onUpload = [&uploaded] { ++uploaded; }});
        std::unique_ptr<QWidget> window(testing::showInWindow(view, QSize(600, 500)));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("emptyStateTitle"))->text(), QStringLiteral("Записей пока нет"));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("emptyStateText"))->text(), text);
        QVERIFY(view->findChild<QLabel *>(QStringLiteral("emptyStateGlyph"))->isVisible());

        auto *create = view->findChild<QPushButton *>(QStringLiteral("emptyStateCreate"));
        auto *upload = view->findChild<QPushButton *>(QStringLiteral("emptyStateUpload"));
        QCOMPARE(create != nullptr, canCreate);
        QCOMPARE(upload != nullptr, canUpload);
        if (create) {
            QCOMPARE(create->text(), QStringLiteral("Создать документ"));
            testing::click(create);
            QCOMPARE(created, 1);
            QCOMPARE(uploaded, 0);
        }
        if (upload) {
            QCOMPARE(upload->text(), QStringLiteral("Добавить файл"));
            testing::click(upload);
            QCOMPARE(uploaded, 1);
        }
        if (create && upload)
            QVERIFY(create->mapTo(view, QPoint()).y() < upload->mapTo(view, QPoint()).y());
    }

    void loadFailureShowsTheErrorUnchangedUnderItsTitle()
    {
        int retries = 0;
        const QString error = QStringLiteral("<b>Ошибка сервера: 500</b> & <a href=\"http://127.0.0.1/\">подробнее</a>");
        auto *view = new ZadEmptyState(QStringLiteral("Не удалось загрузить календарь"), QStringLiteral("Повторить"),
                                       [&retries] { ++retries; });
        view->setMessage(error);
        std::unique_ptr<QWidget> window(testing::showInWindow(view, QSize(600, 500)));
        auto *title = view->findChild<QLabel *>(QStringLiteral("emptyStateTitle"));
        auto *message = view->findChild<QLabel *>(QStringLiteral("emptyStateMessage"));
        QCOMPARE(title->text(), QStringLiteral("Не удалось загрузить календарь"));
        QCOMPARE(message->text(), error);
        QCOMPARE(message->textFormat(), Qt::PlainText);
        QVERIFY(title->mapTo(view, QPoint()).y() < message->mapTo(view, QPoint()).y());
        testing::click(view->findChild<QPushButton *>(QStringLiteral("emptyStateRetry")));
        QCOMPARE(retries, 1);
    }

    void hintShowsItsTextAsWrittenAcrossItsParent()
    {
        const QString text = QStringLiteral("Зоны скорости: <i>км/ч</i> & шаги");
        auto *panel = new QWidget;
        auto *layout = new QVBoxLayout(panel);
        auto *hint = new Hint(text, panel);
        layout->addWidget(hint);
        layout->addStretch();
        std::unique_ptr<QWidget> window(testing::showInWindow(panel, QSize(500, 300)));
        auto *label = hint->findChild<QLabel *>(QStringLiteral("hintText"));
        QCOMPARE(hint->text(), text);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(hint->width(), panel->contentsRect().width() - layout->contentsMargins().left()
                                    - layout->contentsMargins().right());
        QCOMPARE(label->geometry().left(), 8);
        QCOMPARE(label->geometry().top(), 8);
    }
};

VELMORANDA_TEST(EmptyStatesTest)

#include "empty_states_test.moc"
