// Excel 97 workbooks: what we write is read back identically by us, by python3-xlrd and by
// LibreOffice (converted to CSV); files LibreOffice made from a source kept beside them are read
// with the cells, styles and formula results xlrd and the source see; the grid export's one-sheet
// workbook; shared strings long enough to need continuation records; the newer functions, which
// the files call by name, kept whole through a load and a save.
#include "platform/sheet/EvaluadorFormulas.h"
#include "platform/sheet/ExportacionXls.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const char* const kPython = "/usr/bin/python3";

// Prints what xlrd reads of a workbook: every cell with its kind, value and style.
const char* const kLectorXlrd = R"PY(
import json, sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = {"sheets": [], "palette": {str(k): v for k, v in b.colour_map.items() if v is not None and 8 <= k < 64}}
for s in b.sheets():
    cells = []
    for r in range(s.nrows):
        for c in range(s.ncols):
            cell = s.cell(r, c)
            if cell.ctype == 0:
                continue
            xf = b.xf_list[cell.xf_index]
            f = b.font_list[xf.font_index]
            br = xf.border
            cells.append({"r": r, "c": c, "t": cell.ctype, "v": cell.value,
                          "bold": f.weight >= 700, "italic": bool(f.italic), "colour": f.colour_index,
                          "font": f.name, "height": f.height,
                          "format": b.format_map[xf.format_key].format_str,
                          "halign": xf.alignment.hor_align,
                          "borders": [br.left_line_style, br.top_line_style, br.right_line_style, br.bottom_line_style]})
    out["sheets"].append({"name": s.name, "cells": cells,
                          "merged": [list(m) for m in s.merged_cells],
                          "hidden_rows": sorted(r for r, i in s.rowinfo_map.items() if i.hidden),
                          "hidden_cols": sorted(c for c, i in s.colinfo_map.items() if i.hidden),
                          "widths": {str(c): i.width for c, i in s.colinfo_map.items()}})
print(json.dumps(out))
)PY";

bool Hay_Xlrd() {
    return QProcess::execute(kPython, {"-c", "import xlrd"}) == 0;
}

