#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// One entry of the kit index: what it says and the route it opens.
struct AppNavigationEntry
{
    QString label;
    QString routeName;
};

// The index of the interface kit: a fixed list of labelled entries, each pushing its screen by
// route name over the index. All sizes follow the window and are worked out again on resize.
class AppNavigationScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AppNavigationScreen(QWidget *parent = nullptr);

    static const QList<AppNavigationEntry> &entries();
    // Lower-cased, runs of anything but ASCII letters and digits as one "_", no "_" at the
    // ends, "_screen" appended unless already there, "/" in front.
    static QString routeNameFor(const QString &label);

    void onTapScreenTitle(const QString &routeName);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();

    QList<QLabel *> m_texts;
    QList<QWidget *> m_lines;
    QList<QVBoxLayout *> m_entryLayouts;
    QWidget *m_column = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_headerLine = nullptr;
    QVBoxLayout *m_headerLayout = nullptr;
};
