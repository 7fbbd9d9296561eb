// The word the find dialog shows for a field's data type.
#pragma once

#include <QString>

class tCampo;
enum class tTipoCampo;

QString Nombre_Tipo_Campo(tTipoCampo Tipo);
QString Nombre_Tipo_Campo(const tCampo& Campo);