QJsonObject Leer_Con_Xlrd(const QString& Fichero) {
    QProcess p;
    p.start(kPython, {"-c", kLectorXlrd, Fichero});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QString Soffice() { return QStandardPaths::findExecutable("soffice"); }

// Every sheet as CSV, cells as LibreOffice shows them; file name -> lines.
QMap<QString, QStringList> Convertir_Con_LibreOffice(const QString& Fichero, const QString& Salida) {
    QProcess p;
    // a profile of its own, kept between runs, so a desktop session's is never touched; one per
    // build tree, as LibreOffice hands a conversion to the instance already running on a profile
    // (another test run beside this one, which then writes its files and not ours)
    const QString perfil = QDir(QCoreApplication::applicationDirPath()).filePath("libreoffice-profile");
    p.start(Soffice(), {"-env:UserInstallation=" + QUrl::fromLocalFile(perfil).toString(), "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false,-1",
                        "--outdir", Salida, Fichero});
    QMap<QString, QStringList> r;
    if (!p.waitForFinished(300000)) return r;
    for (const QFileInfo& fi : QDir(Salida).entryInfoList({"*.csv"}, QDir::Files)) {
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        r[fi.completeBaseName()] = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    return r;
}

// The workbook every round trip writes.
void Construir(tLibro& l) {
    l.Renombrar_Hoja(0, "Datos");
    l.Anadir_Hoja("Ñandú €");
    l.Poner_Texto(0, 0, 0, "Ñandú €");
    l.Poner_Texto(0, 0, 1, "merged");
    l.Poner_Texto(0, 1, 0, "10");
    l.Poner_Texto(0, 1, 1, "2.5");
    l.Poner_Texto(0, 1, 2, "=A2*B2");
    l.Poner_Texto(0, 2, 0, "TRUE");
    l.Poner_Valor(0, 2, 1, tValor::De_Numero(Serie_De_Fecha(2024, 2, 29)));
    l.Poner_Texto(0, 2, 2, "=YEAR(B3)");
    l.Poner_Texto(0, 3, 0, "-123456789.125");
    l.Poner_Texto(0, 3, 1, "0.1");
    l.Poner_Texto(0, 3, 2, "=IF(A2>5,\"big\",\"small\")");
    l.Poner_Texto(0, 4, 0, "'quoted text' & 100%");
    l.Poner_Texto(0, 4, 1, "1E+300");
    l.Poner_Texto(0, 4, 2, "=SUM('Ñandú €'!A1:B1)");
    l.Poner_Texto(1, 0, 0, "=SUM(Datos!A2:B2)");
    l.Poner_Texto(1, 0, 1, "7");
    l.Poner_Texto(1, 1, 0, "=CONCATENATE(Datos!A1,\"!\")");
    l.Poner_Texto(1, 1, 1, "=1/0");
    l.Poner_Texto(1, 2, 0, "=AND(Datos!A3,B1>6)");
    l.Poner_Texto(1, 2, 1, "FALSE");
    l.Combinar(0, {0, 1, 0, 2});
    l.Cambiar_Estilo(0, tRango::Celda(0, 0), [](tEstiloCelda& e) {
        e.Estilo_Fuente = Fuente_Negrita | Fuente_Cursiva;
        e.Color = 10;  // red
        e.Fuente = "Tahoma";
        e.Tamano = 240;
    });
    l.Cambiar_Estilo(0, {0, 1, 0, 2}, [](tEstiloCelda& e) { e.Horizontal = tAlineacionH::Centro; });
    l.Cambiar_Estilo(0, tRango::Celda(1, 1), [](tEstiloCelda& e) {
        e.Bordes[Lado_Izquierdo] = Borde_Fino;
        e.Bordes[Lado_Superior] = Borde_Grueso;
        e.Bordes[Lado_Derecho] = Borde_Fino;
        e.Bordes[Lado_Inferior] = Borde_Doble;
    });
    l.Cambiar_Estilo(0, tRango::Celda(2, 1), [](tEstiloCelda& e) { e.Formato = "dd/mm/yyyy"; });
    l.Cambiar_Estilo(0, tRango::Celda(3, 0), [](tEstiloCelda& e) { e.Formato = "0.000"; });
    l.Cambiar_Estilo(1, tRango::Celda(0, 0), [](tEstiloCelda& e) { e.Color = 40; e.Color_Fondo = 13; });
    l.Cambiar_Estilo(1, tRango::Celda(5, 5), [](tEstiloCelda& e) { e.Estilo_Fuente = Fuente_Subrayada; });  // blank, formatted
    l.Poner_Color_Paleta(40, 0x123456);
    l.Ocultar_Filas(0, 5, 5, true);  // an empty hidden row
    l.Ocultar_Filas(0, 3, 3, true);  // a hidden row with cells
    l.Ocultar_Columnas(1, 3, 3, true);
    l.Poner_Ancho_Columna(0, 0, 25 * 256);
    l.Poner_Alto_Fila(0, 1, 600);
    l.Poner_Ancho_Defecto(1, 12);
    l.Poner_Alto_Defecto(1, 300);
    l.Poner_Opciones_Vista(1, false, true, false);
    l.Poner_Hoja_Activa(1);
}

// What xlrd must see in each of our cells. Distintas: cells (sheet, key) whose formula we work out
// on opening to another value than the one the file stores (xlrd reads the stored one).
void Comparar_Con_Xlrd(const tLibro& l, const QJsonObject& x, const QSet<QPair<int, uint32_t>>& Distintas = {}) {
    const QJsonArray hojas = x["sheets"].toArray();
    QCOMPARE(hojas.size(), l.Hojas());
    for (int h = 0; h < l.Hojas(); ++h) {
        const QJsonObject hoja = hojas[h].toObject();
        QCOMPARE(hoja["name"].toString(), l.Nombre_Hoja(h));
        QMap<QPair<int, int>, QJsonObject> celdas;
        for (const QJsonValue& v : hoja["cells"].toArray())
            celdas[{v["r"].toInt(), v["c"].toInt()}] = v.toObject();
        int vistas = 0;
        for (const auto& [clave, c] : l.Hoja(h).Celdas) {
            const int f = Fila_Clave(clave), col = Columna_Clave(clave);
            const QString donde = l.Nombre_Hoja(h) + "!" + Nombre_Celda(f, col);
            const QJsonObject x = celdas.value({f, col});
            QVERIFY2(!x.isEmpty(), qPrintable(donde + " missing"));
            ++vistas;
            const tEstiloCelda& e = l.Estilos().Estilo(c.Estilo);
            const int tipo = x["t"].toInt();
            if (!Distintas.contains({h, clave})) switch (c.Valor.Tipo) {
                case tTipoValor::Vacio: QCOMPARE(tipo, 6); break;
                case tTipoValor::Texto: QCOMPARE(tipo, 1); QCOMPARE(x["v"].toString(), c.Valor.Texto); break;
                case tTipoValor::Numero:
                    QCOMPARE(tipo, Es_Formato_Fecha(e.Formato) ? 3 : 2);
                    QCOMPARE(x["v"].toDouble(), c.Valor.Numero);
                    break;
                case tTipoValor::Booleano: QCOMPARE(tipo, 4); QCOMPARE(x["v"].toInt(), int(c.Valor.Numero)); break;
                case tTipoValor::Error: QCOMPARE(tipo, 5); QCOMPARE(x["v"].toInt(), int(c.Valor.Error)); break;
            }
            QVERIFY2(x["bold"].toBool() == e.Negrita(), qPrintable(donde));
            QCOMPARE(x["italic"].toBool(), bool(e.Estilo_Fuente & Fuente_Cursiva));
            QCOMPARE(x["colour"].toInt(), int(e.Color));
            QCOMPARE(x["font"].toString(), e.Fuente);
            QCOMPARE(x["height"].toInt(), e.Tamano);
            QCOMPARE(x["format"].toString(), e.Formato);
            QCOMPARE(x["halign"].toInt(), int(e.Horizontal));
            const QJsonArray b = x["borders"].toArray();
            for (int i = 0; i < 4; ++i) QCOMPARE(b[i].toInt(), int(e.Bordes[i]));
        }
        QCOMPARE(vistas, celdas.size());
        QList<tRango> combinadas;
        for (const QJsonValue& m : hoja["merged"].toArray()) {
            const QJsonArray a = m.toArray();  // rlo, rhi (exclusive), clo, chi (exclusive)
            combinadas << tRango{a[0].toInt(), a[2].toInt(), a[1].toInt() - 1, a[3].toInt() - 1};
        }
        QCOMPARE(combinadas, QList<tRango>(l.Hoja(h).Forma.Combinadas.begin(), l.Hoja(h).Forma.Combinadas.end()));
        QList<int> ocultas;
        for (const auto& [f, m] : l.Hoja(h).Forma.Filas)
            if (m.Oculta) ocultas << f;
        QList<int> ocultasX;
        for (const QJsonValue& v : hoja["hidden_rows"].toArray()) ocultasX << v.toInt();
        QCOMPARE(ocultasX, ocultas);
        QList<int> columnas, columnasX;
        for (const auto& [c, m] : l.Hoja(h).Forma.Columnas)
            if (m.Oculta) columnas << c;
        for (const QJsonValue& v : hoja["hidden_cols"].toArray()) columnasX << v.toInt();
        QCOMPARE(columnasX, columnas);
    }
    const QJsonObject paleta = x["palette"].toObject();
    for (int i = Primer_Color_Paleta; i < Primer_Color_Paleta + Colores_Paleta; ++i) {
        const QJsonArray rgb = paleta[QString::number(i)].toArray();
        QCOMPARE(uint32_t(rgb[0].toInt() << 16 | rgb[1].toInt() << 8 | rgb[2].toInt()), l.Paleta().Color(i));
    }
}

// Two books hold the same content, cell by cell and setting by setting.
void Comparar_Libros(const tLibro& a, const tLibro& b) {
    QCOMPARE(b.Hojas(), a.Hojas());
    for (int h = 0; h < a.Hojas(); ++h) {
        const tHoja& x = a.Hoja(h);
        const tHoja& y = b.Hoja(h);
        QCOMPARE(y.Forma.Nombre, x.Forma.Nombre);
        QCOMPARE(y.Celdas.size(), x.Celdas.size());
        for (const auto& [clave, c] : x.Celdas) {
            const auto it = y.Celdas.find(clave);
            QVERIFY(it != y.Celdas.end());
            QVERIFY2(it->second.Valor == c.Valor, qPrintable(Nombre_Celda(Fila_Clave(clave), Columna_Clave(clave))));
            QCOMPARE(it->second.Formula, c.Formula);
            QVERIFY(b.Estilos().Estilo(it->second.Estilo) == a.Estilos().Estilo(c.Estilo));
        }
        QCOMPARE(y.Forma.Combinadas, x.Forma.Combinadas);
        QVERIFY(y.Forma.Filas == x.Forma.Filas);
        for (int c = 0; c < Max_Columnas_Hoja; ++c) {
            QCOMPARE(b.Ancho_Columna(h, c), a.Ancho_Columna(h, c));
            QCOMPARE(b.Columna_Oculta(h, c), a.Columna_Oculta(h, c));
        }
        QCOMPARE(y.Forma.Ancho_Defecto, x.Forma.Ancho_Defecto);
        QCOMPARE(y.Forma.Alto_Defecto, x.Forma.Alto_Defecto);
        QCOMPARE(y.Forma.Mostrar_Rejilla, x.Forma.Mostrar_Rejilla);
        QCOMPARE(y.Forma.Mostrar_Cabeceras, x.Forma.Mostrar_Cabeceras);
        QCOMPARE(y.Forma.Mostrar_Formulas, x.Forma.Mostrar_Formulas);
    }
    QVERIFY(b.Paleta() == a.Paleta());
    QCOMPARE(b.Hoja_Activa(), a.Hoja_Activa());
    QCOMPARE(b.Calculo_Automatico(), a.Calculo_Automatico());
}

}  // namespace

class tst_LibroXls : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase();
    void ida_vuelta_propia();
    void ida_vuelta_xlrd();
    void ida_vuelta_libreoffice();
    void fichero_de_libreoffice();
    void textos_compartidos_largos();
    void exportacion_de_grid();
    void escritura_por_filas_data();
    void escritura_por_filas();
    void escritura_por_filas_fuera_de_orden();
    void exportacion_en_varias_hojas();
    void lectura_conserva_solo_lectura();
    void formula_no_evaluada_se_conserva();
    void progreso_de_lectura();
    void funciones_por_nombre();
    void resultado_de_texto_largo_data();
    void resultado_de_texto_largo();

   private:
    QTemporaryDir m_dir;
    QString m_fichero;  // the round-trip workbook
    tLibro m_libro;
};

