#include "core/utils/confirm_dialogs.h"

#include "toolkit/phrase_confirm_dialog.h"

namespace confirm_dialogs {

QCoro::Task<bool> showResetConfirmDialog(QWidget *context)
{
    toolkit::PhraseConfirmOptions options;
    options.title = QStringLiteral("Сбросить оценки?");
    options.warning = QStringLiteral("Все оценки игроков за эту тренировку будут обнулены.\nОтменить будет невозможно.");
    options.warningColor = QColor(0xFF, 0x52, 0x52);
    options.prompt = QStringLiteral("Введите слово \"сбросить\" для подтверждения:");
    options.phrase = QStringLiteral("сбросить");
    options.hint = QStringLiteral("сбросить");
    options.confirmText = QStringLiteral("Сбросить");
    options.confirmColor = QColor(0xF4, 0x43, 0x36);
    co_return co_await toolkit::PhraseConfirmDialog::ask(context, options);
}

} // namespace confirm_dialogs
