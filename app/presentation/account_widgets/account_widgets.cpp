#include "presentation/account_widgets/account_widgets.h"

#include "core/network/endpoints.h"
#include "core/theme/app_typography.h"
#include "engine/plugin_registry.h"
#include "platform/url_opener.h"
#include "toolkit/snack_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTextDocument>
#include <QVBoxLayout>

namespace account_widgets {

namespace {

const QColor errorRed(0xD9, 0x2D, 0x20);

// Re-reads the style sheet of a widget whose dynamic property changed.
void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

QLabel *styledLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    style.applyTo(label);
    label->setWordWrap(true);
    return label;
}

QFrame *divider(Qt::Orientation orientation, const QString &objectName)
{
    auto *line = new QFrame();
    line->setObjectName(objectName);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

QGraphicsEffect *softShadow(QWidget *owner, qreal blur, qreal offset, int alpha)
{
    auto *shadow = new QGraphicsDropShadowEffect(owner);
    shadow->setBlurRadius(blur);
    shadow->setOffset(0, offset);
    shadow->setColor(QColor(15, 23, 42, alpha));
    return shadow;
}

QScrollArea *verticalScrollArea(const QString &objectName, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

void openSitePage(QWidget *context, const QString &sitePath)
{
    const QUrl address = Endpoints::site(sitePath);
    auto *opener = engine::PluginRegistry::instance().facility<platform::UrlOpener>();
    if (!opener || !opener->openUrl(address))
        toolkit::SnackBar::show(context, QStringLiteral("Ошибка"), QStringLiteral("Не удалось открыть ссылку"));
}

QSize CappedWidth::sizeHint() const
{
    return QSize(maximumWidth(), QFrame::sizeHint().height());
}

FormTextField::FormTextField(const QString &objectName, toolkit::Observable<QString> *text, const Options &options,
                             QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_hidden(options.hidden)
    , m_validator(options.validator)
    , m_eyeIcon(options.eyeIcon)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    QWidget *editor = nullptr;
    // A field that shows dots always has one line.
    if (options.maxLines > 1 && !m_hidden) {
        m_plainTextEdit = new QPlainTextEdit(this);
        m_plainTextEdit->setPlaceholderText(options.hint);
        m_plainTextEdit->setTabChangesFocus(true);
        AppTypography::formText().applyTo(m_plainTextEdit);
        const QFontMetricsF metrics(m_plainTextEdit->font());
        const qreal margins = 2 * m_plainTextEdit->document()->documentMargin() + 20;
        m_plainTextEdit->setFixedHeight(qCeil(metrics.lineSpacing() * options.maxLines + margins));
        connect(m_plainTextEdit, &QPlainTextEdit::textChanged, this, [this] {
            if (m_text)
                m_text->set(m_plainTextEdit->toPlainText());
        });
        editor = m_plainTextEdit;
    } else {
        m_lineEdit = new QLineEdit(this);
        m_lineEdit->setPlaceholderText(options.hint);
        m_lineEdit->setMinimumHeight(options.minimumHeight);
        AppTypography::formText().applyTo(m_lineEdit);
        if (options.email)
            m_lineEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString &value) {
            if (m_text)
                m_text->set(value);
        });
        editor = m_lineEdit;
    }
    editor->setObjectName(objectName);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::PlaceholderText, AppTypography::formHint().color.value_or(QColor(AppTypography::muted)));
    editor->setPalette(palette);
    layout->addWidget(editor);

    if (m_lineEdit && m_hidden) {
        m_eye = m_lineEdit->addAction(QIcon(), QLineEdit::TrailingPosition);
        m_eye->setObjectName(objectName + QStringLiteral("Toggle"));
        connect(m_eye, &QAction::triggered, this, [this] {
            if (m_hidden)
                m_hidden->set(!m_hidden->value());
        });
        connect(m_hidden, &toolkit::ObservableNotifier::changed, this, [this] { refreshHidden(); });
        refreshHidden();
    }

    m_error = styledLabel(QString(), options.errorStyle.value_or(AppTypography::caption(errorRed)), this);
    m_error->setObjectName(objectName + QStringLiteral("Error"));
    m_error->hide();
    layout->addWidget(m_error);

    if (m_text) {
        showText(m_text->value());
        // The controller empties its texts when a form is reset; the field follows.
        connect(m_text, &toolkit::ObservableNotifier::changed, this, [this] { showText(m_text->value()); });
    }
}

QWidget *FormTextField::editor() const
{
    if (m_lineEdit)
        return m_lineEdit;
    return m_plainTextEdit;
}

QString FormTextField::text() const
{
    return m_lineEdit ? m_lineEdit->text() : m_plainTextEdit->toPlainText();
}

void FormTextField::showText(const QString &value)
{
    if (text() == value)
        return;
    if (m_lineEdit)
        m_lineEdit->setText(value);
    else
        m_plainTextEdit->setPlainText(value);
}

void FormTextField::refreshHidden()
{
    const bool hidden = !m_hidden || m_hidden->value();
    m_lineEdit->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(m_eyeIcon ? m_eyeIcon(hidden) : QIcon());
    m_eye->setToolTip(hidden ? QStringLiteral("Показать пароль") : QStringLiteral("Скрыть пароль"));
    m_eye->setText(m_eye->toolTip());
}

QString FormTextField::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void FormTextField::setError(const QString &message)
{
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    QWidget *field = editor();
    field->setProperty("error", !message.isEmpty());
    repolish(field);
}

bool FormTextField::validate()
{
    const QString message = m_validator ? m_validator(text()) : QString();
    setError(message);
    return message.isEmpty();
}

LinkedCheckRow::LinkedCheckRow(int spacing, std::function<void(const QString &)> onLink, QWidget *parent)
    : QWidget(parent)
    , m_box(new QCheckBox(this))
    , m_text(new QLabel(this))
    , m_onLink(std::move(onLink))
{
    setCursor(Qt::PointingHandCursor);
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->installEventFilter(this);
    connect(m_text, &QLabel::linkHovered, this, [this](const QString &href) { m_hoveredLink = href; });
    connect(m_text, &QLabel::linkActivated, this, [this](const QString &href) {
        if (m_onLink)
            m_onLink(href);
    });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(spacing);
    layout->addWidget(m_box, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
}

bool LinkedCheckRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_hoveredLink.isEmpty()) {
            toggle();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LinkedCheckRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
        && childAt(event->position().toPoint()) != m_text) {
        toggle();
    }
}

} // namespace account_widgets
