#include "widgets/empty_states/empty_state.h"

#include "core/theme/app_typography.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb actionGreen = 0x0B8F55;

QPushButton *actionButton(const QString &text, const QString &objectName, const QString &look,
                          std::function<void()> onPressed, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    AppTypography::actionStrong(look.contains(QStringLiteral("background")) ? QColor(Qt::white) : QColor(actionGreen))
        .applyTo(button);
    button->setStyleSheet(look);
    QObject::connect(button, &QPushButton::clicked, parent, [onPressed = std::move(onPressed)] {
        if (onPressed)
            onPressed();
    });
    return button;
}

} // namespace

EmptyState::EmptyState(Options options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyState"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch();
    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    auto *glyph = new QLabel(QStringLiteral("🗎"), this);
    glyph->setObjectName(QStringLiteral("emptyStateGlyph"));
    glyph->setAlignment(Qt::AlignHCenter);
    glyph->setStyleSheet(QStringLiteral("font-size: 52px;"));
    column->addWidget(glyph);
    column->addSpacing(12);
    auto *title = new QLabel(QStringLiteral("Записей пока нет"), this);
    title->setObjectName(QStringLiteral("emptyStateTitle"));
    title->setAlignment(Qt::AlignHCenter);
    AppTypography::sectionTitle(QColor(0x101814)).applyTo(title);
    column->addWidget(title);
    column->addSpacing(5);
    auto *explanation = new QLabel(explanationFor(options.canUpload, options.canCreate), this);
    explanation->setObjectName(QStringLiteral("emptyStateText"));
    explanation->setAlignment(Qt::AlignHCenter);
    explanation->setWordWrap(true);
    AppTypography::secondary(QColor(0x758079)).applyTo(explanation);
    column->addWidget(explanation);
    if (options.canCreate) {
        column->addSpacing(12);
        column->addWidget(actionButton(QStringLiteral("Создать документ"), QStringLiteral("emptyStateCreate"),
                                       QStringLiteral("QPushButton { background: #0B8F55; color: white; border: none;"
                                                      " border-radius: 8px; padding: 8px 16px; }"),
                                       std::move(options.onCreate), this),
                          0, Qt::AlignHCenter);
    }
    if (options.canUpload) {
        column->addSpacing(6);
        column->addWidget(actionButton(QStringLiteral("Добавить файл"), QStringLiteral("emptyStateUpload"),
                                       QStringLiteral("QPushButton { color: #0B8F55; border: none; padding: 6px 12px; }"),
                                       std::move(options.onUpload), this),
                          0, Qt::AlignHCenter);
    }
    outer->addLayout(column);
    outer->addStretch();
}

QString EmptyState::explanationFor(bool canUpload, bool canCreate)
{
    if (canUpload)
        return QStringLiteral("Создайте документ Velmoranda OS или перетащите сюда файл.");
    if (canCreate)
        return QStringLiteral("Создайте первый документ Velmoranda OS.");
    return QStringLiteral("Когда в основном разделе появятся данные, они будут показаны здесь.");
}
