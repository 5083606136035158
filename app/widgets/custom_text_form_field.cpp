#include "widgets/custom_text_form_field.h"

#include "core/utils/size_utils.h"
#include "theme/app_decoration.h"
#include "widgets/input_decorator.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString transparentEditor = QStringLiteral(
    "QLineEdit, QPlainTextEdit { background: transparent; border: none; padding: 0px; }");

Qt::InputMethodHints hintsFor(TextInputType type, bool obscure)
{
    Qt::InputMethodHints hints;
    switch (type) {
    case TextInputType::number:
        hints = Qt::ImhFormattedNumbersOnly;
        break;
    case TextInputType::phone:
        hints = Qt::ImhDialableCharactersOnly;
        break;
    case TextInputType::datetime:
        hints = Qt::ImhPreferNumbers;
        break;
    case TextInputType::emailAddress:
        hints = Qt::ImhEmailCharactersOnly;
        break;
    case TextInputType::url:
        hints = Qt::ImhUrlCharactersOnly;
        break;
    case TextInputType::visiblePassword:
        hints = Qt::ImhNoPredictiveText | Qt::ImhSensitiveData;
        break;
    case TextInputType::multiline:
        hints = Qt::ImhMultiLine;
        break;
    case TextInputType::text:
    case TextInputType::name:
        break;
    }
    if (obscure)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    return hints;
}

void setPlaceholderColour(QWidget *editor, const QColor &colour)
{
    QPalette palette = editor->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::PlaceholderText, colour);
    editor->setPalette(palette);
}

} // namespace

CustomTextFormField::CustomTextFormField(QWidget *parent)
    : CustomTextFormField(Options(), parent)
{
}

