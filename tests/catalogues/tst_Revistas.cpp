// The magazines module window on a small database of each engine: the filter condition in its
// order (type, group, subject, year, state, title; a title's quote and wildcard matching only
// themselves) run against real rows; the settings block read back from 7920, 7924 and 7928 in the
// order type, subject, group, and a window reopened with its filters; the article commands (only
// with issues; a new article of the current issue; the articles list with its caption and
// the articles table given back afterwards, also when the list fails; the list kept between uses
// and each use a new list's); the commands in the menus;
// and on the server, a user who may create and modify catalogue items but not change the
// auxiliary tables: the article commands off, and the server refusing the article it would write.
#include "catalogues/common/ComboFiltroLookup.h"
#include "catalogues/common/FiltrosLista.h"
#include "catalogues/magazines/Articulos.h"
#include "catalogues/magazines/EditarArticulo.h"
#include "catalogues/magazines/Revistas.h"
#include "data/ModuloDatos.h"
#include "data/ServidorMultiusuario.h"
#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Dataset.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/grid/VistaGrid.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/ComunImagenes.h"
#include "shell/FormComun.h"
#include "shell/FormMdi.h"
#include "shell/ImgComboBox.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/RespuestaModal.h"
#include "tests/common/ServidorPrueba.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>
#include <cstring>

namespace {
constexpr unsigned kOpcionesModulo = tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid;

struct tDatos {
    qint64 Tipo = 0, Otro_Tipo = 0, Grupo = 0, Materia = 0, Byte = 0;
};

tDatos Fixture(tModuloPrueba& p) {
    tDatos d;
    d.Tipo = p.Insertar("INSERT INTO BdTipoRevista (sNombre) VALUES (?)", {"Byte Magazine"});
    d.Otro_Tipo = p.Insertar("INSERT INTO BdTipoRevista (sNombre) VALUES (?)", {"Wired"});
    d.Grupo = p.Insertar("INSERT INTO BdGrupos (sNombre, pFuncion) VALUES (?, 20)", {"Shelf"});
    d.Materia = p.Insertar("INSERT INTO BdMaterias (sNombre) VALUES (?)", {"Computing"});
    const QString sql = "INSERT INTO BdRevistas (sTitulo, pTipoRevista, pGrupo, pMateria, IdAnio, FechaFinLectura) "
                        "VALUES (?, ?, ?, ?, ?, ?)";
    const QVariant n;
    d.Byte = p.Insertar(sql, {"Byte", d.Tipo, d.Grupo, d.Materia, 2011, QDate(2020, 1, 1)});
    p.Insertar(sql, {"O'Brien Special", d.Tipo, d.Grupo, d.Materia, 2011, QDate(2020, 1, 1)});
    p.Insertar(sql, {"100% Computing", d.Tipo, n, d.Materia, 2011, n});
    p.Insertar(sql, {"1000 Computing", d.Otro_Tipo, d.Grupo, n, 2012, QDate(2020, 1, 1)});
    return d;
}

QStringList Titulos(tDataset* D) {
    QStringList r;
    for (D->First(); !D->Eof(); D->Next()) r << D->FieldByName(QStringLiteral("sTitulo")).AsString();
    r.sort();
    return r;
}

void Limpiar_Bloque() { std::memset(&Opciones.VentanaRevistas, 0, sizeof(Opciones.VentanaRevistas)); }

unsigned char* Registro() { return reinterpret_cast<unsigned char*>(&Opciones); }

QStringList Textos(const QList<QAction*>& Acciones) {
    QStringList r;
    for (QAction* a : Acciones) r << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return r;
}
}  // namespace

