#pragma once

#include "presentation/club_workspace/zad_staff_glyphs.h"
#include "widgets/base_button.h"

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

// The small pieces the staff panels draw with. Each is built once and then changed in place,
// so that a state change never takes the keyboard focus away from the control that caused it.
// Outside text is always plain text.
namespace staff_widgets {

// The colours the panels name for themselves.
namespace colours {
inline const QColor grey{0x8A9099};
inline const QColor red{0xD92D20};
inline const QColor paleRed{0xFFF1F1};
inline const QColor green{0x00A750};
inline const QColor paleGreen{0xF3FAF6};
inline const QColor amber{0xF59E0B};
inline const QColor paleAmber{0xFFF7E8};
inline const QColor paleGrey{0xF7F8F7};
inline const QColor line{0xE6E8EB};
} // namespace colours

struct StatusLook
{
    QString label;
    QColor colour;     // of the dot and the label
    QColor background; // of the chip
};

enum class RowKind { Plain, Danger };

struct HeaderRow
{
    QAbstractButton *button = nullptr;
    QLabel *subtitle = nullptr;
    QLabel *chip = nullptr;
    StaffGlyphView *arrow = nullptr;
};

struct InfoRow
{
    QWidget *row = nullptr;
    QHBoxLayout *layout = nullptr; // buttons go at its end
    QLabel *caption = nullptr;
    QLabel *value = nullptr;
};

struct DangerBox
{
    QWidget *box = nullptr;
    QLabel *text = nullptr;
    QAbstractButton *cancel = nullptr;
    BaseButton *confirm = nullptr;
};

// A plain-text label that wraps and lets clicks through to the row or button it sits on.
QLabel *plainLabel(QWidget *parent, const QString &text = QString());
QWidget *divider(QWidget *parent);
// The header that opens and closes the body: briefcase, title, subtitle, status chip and arrow.
HeaderRow headerRow(QWidget *parent);
void showStatus(QLabel *chip, const StatusLook &status);
QLabel *note(QWidget *parent, const QString &objectName, const QString &text);
QLabel *sectionTitle(QWidget *parent, const QString &text);
// An icon, a grey label and a value of up to two lines; the labels are named `<name>Label`
// and `<name>Value`.
InfoRow infoRow(QWidget *parent, const QString &name, StaffGlyph icon, const QString &label);
QToolButton *iconButton(QWidget *parent, const QString &objectName, StaffGlyph glyph, const QString &toolTip);
// Shows another glyph on an icon button.
void setGlyph(QToolButton *button, StaffGlyph glyph);

// An icon, a bold title, a grey subtitle and a chevron; disabled, it is drawn at 45 % opacity.
class ActionRow : public QPushButton
{
    Q_OBJECT

public:
    ActionRow(const QString &objectName, StaffGlyph icon, const QString &title, const QString &subtitle, RowKind kind,
              QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fade();
};

// A kit button of a form's height, as wide as the layout lets it be unless a width is given.
BaseButton::Options formButton(std::optional<qreal> width = std::nullopt);

// Changes the text a kit button shows.
void setButtonText(BaseButton *button, const QString &text);

// A pale red box with its text, "Отмена" and a red confirm button.
DangerBox dangerBox(QWidget *parent);
QLabel *errorBox(QWidget *parent);

// One rounded pill per label, wrapping to the width it is given; a note without labels.
// The pills are made again only when the labels change.
class TeamPills : public QWidget
{
    Q_OBJECT

public:
    explicit TeamPills(QWidget *parent = nullptr);
    void setLabels(const QStringList &labels);

private:
    QStringList m_labels;
    QWidget *m_pills = nullptr;
    QLabel *m_empty = nullptr;
};

} // namespace staff_widgets