void tst_LibroXls::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    Construir(m_libro);
    QCOMPARE(Texto_Valor(m_libro.Valor(1, 0, 0)), QString("12.5"));
    QCOMPARE(Texto_Valor(m_libro.Valor(0, 4, 2)), QString("19.5"));
    m_fichero = m_dir.filePath("ida y vuelta.xls");
    QString error;
    QVERIFY2(Escribir_Libro_Xls_Fichero(m_libro, m_fichero, &error), qPrintable(error));
}

void tst_LibroXls::ida_vuelta_propia() {
    tLibro leido;
    QString error;
    QVERIFY2(Leer_Libro_Xls_Fichero(m_fichero, leido, &error), qPrintable(error));
    Comparar_Libros(m_libro, leido);
    // recalculating what was read changes nothing, and writing it again gives the same bytes
    leido.Recalcular();
    Comparar_Libros(m_libro, leido);
    QByteArray a, b;
    QVERIFY(Escribir_Libro_Xls(m_libro, &a, &error));
    QVERIFY(Escribir_Libro_Xls(leido, &b, &error));
    QCOMPARE(Flujo_Libro_Xls(b, &error), Flujo_Libro_Xls(a, &error));
}

void tst_LibroXls::ida_vuelta_xlrd() {
    if (!Hay_Xlrd()) QSKIP("python3-xlrd is not installed (scripts/install-deps.sh installs it)");
    const QJsonObject x = Leer_Con_Xlrd(m_fichero);
    QVERIFY(!x.isEmpty());
    Comparar_Con_Xlrd(m_libro, x);
}

