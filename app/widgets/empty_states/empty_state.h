#pragma once

#include <QWidget>

#include <functional>

// The view of a section that holds no records yet: a file glyph, "Записей пока нет", a line
// that says what the user can do here, and the buttons for it: "Создать документ"
// ("emptyStateCreate") when documents may be created, "Добавить файл" ("emptyStateUpload")
// when files may be added. Keeps no state.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        bool canUpload = false;
        bool canCreate = false;
        std::function<void()> onCreate;
        std::function<void()> onUpload;
    };

    explicit EmptyState(Options options, QWidget *parent = nullptr);

    // The explanation for the given permissions, the upload one taking precedence.
    static QString explanationFor(bool canUpload, bool canCreate);
};
