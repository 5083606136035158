#include "tests/support/widget_helpers.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace testing {

void click(QWidget *widget)
{
    QVERIFY2(widget, "nothing to click");
    QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName() + QStringLiteral(" is disabled")));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void typeInto(QLineEdit *edit, const QString &text)
{
    QVERIFY2(edit, "no line edit to type into");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

QWidget *showInWindow(QWidget *content, QSize size)
{
    auto *window = new QWidget();
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(size);
    window->show();
    return window;
}

} // namespace testing
