// The checks of the configuration page's two address lists, one address a line, as typed.
#pragma once

#include <QString>
#include <QStringList>

namespace Admin {

// The index of the first line that is neither "*" nor empty (both after trimming) and is not an
// address (IP_Valida, untrimmed: a trailing blank is refused); -1 when every line passes.
// Estrella: whether a "*" line came before the failing line (or anywhere, when none fails).
int Linea_Ip_Incorrecta(const QStringList& Lineas, bool* Estrella = nullptr);

// The authorised list as it is saved: "*" when the text is empty after trimming; otherwise the
// trailing lines empty after trimming removed and one empty line appended.
QString Normalizar_Autorizadas(const QString& Texto);

// The specific addresses of a list, without leading zeros; empty when a "*" line lets every
// address in (Con_Estrella) or when there are none.
QStringList Direcciones_De_Lista(const QString& Texto, bool Con_Estrella);

// A number box's value as saved: above 65535 becomes 65535. False when the text is no number.
bool Valor_Limitado(const QString& Texto, qint64& Valor);

}  // namespace Admin
