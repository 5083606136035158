#include "my_app.h"

#include <QtGlobal>

// The library's entry point, run by the engine with the view the host embedded.
extern "C" Q_DECL_EXPORT void velmoranda_app_main(QWidget *view)
{
    startApplication(view);
}
