// The movie database's API key in the options record.
#include "base/ClaveApiPeliculas.h"

#include <cstddef>
#include <cstring>

namespace {
using tCadenaClave = tCadenaCorta<255>;
static_assert(sizeof(tCadenaClave) == 256, "one length byte and 255 characters");
static_assert(sizeof(trDialogoBusquedaPeliculas::Reservado) >= sizeof(tCadenaClave), "the key fits the reserved block");
// The offset is part of the stored record's layout, so a field inserted ahead of it has to stop
// the build rather than shift the key.
static_assert(offsetof(trOpciones, DialogoPeliculas) + offsetof(trDialogoBusquedaPeliculas, Reservado) == 11640,
              "the key lies at 11640");
// The byte after the key: 1 once the record has been given the field.
constexpr size_t kMarca = sizeof(tCadenaClave);
static_assert(sizeof(trDialogoBusquedaPeliculas::Reservado) > kMarca, "the mark fits the reserved block");
}  // namespace

QString Clave_Api_Peliculas(const trOpciones& Registro) {
    tCadenaClave c;
    std::memcpy(&c, Registro.DialogoPeliculas.Reservado.b, sizeof c);
    return c.Texto();
}

void Asignar_Clave_Api_Peliculas(trOpciones& Registro, const QString& Clave) {
    // Zeroed first because all 256 bytes are copied into the record, the unused tail of a short
    // key included.
    tCadenaClave c{};
    c.Asignar(Clave.trimmed());
    std::memcpy(Registro.DialogoPeliculas.Reservado.b, &c, sizeof c);
    Registro.DialogoPeliculas.Reservado.b[kMarca] = 1;
}

void Completar_Clave_Api_Peliculas(trOpciones& Registro) {
    if (Registro.DialogoPeliculas.Reservado.b[kMarca] == 1) return;
    const QString actual = Clave_Api_Peliculas(Registro);
    // The assignment sets the mark even when the initial key is empty, so the choice is made once
    // per record and a second call changes nothing.
    Asignar_Clave_Api_Peliculas(Registro, actual.isEmpty() ? Clave_Api_Peliculas_Inicial() : actual);
}
