#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QCborMap;
class QPushButton;
class WorkspaceHubModel;
class WorkspaceParentAccessCard;
struct WorkspaceOpening;

// The first screen after sign-in: the workspaces the account may enter, as cards, beside the
// account block and the logout. Below 700 wide one column; from 700 two panes, roomier from
// 980. Each workspace opens as a page above the hub; only logout leads back to sign-in.
// A layout change moves the same cards into the new layout, so a half-typed key, an error
// under it and an activation under way stay as they are.
class WorkspaceHubScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { Loading, Mobile, Wide, WideLarge };

    explicit WorkspaceHubScreen(QWidget *parent = nullptr);
    ~WorkspaceHubScreen() override;

    static Layout layoutForWidth(int width);

    Layout currentLayout() const { return m_layout; }
    WorkspaceHubModel *model() const { return m_model; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshChoices();
    void rebuild();
    QWidget *buildLoading();
    QWidget *buildMobile();
    QWidget *buildWide(bool large);
    QWidget *buildIntroPane(bool large);
    QWidget *buildAccount();
    QPushButton *buildLogoutButton();
    QWidget *buildChoiceList();
    QWidget *placeChoices(bool compact);
    void fitPanel();

    QCoro::Task<> follow(WorkspaceOpening opening);
    QCoro::Task<> logout();

    WorkspaceHubModel *m_model = nullptr;
    Layout m_layout = Layout::Loading;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_panel;
    // Built once per change of the model's data, moved between layouts.
    QPointer<QWidget> m_choices;
    // Kept while the account is a parent's: it asks the server itself and may hold a typed key.
    QPointer<WorkspaceParentAccessCard> m_parentCard;
};