class tst_Revistas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        Registrar_Revistas();
    }
    void init() {
        Limpiar_Bloque();
        Opciones.fRecordarParametros = 1;
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 0;
    }

    // The condition's parts in their order; the title's quote doubled and its wildcard escaped.
    void condicion() {
        tValoresFiltro v;
        v.Claves = {1, 2, 3};
        v.Anio = QStringLiteral("2011 ");
        v.Estado = 1;
        v.Titulo = QStringLiteral("O'Brien 100%");
        QCOMPARE(TFormModuloLista::Condicion_Filtros(TFormRevistas::Definicion_Revistas(), v, QDate::currentDate()),
                 QStringLiteral("(pTipoRevista = 1) and (pGrupo = 2) and (pMateria = 3) and (IdAnio = 2011) and "
                                "(FechaFinLectura <> NULL) and (sTitulo COLLATE TEVO_NOCASE like '%O''BRIEN 100\\%%' ESCAPE '\\')"));
        // The states: the three reading ones, then the six common ones.
        const QStringList estados = TFormModuloLista::Estados(TFormRevistas::Definicion_Revistas());
        QCOMPARE(estados.size(), 9);
        QCOMPARE(estados.mid(0, 3), (QStringList{"Reading started", "Read", "Not read"}));
        QCOMPARE(estados.at(3), QStringLiteral("On loan"));
    }

    // The filters against real rows: typed quotes and wildcards find only themselves.
    void filtros_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("tipo");
        QTest::addColumn<bool>("grupo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("titulos");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString mo = QLatin1String(motor);
            QTest::addRow("%s quote", motor) << mo << "o'brien" << false << false << -1 << QStringList{"O'Brien Special"};
            QTest::addRow("%s percent", motor) << mo << "100%" << false << false << -1 << QStringList{"100% Computing"};
            QTest::addRow("%s type", motor) << mo << "" << true << false << -1
                                           << QStringList{"100% Computing", "Byte", "O'Brien Special"};
            QTest::addRow("%s type, group, read", motor) << mo << "" << true << true << 1
                                                        << QStringList{"Byte", "O'Brien Special"};
        }
    }
    void filtros() {
        MODULO_CON(p, kOpcionesModulo);
        QFETCH(QString, titulo);
        QFETCH(bool, tipo);
        QFETCH(bool, grupo);
        QFETCH(int, estado);
        QFETCH(QStringList, titulos);
        const tDatos d = Fixture(p);
        tGrabadorAvisos avisos;
        TFormRevistas w(nullptr, 2, 0, false);
        w.show();
        if (tipo) w.Elegir_Filtro(0, d.Tipo);
        if (grupo) w.Elegir_Filtro(1, d.Grupo);
        if (estado >= 0) {
            w.cbEstado->setCurrentIndex(estado);
            Q_EMIT w.cbEstado->activated(estado);
        }
        if (!titulo.isEmpty()) {
            w.edFiltroTitulo->setText(titulo);
            w.Aplicar_Filtro_Titulo();
        }
        QCOMPARE(Titulos(w.Ds->DataSet()), titulos);
    }

    // The settings block: the three lookups' keys at 7920 (type), 7924 (subject) and 7928
    // (group), then state, year and title; a window reopened shows the filters it had.
    void ajustes() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        const tDatos d = Fixture(p);
        unsigned char* r = Registro();
        r[7915] = 255;
        r[7916] = 1;
        qToLittleEndian<qint32>(11, r + 7920);
        qToLittleEndian<qint32>(22, r + 7924);
        qToLittleEndian<qint32>(33, r + 7928);
        qToLittleEndian<qint32>(1, r + 7932);
        const tAjustesModulo a = TFormModuloLista::Leer_Ajustes(TFormRevistas::Definicion_Revistas());
        // In the definition's order: type, group, subject.
        QCOMPARE(a.Claves, (std::vector<qint32>{11, 33, 22}));
        QCOMPARE(a.Estado, 1);
        Limpiar_Bloque();
        tGrabadorAvisos avisos;
        {
            TFormRevistas w(nullptr, 2, 0, false);
            w.show();
            w.Elegir_Filtro(0, d.Tipo);
            w.Elegir_Filtro(1, d.Grupo);
            w.Elegir_Filtro(2, d.Materia);
            w.close();
        }
        QCOMPARE(qFromLittleEndian<qint32>(r + 7920), qint32(d.Tipo));
        QCOMPARE(qFromLittleEndian<qint32>(r + 7924), qint32(d.Materia));
        QCOMPARE(qFromLittleEndian<qint32>(r + 7928), qint32(d.Grupo));
        TFormRevistas w(nullptr, 2, 0, false);
        w.show();
        QCOMPARE(w.Combos_Filtro[0]->KeyValue(), d.Tipo);
        QCOMPARE(w.Combos_Filtro[1]->KeyValue(), d.Grupo);
        QCOMPARE(w.Combos_Filtro[2]->KeyValue(), d.Materia);
        QCOMPARE(Titulos(w.Ds->DataSet()), (QStringList{"Byte", "O'Brien Special"}));
    }

    // The columns: the complete number shown, the number and year centred; the cards start with
    // the title, the subtitle and the type and end with the picture and the dates.
    void columnas() {
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        tGrabadorAvisos avisos;
        TFormRevistas w(nullptr, 2, 0, false);
        QVERIFY(w.gvTable->GetColumnByFieldName("sIdRevista")->Visible());
        QVERIFY(!w.gvTable->GetColumnByFieldName("IdNumero")->Visible());
        QCOMPARE(w.gvTable->GetColumnByFieldName("IdAnio")->Properties()->Alignment & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignHCenter));
        QStringList tarjetas;
        for (int i = 0; i < w.gvCards->ColumnCount(); ++i) tarjetas << w.gvCards->Columns(i)->FieldName();
        QCOMPARE(tarjetas.mid(0, 4), (QStringList{"sTitulo", "sSubtitulo", "sTipoRevista", "sISSN"}));
        QCOMPARE(tarjetas.mid(tarjetas.size() - 3), (QStringList{"Imagen", "FechaModif", "FechaCreacion"}));
        QVERIFY(w.cxVerticalGrid->findChild<QObject*>("catMiscellaneous"));
    }

    // The information pane's marks follow the current issue, not the rows the grid reads to show
    // its page (the grid moves the list over each and back): the first issue, which has a
    // spreadsheet and a description, keeps its marks after the page is read past issues without
    // either; a filter that puts an issue without them first clears the marks, and back again.
    void marcas_tras_leer_pagina_data() { Motores(); }
    void marcas_tras_leer_pagina() {
        MODULO_CON(p, kOpcionesModulo);
        tGrabadorAvisos avisos;
        const tDatos d = Fixture(p);
        const qint64 primera = p.Valor("SELECT Id FROM BdRevistas WHERE sTitulo = '100% Computing'").toLongLong();
        m.DbBds->Ejecutar_Sql("UPDATE BdRevistas SET mDescripcion = 'Cover story' WHERE Id = ?", {primera});
        p.Insertar("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) VALUES (2, 2, ?, 'Sheet1')", {primera});
        TFormRevistas w(nullptr, 2, 0, false);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const auto marcas = [&w] {
            return QPair<bool, bool>(Pestana_Marcada(w.pcInfo, w.pcInfo->indexOf(w.tsHojaCalc)),
                                     Pestana_Marcada(w.pcInfo, w.pcInfo->indexOf(w.tsDescripcion)));
        };
        const auto leer_pagina = [&w] {
            // Every row of the page read again, as a repaint after the list changed does.
            tControladorDatos* c = w.gvTable->DataController();
            c->Refrescar();
            for (qint64 i = 0; i < c->FilteredRecordCount(); ++i) c->Valor(i, QStringLiteral("sTitulo"));
            QCoreApplication::processEvents();
        };
        tDataset* ds = w.Ds->DataSet();
        QCOMPARE(ds->FieldByName("Id").AsInteger(), primera);
        leer_pagina();
        QCOMPARE(ds->FieldByName("Id").AsInteger(), primera);
        QCOMPARE(marcas(), qMakePair(true, true));
        w.Elegir_Filtro(0, d.Otro_Tipo);
        leer_pagina();
        QCOMPARE(ds->FieldByName("sTitulo").AsString(), QStringLiteral("1000 Computing"));
        QCOMPARE(marcas(), qMakePair(false, false));
        w.Elegir_Filtro(0, d.Tipo);
        leer_pagina();
        QCOMPARE(ds->FieldByName("Id").AsInteger(), primera);
        QCOMPARE(marcas(), qMakePair(true, true));
        // Moving on to another issue follows it.
        QVERIFY(ds->Locate("Id", {d.Byte}));
        QCOMPARE(marcas(), qMakePair(false, false));
    }

    // The article commands: off with no issue; with the menus' copies between the copy command
    // and the loans; a new article of the current issue with its type; the articles in a
    // window captioned after it; the articles table unfiltered afterwards, also when the list
    // window fails.
    void comandos_articulos_data() { Motores(); }
    void comandos_articulos() {
        MODULO_CON(p, kOpcionesModulo);
        tGrabadorAvisos avisos;
        {
            TFormRevistas vacia(nullptr, 2, 0, false);
            vacia.show();
            QVERIFY(!vacia.AccArticulos->isEnabled());
            QVERIFY(!vacia.AccCrearArticulo->isEnabled());
            QVERIFY(!vacia.OpcMenuArticulos->menuAction()->isEnabled());
            vacia.close();
        }
        const tDatos d = Fixture(p);
        TFormRevistas w(nullptr, 2, 0, false);
        w.show();
        QVERIFY(w.Ds->DataSet()->Locate("Id", {d.Byte}));
        w.Habilitar_Acciones(-1);
        QVERIFY(w.AccArticulos->isEnabled());
        QVERIFY(w.AccCrearArticulo->isEnabled());
        QVERIFY(w.AccTipoRevista->isEnabled());
        const QStringList menu = Textos(w.MenuArticulos->actions());
        QCOMPARE(menu, (QStringList{"AccCrearArticulo", "-", "AccEditarArticulosRevista", "-", "AccEditarArticulos"}));
        QCOMPARE(Textos(w.OpcMenuArticulos->actions()), menu);
        QCOMPARE(Textos(w.OpcMenuGridArticulos->actions()), menu);
        const QList<QAction*> principal = w.MainMenu->actions();
        const int copiar = int(principal.indexOf(w.AccCopiar));
        QCOMPARE(principal.at(copiar + 2), w.AccTipoRevista);
        QCOMPARE(principal.at(copiar + 3), w.OpcMenuArticulos->menuAction());

        Responder_Modal_De<TFormEditarArticulo>([&](TFormEditarArticulo* e) {
            QCOMPARE(e->edRevista->text(), QStringLiteral("Byte / Byte Magazine / ") +
                                               p.Valor("SELECT sIdRevista FROM BdRevistas WHERE Id = ?", {d.Byte}).toString());
            e->edTitulo->Escribir_Texto(QStringLiteral("Bits"));
            e->BtnAceptarClick();
        });
        w.AccCrearArticulo->trigger();
        QCOMPARE(p.Valor("SELECT pRevista FROM BdArticulos WHERE sTitulo = 'Bits'").toLongLong(), d.Byte);
        QCOMPARE(p.Valor("SELECT pTipoRevista FROM BdArticulos WHERE sTitulo = 'Bits'").toLongLong(), d.Tipo);
        p.Insertar("INSERT INTO BdArticulos (sTitulo, pRevista) VALUES (?, ?)", {"Elsewhere", d.Byte + 1});

        QString caption;
        QStringList titulos;
        Responder_Modal_De<TFormArticulos>([&](TFormArticulos* a) {
            caption = a->windowTitle();
            titulos = Titulos(a->Dataset());
            QCOMPARE(a->Id_Revista, d.Byte);
            a->close();
        });
        w.AccEditarArticulosRevista->trigger();
        QCOMPARE(caption, QStringLiteral("Articles - Magazine: Byte"));
        QCOMPARE(titulos, QStringList{"Bits"});
        QVERIFY(!m.TblArticulos->Filtered());
        QVERIFY(m.TblArticulos->Filter().isEmpty());

        // A list window that fails on its way up leaves the table as it found it (a window that
        // has not built its list yet).
        tFormMdi::Registrar(31, [](QWidget*, quint8, int, bool) -> tFormMdi* {
            throw std::runtime_error("the articles list cannot be built");
        });
        auto devolver = qScopeGuard([] { Registrar_Revistas(); });
        TFormRevistas otra(nullptr, 2, 0, false);
        otra.show();
        QVERIFY(otra.Ds->DataSet()->Locate("Id", {d.Byte}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, otra.AccEditarArticulosRevistaExecute());
        QVERIFY(!m.TblArticulos->Filtered());
        QVERIFY(m.TblArticulos->Filter().isEmpty());
        QVERIFY(!otra.Lista_Articulos());
    }

    // The articles list is kept between uses and each use is a new list's: the second
    // issue's articles only, its caption with that title alone, no type or state carried
    // over from the last use (the option to remember them off), the table given back each time;
    // and the magazines window freed leaves the articles table as it then stands.
    void lista_articulos_reutilizada_data() { Motores(); }
    void lista_articulos_reutilizada() {
        MODULO_CON(p, kOpcionesModulo);
        tGrabadorAvisos avisos;
        Opciones.fRecordarParametros = 0;
        const tDatos d = Fixture(p);
        const qint64 otra = p.Valor("SELECT Id FROM BdRevistas WHERE sTitulo = '1000 Computing'").toLongLong();
        const QString sql = "INSERT INTO BdArticulos (sTitulo, pRevista, pTipoRevista, FechaFinLectura) VALUES (?, ?, ?, ?)";
        p.Insertar(sql, {"Bits", d.Byte, d.Tipo, QDate(2024, 1, 1)});
        p.Insertar(sql, {"Bytes", d.Byte, d.Tipo, QVariant()});
        p.Insertar(sql, {"Links", otra, d.Otro_Tipo, QVariant()});
        p.Insertar(sql, {"Wires", otra, d.Otro_Tipo, QDate(2024, 1, 1)});
        auto w = std::make_unique<TFormRevistas>(nullptr, 2, 0, false);
        w->show();
        QVERIFY(!w->Lista_Articulos());

        struct tVisto {
            QString Caption;
            QStringList Titulos;
            qint64 Revista = 0;
            TFormArticulos* Ventana = nullptr;
        };
        tVisto primero, segundo;
        Responder_Modal_De<TFormArticulos>([&](TFormArticulos* a) {
            primero = {a->windowTitle(), Titulos(a->Dataset()), a->Id_Revista, a};
            // Narrowed by type and state in this use.
            a->luTipoRevista->SetKeyValue(d.Tipo);
            a->Filtros->LookupClick();
            a->cbEstado->setCurrentIndex(1);
            a->Filtros->EstadoClick();
            QCOMPARE(Titulos(a->Dataset()), QStringList{"Bits"});
            a->close();
        });
        w->Editar_Articulos_Revista(d.Byte, QStringLiteral("Byte"));
        QCOMPARE(primero.Caption, QStringLiteral("Articles - Magazine: Byte"));
        QCOMPARE(primero.Titulos, (QStringList{"Bits", "Bytes"}));
        QCOMPARE(primero.Revista, d.Byte);
        QVERIFY(!m.TblArticulos->Filtered());
        QVERIFY(!m.TblArticulos->Active());
        QCOMPARE(w->Lista_Articulos(), static_cast<tFormMdi*>(primero.Ventana));

        Responder_Modal_De<TFormArticulos>([&](TFormArticulos* a) {
            segundo = {a->windowTitle(), Titulos(a->Dataset()), a->Id_Revista, a};
            QCOMPARE(a->Filtro_Base(), QStringLiteral("pRevista = %1").arg(otra));
            QCOMPARE(a->Filtros->Clave(), qint64(-1));
            QCOMPARE(a->Filtros->Estado(), -1);
            QVERIFY(!a->BtnSupFiltroTipoRevista->isEnabled());
            QVERIFY(!a->BtnSupFiltroEstado->isEnabled());
            // A type chosen keeps this narrowing, not the last one's.
            a->luTipoRevista->SetKeyValue(d.Otro_Tipo);
            a->Filtros->LookupClick();
            QCOMPARE(Titulos(a->Dataset()), (QStringList{"Links", "Wires"}));
            a->close();
        });
        w->Editar_Articulos_Revista(otra, QStringLiteral("1000 Computing"));
        QCOMPARE(segundo.Ventana, primero.Ventana);
        QCOMPARE(segundo.Caption, QStringLiteral("Articles - Magazine: 1000 Computing"));
        QCOMPARE(segundo.Titulos, (QStringList{"Links", "Wires"}));
        QCOMPARE(segundo.Revista, otra);
        QVERIFY(!m.TblArticulos->Filtered());
        QVERIFY(m.TblArticulos->Filter().isEmpty());

        // The table open and narrowed by someone else when the magazines window goes: it stays so.
        m.TblArticulos->SetFilter(QStringLiteral("pRevista = %1").arg(otra));
        m.TblArticulos->SetFiltered(true);
        m.TblArticulos->Open();
        w.reset();
        QVERIFY(m.TblArticulos->Active());
        QVERIFY(m.TblArticulos->Filtered());
        QCOMPARE(Titulos(m.TblArticulos), (QStringList{"Links", "Wires"}));
        m.TblArticulos->SetFiltered(false);
        m.TblArticulos->Close();
    }

    // After the types' list closes: a type deleted there leaves its issues without a type name,
    // and a type filter naming it is removed.
    void tras_lista_tipos_data() { Motores(); }
    void tras_lista_tipos() {
        MODULO_CON(p, kOpcionesModulo);
        tGrabadorAvisos avisos;
        const tDatos d = Fixture(p);
        TFormRevistas w(nullptr, 2, 0, false);
        w.show();
        tDataset* q = w.Ds->DataSet();
        const auto tipo_de = [&](const char* Titulo) {
            QVERIFY(q->Locate("sTitulo", {QString::fromLatin1(Titulo)}));
        };
        // The types' list works on the types table itself.
        tTabla* tipos = m.TblTipoRevista;
        if (!tipos->Active()) tipos->Open();
        QVERIFY(tipos->Locate("Id", {d.Otro_Tipo}));
        tipos->Edit();
        tipos->FieldByName("sNombre").SetValue(QStringLiteral("Wired UK"));
        tipos->Post();
        w.Tras_Lista_Tipos();
        tipo_de("1000 Computing");
        QCOMPARE(q->FieldByName("sTipoRevista").AsString(), QStringLiteral("Wired UK"));
        w.Elegir_Filtro(0, d.Tipo);
        QCOMPARE(Titulos(q), (QStringList{"100% Computing", "Byte", "O'Brien Special"}));
        QVERIFY(tipos->Locate("Id", {d.Tipo}));
        tipos->Delete();
        w.Tras_Lista_Tipos();
        QVERIFY(!w.Clave_Filtro("pTipoRevista").isValid());
        QCOMPARE(Titulos(q).size(), 4);
        tipo_de("Byte");
        QVERIFY(q->FieldByName("sTipoRevista").AsString().isEmpty());
        w.close();
    }

    // On the server: a user with the create and modify rights on catalogue items but without the
    // auxiliary tables' right sees the article commands off, and the server refuses the article
    // that the command would write.
    void derechos_servidor() {
        tServidorPrueba srv;
        if (!srv.Disponible()) QSKIP("no test PostgreSQL server (run through ./test.sh)");
        const QString clave = QStringLiteral("Pw-articles-1");
        tUsuarioRed u;
        u.Usuario = srv.Nombre(QStringLiteral("editor"));
        u.fCrear = u.fModificar = true;
        srv.Usuario(u, clave);
        tUsuarioRed aux = u;
        aux.Usuario = srv.Nombre(QStringLiteral("auxiliar"));
        aux.fBdsAux = true;
        srv.Usuario(aux, clave);
        srv.Admin().Ejecutar(QStringLiteral("INSERT INTO BdTipoRevista (sNombre) VALUES ('Byte')"));
        srv.Admin().Ejecutar(QStringLiteral("INSERT INTO BdRevistas (sTitulo) VALUES ('Byte 1')"));

        auto programa = Nueva_Carpeta_Programa_Prueba();
        QFile marcador(programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
        QVERIFY(marcador.open(QIODevice::WriteOnly));
        marcador.close();
        for (const QString& usuario : {u.Usuario, aux.Usuario}) {
            const bool con_auxiliares = usuario == aux.Usuario;
            TFormModuloDatos m;
            m.SesionBds->SessionType = tTipoSesion::stRemote;
            m.SesionBds->RemoteAddress = qEnvironmentVariable("TEVO_PG_HOST");
            m.SesionBds->RemotePort = qEnvironmentVariableIntValue("TEVO_PG_PORT");
            m.SesionBds->RemoteUser = usuario;
            m.SesionBds->RemotePassword = clave;
            m.DbBds->RemoteDatabase = srv.Base_Datos();
            Servidor_Conectado = true;
            Nombre_Usuario_Actual = usuario;
            auto fin = qScopeGuard([] {
                Servidor_Conectado = false;
                Nombre_Usuario_Actual.clear();
                tFormMdi::Derechos_Usuario_Dataset = nullptr;
            });
            tGrabadorAvisos avisos;
            QVERIFY(m.Abrir_Bases_Datos(false));
            tFormMdi::Derechos_Usuario_Dataset = [&m](const QString& U, tDataset& D) {
                return m.Derechos_Usuario_Dataset(U, D);
            };
            Enlazar_Grids_Modulo(m, &Opciones.fRecordarParametros, &Opciones.fExpandirGrupos);
            auto sin_marco = qScopeGuard([] { Inicializar_UtilDevExpress(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); });
            {
                TFormRevistas w(nullptr, 2, 0, false);
                w.show();
                QVERIFY(w.Ds->DataSet()->RecordCount() > 0);
                w.Habilitar_Acciones(-1);
                // The issues may be written by this user; the articles only with the auxiliary right.
                QVERIFY(w.AccCrear->isEnabled());
                QVERIFY(w.AccArticulos->isEnabled());
                QCOMPARE(w.AccCrearArticulo->isEnabled(), con_auxiliares);
                w.close();
            }
            // What the server itself says to an article written straight.
            int codigo = 0;
            try {
                m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdArticulos (sTitulo) VALUES (?)"), {usuario});
            } catch (const tExcepcionBd& e) {
                codigo = e.Codigo() ? e.Codigo() : -1;
            }
            QCOMPARE(codigo != 0, !con_auxiliares);
            if (!con_auxiliares) QCOMPARE(codigo, int(CodigosErrorBd::ERROR_SIN_PRIVILEGIO));
        }
    }
};

QTEST_MAIN(tst_Revistas)
#include "tst_Revistas.moc"