void tst_LibroXls::ida_vuelta_libreoffice() {
    if (Soffice().isEmpty()) QSKIP("LibreOffice is not installed (scripts/install-deps.sh installs it)");
    QTemporaryDir salida;
    const auto hojas = Convertir_Con_LibreOffice(m_fichero, salida.path());
    QCOMPARE(hojas.size(), 2);
    // LibreOffice shows a Boolean of a cell without a Boolean number format as 1 or 0
    QCOMPARE(hojas.value("ida y vuelta-Datos"),
             (QStringList{"Ñandú €,merged,", "10,2.5,25", "1,29/02/2024,2024",
                          "-123456789.125,0.1,big", "'quoted text' & 100%,1E+300,19.5"}));
    QCOMPARE(hojas.value("ida y vuelta-Ñandú €"),
             (QStringList{"12.5,7", "Ñandú €!,#DIV/0!", "1,0"}));
}

void tst_LibroXls::fichero_de_libreoffice() {
    const QString fichero = QFINDTESTDATA("fixtures/xls/libreoffice-book.xls");
    QVERIFY(!fichero.isEmpty());
    tLibro l;
    QString error;
    QVERIFY2(Leer_Libro_Xls_Fichero(fichero, l, &error), qPrintable(error));
    // what the source says
    QCOMPARE(l.Hojas(), 2);
    QCOMPARE(l.Nombre_Hoja(1), QString("Otra hoja"));
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), QString("Ñandú €"));
    const tEstiloCelda& a1 = l.Estilo_Celda(0, 0, 0);
    QVERIFY(a1.Negrita());
    QVERIFY(a1.Estilo_Fuente & Fuente_Cursiva);
    QCOMPARE(l.Paleta().Color(a1.Color), 0xFF0000u);
    QCOMPARE(l.Estilo_Celda(0, 0, 1).Horizontal, tAlineacionH::Centro);
    QCOMPARE(l.Hoja(0).Forma.Combinadas, QVector<tRango>{(tRango{0, 1, 0, 2})});
    QVERIFY(l.Fila_Oculta(0, 2));
    QCOMPARE(l.Estilo_Celda(0, 1, 1).Bordes[Lado_Izquierdo], uint8_t(Borde_Fino));
    QVERIFY(l.Estilo_Celda(0, 1, 1).Bordes[Lado_Inferior] != Borde_Ninguno);
    QCOMPARE(l.Estilo_Celda(0, 2, 1).Formato, QString("dd/mm/yyyy"));
    QCOMPARE(l.Valor(0, 2, 1).Numero, Serie_De_Fecha(2024, 2, 29));
    QCOMPARE(l.Valor(0, 2, 0), tValor::De_Booleano(true));
    QCOMPARE(l.Texto_Edicion(0, 1, 2), QString("=A2*B2"));
    QCOMPARE(l.Texto_Edicion(0, 2, 2), QString("=YEAR(B3)"));
    QCOMPARE(l.Texto_Edicion(0, 6, 1), QString("=A7*2+1"));
    QCOMPARE(l.Texto_Edicion(1, 0, 0), QString("=SUM(Datos!A2:B2)"));
    QCOMPARE(l.Texto_Edicion(1, 1, 1), QString("=CONCATENATE(Datos!A1,\"!\")"));
    QVERIFY(l.Ancho_Columna(0, 0) > l.Ancho_Columna(1, 0));  // 1.5 inches against the default
    // what xlrd reads of the same file
    // LibreOffice stored 0 as the text results of Datos!C5 and Otra hoja!B2; the book shows the
    // texts, worked out on opening
    if (Hay_Xlrd())
        Comparar_Con_Xlrd(l, Leer_Con_Xlrd(fichero), {{0, Clave_Celda(4, 2)}, {1, Clave_Celda(1, 1)}});
    // our results agree with the ones the file holds; SIGN, which we do not evaluate, keeps its own
    const auto antes = l.Hoja(0).Celdas;
    l.Recalcular();
    for (const auto& [clave, c] : antes)
        // LibreOffice stored 0 as the text result of C5, which is checked below
        if (c.Es_Formula() && c.Valor.Tipo == tTipoValor::Numero && clave != Clave_Celda(4, 2))
            QCOMPARE(l.Hoja(0).Celdas.at(clave).Valor, c.Valor);
    QCOMPARE(Texto_Valor(l.Valor(0, 3, 2)), QString("-1"));
    QCOMPARE(Texto_Valor(l.Valor(0, 4, 2)), QString("big"));
    QCOMPARE(Texto_Valor(l.Valor(1, 0, 0)), QString("12.5"));
    QCOMPARE(Texto_Valor(l.Valor(1, 1, 0)), QString("#DIV/0!"));
    QCOMPARE(Texto_Valor(l.Valor(1, 1, 1)), QString("Ñandú €!"));
}

