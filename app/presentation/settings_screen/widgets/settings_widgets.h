#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace toolkit {
class SwitchButton;
}

// The settings page's own views: cards, rows, hints and the body of its sheets.
namespace settings_widgets {

QWidget *headerCard(const QString &title, const QString &text);
QWidget *sectionTitle(const QString &title, const QString &trailing);
// A white rounded card holding `rows` one under the other, a thin line between two rows.
QWidget *cardGroup(const QList<QWidget *> &rows);
QWidget *hint(const QString &text);

struct ToggleTile
{
    QWidget *row = nullptr;
    toolkit::SwitchButton *control = nullptr;
};
ToggleTile toggleTile(const QString &objectName, const QString &title, const QString &subtitle);

struct ActionTile
{
    QPushButton *row = nullptr;
    QLabel *subtitle = nullptr;
};
ActionTile actionTile(const QString &objectName, const QString &title, const QString &subtitle);

QWidget *dangerCard(const QString &title, const QString &text, const QString &buttonLabel,
                    std::function<void()> onPressed);

// A sheet body: a grab bar, the title with a close button ("sheetClose") and the content.
QWidget *bottomSheetContainer(const QString &title, QWidget *content);
QPushButton *radioRow(const QString &label, bool selected);
QLineEdit *passwordField(const QString &objectName, const QString &label);

} // namespace settings_widgets
