// Errors of the database engine as the rest of the program sees them: the engine codes the
// error reporter and the retry dialogs know, and the exceptions that carry them. The SQLite and
// PostgreSQL sessions map their own failures onto these codes.
#pragma once

#include "platform/db/CodigosErrorBd.h"

#include <stdexcept>
#include <string>

// The codes themselves: CodigosErrorBd.

// Any database failure; Codigo is 0 when the failure has no code of its own.
class EErrorBaseDatos : public std::runtime_error {
   public:
    explicit EErrorBaseDatos(const std::string& Mensaje, int Codigo = 0)
        : std::runtime_error(Mensaje), Codigo(Codigo) {}
    int Codigo;
};

// A failure of the data-access layer (the engine's generic interface), with its first code.
class EErrorAccesoDatos : public EErrorBaseDatos {
   public:
    using EErrorBaseDatos::EErrorBaseDatos;
};

// A failure of the database engine itself, with one of the engine codes above.
class EErrorMotor : public EErrorBaseDatos {
   public:
    using EErrorBaseDatos::EErrorBaseDatos;
};
