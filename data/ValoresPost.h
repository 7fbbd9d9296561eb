// What the data module's before-post rules write into a record, for the rows the program inserts
// in bulk without a dataset (the songs of a folder import), so that such a row holds what a
// post through the dataset would have given it.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class TFormModuloDatos;
class tConexion;

// The time of the audit fields (FechaCreacion, FechaModif): the module's clock, whole seconds.
QDateTime Hora_Registro(const TFormModuloDatos& Modulo);
// A file name's extension as sExtension holds it: lower case, without the dot; empty when none.
QString Extension_Fichero(const QString& Nombre);
// The first file type, in name order, whose extension list holds Extension as a whole entry
// ("xpdf" is not "pdf"); null when none or when Extension is empty.
QVariant Tipo_Fichero_Extension(tConexion& Conexion, const QString& Extension);
