#include "core/utils/validation_functions.h"

#include <QRegularExpression>

namespace {

// The address pattern, in ECMAScript's sense, spelled for PCRE: `\s` is ECMAScript's set
// of white space and line terminators, and `.` excludes the four line terminators, as they
// do there. The whole text must match (see matchesWhole), since PCRE's `$` would also
// accept a final line feed.
const QString whiteSpace = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}"
    "\\x{3000}\\x{FEFF}");
const QString anyButLineEnd = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");

QString emailPattern()
{
    const QString localRun = QStringLiteral("[^<>()\\[\\]\\\\.,;:") + whiteSpace + QStringLiteral("@\"]+");
    return QStringLiteral("^((") + localRun + QStringLiteral("(\\.") + localRun + QStringLiteral(")*)|(\"")
        + anyButLineEnd + QStringLiteral("+\"))@((\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\])|"
                                         "(([a-zA-Z\\-0-9]+\\.)+[a-zA-Z]{2,}))$");
}

bool matchesWhole(const QRegularExpression &expression, const QString &text)
{
    const QRegularExpressionMatch match = expression.match(text);
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.size();
}

bool isEmptyOrAbsent(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

} // namespace

bool isValidEmail(const QString &inputString)
{
    if (inputString.isEmpty())
        return false;
    static const QRegularExpression expression(emailPattern());
    return matchesWhole(expression, inputString);
}

bool isNumeric(const std::optional<QString> &inputString)
{
    if (isEmptyOrAbsent(inputString))
        return true;
    static const QRegularExpression expression(QStringLiteral("^[0-9]+$"));
    return matchesWhole(expression, *inputString);
}

bool isText(const std::optional<QString> &inputString)
{
    if (isEmptyOrAbsent(inputString))
        return true;
    static const QRegularExpression expression(QStringLiteral("^[a-zA-Z]+$"));
    return matchesWhole(expression, *inputString);
}
