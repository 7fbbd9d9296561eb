// The software module window on an empty database of each engine: its condition parts in their
// order and on their fields; each state filter against programs whose loan and ownership flags
// were never set; the name filter matching inside the name whatever the case, with quotes and
// wildcards meaning themselves; the settings block written at its own offsets and read back
// only when the option to remember the windows' settings is on; and a program added through
// the window's own command.
#include "catalogues/software/EditarPrograma.h"
#include "catalogues/software/Programas.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/grid/Grid.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QtTest>
#include <algorithm>
#include <cstring>

namespace {

QStringList Nombres(tDataset* D) {
    QStringList r;
    if (!D || !D->Active()) return r;
    for (D->First(); !D->Eof(); D->Next()) r << D->FieldByName(QStringLiteral("sNombre")).AsString();
    std::sort(r.begin(), r.end());
    return r;
}

void Elegir_Estado(TFormProgramas& W, int Indice) {
    W.cbEstado->setCurrentIndex(Indice);
    Q_EMIT W.cbEstado->activated(Indice);
}

const unsigned char* Registro() { return reinterpret_cast<const unsigned char*>(&Opciones); }
qint32 Entero(int Offset) {
    qint32 v;
    std::memcpy(&v, Registro() + Offset, 4);
    return qFromLittleEndian(v);
}

}  // namespace

