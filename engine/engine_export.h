#pragma once

#include <QtCore/qglobal.h>

#if defined(VELMORANDA_ENGINE_BUILD)
#define VELMORANDA_ENGINE_EXPORT Q_DECL_EXPORT
#else
#define VELMORANDA_ENGINE_EXPORT Q_DECL_IMPORT
#endif