void tst_LibroXls::textos_compartidos_largos() {
    // strings that cross the 8,224-byte record limit, one and two bytes a character, cut in
    // their characters and between them
    tLibro l;
    QStringList textos;
    for (int i = 0; i < 60; ++i) {
        const QString base = i % 3 == 0 ? QString("ñandú-%1-").arg(i) : i % 3 == 1 ? QString("€uro-%1-").arg(i)
                                                                                   : QString("plain-%1-").arg(i);
        textos << base.repeated(1 + (i * 397) % 900).left(32767);
    }
    textos << QString(32767, QChar(0x20AC));
    for (int i = 0; i < textos.size(); ++i) QVERIFY(l.Poner_Valor(0, i, 0, tValor::De_Texto(textos[i])));
    for (int i = 0; i < 3000; ++i) l.Poner_Valor(0, i, 1, tValor::De_Texto(QString("short %1").arg(i % 1500)));
    const QString fichero = m_dir.filePath("textos.xls");
    QString error;
    QVERIFY(Escribir_Libro_Xls_Fichero(l, fichero, &error));
    tLibro leido;
    QVERIFY2(Leer_Libro_Xls_Fichero(fichero, leido, &error), qPrintable(error));
    Comparar_Libros(l, leido);
    if (Hay_Xlrd()) Comparar_Con_Xlrd(l, Leer_Con_Xlrd(fichero));
}

void tst_LibroXls::exportacion_de_grid() {
    tExportadorXls e("Books: 2024/25", {{"Title", 30}, {"Pages", 8}, {"Bought", 12}, {"Read", 6}, {"Added", 16}});
    QVERIFY(e.Anadir_Fila({QString("Ñandú €"), 320, QDate(2024, 2, 29), true, QDateTime(QDate(2024, 3, 1), QTime(12, 0))}));
    QVERIFY(e.Anadir_Fila({QString("Second"), 12.5, QVariant(), false, QVariant()}));
    const QString fichero = m_dir.filePath("export.xls");
    QString error;
    QVERIFY2(e.Guardar(fichero, &error), qPrintable(error));
    tLibro l;
    QVERIFY(Leer_Libro_Xls_Fichero(fichero, l, &error));
    QCOMPARE(l.Nombre_Hoja(0), QString("Books_ 2024_25"));
    QVERIFY(l.Estilo_Celda(0, 0, 0).Negrita());
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 4)), QString("Added"));
    QCOMPARE(l.Valor(0, 1, 1), tValor::De_Numero(320));
    QCOMPARE(l.Valor(0, 1, 2), tValor::De_Numero(Serie_De_Fecha(2024, 2, 29)));
    QVERIFY(Es_Formato_Fecha(l.Estilo_Celda(0, 1, 2).Formato));
    QCOMPARE(l.Valor(0, 1, 3), tValor::De_Booleano(true));
    QCOMPARE(l.Valor(0, 1, 4), tValor::De_Numero(Serie_De_Fecha(2024, 3, 1) + 0.5));
    QVERIFY(!l.Celda(0, 2, 2));
    QVERIFY(!l.Estilo_Celda(0, 1, 0).Negrita());
    QCOMPARE(l.Ancho_Columna(0, 0), 30 * 256 + 182);
    if (Hay_Xlrd()) Comparar_Con_Xlrd(l, Leer_Con_Xlrd(fichero));
}

void tst_LibroXls::escritura_por_filas_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("the round-trip book") << "propio";
    QTest::newRow("long sheets, runs of numbers, a sheet without cells") << "largo";
    QTest::newRow("one empty sheet") << "vacio";
    QTest::newRow("more distinct strings than the look-up keeps, repeats after") << "cadenas";
}

