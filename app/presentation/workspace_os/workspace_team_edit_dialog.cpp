#include "presentation/workspace_os/workspace_team_edit_dialog.h"

#include "core/theme/app_typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *addField(QVBoxLayout *layout, QWidget *parent, const QString &caption, const QString &objectName,
                    const QString &value)
{
    auto *label = new QLabel(caption, parent);
    AppTypography::formLabel().applyTo(label);
    layout->addWidget(label);
    auto *field = new QLineEdit(value, parent);
    field->setObjectName(objectName);
    AppTypography::formText().applyTo(field);
    label->setBuddy(field);
    layout->addWidget(field);
    return field;
}

} // namespace

WorkspaceTeamEditDialog::WorkspaceTeamEditDialog(const QString &name, const QString &category, SaveAction saveAction,
                                                 QWidget *parent)
    : QDialog(parent)
    , m_save(std::move(saveAction))
{
    setObjectName(u"teamEditDialog"_s);
    setWindowTitle(u"Редактировать команду"_s);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(u"Редактировать команду"_s, this);
    AppTypography::sectionTitle().applyTo(title);
    layout->addWidget(title);

    auto *content = new QWidget(this);
    content->setFixedWidth(460);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    m_name = addField(fields, content, u"Название команды"_s, u"teamNameField"_s, name);
    m_category = addField(fields, content, u"Категория"_s, u"teamCategoryField"_s, category);
    m_message = new QLabel(content);
    m_message->setObjectName(u"teamEditMessage"_s);
    m_message->setTextFormat(Qt::PlainText); // server messages are shown as they are
    m_message->setWordWrap(true);
    AppTypography::caption(QColor(0xB9, 0x1C, 0x1C)).applyTo(m_message);
    m_message->hide();
    fields->addWidget(m_message);
    layout->addWidget(content);

    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_cancelButton = new QPushButton(u"Отмена"_s, this);
    m_cancelButton->setObjectName(u"dialogCancel"_s);
    m_cancelButton->setAutoDefault(false);
    AppTypography::action().applyTo(m_cancelButton);
    actions->addWidget(m_cancelButton);
    m_saveButton = new QPushButton(u"Сохранить"_s, this);
    m_saveButton->setObjectName(u"dialogConfirm"_s);
    m_saveButton->setDefault(true);
    AppTypography::actionStrong().applyTo(m_saveButton);
    actions->addWidget(m_saveButton);
    layout->addLayout(actions);

    connect(m_cancelButton, &QPushButton::clicked, this, &WorkspaceTeamEditDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

QString WorkspaceTeamEditDialog::name() const
{
    return m_name->text();
}

QString WorkspaceTeamEditDialog::category() const
{
    return m_category->text();
}

QString WorkspaceTeamEditDialog::message() const
{
    return m_message->text();
}

void WorkspaceTeamEditDialog::reject()
{
    // A save in flight decides the outcome; closing now would drop what it reports.
    if (!m_saving)
        QDialog::reject();
}

QCoro::Task<> WorkspaceTeamEditDialog::save()
{
    if (m_saving)
        co_return;
    QPointer guard(this);
    setSaving(true);
    const Status saved = co_await m_save(name(), category());
    if (!guard)
        co_return;
    setSaving(false);
    if (saved.ok()) {
        accept();
        co_return;
    }
    m_message->setText(saved.error());
    m_message->show();
}

void WorkspaceTeamEditDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_name->setEnabled(!saving);
    m_category->setEnabled(!saving);
    m_cancelButton->setEnabled(!saving);
    m_saveButton->setEnabled(!saving);
}
