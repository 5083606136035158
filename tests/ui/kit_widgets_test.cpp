#include "core/utils/image_constant.h"
#include "core/utils/pref_utils.h"
#include "core/utils/size_utils.h"
#include "core/utils/validation_functions.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "theme/app_decoration.h"
#include "theme/theme_helper.h"
#include "toolkit/navigator.h"
#include "widgets/app_bar/appbar_leading_image.h"
#include "widgets/app_bar/appbar_title.h"
#include "widgets/app_bar/custom_app_bar.h"
#include "widgets/custom_drop_down.h"
#include "widgets/custom_elevated_button.h"
#include "widgets/custom_icon_button.h"
#include "widgets/custom_image_view.h"
#include "widgets/custom_outlined_button.h"
#include "widgets/custom_search_view.h"
#include "widgets/custom_text_form_field.h"
#include "widgets/input_decorator.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

std::optional<QString> emailCheck(const QString &text)
{
    if (!isValidEmail(text))
        return QStringLiteral("Please enter valid email");
    return std::nullopt;
}

// The darkest grey level among the pixels of the widget's left half, where its text is.
int darkestGrey(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width() / 2; ++x)
            darkest = qMin(darkest, qGray(image.pixel(x, y)));
    }
    return darkest;
}

QList<SelectionPopupModel> sampleItems()
{
    return {{1, QStringLiteral("Item One")}, {2, QStringLiteral("Item Two")}, {3, QStringLiteral("Item Three")}};
}

} // namespace

class KitWidgetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_prefs = std::make_unique<testing::TemporaryPreferences>();
        PrefUtilsInstanceCompat::init();
        ResponsiveExtension::setMediaQueryData({.size = QSizeF(428, 926)});
    }

    void cleanup()
    {
        m_window.reset();
        m_prefs.reset();
        ResponsiveExtension::resetMediaQueryData();
    }

    void textFieldShowsItsValidatorsMessage()
    {
        auto *form = new QWidget();
        auto *layout = new QVBoxLayout(form);
        auto *email = new CustomTextFormField({.hintText = QStringLiteral("Email"), .validator = emailCheck});
        email->setObjectName(QStringLiteral("emailField"));
        auto *name = new CustomTextFormField({.validator = [](const QString &text) -> std::optional<QString> {
            return isText(text) ? std::nullopt : std::optional<QString>(QStringLiteral("Please enter valid text"));
        }});
        layout->addWidget(email);
        layout->addWidget(name);
        show(form);

        testing::typeInto(email->lineEdit(), QStringLiteral("coach@"));
        QVERIFY(!email->errorText()); // nothing is checked before the form validates
        QVERIFY(!CustomTextFormField::validateAll(form));
        QCOMPARE(email->errorText(), std::optional<QString>(QStringLiteral("Please enter valid email")));
        QVERIFY(email->errorLabel()->isVisible());
        QCOMPARE(email->errorLabel()->palette().color(QPalette::WindowText), QColor(0xFF3E3E));
        QCOMPARE(email->errorLabel()->font().pointSizeF(), 14 * 0.75);
        QCOMPARE(email->decorator()->currentBorder()->color, QColor(0xCD3232));
        QVERIFY(!name->errorText()); // the empty text passes its check

        testing::typeInto(email->lineEdit(), QStringLiteral("coach@example.com"));
        QVERIFY(CustomTextFormField::validateAll(form));
        QVERIFY(!email->errorText());
        QVERIFY(!email->errorLabel()->isVisible());
        QCOMPARE(email->decorator()->currentBorder()->color, QColor(0x0E795D)); // focused, no error
    }

    void textFieldDefaults()
    {
        auto *field = new CustomTextFormField({.hintText = QStringLiteral("Name")});
        show(field);
        QVERIFY(field->lineEdit());
        QVERIFY(!field->plainTextEdit());
        QCOMPARE(field->lineEdit()->placeholderText(), QStringLiteral("Name"));
        QCOMPARE(field->lineEdit()->palette().color(QPalette::PlaceholderText), QColor(0x818181));
        QCOMPARE(field->lineEdit()->palette().color(QPalette::Text), QColor(0, 0, 0));
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(field->decorator()->layout()->contentsMargins(), QMargins(16, 18, 16, 18));
        QCOMPARE(field->decorator()->fillColor(), QColor(0xF8F8F8));
        field->lineEdit()->clearFocus();
        QTRY_VERIFY(!field->decorator()->hasInputFocus());
        QVERIFY(!field->decorator()->currentBorder()); // no line until focused
        field->lineEdit()->setFocus();
        QTRY_VERIFY(field->decorator()->hasInputFocus());
        QCOMPARE(field->decorator()->currentBorder()->color, QColor(0x0E795D));
    }

    void textFieldOptionsChangeTheEditor()
    {
        auto *suffix = new QLabel(QStringLiteral("show"));
        auto *field = new CustomTextFormField({
            .obscureText = true,
            .maxLines = 1,
            .hintStyle = CustomTextStyles::bodyLargePrimary(),
            .suffix = suffix,
            .suffixConstraints = BoxConstraints{.maxWidth = 40, .maxHeight = 20},
            .contentPadding = QMargins(4, 5, 6, 7),
        });
        auto *notes = new CustomTextFormField({.maxLines = 7});
        auto *column = new QWidget();
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(field);
        layout->addWidget(notes);
        show(column);

        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(field->lineEdit()->palette().color(QPalette::PlaceholderText), QColor(0x0E795D));
        QCOMPARE(field->decorator()->layout()->contentsMargins(), QMargins(4, 5, 6, 7));
        QCOMPARE(suffix->parentWidget(), field->decorator());
        QCOMPARE(suffix->maximumSize(), QSize(40, 20));

        QVERIFY(notes->plainTextEdit());
        const qreal line = QFontMetricsF(notes->plainTextEdit()->font()).lineSpacing();
        QVERIFY(notes->plainTextEdit()->height() >= qFloor(line * 7));
        QVERIFY(notes->plainTextEdit()->height() < qCeil(line * 8));
    }

    void textFieldFillFollowsTheTheme()
    {
        m_prefs->set(QStringLiteral("themeData"), QStringLiteral("darkPrimary"));
        auto *field = new CustomTextFormField({.validator = emailCheck});
        show(field);
        QCOMPARE(field->decorator()->fillColor(), QColor(0x1D201F));
        QCOMPARE(field->lineEdit()->palette().color(QPalette::Text), QColor(0xFFFFFF));
        field->validate();
        QCOMPARE(field->decorator()->currentBorder()->color, QColor(0xCD3232));
    }

    void enterMovesToTheNextField()
    {
        auto *form = new QWidget();
        auto *layout = new QVBoxLayout(form);
        auto *first = new CustomTextFormField();
        auto *second = new CustomTextFormField({.textInputAction = TextInputAction::done});
        layout->addWidget(first);
        layout->addWidget(second);
        show(form);
        first->lineEdit()->setFocus();
        QTRY_VERIFY(first->lineEdit()->hasFocus());
        QTest::keyClick(first->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(second->lineEdit()->hasFocus());
        QTest::keyClick(second->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!second->lineEdit()->hasFocus());
    }

    void searchViewSubmitsItsText()
    {
        QStringList submitted;
        auto *search = new CustomSearchView({
            .hintText = QStringLiteral("Search"),
            .onSubmitted = [&submitted](const QString &text) { submitted << text; },
        });
        show(search);
        QCOMPARE(search->searchIcon()->imagePath(), ImageConstant::imgIcSearch.toString());
        QCOMPARE(search->searchIcon()->sizeHint(), QSize(24 + 16 + 12, 24 + 16 + 16));
        QCOMPARE(search->lineEdit()->palette().color(QPalette::PlaceholderText), QColor(0x7B7676));
        testing::typeInto(search->lineEdit(), QStringLiteral("stadium"));
        QVERIFY(submitted.isEmpty()); // typing alone submits nothing
        QVERIFY(!search->lineEdit()->isClearButtonEnabled());
        QTest::keyClick(search->lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted, QStringList{QStringLiteral("stadium")});
    }

    void buttonsRunTheirActionOnlyWhenEnabled()
    {
        int presses = 0;
        auto *elevated = new CustomElevatedButton(QStringLiteral("Book now"),
                                                  {.onPressed = [&presses] { ++presses; }});
        auto *outlined = new CustomOutlinedButton(QStringLiteral("Cancel"));
        auto *column = new QWidget();
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(elevated);
        layout->addWidget(outlined);
        show(column);

        testing::click(elevated);
        QCOMPARE(presses, 1);

        elevated->setEnabled(false);
        QSignalSpy clicks(elevated, &QPushButton::clicked);
        QTest::mouseClick(elevated, Qt::LeftButton, Qt::NoModifier, elevated->rect().center());
        QCOMPARE(presses, 1);
        QCOMPARE(clicks.count(), 0);

        // Without an action the button still looks and acts enabled, and nothing happens.
        QVERIFY(outlined->isEnabled());
        QSignalSpy outlinedClicks(outlined, &QPushButton::clicked);
        testing::click(outlined);
        QCOMPARE(outlinedClicks.count(), 1);
    }

    void buttonsTakeTheKitSizesAndStyles()
    {
        auto *icon = new CustomImageView(ImageConstant::imgIcAdd, {.height = 20, .width = 20});
        auto *elevated = new CustomElevatedButton(QStringLiteral("Add"), {.margin = QMargins(0, 4, 0, 6), .leftIcon = icon});
        auto *outlined = new CustomOutlinedButton(QStringLiteral("Later"), {.width = 150});
        auto *column = new QWidget();
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(elevated);
        layout->addWidget(outlined);
        show(column, QSize(428, 400));

        QCOMPARE(elevated->height(), 56 + 4 + 6);
        QVERIFY(elevated->width() > 300); // takes the width its parent allows
        QCOMPARE(outlined->width(), 150);
        QCOMPARE(elevated->text(), QStringLiteral("Add"));
        QCOMPARE(elevated->label()->palette().color(QPalette::WindowText), QColor(0xFFFFFF));
        QCOMPARE(elevated->label()->font().weight(), QFont::Bold);
        QCOMPARE(outlined->label()->palette().color(QPalette::WindowText), QColor(0x0E795D));
        QVERIFY(icon->isVisible());
        QVERIFY(icon->geometry().right() < elevated->label()->geometry().left() + 1);

        // The primary fill of the elevated button, and none inside the outlined one.
        const QImage elevatedShot = elevated->grab().toImage();
        QCOMPARE(elevatedShot.pixelColor(20, elevated->height() / 2).rgb(), QColor(0x0E795D).rgb());
        const QImage outlinedShot = outlined->grab().toImage();
        QCOMPARE(outlinedShot.pixelColor(outlined->width() / 2, 0).rgb(), QColor(0x0E795D).rgb());
        QVERIFY(outlinedShot.pixelColor(20, outlined->height() / 2) != QColor(0x0E795D));
    }

    void buttonStyleOverridesTheTheme()
    {
        auto *button = new CustomElevatedButton(QStringLiteral("Plain"), {.buttonStyle = CustomButtonStyles::none(),
                                                                          .buttonTextStyle = CustomTextStyles::bodyLargePrimary()});
        show(button, QSize(200, 80));
        const QImage image = button->grab().toImage();
        QVERIFY(image.pixelColor(10, button->height() / 2).rgb() != QColor(0x0E795D).rgb());
        QCOMPARE(button->label()->palette().color(QPalette::WindowText), QColor(0x0E795D));
    }

    void iconButtonRunsOnTap()
    {
        int taps = 0;
        auto *button = new CustomIconButton({
            .height = 40,
            .width = 40,
            .iconPadding = QMargins(8, 8, 8, 8),
            .decoration = IconButtonStyleHelper::fillGrayTL16(),
            .child = new CustomImageView(ImageConstant::imgIcNext),
            .onTap = [&taps] { ++taps; },
        });
        auto *silent = new CustomIconButton({.height = 40, .width = 40, .decoration = IconButtonStyleHelper::fillPrimary()});
        auto *row = new QWidget();
        auto *layout = new QHBoxLayout(row);
        layout->addWidget(button);
        layout->addWidget(silent);
        show(row, QSize(200, 80));
        QCOMPARE(button->size(), QSize(40, 40));
        QCOMPARE(button->child()->geometry(), QRect(8, 8, 24, 24));
        testing::click(button);
        QCOMPARE(taps, 1);
        testing::click(silent); // no action: nothing to run, nothing breaks
        QCOMPARE(taps, 1);
        QCOMPARE(button->grab().toImage().pixelColor(20, 2).rgb(), QColor(0xF7F7F7).rgb());
    }

    void dropDownHandsBackThePickedItem()
    {
        std::optional<SelectionPopupModel> picked;
        auto *dropDown = new CustomDropDown({
            .margin = QMargins(10, 0, 10, 0),
            .icon = new CustomImageView(ImageConstant::imgarrowDown, {.height = 24, .width = 24}),
            .hintText = QStringLiteral("Select"),
            .items = sampleItems(),
            .onChanged = [&picked](const SelectionPopupModel &item) { picked = item; },
        });
        show(dropDown, QSize(428, 120));
        QComboBox *combo = dropDown->comboBox();
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->placeholderText(), QStringLiteral("Select"));
        QVERIFY(!dropDown->currentItem());
        QTRY_VERIFY(combo->hasFocus()); // asks for the focus when first shown
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(2), QStringLiteral("Item Three"));
        QVERIFY2(darkestGrey(combo) >= 0x78, qPrintable(QString::number(darkestGrey(combo), 16))); // grey hint

        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY(list->isVisible());
        const QRect second = list->visualRect(list->model()->index(1, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QTRY_VERIFY(picked.has_value());
        QCOMPARE(*picked, (SelectionPopupModel{2, QStringLiteral("Item Two")}));
        QCOMPARE(dropDown->currentItem(), picked);
        QCOMPARE(combo->currentText(), QStringLiteral("Item Two"));
        QTRY_VERIFY(darkestGrey(combo) < 0x30); // the picked title in black
    }

    void commonAppBarGoesBack()
    {
        auto pages = QList<toolkit::RoutePage>{
            {QStringLiteral("/list"), [](const QVariant &) { return new QLabel(QStringLiteral("list")); }, {}, {}},
            {QStringLiteral("/detail"),
             [](const QVariant &) {
                 auto *page = new QWidget();
                 auto *layout = new QVBoxLayout(page);
                 layout->addWidget(getCommonAppBar(QStringLiteral("Detail")));
                 layout->addStretch(1);
                 return page;
             },
             {},
             {}},
        };
        auto *navigator = new toolkit::Navigator(pages);
        navigator->setAnimationsEnabled(false);
        show(navigator, QSize(428, 926));
        navigator->offAllNamed(QStringLiteral("/list"));
        navigator->pushNamed(QStringLiteral("/detail"));

        auto *bar = testing::findByName<CustomAppBar>(navigator->currentPage(), QStringLiteral("customAppBar"));
        QVERIFY(bar);
        QCOMPARE(bar->height(), 78);
        QCOMPARE(bar->preferredSize(), QSizeF(428, 78));
        QCOMPARE(bar->styleType(), std::optional<CustomAppBar::Style>(CustomAppBar::Style::bgFill));
        QCOMPARE(bar->title()->text(), QStringLiteral("Detail"));
        QCOMPARE(bar->title()->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QCOMPARE(bar->title()->font().pointSizeF(), 28 * 0.75);
        QCOMPARE(bar->leading()->image()->imagePath(), ImageConstant::imgIcDown.toString());
        QCOMPARE(bar->leading()->image()->options().color, std::optional<QColor>(QColor(0, 0, 0)));
        QCOMPARE(bar->actions().size(), 1);

        testing::click(bar->leading());
        QTRY_COMPARE(navigator->currentRouteName(), QStringLiteral("/list"));
    }

    void appBarWithoutStyleLetsTheScreenShowThrough()
    {
        auto *plain = new CustomAppBar({.leadingWidth = 44, .title = new AppbarTitle(QStringLiteral("Plain"))});
        auto *filled = new CustomAppBar({.styleType = CustomAppBar::Style::bgFill, .leadingWidth = 44});
        auto *column = new QWidget();
        column->setAutoFillBackground(true);
        QPalette palette = column->palette();
        palette.setColor(QPalette::Window, Qt::magenta);
        column->setPalette(palette);
        auto *layout = new QVBoxLayout(column);
        layout->addWidget(plain);
        layout->addWidget(filled);
        show(column, QSize(428, 300));
        const QImage image = column->grab().toImage();
        QCOMPARE(image.pixelColor(plain->geometry().right() - 2, plain->geometry().center().y()).rgb(),
                 QColor(Qt::magenta).rgb());
        QCOMPARE(image.pixelColor(filled->geometry().right() - 2, filled->geometry().center().y()).rgb(),
                 QColor(0xFFFFFF).rgb());
    }

private:
    void show(QWidget *content, QSize size = QSize(428, 600))
    {
        m_window.reset(testing::showInWindow(content, size));
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
    }

    std::unique_ptr<testing::TemporaryPreferences> m_prefs;
    std::unique_ptr<QWidget> m_window;
};

VELMORANDA_TEST(KitWidgetsTest)

#include "kit_widgets_test.moc"
