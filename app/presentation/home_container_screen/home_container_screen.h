#pragma once

#include "widgets/custom_bottom_bar.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class HomeContainerController;
class QVBoxLayout;

// The page of the signed-in user's start: one of five tab pages (home, community, add, chat,
// profile) above the bottom bar. The bar lives as long as the container, across tab changes.
class HomeContainerScreen : public QWidget
{
    Q_OBJECT

public:
    // `arguments` may be a map whose "tab" (a number or a text holding one) picks the first tab.
    explicit HomeContainerScreen(const QVariant &arguments = {}, QWidget *parent = nullptr);
    ~HomeContainerScreen() override;

    // The tab the route arguments ask for: "tab" 0 to 4 in tab order; anything else, and
    // arguments that are not a map, give the home tab.
    static BottomBarTab tabFromArguments(const QVariant &arguments);

    BottomBarTab currentTab() const { return m_currentTab; }
    qint64 userId() const { return m_userId; }
    QWidget *currentPage() const { return m_page; }
    CustomBottomBar *bottomBar() const { return m_bottomBar; }
    HomeContainerController *controller() const { return m_controller; }

    // Makes `tab` current and shows its page.
    void setCurrentTab(BottomBarTab tab);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadUserId();
    void rebuild();
    QWidget *buildPage(BottomBarTab tab) const;

    HomeContainerController *m_controller = nullptr;
    BottomBarTab m_currentTab = BottomBarTab::Home;
    qint64 m_userId = 0;
    QVBoxLayout *m_pageLayout = nullptr;
    QPointer<QWidget> m_page;
    CustomBottomBar *m_bottomBar = nullptr;
};
