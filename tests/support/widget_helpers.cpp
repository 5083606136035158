#include "tests/support/widget_helpers.h"

#include "toolkit/bottom_sheet.h"
#include "toolkit/snack_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace testing {

void dragSheet(QWidget *grip, int dy)
{
    QVERIFY2(grip, "nothing to drag");
    const QPoint from = grip->rect().center();
    const QPoint to = from + QPoint(0, dy);
    QTest::mousePress(grip, Qt::LeftButton, {}, from);
    // The sheet follows the pointer it grabbed on the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), grip->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grip->window()->findChild<toolkit::BottomSheet *>(), &move);
    QTest::mouseRelease(grip, Qt::LeftButton, {}, to);
}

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
    // QTest::keyClicks maps each character to a key code and stops the test on one outside
    // Latin-1; a key event that carries the character as its text types any of them.
    // One event per code point, so that a character beyond 16 bits arrives whole.
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(edit, &release);
    }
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

QString noticeTitle(const QWidget *context)
{
    const auto *bar = toolkit::SnackBar::current(context);
    return bar ? bar->title() : QString();
}

QString noticeMessage(const QWidget *context)
{
    const auto *bar = toolkit::SnackBar::current(context);
    return bar ? bar->message() : QString();
}

} // namespace testing
