// Fuzz harness of the print styles file: a file that is not a complete and sensible set leaves
// the designed styles; a set that was read is saved and read back the same.
#include "fuzz/Fuzz.h"
#include "shell/EstilosImpresion.h"

#include <QFile>
#include <QDir>

namespace {
// Empty until LLVMFuzzerInitialize sets it; inputs and seeds both build their paths on it, so that
// call comes first.
QDir g_carpeta;

QString Fichero(const char* Nombre) { return g_carpeta.filePath(QString::fromLatin1(Nombre)); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    g_carpeta.setPath(Carpeta_Temporal_Fuzz());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    {
        // The inner block closes f, so the bytes are flushed before Cargar runs.
        QFile f(Fichero("estilos.ini"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char*>(Datos), qint64(Tamano)) != qint64(Tamano))
            Fallo_Fuzz("cannot write the styles file");
    }
    tEstilosImpresion e;
    e.Usar_Fichero(Fichero("estilos.ini"));
    if (!e.Cargar()) {
        if (e.Estilos() != tEstilosImpresion::Estilos_Defecto() || e.Actual() != 0) Fallo_Fuzz("a refused file changed the styles");
        return 0;
    }
    // An empty set fails here too: index 0 is not below size 0.
    if (e.Actual() < 0 || size_t(e.Actual()) >= e.Estilos().size()) Fallo_Fuzz("the current style is out of the set");
    // Done before Guardar, so the comparison below is between the names as this call leaves them.
    e.Traducir_Nombres();
    e.Usar_Fichero(Fichero("otra.ini"));
    if (!e.Guardar()) Fallo_Fuzz("a set that was read cannot be saved");
    // A separate object, so the values compared come from otra.ini and not from what e already
    // holds.
    tEstilosImpresion otra;
    otra.Usar_Fichero(Fichero("otra.ini"));
    if (!otra.Cargar() || otra.Estilos() != e.Estilos() || otra.Actual() != e.Actual())
        Fallo_Fuzz("a saved set did not read back the same");
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    tEstilosImpresion e;
    e.Usar_Fichero(Fichero("semilla.ini"));
    // Captures e by reference, so each call saves its state at that moment. Both seeds pass
    // through semilla.ini; the bytes are returned as a copy before the next save.
    const auto Guardado = [&]() {
        if (!e.Guardar()) Fallo_Fuzz("the seed styles were not written");
        QFile f(e.Fichero());
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    };
    e.Modificar(0, e.Estilos()[0]);
    r.emplace_back("designed.ini", Guardado());
    // A copy: the edits reach e only through Modificar. Index 3 needs at least four styles in the
    // set.
    tEstiloImpresion s = e.Estilos()[3];
    s.Nombre = QStringLiteral("Mine \u00e9");
    s.Izquierdo = 0;
    s.Superior = 40000;
    s.Cabecera = 1;
    e.Modificar(3, s);
    e.Poner_Actual(3);
    r.emplace_back("changed.ini", Guardado());
    return r;
}
