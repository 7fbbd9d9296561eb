// The movies: the value picker's rules (appending a name, where the dialog goes, a field too short
// refused), the names a saved movie adds to its reference tables on each engine, the movie people's
// roles (the role-picker mode's new and edited person), the movies list's conditions run on each
// engine, the viewing rule and the two settings blocks; the window's record card while the editor
// is open over it.
#include "catalogues/common/AnadirNombres.h"
#include "catalogues/movies/AgendaPeliculas.h"
#include "catalogues/movies/EditarAgendaPeliculas.h"
#include "catalogues/movies/EditarPelicula.h"
#include "catalogues/movies/Peliculas.h"
#include "catalogues/reference/AgendaActividades.h"
#include "catalogues/reference/SeleccionarValoresBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "platform/dbctrls/DBCheckComboBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/grid/Grid.h"
#include "platform/grid/ModeloVerticalGrid.h"
#include "platform/grid/VerticalGrid.h"
#include "base/ListasFunciones.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableView>
#include <QTreeView>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <atomic>
#include <thread>

#include <libpq-fe.h>

namespace {
tQuery* Vivo_Personas(TFormModuloDatos& m) {
    tQuery* v = m.QryAgendaPeliculasVivo;
    if (v->Active()) v->Close();
    v->SQL = QStringList{QStringLiteral("select * from BdAgendaPeliculas where Id = -1")};
    v->Open();
    return v;
}

tDestinoNombres Destino_Personas(TFormModuloDatos& m, int Rol) {
    tQuery* v = Vivo_Personas(m);
    tDestinoNombres d{QStringLiteral("BdAgendaPeliculas"), v, 39, false, Rol, {}};
    d.Anadir_Rol = [v](qint64 Id, qint64 Bit) { Anadir_Rol_Persona(*v, QStringLiteral("BdAgendaPeliculas"), Id, Bit); };
    return d;
}
}  // namespace

