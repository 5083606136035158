#include "presentation/my_schools_screen/class_choice.h"

#include "core/json/json_value.h"
#include "core/theme/app_typography.h"
#include "presentation/my_schools_screen/schools_api.h"
#include "toolkit/content_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<qint64>> ClassChoice::choose(QWidget *anchor, QList<QCborMap> classes)
{
    auto *content = new QWidget();
    content->setObjectName(u"classChoice"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    auto *title = new QLabel(u"Выберите класс"_s, content);
    AppTypography::subsectionTitle().applyTo(title);
    column->addWidget(title);
    for (int i = 0; i < classes.size(); ++i) {
        QString label = json::textOf(classes.at(i).value(u"name"_s)).value_or(u"Без названия"_s);
        // A button reads "&" as a shortcut mark; a class name shows as it came.
        auto *option = new QPushButton(label.replace(u'&', u"&&"_s), content);
        option->setObjectName(u"classChoiceOption"_s);
        option->setFlat(true);
        column->addWidget(option);
        QObject::connect(option, &QPushButton::clicked, option,
                         [option, i] { toolkit::ModalLayer::finishFrom(option, i); });
    }
    toolkit::ContentDialogOptions options;
    options.objectName = u"classChoiceDialog"_s;
    const QVariant chosen = co_await toolkit::ContentDialog::show(anchor, content, options);
    if (!chosen.isValid())
        co_return std::nullopt;
    co_return SchoolsApi::recordId(classes.value(chosen.toInt()));
}
