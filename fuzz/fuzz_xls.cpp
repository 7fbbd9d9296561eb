// Fuzz harness of the .xls workbook reader: whatever the bytes, the reader reads or refuses
// them with a reason and leaves a refused book untouched; a workbook it read is written by us
// and read back with the same sheets and cells.
#include "fuzz/Fuzz.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Preparar_Qt_Fuzz(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Datos, size_t Tamano) {
    if (Tamano > (size_t(1) << 24)) return 0;
    tLibro libro;
    libro.Poner_Texto(0, 0, 0, "before");
    QString error;
    if (!Leer_Libro_Xls(QByteArray(reinterpret_cast<const char*>(Datos), qsizetype(Tamano)), libro, &error)) {
        if (error.isEmpty()) Fallo_Fuzz("refused without a reason");
        if (libro.Hojas() != 1 || Texto_Valor(libro.Valor(0, 0, 0)) != QLatin1String("before"))
            Fallo_Fuzz("refused but changed the book");
        return 0;
    }
    libro.Recalcular();
    QByteArray escrito;
    if (!Escribir_Libro_Xls(libro, &escrito, &error)) Fallo_Fuzz("a workbook we read could not be written");
    tLibro otra;
    if (!Leer_Libro_Xls(escrito, otra, &error)) Fallo_Fuzz("our own workbook was refused");
    if (otra.Hojas() != libro.Hojas()) Fallo_Fuzz("the sheets changed on the way through our writer");
    for (int h = 0; h < libro.Hojas(); ++h)
        if (otra.Hoja(h).Celdas.size() != libro.Hoja(h).Celdas.size()) Fallo_Fuzz("cells changed on the way through our writer");
    return 0;
}

std::vector<std::pair<std::string, std::string>> Semillas_Fuzz() {
    std::vector<std::pair<std::string, std::string>> r;
    auto anadir = [&r](const char* nombre, const tLibro& l) {
        QByteArray datos;
        QString error;
        if (Escribir_Libro_Xls(l, &datos, &error)) r.emplace_back(nombre, datos.toStdString());
    };
    tLibro simple;
    simple.Poner_Texto(0, 0, 0, "Ñandú €");
    simple.Poner_Texto(0, 1, 0, "2.5");
    simple.Poner_Texto(0, 2, 0, "TRUE");
    anadir("simple.xls", simple);
    tLibro formulas;
    formulas.Renombrar_Hoja(0, "Datos");
    formulas.Anadir_Hoja("Otra");
    formulas.Poner_Texto(0, 0, 0, "10");
    formulas.Poner_Texto(0, 0, 1, "=SUM(A1:A3)*2&\"x\"");
    formulas.Poner_Texto(1, 0, 0, "=IF(Datos!A1>1,ROUND(1/3,2),#N/A)");
    formulas.Poner_Texto(1, 1, 0, "=Datos!A1/0");
    anadir("formulas.xls", formulas);
    tLibro forma;
    forma.Poner_Texto(0, 0, 0, QString(9000, QChar(0x00F1)));  // a shared string over a record
    forma.Combinar(0, {1, 0, 2, 3});
    forma.Ocultar_Filas(0, 4, 6, true);
    forma.Ocultar_Columnas(0, 2, 2, true);
    forma.Cambiar_Estilo(0, {0, 0, 3, 3}, [](tEstiloCelda& e) {
        e.Estilo_Fuente = Fuente_Negrita;
        e.Bordes[Lado_Inferior] = Borde_Doble;
        e.Formato = "dd/mm/yyyy";
    });
    forma.Poner_Color_Paleta(20, 0x123456);
    anadir("shape.xls", forma);
    tLibro nombradas;  // a newer function, which the files call by a name of the book
    nombradas.Empezar_Carga();
    nombradas.Anadir_Hoja_Carga("Sheet1");
    nombradas.Anadir_Funcion_Carga({"_xlfn.IFERROR", 0x000B});
    nombradas.Poner_Texto(0, 0, 0, "=IFERROR(1/0,\"caught\")");
    anadir("named-function.xls", nombradas);
    tLibro largo;  // a formula's text result over a record
    largo.Poner_Texto(0, 0, 0, QString(3000, QChar(0x20AC)));
    largo.Poner_Texto(0, 0, 1, "=A1&A1&A1");
    anadir("long-text-result.xls", largo);
    return r;
}
