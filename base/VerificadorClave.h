// Salted, slow one-way verifiers of keys and passwords: they tell a right key from a wrong one
// and cannot be turned back into the key. Backup titles and package headers carry one of their
// block key, the options file one of the start-up password.
//
// Form (56 bytes): "PBK2", a 16-byte salt, the iteration count (int32 little-endian) and 32
// bytes of PBKDF2-HMAC-SHA256 of the key under that salt and count.
#pragma once

#include <QByteArray>

constexpr int TAMANO_VERIFICADOR_CLAVE = 56;

// The verifier of Clave with Sal (16 bytes) and Iteraciones (1 to 10,000,000); throws
// std::invalid_argument for a salt or count out of range, std::runtime_error when the library fails.
QByteArray Verificador_Clave(const QByteArray& Clave, const QByteArray& Sal, int Iteraciones);
// The same with a fresh random salt, and Iteraciones lowered to the limit that
// Limitar_Iteraciones_Nuevas set, if any.
QByteArray Verificador_Clave(const QByteArray& Clave, int Iteraciones);

// The count is part of every verifier, and each check reads it from there: a verifier made with
// few rounds checks quickly, one made with many slowly, whatever the program makes today. The
// test suites, which make and check hundreds of them, ask for cheap ones through the same code
// (at most Maximo rounds for every verifier made from now on; 0 lifts the limit) while the
// program keeps making strong ones.
void Limitar_Iteraciones_Nuevas(int Maximo);
// The rounds a new verifier takes when its maker asks for Iteraciones.
int Iteraciones_Nuevas(int Iteraciones);

// True when Parte has the verifier's form (its digest still has to be checked).
bool Es_Verificador_Clave(const QByteArray& Parte);

// True when Verificador has the form and was made from Clave. The digests are compared without
// stopping at the first difference; a count out of range (a damaged or hostile verifier) is
// refused before any work.
bool Verificador_Admite_Clave(const QByteArray& Verificador, const QByteArray& Clave);

// Equal contents, compared in a time that depends only on the lengths.
bool Iguales_Tiempo_Constante(const QByteArray& a, const QByteArray& b);