// A book's cells handed one by one to the writer that streams them give the very bytes of the
// book written whole, container included.
void tst_LibroXls::escritura_por_filas() {
    QFETCH(QString, caso);
    tLibro largo;
    const tLibro* l = &m_libro;
    if (caso == "largo") {
        l = &largo;
        largo.Anadir_Hoja();
        largo.Anadir_Hoja();
        for (int f = 0; f < 3000; ++f) {
            // every few rows left empty, so the blocks of 32 are counted over rows with cells
            if (f % 7 == 3) continue;
            largo.Poner_Valor(0, f, 0, tValor::De_Texto(QString("title %1 ñ").arg(f % 1200)));
            largo.Poner_Valor(0, f, 1, tValor::De_Numero(f));
            largo.Poner_Valor(0, f, 2, tValor::De_Numero(f + 0.25));
            largo.Poner_Valor(0, f, 3, tValor::De_Numero(f / 3.0));
            if (f % 5) largo.Poner_Valor(0, f, 5, tValor::De_Booleano(f % 2));
            if (f % 11 == 0) largo.Poner_Valor(0, f, 6, tValor::De_Texto(QString(300, QChar(0x20AC + f % 3))));
        }
        largo.Poner_Formula(0, 3001, 1, "=SUM(B1:B3000)");
        largo.Ocultar_Filas(1, 10, 12, true);  // the second sheet: rows of its own, no cell
        for (int f = 0; f < 40; ++f) largo.Poner_Valor(2, f * 2, f % 3, tValor::De_Texto("x"));
        largo.Recalcular();
    }
    tLibro vacio;
    if (caso == "vacio") l = &vacio;
    tLibro cadenas;
    if (caso == "cadenas") {
        // 1.5 million characters of distinct titles fill the look-up of strings already written;
        // a repeated short string then gets an entry per cell, one seen before keeps its own.
        l = &cadenas;
        for (int f = 0; f < 15000; ++f) {
            cadenas.Poner_Valor(0, f, 0, tValor::De_Texto(QString("%1 title ").arg(f, 6, 10, QChar('0')).leftJustified(100, QChar('x'))));
            cadenas.Poner_Valor(0, f, 1, tValor::De_Texto(f < 10000 ? QString("author %1").arg(f % 7) : QString("late %1").arg(f % 3)));
        }
        cadenas.Poner_Valor(0, 15000, 0, tValor::De_Texto(QString("000007 title ").leftJustified(100, QChar('x'))));
    }

    QByteArray entero;
    QString error;
    QVERIFY2(Escribir_Libro_Xls(*l, &entero, &error), qPrintable(error));
    tEscritorXlsFilas w(*l);
    for (int h = 0; h < l->Hojas(); ++h)
        for (const auto& [clave, celda] : l->Hoja(h).Celdas) {
            tCelda c = celda;
            QVERIFY(w.Anadir_Celda(h, Fila_Clave(clave), Columna_Clave(clave), std::move(c)));
        }
    const QString fichero = m_dir.filePath("por filas.xls");
    QVERIFY2(w.Guardar(fichero, &error), qPrintable(error));
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray escrito = f.readAll();
    QCOMPARE(escrito.size(), entero.size());
    QVERIFY(escrito == entero);
    // and the book written whole to a file: the same bytes again
    QVERIFY2(Escribir_Libro_Xls_Fichero(*l, fichero, &error), qPrintable(error));
    f.seek(0);
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == entero);
    // and every cell's value read back where it was
    tLibro leido;
    QVERIFY2(Leer_Libro_Xls(entero, leido, &error), qPrintable(error));
    for (int h = 0; h < l->Hojas(); ++h)
        for (const auto& [clave, celda] : l->Hoja(h).Celdas)
            if (!celda.Es_Formula())
                QCOMPARE(leido.Valor(h, Fila_Clave(clave), Columna_Clave(clave)), celda.Valor);
    // a string written more than once is read as such by another reader too
    if (caso == "cadenas" && Hay_Xlrd()) Comparar_Con_Xlrd(leido, Leer_Con_Xlrd(fichero));
}

// Cells out of order are refused and the file is not written; a file that cannot be written
// is said, and the one there is kept.
void tst_LibroXls::escritura_por_filas_fuera_de_orden() {
    tLibro l;
    const QString fichero = m_dir.filePath("desorden.xls");
    QFile previo(fichero);
    QVERIFY(previo.open(QIODevice::WriteOnly));
    previo.write("what was there");
    previo.close();
    QString error;
    {
        tEscritorXlsFilas w(l);
        QVERIFY(w.Anadir_Celda(0, 2, 1, tCelda{tValor::De_Numero(1), {}, 0}));
        QVERIFY(!w.Anadir_Celda(0, 2, 0, tCelda{tValor::De_Numero(2), {}, 0}));
        QVERIFY(!w.Guardar(fichero, &error));
        QVERIFY(!error.isEmpty());
    }
    {
        tEscritorXlsFilas w(l);
        QVERIFY(w.Anadir_Celda(0, 2, 1, tCelda{tValor::De_Numero(1), {}, 0}));
        QVERIFY(!w.Anadir_Celda(0, 1, 5, tCelda{tValor::De_Numero(2), {}, 0}));
        QVERIFY(!w.Anadir_Celda(1, 0, 0, tCelda{tValor::De_Numero(2), {}, 0}));  // no such sheet
    }
    {
        tEscritorXlsFilas w(l);
        QVERIFY(w.Anadir_Celda(0, 0, 0, tCelda{tValor::De_Texto("a"), {}, 0}));
        error.clear();
        QVERIFY(!w.Guardar(m_dir.filePath("no such folder/x.xls"), &error));
        QVERIFY2(error.startsWith("The file cannot be written"), qPrintable(error));
    }
    QVERIFY(previo.open(QIODevice::ReadOnly));
    QCOMPARE(previo.readAll(), QByteArray("what was there"));
}

// A list longer than a sheet holds goes on in a second sheet with the same header; every row
// is found where it belongs.
void tst_LibroXls::exportacion_en_varias_hojas() {
    tExportadorXls e("Books", {{"Title", 30}, {"N", 8}});
    const int n = Max_Filas_Hoja + 9;
    for (int i = 0; i < n; ++i) QVERIFY(e.Anadir_Fila({QString("book %1").arg(i % 5000), i}));
    QCOMPARE(e.Filas(), n);
    const QString fichero = m_dir.filePath("varias.xls");
    QString error;
    QVERIFY2(e.Guardar(fichero, &error), qPrintable(error));
    tLibro l;
    QVERIFY2(Leer_Libro_Xls_Fichero(fichero, l, &error), qPrintable(error));
    QCOMPARE(l.Hojas(), 2);
    QCOMPARE(l.Nombre_Hoja(1), QString("Books (2)"));
    for (int h = 0; h < 2; ++h) {
        QCOMPARE(Texto_Valor(l.Valor(h, 0, 0)), QString("Title"));
        QVERIFY(l.Estilo_Celda(h, 0, 1).Negrita());
    }
    // the first sheet holds rows 0 .. 65534 of the list under its header, the second the rest
    QCOMPARE(l.Valor(0, 1, 1), tValor::De_Numero(0));
    QCOMPARE(l.Valor(0, Max_Filas_Hoja - 1, 1), tValor::De_Numero(Max_Filas_Hoja - 2));
    QCOMPARE(Texto_Valor(l.Valor(0, Max_Filas_Hoja - 1, 0)), QString("book %1").arg((Max_Filas_Hoja - 2) % 5000));
    QCOMPARE(l.Valor(1, 1, 1), tValor::De_Numero(Max_Filas_Hoja - 1));
    QCOMPARE(l.Valor(1, 10, 1), tValor::De_Numero(n - 1));
    QVERIFY(!l.Celda(1, 11, 0));
}

