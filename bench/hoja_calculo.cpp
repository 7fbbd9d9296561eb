// Workbook speed: builds a 65,536 x 10 sheet (numbers, texts and 10,000 formulas), recalculates
// it, writes it as .xls and reads it back, and prints the times and the peak memory. The plain
// container (the same workbook stream in and out of libgsf's compound file) is timed in the same
// run, so the cost of our records shows as a ratio.
#include "platform/sheet/Formula.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {
long Memoria_Pico_Mb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int filas = Max_Filas_Hoja, formulas = 10000;
    QElapsedTimer t;

    t.start();
    tLibro libro;
    libro.Poner_Calculo_Carga(false);
    tHoja& h = libro.Hoja_Carga(0);
    for (int f = 0; f < filas; ++f) {
        for (int c = 0; c < 6; ++c) {
            tCelda celda;
            celda.Valor = tValor::De_Numero(c % 2 ? f * 0.25 + c : double(f * 7 + c));
            h.Celdas.emplace(Clave_Celda(f, c), celda);
        }
        for (int c = 6; c < 9; ++c) {
            tCelda celda;
            celda.Valor = tValor::De_Texto(c == 6 ? QStringLiteral("Título %1").arg(f)
                                                  : QStringLiteral("Autor %1").arg(f % 500));
            h.Celdas.emplace(Clave_Celda(f, c), celda);
        }
        if (f < formulas) {
            tCelda celda;
            const QString texto = f % 2 ? QStringLiteral("=A%1*2+B%1").arg(f + 1)
                                        : QStringLiteral("=SUM(A%1:F%1)+J%2").arg(f + 1).arg(f == 0 ? 2 : f);
            QString error;
            if (!Compilar_Formula(texto, nullptr, &celda.Formula, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
            h.Celdas.emplace(Clave_Celda(f, 9), celda);
        }
    }
    const qint64 construir = t.elapsed();

    t.restart();
    libro.Recalcular();
    const qint64 recalcular = t.elapsed();

    t.restart();
    QByteArray datos;
    QString error;
    if (!Escribir_Libro_Xls(libro, &datos, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 escribir = t.elapsed();

    t.restart();
    tLibro leido;
    if (!Leer_Libro_Xls(datos, leido, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 leer = t.elapsed();

    // one cell changed: only the formulas that read it are evaluated again
    leido.Poner_Calculo_Automatico(true);
    t.restart();
    leido.Poner_Texto(0, 5000, 0, "1");
    const qint64 cambio = t.elapsed();

    // a whole row deleted near the top: every cell below moves and every formula follows
    t.restart();
    leido.Eliminar_Celdas(0, tRango::Celda(10, 0), dsFilas);
    const qint64 borrarFila = t.elapsed();
    t.restart();
    leido.Deshacer();
    const qint64 deshacerFila = t.elapsed();

    t.restart();
    const QByteArray flujo = Flujo_Libro_Xls(datos, &error);
    const QByteArray otra = Fichero_Con_Flujo_Xls(flujo);
    const qint64 contenedor = std::max<qint64>(1, t.elapsed());

    std::printf("cells: %zu (%d formulas), file: %.1f MB\n", h.Celdas.size(), formulas, datos.size() / 1048576.0);
    std::printf("build:        %6lld ms\n", static_cast<long long>(construir));
    std::printf("recalculate:  %6lld ms\n", static_cast<long long>(recalcular));
    std::printf("write .xls:   %6lld ms\n", static_cast<long long>(escribir));
    std::printf("read .xls:    %6lld ms\n", static_cast<long long>(leer));
    std::printf("one change:   %6lld ms (automatic recalculation of its readers)\n", static_cast<long long>(cambio));
    std::printf("delete a row: %6lld ms, its undo %lld ms\n", static_cast<long long>(borrarFila),
                static_cast<long long>(deshacerFila));
    std::printf("container only (stream out of and into the compound file): %lld ms; write+read / container = %.1f\n",
                static_cast<long long>(contenedor), double(escribir + leer) / double(contenedor));
    std::printf("peak memory:  %6ld MB\n", Memoria_Pico_Mb());
    return otra.isEmpty() ? 1 : 0;
}
