#include "platform/qt_file_dialogs.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QFileDialog *openDialog()
{
    QFileDialog *found = nullptr;
    QTest::qWaitFor([&found] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"platformSaveDialog" && widget->isVisible())
                found = qobject_cast<QFileDialog *>(widget);
        }
        return found != nullptr;
    });
    return found;
}

} // namespace

class SaveDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"report.pdf"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents that are longer");
        old.close();
        QVERIFY(platform::QtFileDialogs::writeWhole(path, "%PDF-1.7").ok());
        QCOMPARE(readFile(path), QByteArray("%PDF-1.7"));
    }

    void failedWriteSaysWhy()
    {
        QTemporaryDir dir;
        const auto written = platform::QtFileDialogs::writeWhole(dir.filePath(u"missing/folder/report.pdf"_s), "x");
        QVERIFY(!written.ok());
        QVERIFY(!written.error().isEmpty());
    }

    void extensionIsAddedWhenMissing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("missing") << u"/tmp/report"_s << u"/tmp/report.pdf"_s;
        QTest::newRow("other") << u"/tmp/report.txt"_s << u"/tmp/report.txt.pdf"_s;
        QTest::newRow("present in capitals") << u"/tmp/report.PDF"_s << u"/tmp/report.PDF"_s;
    }

    void extensionIsAddedWhenMissing()
    {
        QFETCH(QString, name);
        QTEST(platform::QtFileDialogs::withAllowedExtension(name, {u"pdf"_s}), "result");
    }

    void dialogWritesWhereTheUserChose()
    {
        QTemporaryDir dir;
        platform::QtFileDialogs dialog;
        auto task = dialog.saveFile(nullptr, {u"Сохранить таблицу отчёта"_s, {u"csv"_s}, u"report.csv"_s, "a;b"});
        QFileDialog *shown = openDialog();
        QVERIFY(shown);
        QCOMPARE(shown->windowTitle(), u"Сохранить таблицу отчёта"_s);
        shown->selectFile(dir.filePath(u"table"_s));
        static_cast<QDialog *>(shown)->accept();
        const auto result = testing::finishTask(std::move(task));
        QVERIFY(result && result->ok());
        QCOMPARE(result->value(), QDir::toNativeSeparators(dir.filePath(u"table.csv"_s)));
        QCOMPARE(readFile(dir.filePath(u"table.csv"_s)), QByteArray("a;b"));
    }

    void cancelledDialogWritesNothing()
    {
        platform::QtFileDialogs dialog;
        auto task = dialog.saveFile(nullptr, {u"Сохранить"_s, {u"pdf"_s}, u"report.pdf"_s, "x"});
        QFileDialog *shown = openDialog();
        QVERIFY(shown);
        shown->reject();
        const auto result = testing::finishTask(std::move(task));
        QVERIFY(result && result->ok());
        QVERIFY(result->value().isEmpty());
    }
};

VELMORANDA_TEST(SaveDialogTest)
#include "save_dialog_test.moc"
