// The error reporter: turns exceptions into messages the user can read, and keeps the
// program's only log, the error log beside the program ("<program>_errores.txt").
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

// An input/output failure of our own code, with its code (0 when it has none).
class EErrorEntradaSalida : public std::runtime_error {
   public:
    explicit EErrorEntradaSalida(const std::string& Mensaje, int Codigo = 0)
        : std::runtime_error(Mensaje), Codigo(Codigo) {}
    int Codigo;
};

enum tClaseError : uint8_t { ceNinguna = 0, ceOtro = 1, ceAccesoDatos = 2, ceMotor = 3 };

// True when the filter has dealt with the exception and the reporter must do nothing.
using tFiltroExcepcion = std::function<bool(const std::exception&)>;

class tExcepcion {
   public:
    bool Registrar = true;  // write an entry to the error log after showing an error
    uint8_t Clase_Error = ceNinguna;
    int32_t Codigo_Error = 0;
    QString Mensaje_Usuario;
    QString Texto_Excepcion;
    tFiltroExcepcion Filtro;
    // Asked when the log cannot be written and attempts remain; True retries. By default the
    // program's question box (answered No in unattended runs).
    std::function<bool()> Preguntar_Reintento;

    // Reports one exception: filter, classification, box, log entry.
    void Tratar_Excepcion(const std::exception& E, const QString& Mensaje_Usuario);
    // The same for the exception being handled; for catch (...) blocks that may hold anything.
    void Tratar_Excepcion_Actual(const QString& Mensaje_Usuario);
    // Appends one entry to the error log; never fails towards the caller.
    void Escribir_Fichero_Errores(const QString& Mensaje);
    // Sets class, code and exception text from E.
    void Clasificar(const std::exception& E);
};

// The one reporter of the program.
tExcepcion& Control_Excepciones();
// Sets the reporter's log flag and its filter (the main window claims lost connections this way).
void Instalar_Control_Excepciones(bool Registrar, tFiltroExcepcion Filtro);

// The message text for an error of the given class and code.
QString Componer_Mensaje_Error(uint8_t Clase, int32_t Codigo, const QString& Mensaje_Usuario,
                               const QString& Texto_Excepcion);
// The known text of a code in its class's table, or an empty text.
QString Texto_Codigo_Error(uint8_t Clase, int32_t Codigo);
// The error log's path: the program's file name with "_Errores.txt" for its extension, in lower
// case with a capital first letter, in the program folder.
QString Fichero_Errores();

// Runs Accion and reports any exception it lets out (for work that runs outside the event loop).
bool Ejecutar_Protegido(const std::function<void()>& Accion, const QString& Mensaje_Usuario = QString());