CustomTextFormField::CustomTextFormField(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("customTextFormField"));
    const PrimaryColors colors = appTheme();
    const ThemeData data = theme();
    const qreal radius = ResponsiveExtension::h(16);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(ResponsiveExtension::v(8)));

    const BorderSide focused{QColor(0x0E795D), 1};
    const BorderSide error{QColor(0xCD3232), 1};
    m_decorator = new InputDecorator(colors.textfieldFillColor(), radius,
                                     InputDecorator::Borders{
                                         .enabled = std::nullopt,
                                         .focused = focused,
                                         .error = error,
                                         .focusedError = error,
                                     },
                                     this);
    column->addWidget(m_decorator);

    const QMargins padding = m_options.contentPadding.value_or(
        QMargins(qRound(ResponsiveExtension::h(16)), qRound(ResponsiveExtension::v(18)),
                 qRound(ResponsiveExtension::h(16)), qRound(ResponsiveExtension::v(18))));
    auto *row = new QHBoxLayout(m_decorator);
    row->setContentsMargins(padding);
    row->setSpacing(qRound(ResponsiveExtension::h(8)));

    buildEditor(data.textTheme.bodyLarge.withColor(colors.black900()));
    row->addWidget(editor(), 1);

    if (m_options.suffix) {
        m_options.suffix->setParent(m_decorator);
        if (m_options.suffixConstraints) {
            const BoxConstraints &limits = *m_options.suffixConstraints;
            auto bound = [](qreal value) {
                return std::isfinite(value) ? qRound(value) : QWIDGETSIZE_MAX;
            };
            m_options.suffix->setMinimumSize(qRound(limits.minWidth), qRound(limits.minHeight));
            m_options.suffix->setMaximumSize(bound(limits.maxWidth), bound(limits.maxHeight));
        }
        row->addWidget(m_options.suffix, 0, Qt::AlignVCenter);
    }

    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    m_errorLabel->setWordWrap(true);
    TextStyle errorStyle = data.textTheme.bodySmall;
    errorStyle.color = QColor(0xFF3E3E);
    errorStyle.fontSize = ResponsiveExtension::adaptSize(14);
    errorStyle.applyTo(m_errorLabel);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);

    if (m_options.width) {
        setFixedWidth(qRound(*m_options.width));
    } else {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void CustomTextFormField::buildEditor(const TextStyle &textStyle)
{
    const TextStyle hintStyle = m_options.hintStyle.value_or(CustomTextStyles::bodyLargeGray600());
    const QColor hintColour = hintStyle.color.value_or(appTheme().gray600());
    const int lines = qMax(1, m_options.maxLines.value_or(1));
    const Qt::InputMethodHints hints = hintsFor(m_options.textInputType, m_options.obscureText);

    if (lines == 1) {
        m_lineEdit = new QLineEdit(m_decorator);
        m_lineEdit->setObjectName(QStringLiteral("editor"));
        m_lineEdit->setFrame(false);
        m_lineEdit->setStyleSheet(transparentEditor);
        m_lineEdit->setEchoMode(m_options.obscureText ? QLineEdit::Password : QLineEdit::Normal);
        m_lineEdit->setInputMethodHints(hints);
        m_lineEdit->setPlaceholderText(m_options.hintText.value_or(QString()));
        textStyle.applyTo(m_lineEdit);
        setPlaceholderColour(m_lineEdit, hintColour);
        connect(m_lineEdit, &QLineEdit::textChanged, this, &CustomTextFormField::textChanged);
        connect(m_lineEdit, &QLineEdit::returnPressed, this, &CustomTextFormField::runInputAction);
        m_decorator->watch(m_lineEdit);
        return;
    }

    m_plainTextEdit = new QPlainTextEdit(m_decorator);
    m_plainTextEdit->setObjectName(QStringLiteral("editor"));
    m_plainTextEdit->setFrameShape(QFrame::NoFrame);
    m_plainTextEdit->setStyleSheet(transparentEditor);
    m_plainTextEdit->viewport()->setAutoFillBackground(false);
    m_plainTextEdit->setInputMethodHints(hints | Qt::ImhMultiLine);
    m_plainTextEdit->setPlaceholderText(m_options.hintText.value_or(QString()));
    m_plainTextEdit->setTabChangesFocus(true);
    textStyle.applyTo(m_plainTextEdit);
    setPlaceholderColour(m_plainTextEdit, hintColour);
    // Exactly `lines` lines tall; more text scrolls.
    const QFontMetricsF metrics(m_plainTextEdit->font());
    const qreal documentMargin = m_plainTextEdit->document()->documentMargin();
    m_plainTextEdit->setFixedHeight(qCeil(metrics.lineSpacing() * lines + 2 * documentMargin));
    connect(m_plainTextEdit, &QPlainTextEdit::textChanged, this,
            [this] { Q_EMIT textChanged(m_plainTextEdit->toPlainText()); });
    m_decorator->watch(m_plainTextEdit);
}

QWidget *CustomTextFormField::editor() const
{
    if (m_lineEdit)
        return m_lineEdit;
    return m_plainTextEdit;
}

QString CustomTextFormField::text() const
{
    return m_lineEdit ? m_lineEdit->text() : m_plainTextEdit->toPlainText();
}

void CustomTextFormField::setText(const QString &text)
{
    if (m_lineEdit)
        m_lineEdit->setText(text);
    else
        m_plainTextEdit->setPlainText(text);
}

void CustomTextFormField::runInputAction()
{
    switch (m_options.textInputAction) {
    case TextInputAction::next:
        focusNextChild();
        break;
    case TextInputAction::done:
        editor()->clearFocus();
        break;
    case TextInputAction::go:
    case TextInputAction::search:
    case TextInputAction::send:
    case TextInputAction::newline:
    case TextInputAction::none:
        break;
    }
}

bool CustomTextFormField::validate()
{
    const std::optional<QString> message = m_options.validator ? m_options.validator(text()) : std::nullopt;
    m_decorator->setHasError(message.has_value());
    m_errorLabel->setText(message.value_or(QString()));
    m_errorLabel->setVisible(message.has_value());
    return !message.has_value();
}

bool CustomTextFormField::validateAll(QWidget *form)
{
    if (!form)
        return true;
    bool allValid = true;
    const auto fields = form->findChildren<CustomTextFormField *>();
    for (CustomTextFormField *field : fields)
        allValid = field->validate() && allValid;
    return allValid;
}

std::optional<QString> CustomTextFormField::errorText() const
{
    if (!m_errorLabel->isVisibleTo(this))
        return std::nullopt;
    return m_errorLabel->text();
}