class tst_Programas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        Registrar_Editor_Programas();
    }
    void init() {
        std::memset(&Opciones.VentanaProgramas, 0, sizeof Opciones.VentanaProgramas);
        Opciones.fRecordarParametros = 0;
    }

    // The window's parts: program type, group, manufacturer, year, state, name, on the
    // software's own fields; its state list has no reading states.
    void condicion_data() {
        QTest::addColumn<QList<qint64>>("claves");
        QTest::addColumn<QString>("anio");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("every part, in order")
            << QList<qint64>{3, 4, 5} << "2011 " << 3 << "O'Brien"
            << "(pTipoPrograma = 3) and (pGrupo = 4) and (pFabricante = 5) and (Anio = 2011) and (pPropiedad = 1) "
               "and (sNombre COLLATE TEVO_NOCASE like '%O''BRIEN%' ESCAPE '\\')";
        QTest::newRow("first state is on loan") << QList<qint64>{-1, -1, -1} << "" << 0 << "" << "(fPrestado = True)";
        QTest::newRow("manufacturer and the last state")
            << QList<qint64>{-1, -1, 7} << "" << 5 << "" << "(pFabricante = 7) and (pPropiedad = 3)";
    }
    void condicion() {
        QFETCH(QList<qint64>, claves);
        QFETCH(QString, anio);
        QFETCH(int, estado);
        QFETCH(QString, nombre);
        QFETCH(QString, condicion);
        const tDefinicionModulo d = TFormProgramas::Definicion_Programas();
        QCOMPARE(TFormModuloLista::Estados(d),
                 (QStringList{"On loan", "On loan and expired", "Not on loan", "In my collection", "Borrowed",
                              "Not in my collection"}));
        tValoresFiltro v;
        v.Claves.assign(claves.begin(), claves.end());
        v.Anio = anio;
        v.Estado = estado;
        v.Titulo = nombre;
        QCOMPARE(TFormModuloLista::Condicion_Filtros(d, v, QDate(2026, 3, 10)), condicion);
    }

    // Each state on programs whose flags were never set (NULL): a never-lent program is not on
    // loan; one without an ownership is in none of the three ownerships; a loan due today is
    // expired, one due later is not.
    void estados_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("nombres");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " on loan")) << m << 0 << QStringList{"Due later", "Due today", "No date"};
            // A loan with no return date never expires, though the lists compare a NULL below
            // every date.
            QTest::newRow(qPrintable(m + " expired")) << m << 1 << QStringList{"Due today"};
            QTest::newRow(qPrintable(m + " not on loan")) << m << 2 << QStringList{"Never set", "Returned"};
            QTest::newRow(qPrintable(m + " mine")) << m << 3 << QStringList{"No date", "Returned"};
            QTest::newRow(qPrintable(m + " borrowed")) << m << 4 << QStringList{"Due today"};
            QTest::newRow(qPrintable(m + " not mine")) << m << 5 << QStringList{"Due later"};
        }
    }
    void estados() {
        MODULO(p);
        QFETCH(int, estado);
        QFETCH(QStringList, nombres);
        const QDate hoy = QDate::currentDate();
        const QString sql = QStringLiteral(
            "INSERT INTO BdProgramas (sNombre, fPrestado, FechaLimiteDevolucion, pPropiedad) VALUES (?, ?, ?, ?)");
        const QVariant nulo;
        p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre) VALUES (?)"), {"Never set"});
        p.Insertar(sql, {"Returned", false, nulo, 1});
        p.Insertar(sql, {"Due today", true, hoy, 2});
        p.Insertar(sql, {"Due later", true, hoy.addDays(5), 3});
        p.Insertar(sql, {"No date", true, nulo, 1});
        tGrabadorAvisos avisos;
        TFormProgramas w(nullptr, 5, 0, false);
        w.show();
        QCOMPARE(Nombres(w.Ds->DataSet()).size(), 5);
        Elegir_Estado(w, estado);
        QCOMPARE(Nombres(w.Ds->DataSet()), nombres);
        QVERIFY(w.BtnSupFiltroEstado->isEnabled());
        // Removing it lists every program again.
        w.BtnSupFiltroEstado->click();
        QCOMPARE(Nombres(w.Ds->DataSet()).size(), 5);
    }

    // The name filter finds the text inside the name whatever its case; a quote or a "%" in it
    // stands for itself.
    void filtro_nombre_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nombres");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " middle, other case")) << m << "KSCA" << QStringList{"Inkscape"};
            QTest::newRow(qPrintable(m + " quote")) << m << "o'b" << QStringList{"O'Brien Tools"};
            QTest::newRow(qPrintable(m + " percent")) << m << "0%" << QStringList{"100% Pure"};
            QTest::newRow(qPrintable(m + " accent")) << m << "ANDÚ" << QStringList{"Ñandú Paint"};
        }
    }
    void filtro_nombre() {
        MODULO(p);
        QFETCH(QString, texto);
        QFETCH(QStringList, nombres);
        for (const char* n : {"Inkscape", "O'Brien Tools", "100% Pure", "1000 Puzzles", "Ñandú Paint"})
            p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre) VALUES (?)"), {QString::fromUtf8(n)});
        tGrabadorAvisos avisos;
        TFormProgramas w(nullptr, 5, 0, false);
        w.show();
        w.edFiltroTitulo->setText(texto);
        w.Aplicar_Filtro_Titulo();
        QCOMPARE(Nombres(w.Ds->DataSet()), nombres);
    }

    // The settings block: written at every close at the window's own offsets, read back only
    // when the option to remember the windows' settings is on; the saved state index 0 comes
    // back as "On loan", this window's first entry.
    void ajustes_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("recordar");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " remembered")) << m << true;
            QTest::newRow(qPrintable(m + " not remembered")) << m << false;
        }
    }
    void ajustes() {
        MODULO(p);
        QFETCH(bool, recordar);
        const qint64 tipo = p.Insertar(QStringLiteral("INSERT INTO BdTipoPrograma (sNombre) VALUES (?)"), {"Editor"});
        const qint64 grupo =
            p.Insertar(QStringLiteral("INSERT INTO BdGrupos (sNombre, pFuncion) VALUES (?, ?)"), {"Graphics", 23});
        const qint64 fabricante =
            p.Insertar(QStringLiteral("INSERT INTO BdAgenda (sNombre, pFuncion) VALUES (?, ?)"), {"Acme Soft", 35});
        // A name filter of the whole thirty characters, accents included.
        const QString nombre = QStringLiteral("Ñandú Paint Studio Pro Edition");
        QCOMPARE(nombre.size(), 30);
        p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre, pTipoPrograma, pGrupo, pFabricante, Anio, "
                                  "fPrestado, pPropiedad) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QString(nombre + QStringLiteral(" 2")), tipo, grupo, fabricante, 2011, true, 1});
        p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre) VALUES (?)"), {"Other"});
        tGrabadorAvisos avisos;
        {
            TFormProgramas w(nullptr, 5, 0, false);
            w.show();
            w.Elegir_Filtro(0, tipo);
            w.Elegir_Filtro(1, grupo);
            w.Elegir_Filtro(2, fabricante);
            w.cbFiltroAnio->setCurrentIndex(2011 - 1900);
            Q_EMIT w.cbFiltroAnio->activated(2011 - 1900);
            Elegir_Estado(w, 0);
            w.edFiltroTitulo->setText(nombre);
            w.Aplicar_Filtro_Titulo();
            w.Mostrar_Pagina_Info(2);
            QCOMPARE(Nombres(w.Ds->DataSet()), QStringList{nombre + QStringLiteral(" 2")});
            w.close();
        }
        QCOMPARE(int(Registro()[9490]), 255);
        QCOMPARE(int(Registro()[9491]), 1);
        QCOMPARE(int(Registro()[9492]), 2);
        QCOMPARE(Entero(9495), qint32(tipo));
        QCOMPARE(Entero(9499), qint32(fabricante));
        QCOMPARE(Entero(9503), qint32(grupo));
        QCOMPARE(Entero(9507), 0);
        QCOMPARE(Entero(9511), 2011 - 1900);
        QCOMPARE(int(Registro()[9515]), 30);
        QCOMPARE(QString::fromLatin1(reinterpret_cast<const char*>(Registro() + 9516), 30), nombre);

        Opciones.fRecordarParametros = recordar;
        TFormProgramas w(nullptr, 5, 0, false);
        w.show();
        if (recordar) {
            QCOMPARE(w.Clave_Filtro("pTipoPrograma").toLongLong(), tipo);
            QCOMPARE(w.Clave_Filtro("pGrupo").toLongLong(), grupo);
            QCOMPARE(w.Clave_Filtro("pFabricante").toLongLong(), fabricante);
            QCOMPARE(w.cbEstado->currentText(), QStringLiteral("On loan"));
            QCOMPARE(w.cbFiltroAnio->currentText(), QStringLiteral("2011 "));
            QCOMPARE(w.edFiltroTitulo->text(), nombre);
            QCOMPARE(w.Pagina_Info(), 2);
            QCOMPARE(Nombres(w.Ds->DataSet()), QStringList{nombre + QStringLiteral(" 2")});
        } else {
            QVERIFY(!w.Clave_Filtro("pTipoPrograma").isValid());
            QVERIFY(w.cbEstado->currentText().isEmpty());
            QVERIFY(w.edFiltroTitulo->text().isEmpty());
            QCOMPARE(w.Pagina_Info(), 0);
            QCOMPARE(Nombres(w.Ds->DataSet()).size(), 2);
        }
    }

    // The window's record commands run the software editor in their modes on the program the
    // list is on; what the editor saves or deletes, the list shows at once.
    void ordenes_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("nombres");
        QTest::newRow("view") << "AccVer" << "View programs" << QStringList{"Gimp", "Zip Tool"};
        QTest::newRow("edit") << "AccEditar" << "Edit program" << QStringList{"Gimp 3", "Zip Tool"};
        QTest::newRow("copy") << "AccCopiar" << "Copy program" << QStringList{"Gimp", "Gimp 3", "Zip Tool"};
        QTest::newRow("delete") << "AccEliminar" << "Delete program" << QStringList{"Zip Tool"};
    }
    void ordenes() {
        QFETCH(QString, accion);
        QFETCH(QString, caption);
        QFETCH(QStringList, nombres);
        tModuloPrueba p(QStringLiteral("sqlite"));
        p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre, mClaveRegistro) VALUES (?, ?)"), {"Gimp", "K-1"});
        p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre) VALUES (?)"), {"Zip Tool"});
        Opciones.fVerDatosBorrado = 1;
        Opciones.fConfirmarBorrado = 0;
        tGrabadorAvisos avisos;
        TFormProgramas w(nullptr, 5, 0, false);
        w.show();
        w.cxGrid->setFocus();
        QVERIFY(w.Ds->DataSet()->Locate("sNombre", {QStringLiteral("Gimp")}));
        QString visto;
        Responder_Modal_De<TFormEditarPrograma>([&](TFormEditarPrograma* e) {
            visto = e->windowTitle();
            if (e->Editable()) e->edNombre->Escribir_Texto(QStringLiteral("Gimp 3"));
            e->BtnAceptarClick();
        });
        w.findChild<QAction*>(accion)->trigger();
        QCOMPARE(visto, caption);
        QCOMPARE(Nombres(w.Ds->DataSet()), nombres);
        // A copy keeps the registration key of the program it copies.
        if (accion == QLatin1String("AccCopiar"))
            QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdProgramas WHERE mClaveRegistro = 'K-1'")).toInt(), 2);
        Opciones.fVerDatosBorrado = 0;
    }

    // Adding a program through the window's own command: the editor starts from the window's
    // filters, and the name typed is found by the name filter afterwards.
    void anadir_y_buscar() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        const qint64 tipo = p.Insertar(QStringLiteral("INSERT INTO BdTipoPrograma (sNombre) VALUES (?)"), {"Utility"});
        p.Insertar(QStringLiteral("INSERT INTO BdProgramas (sNombre, pTipoPrograma) VALUES (?, ?)"), {"Zip Tool", tipo});
        tGrabadorAvisos avisos;
        TFormProgramas w(nullptr, 5, 0, false);
        w.show();
        w.Elegir_Filtro(0, tipo);
        bool visto = false;
        Responder_Modal_De<TFormEditarPrograma>([&](TFormEditarPrograma* e) {
            visto = true;
            QCOMPARE(e->windowTitle(), QStringLiteral("New program"));
            QCOMPARE(e->luTipoPrograma->currentText(), QStringLiteral("Utility"));
            e->edNombre->Escribir_Texto(QStringLiteral("Disk Analyzer"));
            e->BtnAceptarClick();
        });
        w.AccCrear->trigger();
        QVERIFY(visto);
        QCOMPARE(Nombres(w.Ds->DataSet()), (QStringList{"Disk Analyzer", "Zip Tool"}));
        w.edFiltroTitulo->setText(QStringLiteral("analy"));
        w.Aplicar_Filtro_Titulo();
        QCOMPARE(Nombres(w.Ds->DataSet()), QStringList{"Disk Analyzer"});
    }
};

QTEST_MAIN(tst_Programas)
#include "tst_Programas.moc"