class tst_Peliculas : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        Registrar_Editor_Peliculas();
    }
    void init() { Actividad_Seleccion = -1; }

    // The picker's append: one element each, a comment in brackets, nothing twice.
    void anadir_nombre_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("comentario");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("with a comment") << "English" << "Spanish" << "subtitles" << "English, Spanish (subtitles)";
        QTest::newRow("after a comma") << "English," << "Spanish" << "" << "English, Spanish";
        QTest::newRow("empty field") << "" << "Spanish" << "" << "Spanish";
        QTest::newRow("blanks around") << "  English  " << " Spanish " << "" << "English, Spanish";
        QTest::newRow("already there, other case") << "Rock, Pop" << "pop" << "" << "Rock, Pop";
        QTest::newRow("there with its comment") << "Rock, Pop (live)" << "POP" << "x" << "Rock, Pop (live)";
        QTest::newRow("inside a longer name") << "Rockabilly" << "Rock" << "" << "Rockabilly, Rock";
        QTest::newRow("Ann and Joanna") << "Joanna" << "Ann" << "" << "Joanna, Ann";
        QTest::newRow("accented capitals") << "Étoile Films" << "ÉTOILE FILMS" << "" << "Étoile Films";
    }
    void anadir_nombre() {
        QFETCH(QString, campo);
        QFETCH(QString, nombre);
        QFETCH(QString, comentario);
        QFETCH(QString, resultado);
        QCOMPARE(TFormSeleccionarValoresBd::Anadir_Nombre(campo, nombre, comentario), resultado);
    }

    // Below the field; above it when it would pass the monitor's bottom; inside its right edge.
    void posicion_data() {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QPoint>("esperada");
        QTest::newRow("below") << QRect(100, 200, 300, 22) << QPoint(100, 223);
        QTest::newRow("above near the bottom") << QRect(100, 900, 300, 22) << QPoint(100, 900 - 150 - 1);
        QTest::newRow("inside the right edge") << QRect(1400, 200, 300, 22) << QPoint(1600 - 550, 223);
    }
    void posicion() {
        QFETCH(QRect, control);
        QFETCH(QPoint, esperada);
        QCOMPARE(TFormSeleccionarValoresBd::Posicion(control, QSize(550, 150), QRect(0, 0, 1600, 1000)), esperada);
    }

    // The key typed into a field opens the picker with the list dropped down, the first name
    // beginning with the key proposed and all but its first letter selected.
    void primera_tecla() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        for (const char* n : {"English", "Spanish", "Swedish"})
            p.Insertar(QStringLiteral("INSERT INTO BdIdiomas (sNombre) VALUES (?)"), {QString::fromLatin1(n)});
        tDataset* idiomas = p.Modulo->Dataset_De_Funcion(12);
        if (!idiomas->Active()) idiomas->Open();
        tFuenteDatos ds;
        ds.SetDataSet(idiomas);
        TFormSeleccionarValoresBd f;
        f.Tecla = QLatin1Char('s');
        f.luNombre->SetKeyField(QStringLiteral("Id"));
        f.luNombre->SetListField(QStringLiteral("sNombre"));
        f.luNombre->SetListSource(&ds);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTRY_VERIFY(f.luNombre->completer()->popup()->isVisible());
        QCOMPARE(f.luNombre->currentText(), QStringLiteral("Spanish"));
        QCOMPARE(f.luNombre->lineEdit()->selectedText(), QStringLiteral("panish"));
        QCOMPARE(f.luNombre->completer()->currentCompletion(), QStringLiteral("Spanish"));
        f.close();
    }

    // A name typed that the list lacks creates nothing until it is confirmed: cancelling lets
    // the dialog go with the field as it was, whether by Escape or by a click on Cancel (which
    // takes the focus from the name box first), and so does dropping the list down after the
    // key that opened the picker.
    void cancelar_sin_crear_data() {
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("como");
        QTest::newRow("Escape") << "" << "Escape";
        QTest::newRow("Cancel clicked") << "" << "click";
        QTest::newRow("first key, list dropped, Escape") << "K" << "arrow";
        QTest::newRow("first key, Cancel clicked") << "K" << "click";
    }
    void cancelar_sin_crear() {
        QFETCH(QString, tecla);
        QFETCH(QString, como);
        tModuloPrueba p(QStringLiteral("sqlite"));
        p.Insertar(QStringLiteral("INSERT INTO BdIdiomas (sNombre) VALUES ('English')"));
        tDataset* idiomas = p.Modulo->Dataset_De_Funcion(12);
        if (!idiomas->Active()) idiomas->Open();
        tFuenteDatos ds;
        ds.SetDataSet(idiomas);
        QLineEdit campo;
        TFormSeleccionarValoresBd f;
        f.Control = &campo;
        int creados = 0;
        f.Crear_Simple = [&](tDBLookupComboBox&, const QString&) { ++creados; };
        f.luNombre->SetKeyField(QStringLiteral("Id"));
        f.luNombre->SetListField(QStringLiteral("sNombre"));
        f.luNombre->SetListSource(&ds);
        if (!tecla.isEmpty()) f.Tecla = tecla.at(0);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        f.luNombre->setFocus();
        QTRY_VERIFY(f.luNombre->lineEdit()->hasFocus());
        if (tecla.isEmpty())
            QTest::keyClicks(f.luNombre->lineEdit(), QStringLiteral("Klingon"));
        else
            QTRY_COMPARE(f.luNombre->currentText(), tecla);
        if (como == QLatin1String("Escape")) {
            QTest::keyClick(&f, Qt::Key_Escape);
        } else if (como == QLatin1String("arrow")) {
            const QRect r = f.luNombre->rect();
            QTest::mouseClick(f.luNombre, Qt::LeftButton, {}, QPoint(r.right() - 4, r.center().y()));
            QCoreApplication::processEvents();
            QCOMPARE(creados, 0);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f, Qt::Key_Escape);
            if (f.isVisible()) QTest::keyClick(&f, Qt::Key_Escape);
        } else {
            // A click moves the focus first, as the mouse does.
            f.BtnCancelar->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(f.BtnCancelar, Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        QVERIFY(!f.isVisible());
        QCOMPARE(creados, 0);
        QVERIFY(campo.text().isEmpty());
    }

    // The proposal for a typed key over the people of one role: asked of the engine from the key
    // on in name order (the list itself is not read), the first name of that role that begins
    // with the key whatever its case; an accented capital is its own letter.
    void propuesta_por_indice_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("propuesta");
        for (const char* motor : {"sqlite", "postgres"}) {
            const auto fila = [&](const char* Caso, const char* Tecla, const char* Propuesta) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(motor), QLatin1String(Caso))))
                    << QString::fromLatin1(motor) << QString::fromUtf8(Tecla) << QString::fromUtf8(Propuesta);
            };
            fila("skips another role", "m", "Mario Director");
            fila("any case", "MAR", "Mario Director");
            fila("plain letter", "e", "Eduardo Director");
            fila("accented letter", "é", "Émile Director");
            fila("none", "z", "");
        }
    }
    void propuesta_por_indice() {
        QFETCH(QString, tecla);
        QFETCH(QString, propuesta);
        MODULO(p);
        const QString sql = QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) "
                                           "VALUES (39, ?, ?, ?)");
        p.Insertar(sql, {QStringLiteral("Maria Actor"), 2, QStringLiteral("0100")});
        p.Insertar(sql, {QStringLiteral("Mario Director"), 1, QStringLiteral("1000")});
        p.Insertar(sql, {QStringLiteral("Émile Director"), 1, QStringLiteral("1000")});
        p.Insertar(sql, {QStringLiteral("Eduardo Director"), 1, QStringLiteral("1000")});
        p.Insertar(sql, {QStringLiteral("Zoe Actor"), 2, QStringLiteral("0100")});
        tTabla* lu = m.TblLuAgendaPeliculas;
        lu->SetFilter(Condicion_Actividad(0));
        lu->SetFiltered(true);
        lu->Open();
        tFuenteDatos ds;
        ds.SetDataSet(lu);
        tDBLookupComboBox c;
        c.SetLibre(true);
        c.SetSorted(true);
        c.SetKeyField(QStringLiteral("Id"));
        c.SetListField(QStringLiteral("sNombre"));
        c.SetListSource(&ds);
        QCOMPARE(c.Primer_Nombre_Desde(tecla), propuesta);
        QVERIFY(!c.Lista_Leida());
        // The same answer from the list read whole.
        c.Refiltrar();
        QVERIFY(c.Lista_Leida());
        QCOMPARE(c.Primer_Nombre_Desde(tecla), propuesta);
        lu->Close();
    }

    // A result longer than the field is refused with a message naming it; nothing is cut.
    void campo_lleno() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        tQuery* v = m.QryPeliculasVivo;
        m.Asignar_Sql_Vivo(3, 2, *v);
        v->Open();
        v->Append();
        const QString lleno = QString(70, QLatin1Char('x'));
        v->FieldByName(QStringLiteral("sGenero")).SetValue(lleno);
        tFuenteDatos ds;
        ds.SetDataSet(v);
        tDBEdit edit;
        edit.SetDataSource(&ds);
        edit.SetDataField(QStringLiteral("sGenero"));
        TFormSeleccionarValoresBd f;
        f.Control = &edit;
        f.luNombre->setEditText(QStringLiteral("Western"));
        tGrabadorAvisos avisos;
        QVERIFY(!f.BtnAceptarClick(f.BtnAceptarCerrar));
        QCOMPARE(avisos.Textos.size(), 1);
        QVERIFY(avisos.Textos.first().contains(v->FieldByName(QStringLiteral("sGenero")).DisplayLabel));
        QCOMPARE(v->FieldByName(QStringLiteral("sGenero")).AsString(), lleno);
        // The name stays to be mended.
        QCOMPARE(f.luNombre->currentText(), QStringLiteral("Western"));
        f.luNombre->setEditText(QStringLiteral("War"));
        QVERIFY(f.BtnAceptarClick(f.BtnAceptar));
        QCOMPARE(v->FieldByName(QStringLiteral("sGenero")).AsString(), lleno + QStringLiteral(", War"));
        v->Cancel();
    }

    // The movie people's list and dialog: their names, their dataset (the browse query, the
    // dialog rebinding to its live twin per command), the roles' column.
    void ventana_personas() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        Registrar_Agenda_Peliculas();
        std::unique_ptr<tFormMdi> lista(tFormMdi::Crear(nullptr, 39, 0, true));
        QVERIFY(lista);
        QCOMPARE(lista->objectName(), QStringLiteral("FormAgendaPeliculas39"));
        QCOMPARE(lista->Dataset(), static_cast<tDataset*>(p.Modulo->QryAgendaPeliculas));
        QVERIFY(lista->findChild<QObject*>(QStringLiteral("cbActividad")));
        TFormEditarAgendaPeliculas e(nullptr);
        QCOMPARE(e.objectName(), QStringLiteral("FormEditarAgendaPeliculas"));
        QCOMPARE(e.cxDBCheckComboBox->count(), 12);
        // The grid's own filter and order rebuild the list with this window's grid.
        QVERIFY(p.Modulo->Grid_Agenda_Peliculas);
        QCOMPARE(p.Modulo->Grid_Agenda_Peliculas(), lista->findChild<tGrid*>(QStringLiteral("cxGrid")));
        lista.reset();
        QVERIFY(!p.Modulo->Grid_Agenda_Peliculas);
    }

    void nombres_de_texto() {
        QCOMPARE(Nombres_De_Texto(QStringLiteral(" Ann Smith (Lucy), Bob Jones ,, (x) ,Cy (a) (b)")),
                 QStringList({"Ann Smith", "Bob Jones", "Cy"}));
    }

    // Names after a save: a cast with a character, a director gaining the actor role, an actor
    // left as is, capitals and accents as the index compares them, a genre of kind 40 only.
    void nombres_tras_grabar_data() { Motores(); }
    void nombres_tras_grabar() {
        MODULO(p);
        const auto persona = [&](const QString& Nombre, int Actividad) {
            p.Insertar(QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) VALUES (39, ?, ?, ?)"),
                       {Nombre, Actividad, QString()});
        };
        persona(QStringLiteral("Bob Jones"), 1);     // a director
        persona(QStringLiteral("Cy Actor"), 2);      // already an actor
        persona(QStringLiteral("Étoile Films"), 0);  // nothing yet
        p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (41, 'Drama')"));
        tConexion& c = m.DbBds->Conexion();

        tResultadoNombres r = Anadir_Nombres(c, QStringLiteral("Ann Smith (Lucy), Bob Jones, Cy Actor"), Destino_Personas(m, 1));
        QCOMPARE(r.Insertados, 1);
        QCOMPARE(r.Roles, 1);
        QCOMPARE(r.Fallos, 0);
        const auto actividad = [&](const QString& Nombre) {
            return p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaPeliculas WHERE sNombre = ?"), {Nombre}).toInt();
        };
        const auto sactividad = [&](const QString& Nombre) {
            return p.Valor(QStringLiteral("SELECT sActividad FROM BdAgendaPeliculas WHERE sNombre = ?"), {Nombre}).toString();
        };
        QCOMPARE(actividad(QStringLiteral("Ann Smith")), 2);
        QCOMPARE(sactividad(QStringLiteral("Ann Smith")), QStringLiteral("01") + QString(30, QLatin1Char('0')));
        QCOMPARE(actividad(QStringLiteral("Bob Jones")), 3);
        QCOMPARE(sactividad(QStringLiteral("Bob Jones")), QStringLiteral("11") + QString(30, QLatin1Char('0')));
        QCOMPARE(Texto_Actividades(sactividad(QStringLiteral("Bob Jones")), Lista_Actividades_Peliculas),
                 QStringLiteral("Director, Actor"));
        QCOMPARE(actividad(QStringLiteral("Cy Actor")), 2);

        // The studio in capitals is the same studio: it gains the role, no second row.
        r = Anadir_Nombres(c, QStringLiteral("ÉTOILE FILMS"), Destino_Personas(m, 10));
        QCOMPARE(r.Insertados, 0);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaPeliculas")).toInt(), 4);
        QCOMPARE(actividad(QStringLiteral("Étoile Films")), 1 << 10);

        // A genre named like a movie type is still new as a genre.
        tDestinoNombres generos{QStringLiteral("BdGrupos"), m.Dataset_De_Funcion(40), 40, true, -1, {}};
        r = Anadir_Nombres(c, QStringLiteral("Drama, Western"), generos);
        QCOMPARE(r.Insertados, 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 40")).toInt(), 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 41")).toInt(), 1);
        // Once more: nothing new, and (on the server too) no failure left behind.
        r = Anadir_Nombres(c, QStringLiteral("drama, WESTERN, Noir"), generos);
        QCOMPARE(r.Insertados, 1);
        QCOMPARE(r.Fallos, 0);
        m.QryAgendaPeliculasVivo->Close();
    }

    // A typed name is matched as the unique name index compares, on each engine: other capitals
    // (the accented ones too) are the same person; a name without its accent is another one.
    void nombre_como_indice_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("hallado");
        for (const char* mo : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(mo);
            QTest::newRow(qPrintable(m + " same")) << m << "Étoile Films" << true;
            QTest::newRow(qPrintable(m + " capitals")) << m << "ÉTOILE FILMS" << true;
            QTest::newRow(qPrintable(m + " small letters")) << m << "étoile films" << true;
            QTest::newRow(qPrintable(m + " without the accent")) << m << "Etoile Films" << false;
            QTest::newRow(qPrintable(m + " a beginning only")) << m << "Étoile" << false;
            QTest::newRow(qPrintable(m + " a quote")) << m << "L'Atelier" << false;
        }
    }
    void nombre_como_indice() {
        MODULO(p);
        QFETCH(QString, escrito);
        QFETCH(bool, hallado);
        const qint64 id = p.Insertar(
            QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) VALUES (39, ?, 1, '')"),
            {QStringLiteral("Étoile Films")});
        const QVariant r = TFormEditarAgendaActividades::Id_Por_Nombre(Def_Agenda_Peliculas(), escrito);
        QCOMPARE(r.isValid(), hallado);
        if (hallado) QCOMPARE(r.toLongLong(), id);
        // The index agrees: what is not found may be added beside it, what is found may not.
        bool anadido = true;
        try {
            m.DbBds->Ejecutar_Sql(
                QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) VALUES (39, ?, 1, '')"),
                {escrito});
        } catch (const std::exception&) {
            anadido = false;
        }
        QCOMPARE(anadido, !hallado);
        // The unique name index serves the comparison (no read through the table).
        tConexion& c = m.DbBds->Conexion();
        const bool pg = c.Motor() == tMotor::Postgres;
        if (pg) c.Ejecutar(QStringLiteral("SET enable_seqscan = off"));
        QString plan;
        for (const tFila& f : c.Consultar((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                                              QStringLiteral("SELECT Id FROM BdAgendaPeliculas WHERE ") +
                                              Condicion_Nombre_Igual(c.Motor()),
                                          {escrito}))
            plan += f.back().toString() + QLatin1Char('\n');
        if (pg) c.Ejecutar(QStringLiteral("SET enable_seqscan = on"));
        QVERIFY2(plan.contains(QLatin1String("indnombre"), Qt::CaseInsensitive), qPrintable(plan));
    }

    // Two users adding the same new person at once: the second insert meets the first one's row
    // in the unique index; the person is there once, with both roles, and no name failed.
    void dos_sesiones_misma_persona() {
        tModuloPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        TFormModuloDatos& m = *p.Modulo;
        tDestinoNombres actores = Destino_Personas(m, 1);
        // The first user adds the person as a director on a connection of its own, in a thread of
        // its own through plain libpq (nothing of the program is shared between threads), and
        // keeps the transaction open until the program's session is seen waiting on the index.
        const QByteArray host = qgetenv("TEVO_PG_HOST"), puerto = qgetenv("TEVO_PG_PORT"),
                         usuario = qgetenv("TEVO_PG_USER"), base = m.DbBds->RemoteDatabase.toUtf8();
        std::atomic<int> fase{0};
        std::atomic<bool> espera{false};
        std::thread primero([&] {
            const char* claves[] = {"host", "port", "user", "dbname", nullptr};
            const char* valores[] = {host.constData(), puerto.constData(), usuario.constData(), base.constData(), nullptr};
            PGconn* c = PQconnectdbParams(claves, valores, 0);
            auto ejecutar = [c](const char* Sql, bool* Fila_Uno = nullptr) {
                PGresult* r = PQexec(c, Sql);
                const ExecStatusType e = PQresultStatus(r);
                if (Fila_Uno) *Fila_Uno = e == PGRES_TUPLES_OK && PQntuples(r) == 1 && QByteArray(PQgetvalue(r, 0, 0)) == "t";
                PQclear(r);
                return e == PGRES_COMMAND_OK || e == PGRES_TUPLES_OK;
            };
            if (PQstatus(c) != CONNECTION_OK || !ejecutar("BEGIN") ||
                !ejecutar("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) "
                          "VALUES (39, 'Zoe Twin', 1, '1' || repeat('0', 31))")) {
                fase = -1;
                PQfinish(c);
                return;
            }
            fase = 1;
            for (int i = 0; i < 200 && !espera; ++i) {
                QThread::msleep(25);
                bool visto = false;
                ejecutar("SELECT EXISTS (SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
                         "AND wait_event_type = 'Lock')",
                         &visto);
                espera = visto;
            }
            ejecutar("COMMIT");
            PQfinish(c);
            fase = 2;
        });
        for (int i = 0; i < 500 && fase == 0; ++i) QThread::msleep(10);
        if (fase != 1) {
            primero.join();
            QFAIL("the first user's session could not add the person");
        }
        // Not there yet for this user: it is inserted, waits on the index, is refused when the
        // first user commits, and the row found then takes the actor's role.
        const tResultadoNombres r = Anadir_Nombres(m.DbBds->Conexion(), QStringLiteral("ZOE TWIN"), actores);
        primero.join();
        QVERIFY(espera);
        QCOMPARE(r.Fallos, 0);
        QCOMPARE(r.Insertados, 0);
        QCOMPARE(r.Roles, 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaPeliculas")).toInt(), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaPeliculas")).toInt(), 3);
        QCOMPARE(p.Valor(QStringLiteral("SELECT sActividad FROM BdAgendaPeliculas")).toString(),
                 QStringLiteral("11") + QString(30, QLatin1Char('0')));
        m.QryAgendaPeliculasVivo->Close();
    }

    // The editor end to end: the names typed into a movie reach their tables after the save,
    // the viewing date counts one viewing, and the movie is saved although the first name existed.
    void editor_guarda_nombres_data() { Motores(); }
    void editor_guarda_nombres() {
        MODULO(p);
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) VALUES (39, 'Dee Director', 1, '')"));
        m.QryPeliculas->SQL = QStringList{QStringLiteral("select * from BdPeliculas"), QStringLiteral("order by sTitulo")};
        m.QryPeliculas->Open();
        TFormEditarPelicula e;
        QVERIFY(Con_Dialogo_De<TFormEditarPelicula>([&] { return e.Editar_Registro(2, false); },
                                                     [&](TFormEditarPelicula* d) {
                                                         // The price is entered from the left while shown.
                                                         QCOMPARE(d->edPrecio->Field()->Alignment, Qt::Alignment(Qt::AlignLeft));
                                                         QVERIFY(d->edPrecio->alignment() & Qt::AlignLeft);
                                                         d->edTitulo->Escribir_Texto(QStringLiteral("Night Train"));
                                                         tDataset* ds = d->Dataset();
                                                         ds->FieldByName(QStringLiteral("sDirector")).SetValue(QStringLiteral("Dee Director"));
                                                         ds->FieldByName(QStringLiteral("mReparto")).SetValue(QStringLiteral("Ann Smith (Lucy), Dee Director"));
                                                         ds->FieldByName(QStringLiteral("sGenero")).SetValue(QStringLiteral("Thriller"));
                                                         ds->FieldByName(QStringLiteral("sIdiomas")).SetValue(QStringLiteral("English, Spanish"));
                                                         ds->FieldByName(QStringLiteral("FechaVista")).SetValue(QDate(2026, 5, 1));
                                                         QVERIFY(d->Bds_Aux_Modificadas);
                                                         d->BtnAceptarClick();
                                                     }));
        QCOMPARE(p.Valor(QStringLiteral("SELECT VecesVista FROM BdPeliculas")).toInt(), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaPeliculas WHERE sNombre = 'Dee Director'")).toInt(), 3);
        QCOMPARE(p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaPeliculas WHERE sNombre = 'Ann Smith'")).toInt(), 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 40 AND sNombre = 'Thriller'")).toInt(), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdIdiomas WHERE sNombre IN ('English', 'Spanish')")).toInt(), 2);
    }

    // A lookup field of the editor, typed into as a user does: the keys reach the list of names
    // proposed under the edit while it is shown. Tab or Enter with a proposal shown takes it (the
    // row moved to, else a name typed whole, else the first that begins with the text, else the
    // first proposed); a name no row holds, or a proposal dismissed with Escape, is offered as a
    // new entry. Tab moves on; Enter stays in the field (the dialog is not accepted by it).
    void lookup_tab_toma_propuesta_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QList<int>>("teclas");  // pressed after the text, before the leaving key
        QTest::addColumn<int>("salida");         // Tab or Return
        QTest::addColumn<QString>("tomado");     // the group the field ends with; empty: offered
        for (const char* mo : {"sqlite", "postgres"})
            for (const int salida : {int(Qt::Key_Tab), int(Qt::Key_Return)}) {
                const QString m = QLatin1String(mo) + (salida == Qt::Key_Tab ? QLatin1String(" Tab") : QLatin1String(" Enter"));
                const QString motor = QLatin1String(mo);
                QTest::newRow(qPrintable(m + " part")) << motor << "West" << QList<int>{} << salida << "Westerns";
                QTest::newRow(qPrintable(m + " part, second proposal"))
                    << motor << "oir" << QList<int>{Qt::Key_Down, Qt::Key_Down} << salida << "Noir";
                QTest::newRow(qPrintable(m + " whole name, other case")) << motor << "noir" << QList<int>{} << salida << "Noir";
                QTest::newRow(qPrintable(m + " beginning before inside")) << motor << "Noi" << QList<int>{} << salida << "Noir";
                QTest::newRow(qPrintable(m + " not present")) << motor << "Zulu" << QList<int>{} << salida << "";
                QTest::newRow(qPrintable(m + " proposal dismissed"))
                    << motor << "West" << QList<int>{Qt::Key_Escape} << salida << "";
            }
    }
    void lookup_tab_toma_propuesta() {
        MODULO(p);
        QFETCH(QString, escrito);
        QFETCH(QList<int>, teclas);
        QFETCH(int, salida);
        QFETCH(QString, tomado);
        for (const char* g : {"Neo Noir", "Noir", "Noir Classics", "Westerns"})
            p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (21, ?)"), {QString::fromUtf8(g)});
        m.QryPeliculas->SQL = QStringList{QStringLiteral("select * from BdPeliculas"), QStringLiteral("order by sTitulo")};
        m.QryPeliculas->Open();
        TFormEditarPelicula e;
        QString oferta;
        QVariant grupo;
        bool hecho = false;
        Con_Dialogo_De<TFormEditarPelicula>([&] { return e.Editar_Registro(2, false); }, [&](TFormEditarPelicula* d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            tDBLookupComboBox* lu = d->luGrupo;
            lu->setFocus();
            QTRY_VERIFY(lu->hasFocus());
            // A key goes where the program sends it: to the proposals while they are shown.
            auto tecla = [lu](int Tecla, char Letra = 0) {
                QWidget* destino = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : lu;
                if (Letra) QTest::keyClick(destino, Letra);
                else QTest::keyClick(destino, Qt::Key(Tecla));
            };
            for (const QChar c : escrito) tecla(0, c.toLatin1());
            QAbstractItemView* propuestas = lu->completer()->popup();
            // Names holding the text are proposed for every row but the name no row holds.
            QTRY_COMPARE(propuestas->isVisible(), !tomado.isEmpty() || !teclas.isEmpty());
            for (int t : teclas) tecla(t);
            // A creation offered is a dialog of its own over the editor: it is noted and cancelled.
            QTimer vigia;
            vigia.setInterval(10);
            QObject::connect(&vigia, &QTimer::timeout, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (w && w != d && w->isVisible()) {
                    vigia.stop();
                    oferta = w->windowTitle();
                    // Leaving the entry with its name filled in asks first: yes.
                    tGrabadorAvisos avisos({true});
                    if (auto* dl = qobject_cast<QDialog*>(w)) dl->reject();
                }
            });
            vigia.start();
            tecla(salida);
            vigia.stop();
            // Tab moves on; Enter taking a proposal stays in the field.
            if (salida == Qt::Key_Tab) QVERIFY(!lu->hasFocus());
            else if (!tomado.isEmpty()) QVERIFY(lu->hasFocus());
            QVERIFY(d->isVisible());
            QVERIFY(!propuestas->isVisible());
            QCOMPARE(lu->currentText(), tomado);
            grupo = d->Dataset()->FieldByName(QStringLiteral("pGrupo")).Value();
            hecho = true;
        });
        QVERIFY(hecho);
        if (tomado.isEmpty()) {
            QVERIFY2(oferta.startsWith(QLatin1String("New ")), qPrintable(oferta));
            QVERIFY(grupo.isNull());
        } else {
            QCOMPARE(oferta, QString());
            QCOMPARE(grupo.toLongLong(),
                     p.Valor(QStringLiteral("SELECT Id FROM BdGrupos WHERE pFuncion = 21 AND sNombre = ?"), {tomado}).toLongLong());
        }
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 21")).toInt(), 4);
    }

    // The viewing rule: a date with no count (or 0) is one viewing; a count stays; no date, nothing.
    void veces_vista_data() {
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QVariant>("veces");
        QTest::addColumn<QVariant>("esperado");
        QTest::newRow("date, empty") << true << QVariant() << QVariant(1);
        QTest::newRow("date, 0") << true << QVariant(0) << QVariant(1);
        QTest::newRow("date, 3") << true << QVariant(3) << QVariant(3);
        QTest::newRow("no date, empty") << false << QVariant() << QVariant();
    }
    void veces_vista() {
        QFETCH(bool, fecha);
        QFETCH(QVariant, veces);
        QFETCH(QVariant, esperado);
        tModuloPrueba p(QStringLiteral("sqlite"));
        tQuery* v = p.Modulo->QryPeliculasVivo;
        p.Modulo->Asignar_Sql_Vivo(3, 2, *v);
        v->Open();
        v->Append();
        if (fecha) v->FieldByName(QStringLiteral("FechaVista")).SetValue(QDate(2026, 1, 2));
        if (veces.isValid()) v->FieldByName(QStringLiteral("VecesVista")).SetValue(veces);
        TFormEditarPelicula::Regla_Veces_Vista(*v);
        const tCampo& c = v->FieldByName(QStringLiteral("VecesVista"));
        QCOMPARE(c.IsNull(), !esperado.isValid());
        if (esperado.isValid()) QCOMPARE(c.AsInteger(), esperado.toLongLong());
        v->Cancel();
    }

    // The list's conditions, run on each engine over movies made for them.
    void condiciones_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("rol");        // the director slot's role (0 all)
        QTest::addColumn<QString>("persona");
        QTest::addColumn<QString>("genero");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QStringList>("titulos");
        for (const char* mo : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(mo);
            QTest::newRow(qPrintable(m + " director")) << m << 1 << "Ann Lee" << "" << -1 << QStringList{"A"};
            QTest::newRow(qPrintable(m + " actor")) << m << 2 << "Ann Lee" << "" << -1 << QStringList{"B"};
            QTest::newRow(qPrintable(m + " all activities")) << m << 0 << "ann lee" << "" << -1 << QStringList{"A", "B", "D"};
            QTest::newRow(qPrintable(m + " distributor")) << m << 12 << "ANN LEE" << "" << -1 << QStringList{"D"};
            QTest::newRow(qPrintable(m + " quote")) << m << 11 << "L'Atelier" << "" << -1 << QStringList{"C"};
            QTest::newRow(qPrintable(m + " percent")) << m << 11 << "50% Films" << "" << -1 << QStringList{"B"};
            QTest::newRow(qPrintable(m + " genre inside")) << m << 1 << "" << "Noir" << -1 << QStringList{"A", "C"};
            QTest::newRow(qPrintable(m + " seen")) << m << 1 << "" << "" << 0 << QStringList{"C"};
            QTest::newRow(qPrintable(m + " not seen")) << m << 1 << "" << "" << 1 << QStringList{"A", "B", "D"};
        }
    }
    void condiciones() {
        MODULO(p);
        QFETCH(int, rol);
        QFETCH(QString, persona);
        QFETCH(QString, genero);
        QFETCH(int, estado);
        QFETCH(QStringList, titulos);
        const QString sql = QStringLiteral(
            "INSERT INTO BdPeliculas (sTitulo, sDirector, mReparto, sEstudio, sDistribuidora, sGenero, VecesVista) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)");
        p.Insertar(sql, {"A", "Ann Lee", "Bo", "", "", "Film-Noir, Drama", QVariant()});
        p.Insertar(sql, {"B", "Bo", "Zed, Ann Lee (Mia)", "50% Films", "", "Drama", 0});
        p.Insertar(sql, {"C", "Bo", "", "L'Atelier", "", "Noir", 2});
        p.Insertar(sql, {"D", "", "", "50 Films", "Ann Lee", "", QVariant()});
        tDefinicionModulo d = TFormPeliculas::Definicion_Peliculas();
        tValoresFiltro v;
        v.Claves = {persona.isEmpty() ? -1 : 1, -1, genero.isEmpty() ? -1 : 1};
        v.Nombres = {persona, QString(), genero};
        v.Roles = {rol, 2, -1};
        v.Estado = estado;
        const QString condicion = TFormModuloLista::Condicion_Filtros(d, v, QDate(2026, 6, 1));
        tQuery q(*m.DbBds, QStringLiteral("QryPrueba"));
        q.SQL = QStringList{QStringLiteral("select sTitulo from BdPeliculas where ") + condicion,
                            QStringLiteral("order by sTitulo")};
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName(QStringLiteral("sTitulo")).AsString();
        QCOMPARE(r, titulos);
    }

    void campo_actividad() {
        QCOMPARE(TFormPeliculas::Campo_Actividad(1), QStringLiteral("sDirector"));
        QCOMPARE(TFormPeliculas::Campo_Actividad(2), QStringLiteral("mReparto"));
        QCOMPARE(TFormPeliculas::Campo_Actividad(12), QStringLiteral("sDistribuidora"));
        QCOMPARE(TFormPeliculas::Campo_Actividad(0), QString());
        // "All activities" is one part of twelve comparisons.
        const QString c = TFormPeliculas::Condicion_Todas_Actividades(QStringLiteral("X"));
        QVERIFY(c.startsWith(QLatin1Char('(')) && c.endsWith(QLatin1Char(')')));
        QCOMPARE(c.count(QStringLiteral(" like ")), 12);
        QCOMPARE(c.count(QStringLiteral(" or ")), 11);
        QVERIFY(!c.contains(QStringLiteral(" and ")));
    }

    // The movies' block at 8436: the roles at 5 and 13, the people at 9 and 17, the genre at 21.
    void ajustes_peliculas() {
        const tDefinicionModulo d = TFormPeliculas::Definicion_Peliculas();
        tAjustesModulo a;
        a.Claves = {7, 8, 9};
        a.Roles = {0, 12, -1};
        a.Anio = 100;
        a.Estado = 1;
        a.Titulo = QStringLiteral("Night");
        a.Pagina_Info = 2;
        TFormModuloLista::Escribir_Ajustes(d, a);
        const trVentanaPeliculas& v = Opciones.VentanaPeliculas;
        QCOMPARE(int(v.Marcador), 255);
        QCOMPARE(int(v.iActividadDirector), 0);
        QCOMPARE(int(v.iDirector), 7);
        QCOMPARE(int(v.iActividadActor), 12);
        QCOMPARE(int(v.iActor), 8);
        QCOMPARE(int(v.iGenero), 9);
        QCOMPARE(int(v.iAnio), 100);
        QCOMPARE(int(v.iEstado), 1);
        const tAjustesModulo l = TFormModuloLista::Leer_Ajustes(d);
        QCOMPARE(l.Roles, a.Roles);
        QCOMPARE(l.Claves, a.Claves);
        QCOMPARE(l.Titulo, a.Titulo);
        QCOMPARE(l.Pagina_Info, 2);
    }

    // The window's record card shows a movie's numbers from the left of their cells, as its other
    // values, before, while and after the editor is open over the window on a new movie or on
    // that one: centred across the wide pane they sat under the editor.
    void ficha_con_editor_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        const QList<QPair<const char*, const char*>> campos{{"Anio", "1958"},  {"DuracionMinutos", "97"},
                                                           {"NumDiscos", "2"}, {"NumCopias", "3"},
                                                           {"VecesVista", "4"}, {"Puntuacion", "7.5"}};
        for (const char* motor : {"sqlite", "postgres"})
            for (const int modo : {2, 1})
                for (const auto& c : campos) {
                    const QString nombre = QStringLiteral("%1 %2 %3").arg(
                        QLatin1String(motor), modo == 2 ? QStringLiteral("new") : QStringLiteral("edit"), QLatin1String(c.first));
                    QTest::newRow(qPrintable(nombre)) << motor << modo << c.first << c.second;
                }
    }
    void ficha_con_editor() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        QFETCH(int, modo);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        p.Insertar(QStringLiteral("INSERT INTO BdPeliculas (sTitulo, pPropiedad, Anio, DuracionMinutos, NumDiscos, "
                                  "NumCopias, VecesVista, Puntuacion) VALUES ('Lighthouses', 1, 1958, 97, 2, 3, 4, 7.5)"));
        tGrabadorAvisos avisos;
        TFormPeliculas w(nullptr, 3, 0, false);
        w.resize(1000, 800);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Mostrar_Pagina_Info(0);
        tVerticalGrid* g = w.cxVerticalGrid;
        tFilaVerticalGrid* fila = g->RowByFieldName(campo);
        QVERIFY(fila);
        // The text of the row and how far from its cell's left edge the first painted pixel is.
        const auto mostrado = [g, fila]() -> QPair<QString, int> {
            g->Vista()->scrollTo(g->Modelo()->Indice(fila, 1));
            QCoreApplication::processEvents();
            const QRect r = g->Rect_Valor(fila);
            if (!r.isValid()) return {g->Texto(fila), -1};
            const QImage i = g->grab().toImage();
            const QRgb fondo = i.pixel(r.right() - 2, r.center().y());
            for (int x = r.left() + 3; x < r.right() - 2; ++x)
                for (int y = r.top() + 3; y < r.bottom() - 2; ++y)
                    if (qAbs(qGray(i.pixel(x, y)) - qGray(fondo)) > 60) return {g->Texto(fila), x - r.left()};
            return {g->Texto(fila), -1};
        };
        const auto a_la_izquierda = [&texto](const QPair<QString, int>& M) {
            return M.first == texto && M.second >= 0 && M.second < 20;
        };
        const auto antes = mostrado();
        QVERIFY2(a_la_izquierda(antes), qPrintable(QStringLiteral("before: '%1' at %2").arg(antes.first).arg(antes.second)));
        QPair<QString, int> durante;
        bool abierto = false;
        Responder_Modal_De<TFormEditarPelicula>([&](TFormEditarPelicula* e) {
            abierto = true;
            durante = mostrado();
            e->reject();
        });
        (modo == 2 ? w.AccCrear : w.AccEditar)->trigger();
        QVERIFY(abierto);
        QVERIFY2(a_la_izquierda(durante), qPrintable(QStringLiteral("open: '%1' at %2").arg(durante.first).arg(durante.second)));
        const auto despues = mostrado();
        QVERIFY2(a_la_izquierda(despues), qPrintable(QStringLiteral("after: '%1' at %2").arg(despues.first).arg(despues.second)));
    }

    // "Full information" shows every field of a movie under one of its categories: the main and
    // original languages under Storage beside the other languages, the synopsis with the notes;
    // no row stands for a field the movie does not have.
    void ficha_todos_los_campos_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("categoria");
        const QString s = QStringLiteral("sqlite");
        for (const char* c : {"sTipoSoporte", "sIdioma", "sIdiomaOriginal", "sIdiomas", "sSubtitulos"})
            QTest::newRow(c) << s << QString::fromLatin1(c) << QStringLiteral("Storage");
        QTest::newRow("mSinopsis") << s << QStringLiteral("mSinopsis") << QStringLiteral("Miscellaneous");
        QTest::newRow("every column") << s << QString() << QString();
    }
    void ficha_todos_los_campos() {
        QFETCH(QString, campo);
        QFETCH(QString, categoria);
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        p.Insertar(QStringLiteral("INSERT INTO BdPeliculas (sTitulo, pPropiedad) VALUES ('Lighthouses', 1)"));
        TFormPeliculas w(nullptr, 3, 0, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tVerticalGrid* g = w.cxVerticalGrid;
        // Each row's field and the category it stands under.
        QMap<QString, QString> filas;
        for (int i = 0; i < g->TopRowCount(); ++i) {
            tFilaVerticalGrid* c = g->TopRows(i);
            for (int j = 0; j < c->ChildCount(); ++j)
                filas.insert(c->Children(j)->FieldName(), c->objectName().mid(3));
        }
        if (!campo.isEmpty()) {
            QCOMPARE(filas.value(campo), categoria);
            return;
        }
        tDataset* d = w.Ds->DataSet();
        QStringList sin_fila, sin_campo;
        for (const QString& c : w.Definicion().Columnas)
            if (d->FindField(c) && !filas.contains(c)) sin_fila << c;
        for (auto i = filas.cbegin(); i != filas.cend(); ++i)
            if (!d->FindField(i.key())) sin_campo << i.key();
        QVERIFY2(sin_fila.isEmpty(), qPrintable(QStringLiteral("no row: ") + sin_fila.join(QLatin1Char(' '))));
        QVERIFY2(sin_campo.isEmpty(), qPrintable(QStringLiteral("no field: ") + sin_campo.join(QLatin1Char(' '))));
    }

    // The list keeps its rows and its total over the information pane, whatever page the pane
    // shows, in the window a 1024 x 768 screen leaves the module and in a taller one; the pane
    // is resized by its splitter, down and up.
    void lista_sobre_panel_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("alto");
        QTest::addColumn<int>("pagina");
        const QString s = QStringLiteral("sqlite");
        for (const int alto : {520, 760}) {
            QTest::addRow("%d, full information", alto) << s << alto << 0;
            QTest::addRow("%d, information", alto) << s << alto << 1;
        }
    }
    void lista_sobre_panel() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        QFETCH(int, alto);
        QFETCH(int, pagina);
        for (int i = 0; i < 12; ++i)
            p.Insertar(QStringLiteral("INSERT INTO BdPeliculas (sTitulo, pPropiedad, PrecioCompra) VALUES (?, 1, 3)"),
                       {QStringLiteral("Movie %1").arg(i, 2, 10, QLatin1Char('0'))});
        tGrabadorAvisos avisos;
        TFormPeliculas w(nullptr, 3, 0, false);
        w.resize(1000, alto);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Mostrar_Pagina_Info(pagina);
        QCoreApplication::processEvents();
        auto* filas = w.cxGrid->findChild<QTableView*>();
        QVERIFY(filas);
        QWidget* pie = w.cxGrid->findChild<QWidget*>(QStringLiteral("Footer"));
        QVERIFY(pie && pie->isVisible());
        // Rows wholly shown, and the total whole inside the grid.
        const auto enteras = [filas] { return filas->viewport()->height() / qMax(1, filas->rowHeight(0)); };
        const auto total_entero = [&w, pie] {
            const QRect r(pie->mapTo(w.cxGrid, QPoint(0, 0)), pie->size());
            return pie->height() >= pie->sizeHint().height() && w.cxGrid->rect().contains(r);
        };
        QVERIFY2(enteras() >= 4, qPrintable(QStringLiteral("%1 rows").arg(enteras())));
        QVERIFY(total_entero());
        QVERIFY(w.cxGrid->height() >= w.cxGrid->minimumHeight());
        // The handle dragged down gives the list 60 pixels; dragged up, they go back to the pane.
        QSplitterHandle* asa = w.Splitter->handle(1);
        QVERIFY(asa && asa->isVisible());
        const auto arrastrar = [asa](int Dy) {
            const QPoint c = asa->rect().center();
            QTest::mousePress(asa, Qt::LeftButton, {}, c);
            QMouseEvent mover(QEvent::MouseMove, QPointF(c + QPoint(0, Dy)), asa->mapToGlobal(QPointF(c + QPoint(0, Dy))),
                              Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(asa, &mover);
            QTest::mouseRelease(asa, Qt::LeftButton, {}, c + QPoint(0, Dy));
            QCoreApplication::processEvents();
        };
        // (Within the pixel the handle's own width rounds away.)
        const auto cerca = [](int A, int B) { return qAbs(A - B) <= 2; };
        const int lista = w.Splitter->sizes().value(0);
        arrastrar(60);
        QVERIFY2(cerca(w.Splitter->sizes().value(0), lista + 60), qPrintable(QString::number(w.Splitter->sizes().value(0))));
        QVERIFY(total_entero());
        arrastrar(-60);
        QVERIFY2(cerca(w.Splitter->sizes().value(0), lista), qPrintable(QString::number(w.Splitter->sizes().value(0))));
        QVERIFY(enteras() >= 4);
        QVERIFY(total_entero());
    }

    // Role-picker mode: a new person starts with the role alone, no default town and its kind's
    // function number; a person edited gains it; the movie people window keeps its role filter at
    // 11118/11120.
    void modo_seleccion_data() { Motores(); }
    void modo_seleccion() {
        MODULO(p);
        Opciones.sPoblacionContactos = QStringLiteral("Madrid");
        m.QryAgendaPeliculas->SQL = QStringList{QStringLiteral("select * from BdAgendaPeliculas"), QStringLiteral("order by sNombre")};
        m.QryAgendaPeliculas->Open();
        Actividad_Seleccion = 1;
        {
            TFormEditarAgendaPeliculas e(nullptr);
            Responder_Modal_De<TFormEditarAgendaPeliculas>([](TFormEditarAgendaPeliculas* d) { d->BtnAceptarClick(); });
            QCOMPARE(e.Editar_Registro(2, QStringLiteral("Nia New"), QString(), false), int(QDialog::Accepted));
        }
        QCOMPARE(p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaPeliculas WHERE sNombre = 'Nia New'")).toInt(), 2);
        // A movie person, as the names a saved movie adds are.
        QCOMPARE(p.Valor(QStringLiteral("SELECT pFuncion FROM BdAgendaPeliculas WHERE sNombre = 'Nia New'")).toInt(), 39);
        QVERIFY(p.Valor(QStringLiteral("SELECT sPoblacion FROM BdAgendaPeliculas WHERE sNombre = 'Nia New'")).toString().isEmpty());
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) VALUES (39, 'Old Hand', 1, '')"));
        m.QryAgendaPeliculas->Close();
        m.QryAgendaPeliculas->Open();
        QVERIFY(m.QryAgendaPeliculas->Locate(QStringLiteral("sNombre"), {QStringLiteral("Old Hand")}));
        Actividad_Seleccion = 4;
        {
            TFormEditarAgendaPeliculas e(nullptr);
            Responder_Modal_De<TFormEditarAgendaPeliculas>([](TFormEditarAgendaPeliculas* d) {
                // Opened to receive the role, it may be accepted at once.
                QVERIFY(d->BtnAceptar->isEnabled());
                d->BtnAceptarClick();
            });
            QCOMPARE(e.Editar_Registro(1, QString(), QString(), false), int(QDialog::Accepted));
        }
        QCOMPARE(p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaPeliculas WHERE sNombre = 'Old Hand'")).toInt(), 1 | (1 << 4));
        Actividad_Seleccion = -1;
        Opciones.sPoblacionContactos = QString();
    }
};

QTEST_MAIN(tst_Peliculas)
#include "tst_Peliculas.moc"
