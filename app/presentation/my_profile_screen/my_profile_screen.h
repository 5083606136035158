#pragma once

#include "widgets/placeholder_page.h"

#include <optional>

// The personal cabinet, not built yet: a labelled page that keeps whose cabinet it is and
// whether it was asked as another user's public view.
class MyProfileScreen : public PlaceholderPage
{
    Q_OBJECT

public:
    explicit MyProfileScreen(std::optional<qint64> userId = std::nullopt, bool isPublicView = false,
                             QWidget *parent = nullptr);

    std::optional<qint64> userId() const { return m_userId; }
    bool isPublicView() const { return m_isPublicView; }

private:
    std::optional<qint64> m_userId;
    bool m_isPublicView;
};
