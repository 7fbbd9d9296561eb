// The English translation table: a read-only SQLite file beside the program
// ("ColeccionesTevo_eng.dat") whose rows turn the Spanish design texts of a window into English
// when the window is created. The build generates it from the reviewable text source
// translations/ColeccionesTevo_eng.tsv.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

class tErrorIdioma : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

// One row: the window's class name, the component's name, the property key and the English text
// (no value: the text is not translated yet). sOriginal is the Spanish design text, kept only in
// the text source so that a reviewer sees what is translated; the table does not store it.
struct tFilaIdioma {
    QString sForm;
    QString sControl;
    QString sCampo;
    std::optional<QString> sTraduccion;
    QString sOriginal;
};

// The table's path: the program file's name without extension followed by "_eng.dat", in the
// program folder.
QString Fichero_Tabla_Idioma();

// Opens the table read-only (closing one that was open); throws tErrorIdioma naming the file.
void Abrir_Tabla_Idioma(const QString& Ruta);
void Cerrar_Tabla_Idioma();
bool Tabla_Idioma_Abierta();
// The rows of one window (or data module) in the table's order; throws tErrorIdioma when the
// table is closed or cannot be read.
std::vector<tFilaIdioma> Filas_Idioma(const QString& sForm);

// A message the code shows in its design text (a few error paths keep the design's own words):
// the English text of the row "Mensajes", Clave, "Texto", or Original when the table is closed
// or has no English for it. Never throws.
QString Texto_Mensaje(const QString& Clave, const QString& Original);

// Writes a table file with Filas in their order. The file is written under a temporary name and
// renamed, so a failed run never leaves half a table behind; throws tErrorIdioma.
void Escribir_Tabla_Idioma(const QString& Ruta, const std::vector<tFilaIdioma>& Filas);

// Reads the text source: one row per line, tab-separated "sForm sControl sCampo sTraduccion
// sOriginal"; a first line naming the columns; blank lines and lines starting with "#" are
// skipped. In a field "\n" is a line break, "\t" a tab, "\\" a backslash, and a translation of
// exactly "\N" is no value. Throws tErrorIdioma naming the file and line of a malformed row or of
// a row that repeats an earlier form, component and key.
std::vector<tFilaIdioma> Leer_Fuente_Idioma(const QString& Ruta);
