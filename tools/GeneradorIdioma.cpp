// Build-time tool: turns the reviewable text source of the English translations into the
// read-only table the program opens at start-up.
//   GeneradorIdioma <source.tsv> <table.dat>
#include "base/TablaIdioma.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: GeneradorIdioma <source.tsv> <table.dat>\n");
        return 2;
    }
    try {
        const std::vector<tFilaIdioma> filas = Leer_Fuente_Idioma(args[1]);
        Escribir_Tabla_Idioma(args[2], filas);
        std::printf("%zu translation rows written to %s\n", filas.size(), qUtf8Printable(args[2]));
    } catch (const tErrorIdioma& e) {
        std::fprintf(stderr, "GeneradorIdioma: %s\n", e.what());
        return 1;
    }
    return 0;
}
