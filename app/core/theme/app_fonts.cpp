#include "core/theme/app_fonts.h"

#include "core/theme/app_typography.h"

#include <QApplication>
#include <QFont>

void AppFonts::install()
{
    const QString inter = QStringLiteral("Inter");
    const QString interDisplay = QStringLiteral("Inter Display");
    const QString roboto = QStringLiteral("Roboto");
    const QString dejaVu = QStringLiteral("DejaVu Sans");

    // The display cut of Inter is drawn for large sizes, as the display cut it stands for.
    QFont::insertSubstitutions(QStringLiteral("SF Pro Display"), {interDisplay, inter, roboto, dejaVu});
    QFont::insertSubstitutions(QStringLiteral("SF Pro Text"), {inter, roboto, dejaVu});
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"), {inter, roboto, dejaVu});
    QFont::insertSubstitutions(QStringLiteral("Outfit"), {inter, roboto, dejaVu});
    // Should a package be missing, each of the two packaged faces stands in for the other.
    QFont::insertSubstitutions(inter, {roboto, dejaVu});
    QFont::insertSubstitutions(roboto, {inter, dejaVu});

    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QFont font = QApplication::font();
        font.setFamilies(QStringList{AppTypography::family()} + AppTypography::familyFallback());
        QApplication::setFont(font);
    }
}
