#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class QScrollArea;

// "Настройки профиля": one place for editing the profile, the application's settings, the
// service's legal documents, support, logout and account deletion. It keeps no data of its
// own: every entry opens another page or acts on the stored session and on the server.
class HelpProfileScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { Narrow, Wide };

    // Wide from 720 logical pixels of width, narrow below.
    static Layout layoutForWidth(int width);

    explicit HelpProfileScreen(QWidget *parent = nullptr);
    ~HelpProfileScreen() override;

    Layout currentLayout() const { return m_layout; }
    // True while an account deletion waits for the server.
    bool isDeleting() const { return m_deleting; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    QWidget *buildNarrowPage();
    QWidget *buildWidePage();
    QWidget *heroCard();
    QWidget *supportCard();
    QWidget *footer();
    QWidget *profileSection(bool wide);
    QWidget *documentsSection(bool wide);
    QWidget *securitySection();

    void goBack();
    void openRoute(const QString &route);
    void openSitePage(const QString &path);
    QCoro::Task<> showLogoutDialog();
    QCoro::Task<> showDeleteAccountSheet();
    QCoro::Task<> deleteAccount();

    Layout m_layout = Layout::Narrow;
    QWidget *m_page = nullptr;
    bool m_deleting = false;
    bool m_logoutAsked = false;
    bool m_sheetOpen = false;
};
