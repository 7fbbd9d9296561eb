// Sheet view scrolling: a full 65,536 x 10 sheet of numbers and texts is painted 200 times at
// positions spread from the top to the last row, as a user drags the scroll bar, and the time
// per frame is printed beside the same frames of an empty sheet (the ratio is the cost of the
// cells themselves). Run on the offscreen platform.
#include "platform/sheet/Libro.h"
#include "platform/sheet/vista/VistaHoja.h"
#include "shell/InstalarVentanas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScrollBar>
#include <cstdio>

namespace {
double Ms_Por_Cuadro(tVistaHoja& V, int Cuadros) {
    QPixmap destino(V.size());
    QScrollBar* barra = V.verticalScrollBar();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Cuadros; ++i) {
        barra->setValue(int(qint64(barra->maximum()) * i / (Cuadros - 1)));
        V.render(&destino);
    }
    return double(t.nsecsElapsed()) / 1e6 / Cuadros;
}
}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    tLibro lleno, vacio;
    lleno.Poner_Calculo_Carga(false);
    tHoja& h = lleno.Hoja_Carga(0);
    for (int f = 0; f < Max_Filas_Hoja; ++f)
        for (int c = 0; c < 10; ++c) {
            tCelda celda;
            celda.Valor = c % 2 ? tValor::De_Texto(QStringLiteral("Row %1").arg(f)) : tValor::De_Numero(f * 1.5 + c);
            h.Celdas[Clave_Celda(f, c)] = celda;
        }
    tVistaHoja a, b;
    a.Poner_Libro(&lleno);
    b.Poner_Libro(&vacio);
    for (tVistaHoja* v : {&a, &b}) {
        v->resize(1200, 800);
        v->show();
    }
    QApplication::processEvents();
    const int cuadros = 200;
    const double ms_lleno = Ms_Por_Cuadro(a, cuadros), ms_vacio = Ms_Por_Cuadro(b, cuadros);
    std::printf("full sheet: %.2f ms per frame; empty sheet: %.2f ms per frame; ratio %.2f\n", ms_lleno, ms_vacio,
                ms_vacio > 0 ? ms_lleno / ms_vacio : 0.0);
    return 0;
}
