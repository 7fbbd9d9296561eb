// The collection manager's start-up: the program entry and the preparation before any window.
#pragma once

#include <memory>

class TFormBuscarTexto;
class TFormComun;
class TFormModuloDatos;
class TFormPrincipal;

// The whole run of the program; returns the process exit code.
int Programa_Principal(int argc, char** argv);

// The windows and the data module that live from the start-up to the end of the run, made and
// joined as the program makes them, and taken down in the one order that leaves nothing pointing
// at what has gone: the main window first, then the shared commands, the find window, the
// layouts' store and the data module. Throws when one of them cannot be made.
class tProgramaAbierto {
   public:
    tProgramaAbierto();
    ~tProgramaAbierto();
    tProgramaAbierto(const tProgramaAbierto&) = delete;
    tProgramaAbierto& operator=(const tProgramaAbierto&) = delete;
    TFormPrincipal* Principal() const { return m_principal.get(); }
    TFormModuloDatos* Modulo_Datos() const { return m_modulo_datos.get(); }
    // Takes the windows down now (the destructor then has only the data module left).
    void Cerrar_Ventanas();

   private:
    void Desmontar();
    std::unique_ptr<TFormPrincipal> m_principal;
    // The shared commands outlive the main window, whose list windows use them to the end.
    std::unique_ptr<TFormComun> m_comun;
    // The data module lives for the whole run and outlives the main window's shut-down.
    std::unique_ptr<TFormModuloDatos> m_modulo_datos;
    // The one find window of the run; it goes before the data module whose datasets it searches.
    std::unique_ptr<TFormBuscarTexto> m_buscar_texto;
};

// Single-user mode: the data folder holds data, or the user picks one that does (the database
// is then reopened there). False: the start-up may not go on.
bool Comprobar_Datos_Locales();

// Prepares the program before any window exists: working folder, configuration record.
void Inicializar_Programa();
