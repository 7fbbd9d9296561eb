// Qt headers used nearly everywhere, compiled once for all targets.
#pragma once
#ifdef __cplusplus
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtNetwork>
#endif