void tst_LibroXls::lectura_conserva_solo_lectura() {
    tLibro l;
    l.Poner_Solo_Lectura(true);
    QString error;
    QVERIFY(Leer_Libro_Xls_Fichero(m_fichero, l, &error));
    QVERIFY(l.Solo_Lectura());
    for (int h = 0; h < l.Hojas(); ++h) QVERIFY(l.Hoja(h).Solo_Lectura);
    QVERIFY(l.Acciones_Deshacer().isEmpty());
}

void tst_LibroXls::formula_no_evaluada_se_conserva() {
    // VLOOKUP is not evaluated: its tokens and its stored result survive a load and a save
    const QString fichero = QFINDTESTDATA("fixtures/xls/libreoffice-book.xls");
    tLibro l;
    QString error;
    QVERIFY(Leer_Libro_Xls_Fichero(fichero, l, &error));
    const QByteArray tokens = l.Celda(0, 3, 2)->Formula;  // =SIGN(-3), unknown to us
    QByteArray datos;
    QVERIFY(Escribir_Libro_Xls(l, &datos, &error));
    tLibro otra;
    QVERIFY(Leer_Libro_Xls(datos, otra, &error));
    otra.Recalcular();
    QCOMPARE(otra.Celda(0, 3, 2)->Formula, tokens);
    QCOMPARE(otra.Valor(0, 3, 2), tValor::De_Numero(-1));
}

void tst_LibroXls::progreso_de_lectura() {
    // Two sheets of 2,000 rows: the reader tells its way through both, in order, 0 to 100.
    tLibro l;
    l.Anadir_Hoja();
    for (int h = 0; h < 2; ++h)
        for (int f = 0; f < 2000; ++f)
            for (int c = 0; c < 5; ++c) l.Poner_Valor(h, f, c, tValor::De_Numero(f * 10 + c));
    QByteArray datos;
    QString error;
    QVERIFY(Escribir_Libro_Xls(l, &datos, &error));
    tLibro leido;
    QList<int> pasos;
    connect(&leido, &tLibro::Progreso, this, [&pasos](int p) { pasos << p; });
    QVERIFY(Leer_Libro_Xls(datos, leido, &error));
    QCOMPARE(pasos.constFirst(), 0);
    QCOMPARE(pasos.constLast(), 100);
    QVERIFY2(pasos.size() > 50, qPrintable(QString::number(pasos.size())));
    for (int i = 1; i < pasos.size(); ++i) QVERIFY(pasos[i] > pasos[i - 1]);
    // A file that turns out damaged half way still ends the progress, and leaves the book.
    pasos.clear();
    const QByteArray flujo = Flujo_Libro_Xls(datos, &error);
    QVERIFY(!Leer_Libro_Xls(Fichero_Con_Flujo_Xls(flujo.left(flujo.size() / 2)), leido, &error));
    QCOMPARE(pasos.constFirst(), 0);
    QCOMPARE(pasos.constLast(), 100);
    QCOMPARE(leido.Valor(1, 1999, 4).Numero, 19994.0);
}

