// Loading, emptying and locking the spreadsheet book of a record.
#include "shell/grids/HojaCalculoGrid.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"
#include "shell/Avisos.h"
#include "shell/UtilSistema.h"

#include <exception>

bool Cargar_Hoja_Calculo(tLibro& Libro, tDataset* Tabla, int Funcion, int Registro, const QString& Hoja) {
    bool cargada = false;
    if (Tabla && Tabla->Locate(QStringLiteral("TipoBlob;pFuncion;pRegistro;sNombre"), {2, Funcion, Registro, Hoja},
                               loCaseInsensitive)) {
        tCursorEspera espera;
        const bool soloLectura = Libro.Solo_Lectura();
        Libro.Poner_Solo_Lectura(false);
        QString error;
        try {
            cargada = Leer_Libro_Xls(Tabla->FieldByName(QStringLiteral("Blob")).Value().toByteArray(), Libro, &error);
        } catch (const std::exception&) {
            cargada = false;
        }
        Libro.Poner_Solo_Lectura(soloLectura);
        if (!cargada)
            Avisar(QString(), QStringLiteral("Invalid or incompatible data has been found in the database spreadsheet."),
                   taAdvertencia);
    }
    if (!cargada) Vaciar_Hoja_Calculo(Libro);
    return cargada;
}

void Vaciar_Hoja_Calculo(tLibro& Libro) { Libro.Vaciar(); }

void Hoja_Calculo_Solo_Lectura(tLibro& Libro, bool SoloLectura) { Libro.Poner_Solo_Lectura(SoloLectura); }
