// Build-time tool: turns the reviewable text source of the English translations into the
// read-only table the program opens at start-up.
//   GeneradorIdioma <source.tsv>... <table.dat>
// Several sources make one table (the administration program's table holds the shared windows'
// rows and its own).
#include "base/TablaIdioma.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: GeneradorIdioma <source.tsv>... <table.dat>\n");
        return 2;
    }
    try {
        std::vector<tFilaIdioma> filas;
        for (int i = 1; i + 1 < args.size(); ++i) {
            std::vector<tFilaIdioma> f = Leer_Fuente_Idioma(args[i]);
            filas.insert(filas.end(), f.begin(), f.end());
        }
        Escribir_Tabla_Idioma(args.last(), filas);
        std::printf("%zu translation rows written to %s\n", filas.size(), qUtf8Printable(args.last()));
    } catch (const tErrorIdioma& e) {
        std::fprintf(stderr, "GeneradorIdioma: %s\n", e.what());
        return 1;
    }
    return 0;
}
