#include "presentation/workspace_os/workspace_page.h"

#include "toolkit/navigator.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QWidget *whitePage(QWidget *view)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("workspacePage"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return page;
}

} // namespace

QCoro::Task<void> openWorkspacePage(QWidget *origin, QWidget *view, QString name)
{
    toolkit::Navigator *navigator = toolkit::Navigator::of(origin);
    if (!navigator) {
        delete view;
        co_return;
    }
    QWidget *page = whitePage(view);
    co_await navigator->pushForResult(page, name, toolkit::PageTransition::FadeSlide);
}

void closeWorkspacePage(QWidget *origin, const WorkspaceCloseAction &onClose)
{
    if (onClose) {
        onClose();
        return;
    }
    if (toolkit::Navigator *navigator = toolkit::Navigator::of(origin); navigator && navigator->canPop())
        navigator->pop();
}