void tst_LibroXls::funciones_por_nombre() {
    // IFERROR and IFNA, which the format has no number for, stored by LibreOffice as the hidden
    // names "_xlfn.IFERROR" and "_xlfn.IFNA" called as function 255
    const QString fichero = QFINDTESTDATA("fixtures/xls/add-in-functions.xls");
    QVERIFY(!fichero.isEmpty());
    tLibro l;
    QString error;
    QVERIFY2(Leer_Libro_Xls_Fichero(fichero, l, &error), qPrintable(error));
    const QStringList textos{"=IFERROR(1/0,\"caught\")", "=IFNA(NA(),\"none\")", "=IFERROR(A4*2,-1)", "21"};
    const QStringList valores{"caught", "none", "42", "21"};
    auto comprobar = [&](const tLibro& Libro) {
        for (int f = 0; f < 4; ++f) {
            QCOMPARE(Libro.Texto_Edicion(0, f, 0), textos[f]);
            QCOMPARE(Texto_Valor(Libro.Valor(0, f, 0)), valores[f]);
        }
    };
    comprobar(l);
    l.Recalcular();  // ours cannot work them out: they keep the results the file holds
    comprobar(l);
    // Typed again into another cell, the book's name for the function is used.
    QVERIFY2(l.Poner_Texto(0, 4, 0, "=iferror(A4/0, \"again\")"), qPrintable(l.Error()));
    QCOMPARE(l.Texto_Edicion(0, 4, 0), QString("=IFERROR(A4/0,\"again\")"));
    QVERIFY(!l.Poner_Texto(0, 5, 0, "=IFS(1,2)"));  // a function the book does not call stays unknown
    QCOMPARE(l.Funciones_Nombradas().size(), 2);

    // Saved and read back by us: the same formulas, tokens and results.
    const QString guardado = m_dir.filePath("add-in functions saved.xls");
    QVERIFY2(Escribir_Libro_Xls_Fichero(l, guardado, &error), qPrintable(error));
    tLibro leido;
    QVERIFY2(Leer_Libro_Xls_Fichero(guardado, leido, &error), qPrintable(error));
    comprobar(leido);
    for (int f = 0; f < 5; ++f) QCOMPARE(leido.Celda(0, f, 0)->Formula, l.Celda(0, f, 0)->Formula);
    QCOMPARE(leido.Funciones_Nombradas().size(), 2);
    QCOMPARE(leido.Funciones_Nombradas()[0].Nombre, QString("_xlfn.IFERROR"));
    QCOMPARE(leido.Funciones_Nombradas()[1].Nombre, QString("_xlfn.IFNA"));
    QCOMPARE(leido.Funciones_Nombradas()[0].Opciones, l.Funciones_Nombradas()[0].Opciones);

    // A name token that reaches the name through the book's own reference entry reads the same.
    tLibro x;
    QVERIFY(Leer_Libro_Xls_Fichero(fichero, x, &error));
    QByteArray t = x.Celda(0, 0, 0)->Formula;
    QCOMPARE(uint8_t(t[0]), uint8_t(0x23));
    t.replace(0, 5, QByteArray::fromHex("39000001000000"));  // the same name as an external name of this book
    x.Hoja_Carga(0).Celdas[Clave_Celda(0, 0)].Formula = t;
    QByteArray datos;
    QVERIFY(Escribir_Libro_Xls(x, &datos, &error));
    tLibro y;
    QVERIFY2(Leer_Libro_Xls(datos, y, &error), qPrintable(error));
    QCOMPARE(y.Texto_Edicion(0, 0, 0), textos[0]);

    // Other programs read the names and calls whole: xlrd sees the names, LibreOffice works the
    // formulas out again on opening and gets the same results.
    if (Hay_Xlrd()) {
        QProcess p;
        p.start(kPython, {"-c", "import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                                "print(' '.join('%s:%d' % (n.name, n.func) for n in b.name_obj_list))",
                          guardado});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString("_xlfn.IFERROR:1 _xlfn.IFNA:1"));
    }
    if (Soffice().isEmpty()) QSKIP("LibreOffice is not installed (scripts/install-deps.sh installs it)");
    QTemporaryDir salida;
    const auto hojas = Convertir_Con_LibreOffice(guardado, salida.path());
    QCOMPARE(hojas.size(), 1);
    QCOMPARE(hojas.first(), (QStringList{"caught", "none", "42", "21", "again"}));
}

void tst_LibroXls::resultado_de_texto_largo_data() {
    QTest::addColumn<QString>("texto");  // A1; B1 joins it three times
    QTest::addColumn<int>("registros");  // the records B1's text result takes
    QTest::newRow("one byte a character, two records") << QString(3000, QChar('x')) << 2;
    QTest::newRow("one byte a character, three records") << QString(6192, QChar(0x00F1)) << 3;
    QTest::newRow("two bytes a character, three records") << QString(3000, QChar(0x20AC)) << 3;
    QTest::newRow("two bytes a character, at a record's end") << QString(1370, QChar(0x20AC)) + QChar('a') << 2;
}

// A formula's text result longer than a record: written on in continuation records that each
// start with the string's flags byte, so that we and xlrd read the whole text back.
void tst_LibroXls::resultado_de_texto_largo() {
    QFETCH(QString, texto);
    QFETCH(int, registros);
    tLibro l;
    l.Poner_Texto(0, 0, 0, texto);
    QVERIFY(l.Poner_Texto(0, 0, 1, "=A1&A1&A1"));
    const QString resultado = texto + texto + texto;
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 1)), resultado);
    const QString fichero = m_dir.filePath("long text result.xls");
    QString error;
    QVERIFY2(Escribir_Libro_Xls_Fichero(l, fichero, &error), qPrintable(error));
    QFile f(fichero);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray flujo = Flujo_Libro_Xls(f.readAll(), &error);
    int p = 0, cadena = -1, continuaciones = 0;
    while (p + 4 <= flujo.size()) {
        const uint16_t id = qFromLittleEndian<quint16>(flujo.constData() + p);
        if (id == 0x0207) cadena = p;
        else if (id == 0x003C && cadena >= 0) ++continuaciones;
        else if (cadena >= 0) break;
        p += 4 + qFromLittleEndian<quint16>(flujo.constData() + p + 2);
    }
    QVERIFY(cadena >= 0);
    QCOMPARE(1 + continuaciones, registros);
    tLibro leido;
    QVERIFY2(Leer_Libro_Xls_Fichero(fichero, leido, &error), qPrintable(error));
    QCOMPARE(Texto_Valor(leido.Valor(0, 0, 1)), resultado);
    if (Hay_Xlrd()) {
        const QJsonArray celdas = Leer_Con_Xlrd(fichero)["sheets"].toArray().at(0).toObject()["cells"].toArray();
        QCOMPARE(celdas.size(), 2);
        QCOMPARE(celdas.at(1).toObject()["v"].toString(), resultado);
    }
}

QTEST_GUILESS_MAIN(tst_LibroXls)
#include "tst_LibroXls.moc"
