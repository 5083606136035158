#pragma once

#include "presentation/profile_screen/models/profile_menu_item.h"
#include "presentation/profile_screen/profile_screen_state.h"
#include "presentation/profile_screen/widgets/profile_widgets.h"

#include <QScrollArea>

#include <functional>

class CustomImageView;
class QBoxLayout;
class QHBoxLayout;
class QProgressBar;
class QPushButton;

// The cards of the profile tab. Each is built once and refreshed from the tab's state; the
// tab moves them between its narrow and wide pages.
namespace profile_screen_detail {

// An image from the network in a shape of its own, with a stand-in drawn while there is no
// address or when the image cannot be loaded.
class RemoteImage : public QWidget
{
public:
    RemoteImage(int side, qreal radius, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    QString url() const { return m_url; }
    // True while a picture (loaded or loading) stands where the stand-in would be.
    bool showsImage() const;
    void setSide(int side);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void dropImage();

    QString m_url;
    qreal m_radius;
    CustomImageView *m_image = nullptr;
    bool m_failed = false;
};

// The round avatar with its edit mark; a tap opens the personal cabinet.
class AvatarView : public QAbstractButton
{
public:
    explicit AvatarView(QWidget *parent = nullptr);

    RemoteImage *image() const { return m_image; }
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int side = 62;
    RemoteImage *m_image;
};

// The logo square of the workspace entry card: the logo, else the monogram of the title.
class LogoSquare : public QFrame
{
public:
    explicit LogoSquare(int side, QWidget *parent = nullptr);

    void setLogo(const QString &url, const QString &monogram);
    void setSide(int side);
    RemoteImage *image() const { return m_image; }
    QString monogram() const { return m_monogram; }
    // True when the monogram is what the square shows.
    bool showsMonogram() const { return !m_image->showsImage(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RemoteImage *m_image;
    QString m_monogram;
};

struct AccountCardActions
{
    std::function<void()> edit;
    std::function<void()> settings;
    std::function<void()> retry;
};

class AccountCard : public ProfileCard
{
public:
    explicit AccountCard(AccountCardActions actions, QWidget *parent = nullptr);

    void refresh(const ProfileScreenState &state, bool loading);

private:
    AccountCardActions m_actions;
    AvatarView *m_avatar;
    ElidedLabel *m_name;
    ElidedLabel *m_email;
    Pill *m_rolePill;
    Pill *m_teamPill;
    QWidget *m_errorRow;
    QLabel *m_error;
    QPushButton *m_retry;
};

struct WorkspaceCardActions
{
    std::function<void()> open;
    std::function<void()> social;
};

class WorkspaceEntryCard : public ProfileCard
{
public:
    explicit WorkspaceEntryCard(WorkspaceCardActions actions, QWidget *parent = nullptr);

    void refresh(const ProfileScreenState &state);
    // The tab's wide layout only widens the inner margin.
    void setWide(bool wide);
    bool isRowArrangement() const { return m_row; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    WorkspaceCardActions m_actions;
    bool m_row = false;
    QBoxLayout *m_body;
    LogoSquare *m_logo;
    QHBoxLayout *m_badges;
    ElidedLabel *m_title;
    ElidedLabel *m_subtitle;
    QWidget *m_buttons;
    QHBoxLayout *m_buttonRow = nullptr;
    QPushButton *m_open;
    QPushButton *m_social;
};

class QuickAccessTile : public TapTile
{
public:
    QuickAccessTile(const QColor &color, ProfileGlyph glyph, const QString &title, bool highlighted,
                    QWidget *parent = nullptr);

    void setGlyph(ProfileGlyph glyph);
    void setSubtitle(const QString &subtitle);
    QString subtitle() const { return m_subtitle->text(); }

private:
    IconBox *m_icon;
    ElidedLabel *m_subtitle;
};

class ModesCard : public ProfileCard
{
public:
    ModesCard(std::function<void()> workSystem, std::function<void()> social, QWidget *parent = nullptr);

    void refresh(const ProfileScreenState &state);

private:
    QuickAccessTile *m_workTile;
    QuickAccessTile *m_socialTile;
};

// The services menu: a board that fills the wide layout's right column and scrolls by
// itself, or a panel in the narrow layout's list.
class ServicesMenu : public ProfileCard
{
public:
    ServicesMenu(const QList<ProfileMenuItem> &items, bool board, QWidget *parent = nullptr);

    static TapTile *menuTile(const ProfileMenuItem &item);
};

class DangerCard : public ProfileCard
{
public:
    DangerCard(std::function<void()> logout, std::function<void()> deleteAccount, QWidget *parent = nullptr);

    void setDeleting(bool deleting);

private:
    TapTile *m_deleteTile;
};

// The narrow layout's list: a pull past its top (the wheel turned up while it shows its
// start) asks for a refresh, and a thin green bar runs until the refresh ends.
class PullToRefreshArea : public QScrollArea
{
public:
    PullToRefreshArea(std::function<void()> onRefresh, QWidget *parent = nullptr);

    void setRefreshing(bool refreshing);
    bool isRefreshing() const;

protected:
    bool viewportEvent(QEvent *event) override;

private:
    std::function<void()> m_onRefresh;
    QProgressBar *m_indicator;
    int m_pull = 0;
};

} // namespace profile_screen_detail
