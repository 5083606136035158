#include "presentation/club_workspace/zad_staff_temporary_password_dialog.h"

#include "core/theme/app_typography.h"
#include "presentation/club_workspace/zad_staff_access_clipboard.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"
#include "presentation/club_workspace/zad_staff_glyphs.h"
#include "widgets/custom_elevated_button.h"
#include "widgets/custom_outlined_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ZadStaffTemporaryPasswordDialog::ZadStaffTemporaryPasswordDialog(QString password, bool mailSent, QWidget *parent)
    : QDialog(parent)
    , m_password(std::move(password))
{
    setObjectName(u"temporaryPasswordDialog"_s);
    setWindowTitle(u"Новый пароль сотрудника"_s);
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(new StaffGlyphView(StaffGlyph::Key, QColor(AppTypography::ink), 22, this));
    auto *title = new QLabel(u"Новый пароль сотрудника"_s, this);
    AppTypography::sectionTitle().applyTo(title);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    auto *text = new QLabel(mailSent ? u"Пароль уже отправлен сотруднику на почту. Скопируйте его сейчас при необходимости."_s
                                     : u"Письмо отправить не удалось. Скопируйте пароль и передайте сотруднику вручную."_s,
                            this);
    text->setObjectName(u"temporaryPasswordText"_s);
    text->setWordWrap(true);
    AppTypography::body().applyTo(text);
    layout->addWidget(text);

    auto *box = new QHBoxLayout;
    m_value = new QLabel(this);
    m_value->setObjectName(u"temporaryPasswordValue"_s);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppTypography::sectionTitle().applyTo(m_value);
    box->addWidget(m_value, 1);
    m_toggle = staff_widgets::iconButton(this, u"dialogTogglePassword"_s, StaffGlyph::Show, {});
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        m_visible = !m_visible;
        refreshPassword();
    });
    box->addWidget(m_toggle);
    QToolButton *copy = staff_widgets::iconButton(this, u"dialogCopyPassword"_s, StaffGlyph::Copy, u"Копировать пароль"_s);
    connect(copy, &QToolButton::clicked, this, [this] { copyPassword(true); });
    box->addWidget(copy);
    layout->addLayout(box);

    auto *note = new QLabel(u"После закрытия карточки VELMORANDA не сможет снова показать этот пароль. В базе хранится только его защищённый хэш."_s,
                            this);
    note->setWordWrap(true);
    AppTypography::caption(staff_widgets::colours::grey).applyTo(note);
    layout->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *copyButton = new CustomOutlinedButton(u"Копировать"_s, staff_widgets::formButton(140), this);
    copyButton->setObjectName(u"dialogCopyButton"_s);
    copyButton->setAutoDefault(false);
    connect(copyButton, &QPushButton::clicked, this, [this] { copyPassword(false); });
    buttons->addWidget(copyButton);
    auto *done = new CustomElevatedButton(u"Готово"_s, staff_widgets::formButton(140), this);
    done->setObjectName(u"dialogDoneButton"_s);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(done);
    layout->addLayout(buttons);

    refreshPassword();
}

void ZadStaffTemporaryPasswordDialog::refreshPassword()
{
    m_value->setText(m_visible ? m_password : QString(14, QChar(0x2022)));
    staff_widgets::setGlyph(m_toggle, m_visible ? StaffGlyph::Hide : StaffGlyph::Show);
    m_toggle->setToolTip(m_visible ? u"Скрыть пароль"_s : u"Показать пароль"_s);
}

void ZadStaffTemporaryPasswordDialog::copyPassword(bool announce)
{
    if (staff_clipboard::copy(m_password) && announce)
        staff_clipboard::announce(this, u"Новый пароль скопирован"_s);
}
