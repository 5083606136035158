#include "presentation/workspace_os/workspace_save_dialog.h"

#include "core/theme/app_typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WorkspaceSaveDialog::WorkspaceSaveDialog(const Options &options, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(options.objectName);
    setWindowTitle(options.title);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(options.title, this);
    AppTypography::sectionTitle().applyTo(title);
    layout->addWidget(title);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget(scroll);
    m_content->setFixedWidth(options.contentWidth);
    m_fields = new QVBoxLayout(m_content);
    m_fields->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_content);
    scroll->setMinimumWidth(options.contentWidth + 2);
    layout->addWidget(scroll, 1);

    m_message = new QLabel(this);
    m_message->setObjectName(options.messageName);
    m_message->setTextFormat(Qt::PlainText); // server messages are shown as they are
    m_message->setWordWrap(true);
    AppTypography::caption(QColor(0xB9, 0x1C, 0x1C)).applyTo(m_message);
    m_message->hide();
    layout->addWidget(m_message);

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

    connect(m_cancelButton, &QPushButton::clicked, this, &WorkspaceSaveDialog::reject);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { save(); });
}

QString WorkspaceSaveDialog::message() const
{
    return m_message->text();
}

QLineEdit *WorkspaceSaveDialog::addLineField(const QString &caption, const QString &objectName, const QString &value,
                                             QBoxLayout *into)
{
    QBoxLayout *target = into ? into : m_fields;
    auto *label = new QLabel(caption, m_content);
    AppTypography::formLabel().applyTo(label);
    target->addWidget(label);
    auto *field = new QLineEdit(value, m_content);
    field->setObjectName(objectName);
    AppTypography::formText().applyTo(field);
    label->setBuddy(field);
    target->addWidget(field);
    return field;
}

QPlainTextEdit *WorkspaceSaveDialog::addTextField(const QString &caption, const QString &objectName,
                                                  const QString &value, int minLines, int maxLines)
{
    auto *label = new QLabel(caption, m_content);
    AppTypography::formLabel().applyTo(label);
    m_fields->addWidget(label);
    auto *field = new QPlainTextEdit(value, m_content);
    field->setObjectName(objectName);
    AppTypography::formText().applyTo(field);
    setVisibleLines(field, minLines, maxLines);
    label->setBuddy(field);
    m_fields->addWidget(field);
    return field;
}

void WorkspaceSaveDialog::reject()
{
    // A save in flight decides the outcome; closing now would drop what it reports.
    if (!m_saving)
        QDialog::reject();
}

QCoro::Task<> WorkspaceSaveDialog::save()
{
    if (m_saving || !m_save)
        co_return;
    QPointer guard(this);
    setSaving(true);
    const Status saved = co_await m_save();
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

void WorkspaceSaveDialog::setSaving(bool saving)
{
    m_saving = saving;
    m_content->setEnabled(!saving);
    m_cancelButton->setEnabled(!saving);
    m_saveButton->setEnabled(!saving);
}

void setVisibleLines(QPlainTextEdit *field, int minLines, int maxLines)
{
    const int line = field->fontMetrics().lineSpacing();
    const int frame = 2 * field->frameWidth() + int(2 * field->document()->documentMargin());
    field->setMinimumHeight(minLines * line + frame);
    field->setMaximumHeight(maxLines * line + frame);
}
