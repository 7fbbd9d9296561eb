// The music catalogue on an empty database of each engine: names added to the music styles, the
// countries and the music contacts after a save (a contact gaining the activity it lacks, a name
// present in another letter case never added twice); the music window's people and style
// conditions and its listening states; a new album's songs kept under a provisional key and
// moved to the album on its save (two users at once on the server), dropped or unlinked when it
// is abandoned; the songs question when albums are deleted, alone or listed; NumCanciones after
// a song command and a cancelled edit; a CD entry written into the album and its songs; the
// defaults a collection gives; the window's settings block; the collections' list columns; Tab
// past the name fields' picker buttons; the keys of the contacts' activity filter.
#include "catalogues/music/AgendaMusica.h"
#include "catalogues/music/EditarCancion.h"
#include "catalogues/music/ClaveAlbum.h"
#include "catalogues/music/ColeccionesMusica.h"
#include "catalogues/music/EditarColeccionMusica.h"
#include "catalogues/music/CondicionMusica.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/ImportacionMp3.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "catalogues/music/MusicaCanciones.h"
#include "catalogues/music/Musica.h"
#include "catalogues/music/NombresMusica.h"
#include "catalogues/music/PistasCDDB.h"
#include "catalogues/reference/SeleccionarValoresBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/grid/ColumnaGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/TextoEditor.h"
#include "platform/grid/VistaTablaGrid.h"
#include "shell/FormMdi.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/Mp3Prueba.h"
#include "tests/common/RespuestaModal.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/db/FuenteDatos.h"

#include <QAction>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QPushButton>
#include <QToolButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// The albums list as the module window leaves it: ordered by title, on its first album.
void Abrir_Lista(TFormModuloDatos& m) {
    if (m.QryMusica->Active()) m.QryMusica->Close();
    m.QryMusica->SQL = QStringList{QStringLiteral("select * from BdMusica"), QStringLiteral("order by sTitulo")};
    m.QryMusica->Open();
}

bool Con_Dialogo(TFormEditarMusica& E, int Modo, std::function<void(TFormEditarMusica*)> Paso) {
    return Con_Dialogo_De<TFormEditarMusica>([&] { return E.Editar_Registro(Modo, false); }, Paso);
}

// "Name:activity" of every music contact, by name.
QStringList Contactos(tModuloPrueba& p) {
    QStringList r;
    tQuery q(*p.Modulo->DbBds, QStringLiteral("QryContactos"));
    q.SQL = QStringList{QStringLiteral("select sNombre, Actividad, sActividad from BdAgendaMusica order by sNombre")};
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const qint64 a = q.FieldByName("Actividad").AsInteger();
        r << q.FieldByName("sNombre").AsString() + QLatin1Char(':') + QString::number(a);
        // The text of the bits follows the bits.
        QString bits;
        for (int i = 0; i < 32; ++i) bits += (a >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
        if (q.FieldByName("sActividad").AsString() != bits) r << QStringLiteral("bad sActividad");
    }
    return r;
}

qint64 Album(tModuloPrueba& p, const QString& Titulo, int Canciones) {
    const qint64 id = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, NumCanciones) VALUES (?, 1, ?)"),
                                 {Titulo, Canciones});
    for (int i = 1; i <= Canciones; ++i)
        p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo) VALUES (?, ?, ?)"),
                   {id, i, QStringLiteral("%1 song %2").arg(Titulo).arg(i)});
    return id;
}

int Cuenta(tModuloPrueba& p, const QString& Sql, const QVariantList& V = {}) { return p.Valor(Sql, V).toInt(); }

}  // namespace

class tst_Musica : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        // The full bar's pause after an import is for the eye; these rows look at what the
        // import leaves in the album, and the pause alone would be most of their time.
        tImportacionMp3::Pausa_Final_Defecto_Ms = 0;
    }
    void init() {
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 0;
    }

    // The names of a text: trimmed, empty pieces skipped, a trailing comment dropped.
    void nombres_texto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nombres");
        QTest::newRow("two with a comment") << "Ann Lee, Bob Ray (guest)" << QStringList{"Ann Lee", "Bob Ray"};
        QTest::newRow("commas and blanks") << " , ,  ,"  << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("parenthesis inside") << "Earth (Wind) Fire" << QStringList{"Earth (Wind) Fire"};
        QTest::newRow("only a comment") << "(live)" << QStringList{};
    }
    void nombres_texto() {
        QFETCH(QString, texto);
        QFETCH(QStringList, nombres);
        QCOMPARE(Nombres_Texto(texto), nombres);
    }

    // Music contacts: each name once, the activity bit added where it lacks.
    void anadir_contactos_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("previos");  // "Name:Actividad"
        QTest::addColumn<QStringList>("textos");   // "text|activity" in order
        QTest::addColumn<QStringList>("esperados");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " two names with a comment"))
                << m << QStringList{} << QStringList{"Ann Lee, Bob Ray (guest)|0"}
                << QStringList{"Ann Lee:1", "Bob Ray:1"};
            QTest::newRow(qPrintable(m + " composer gains artist"))
                << m << QStringList{"Carla:2"} << QStringList{"carla|0"} << QStringList{"Carla:3"};
            QTest::newRow(qPrintable(m + " artist unchanged"))
                << m << QStringList{"Dan:1"} << QStringList{"Dan|0"} << QStringList{"Dan:1"};
            QTest::newRow(qPrintable(m + " commas and blanks only"))
                << m << QStringList{} << QStringList{" , ,  |0"} << QStringList{};
            QTest::newRow(qPrintable(m + " a present name first, the rest still added"))
                << m << QStringList{"Eva:1"} << QStringList{"EVA, Finn, Gus|0"}
                << QStringList{"Eva:1", "Finn:1", "Gus:1"};
            QTest::newRow(qPrintable(m + " artist and record label"))
                << m << QStringList{} << QStringList{"Hal|0", "Hal|3"} << QStringList{"Hal:9"};
            QTest::newRow(qPrintable(m + " accented capitals"))
                << m << QStringList{"Étoile Records:8"} << QStringList{"ÉTOILE RECORDS|1"}
                << QStringList{"Étoile Records:10"};
        }
    }
    void anadir_contactos() {
        MODULO(p);
        QFETCH(QStringList, previos);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, esperados);
        for (const QString& c : previos) {
            const qint64 a = c.section(QLatin1Char(':'), 1).toLongLong();
            QString bits;
            for (int i = 0; i < 32; ++i) bits += (a >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
            p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (pFuncion, sNombre, Actividad, sActividad) VALUES (46, ?, ?, ?)"),
                       {c.section(QLatin1Char(':'), 0, 0), a, bits});
        }
        {
            tAdicionNombresMusica adicion(m);
            for (const QString& t : textos) adicion.Anadir(t.section(QLatin1Char('|'), 0, 0), 46, t.section(QLatin1Char('|'), 1).toInt());
        }
        QCOMPARE(Contactos(p), esperados);
        QVERIFY(!m.QryAgendaMusicaVivo->Active());
    }

    // A contact another user added after this save's contacts were opened: the name is not added
    // again, and the activity it gains is written with the text of the bits the activity
    // filters search (the contact is then listed under its new activity too).
    void contacto_anadido_entretanto_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("previo");  // "Name:Actividad", added after the contacts were opened
        QTest::addColumn<QString>("texto");   // "text|activity"
        QTest::addColumn<QStringList>("esperados");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " composer gains artist"))
                << m << "Carla:2" << "CARLA|0" << QStringList{"Carla:3"};
            QTest::newRow(qPrintable(m + " artist gains record label"))
                << m << "Dan:1" << "Dan, Eve|3" << QStringList{"Dan:9", "Eve:8"};
            QTest::newRow(qPrintable(m + " already an artist")) << m << "Fay:1" << "fay|0" << QStringList{"Fay:1"};
        }
    }
    void contacto_anadido_entretanto() {
        MODULO(p);
        QFETCH(QString, previo);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperados);
        {
            tAdicionNombresMusica adicion(m);
            const qint64 a = previo.section(QLatin1Char(':'), 1).toLongLong();
            QString bits;
            for (int i = 0; i < 32; ++i) bits += (a >> i) & 1 ? QLatin1Char('1') : QLatin1Char('0');
            p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (pFuncion, sNombre, Actividad, sActividad) VALUES (46, ?, ?, ?)"),
                       {previo.section(QLatin1Char(':'), 0, 0), a, bits});
            adicion.Anadir(texto.section(QLatin1Char('|'), 0, 0), 46, texto.section(QLatin1Char('|'), 1).toInt());
        }
        QCOMPARE(Contactos(p), esperados);
        // Listed under the activity just given.
        const int actividad = texto.section(QLatin1Char('|'), 1).toInt();
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica WHERE substr(sActividad, ?, 1) = '1'"),
                        {actividad + 1}),
                 int(esperados.size()));
    }

    // A contact made in its dialog is a music contact (function 46), whether it was typed there,
    // made for the activity an editor was picking, or copied from another.
    void contacto_nuevo_funcion_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("actividad");  // the activity being picked, -1 none
        QTest::addColumn<bool>("copia");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " typed in the dialog")) << m << -1 << false;
            QTest::newRow(qPrintable(m + " while picking composers")) << m << 1 << false;
            QTest::newRow(qPrintable(m + " a copy")) << m << -1 << true;
        }
    }
    void contacto_nuevo_funcion() {
        MODULO(p);
        QFETCH(int, actividad);
        QFETCH(bool, copia);
        // The one to copy: an artist whose row has no function written.
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (sNombre, Actividad, sActividad) VALUES ('Ann', 1, ?)"),
                   {QString(QLatin1Char('1') + QString(31, QLatin1Char('0')))});
        m.QryAgendaMusica->SQL = QStringList{QStringLiteral("select * from BdAgendaMusica"), QStringLiteral("order by sNombre")};
        m.QryAgendaMusica->Open();
        TFormAgendaMusica::Actividad_Seleccion = actividad;
        const auto fin = qScopeGuard([] { TFormAgendaMusica::Actividad_Seleccion = -1; });
        {
            TFormEditarAgendaMusica e(nullptr);
            Responder_Modal_De<TFormEditarAgendaMusica>([&](TFormEditarAgendaMusica* d) {
                if (actividad < 0) {
                    d->edNombre->selectAll();
                    QTest::keyClicks(d->edNombre, QStringLiteral("Nia New"));
                }
                d->BtnAceptarClick();
            });
            QCOMPARE(e.Editar_Registro(2, actividad < 0 ? QString() : QStringLiteral("Nia New"), QString(), copia),
                     int(QDialog::Accepted));
        }
        QCOMPARE(p.Valor(QStringLiteral("SELECT pFuncion FROM BdAgendaMusica WHERE sNombre = 'Nia New'")).toInt(), 46);
        QCOMPARE(p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaMusica WHERE sNombre = 'Nia New'")).toInt(),
                 actividad >= 0 ? 1 << actividad : (copia ? 1 : 0));
    }

    // The shown activities of a contact with the artist and the record-label bits.
    void actividades_texto_data() { Motores(); }
    void actividades_texto() {
        MODULO(p);
        Anadir_Nombres(m, QStringLiteral("Ivy"), 46, 0);
        Anadir_Nombres(m, QStringLiteral("Ivy"), 46, 3);
        m.QryAgendaMusica->Open();
        QVERIFY(m.QryAgendaMusica->Locate(QStringLiteral("sNombre"), {QStringLiteral("Ivy")}));
        QCOMPARE(m.QryAgendaMusica->FieldByName("Actividad").AsInteger(), 9);
        QCOMPARE(m.QryAgendaMusica->FieldByName("sActividades").AsString(), QStringLiteral("Artist, Record label"));
    }

    // Styles go to kind 45 only; countries to their table; a name present in another case is not added.
    void anadir_estilos_paises_data() { Motores(); }
    void anadir_estilos_paises() {
        MODULO(p);
        p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (45, 'Rock')"));
        p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (44, 'Pop')"));
        p.Insertar(QStringLiteral("INSERT INTO BdPaises (sNombre) VALUES (?)"), {QStringLiteral("España")});
        {
            tAdicionNombresMusica adicion(m);
            adicion.Anadir(QStringLiteral("rock, Pop, Jazz (modal)"), 45);
            adicion.Anadir(QStringLiteral("ESPAÑA, Chile"), 26);
        }
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 45")), 3);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 45 AND sNombre = 'Jazz'")), 1);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 44")), 1);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdPaises")), 2);
    }

    // The look-up before each insert is served by the table's name index on each engine (a
    // million contacts are not read through for every name of every save).
    void nombres_por_indice_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("indice");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " styles")) << m << 45 << "bdgrupos_indfuncion";
            QTest::newRow(qPrintable(m + " countries")) << m << 26 << "bdpaises_indnombre";
            QTest::newRow(qPrintable(m + " contacts")) << m << 46 << "bdagendamusica_indnombre";
        }
    }
    void nombres_por_indice() {
        MODULO(p);
        QFETCH(int, funcion);
        QFETCH(QString, indice);
        tConexion& c = m.DbBds->Conexion();
        const bool pg = c.Motor() == tMotor::Postgres;
        if (pg) c.Ejecutar(QStringLiteral("SET enable_seqscan = off"));
        QString plan;
        for (const tFila& f : c.Consultar((pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) +
                                              Sql_Buscar_Nombre_Musica(quint8(funcion), c.Motor()),
                                          {QStringLiteral("Étoile")}))
            plan += f.back().toString() + QLatin1Char('\n');
        if (pg) c.Ejecutar(QStringLiteral("SET enable_seqscan = on"));
        QVERIFY2(plan.contains(indice, Qt::CaseInsensitive), qPrintable(plan));
    }

    // On the server, names added inside a transaction: a present name does not abort it.
    void nombres_en_transaccion() {
        tModuloPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        TFormModuloDatos& m = *p.Modulo;
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (pFuncion, sNombre, Actividad, sActividad) VALUES (46, 'Jo', 1, '1')"));
        {
            tTransaccionBd t(*m.DbBds);
            tAdicionNombresMusica adicion(m);
            adicion.Anadir(QStringLiteral("Jo, Kim"), 46, 1);
            t.Commit();
        }
        QCOMPARE(Contactos(p), (QStringList{"Jo:3", "Kim:2"}));
    }

    // The music conditions: each activity on its field, all four as one part, names exactly.
    void condicion_personas_data() {
        QTest::addColumn<int>("actividad");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("artist") << 1 << "Ann" << "upper(sInterprete) like '%ANN%' ESCAPE '\\'";
        QTest::newRow("composer") << 2 << "Ann" << "upper(sCompositor) like '%ANN%' ESCAPE '\\'";
        QTest::newRow("conductor") << 3 << "Ann" << "upper(sDirector) like '%ANN%' ESCAPE '\\'";
        QTest::newRow("record label") << 4 << "Ann" << "upper(sDiscografica) like '%ANN%' ESCAPE '\\'";
        QTest::newRow("all activities")
            << 0 << "Ann"
            << "upper(sInterprete) like '%ANN%' ESCAPE '\\' or upper(sCompositor) like '%ANN%' ESCAPE '\\' or "
               "upper(sDirector) like '%ANN%' ESCAPE '\\' or upper(sDiscografica) like '%ANN%' ESCAPE '\\'";
        QTest::newRow("quote") << 2 << "L'Atelier" << "upper(sCompositor) like '%L''ATELIER%' ESCAPE '\\'";
        QTest::newRow("percent") << 4 << "50%" << "upper(sDiscografica) like '%50\\%%' ESCAPE '\\'";
        QTest::newRow("no name") << 1 << "" << "";
        QTest::newRow("bad index") << 7 << "Ann" << "";
    }
    void condicion_personas() {
        QFETCH(int, actividad);
        QFETCH(QString, nombre);
        QFETCH(QString, condicion);
        QCOMPARE(Condicion_Persona_Musica(actividad, nombre), condicion);
    }

    // The conditions run on each engine: the albums they find.
    void filtros_musica_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("actividad");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("estado");  // -1 none
        QTest::addColumn<QStringList>("titulos");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " composer with a quote")) << m << 2 << "L'Atelier" << -1 << QStringList{"A"};
            QTest::newRow(qPrintable(m + " label 50%")) << m << 4 << "50%" << -1 << QStringList{"B"};
            QTest::newRow(qPrintable(m + " all activities")) << m << 0 << "Zed" << -1 << QStringList{"A", "C"};
            QTest::newRow(qPrintable(m + " artist only")) << m << 1 << "Zed" << -1 << QStringList{"C"};
            QTest::newRow(qPrintable(m + " listened")) << m << 1 << "" << 0 << QStringList{"A"};
            QTest::newRow(qPrintable(m + " not listened")) << m << 1 << "" << 1 << QStringList{"B", "C"};
        }
    }
    void filtros_musica() {
        MODULO(p);
        QFETCH(int, actividad);
        QFETCH(QString, nombre);
        QFETCH(int, estado);
        QFETCH(QStringList, titulos);
        p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, sCompositor, sDirector, FechaEscucha) VALUES "
                                  "('A', 'L''Atelier, Ann', 'Zed', ?)"),
                   {QDate(2026, 1, 2)});
        p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, sDiscografica) VALUES ('B', '50% Records')"));
        p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, sInterprete, sDiscografica) VALUES ('C', 'Zed', '500 Records')"));
        const tDefinicionModulo d = TFormMusica::Definicion_Musica();
        QStringList partes;
        if (!nombre.isEmpty()) partes << Condicion_Persona_Musica(actividad, nombre);
        const QString est = TFormModuloLista::Condicion_Estado(d, estado, QDate(2026, 3, 1));
        if (!est.isEmpty()) partes << est;
        QCOMPARE(TFormModuloLista::Estados(d).mid(0, 2), (QStringList{"Album listened", "Album not listened"}));
        tQuery q(*m.DbBds, QStringLiteral("QryPrueba"));
        q.SQL = QStringList{QStringLiteral("select * from BdMusica"),
                            QStringLiteral("where (") + partes.join(QStringLiteral(") and (")) + QLatin1Char(')'),
                            QStringLiteral("order by sTitulo")};
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) r << q.FieldByName("sTitulo").AsString();
        QCOMPARE(r, titulos);
    }

    // Deleting an album with songs asks about them: Yes deletes them, No leaves them without album.
    void borrar_album_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("si");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::newRow(qPrintable(QLatin1String(motor) + QStringLiteral(" yes"))) << QString::fromLatin1(motor) << true;
            QTest::newRow(qPrintable(QLatin1String(motor) + QStringLiteral(" no"))) << QString::fromLatin1(motor) << false;
        }
    }
    void borrar_album() {
        MODULO(p);
        QFETCH(bool, si);
        const qint64 id = Album(p, QStringLiteral("Twelve"), 12);
        Album(p, QStringLiteral("Zother"), 2);
        Abrir_Lista(m);
        QVERIFY(m.QryMusica->Locate(QStringLiteral("Id"), {id}));
        TFormEditarMusica e;
        // The deletion's own question, then the songs'.
        tGrabadorAvisos avisos({true, si});
        // Deleted without the dialog shown: the songs are counted all the same.
        QVERIFY(e.Editar_Registro(3, false));
        QCOMPARE(avisos.Cuantos(QStringLiteral("Do you want to delete the 12 songs contained in the album?")), 1);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusica")), 1);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")), si ? 2 : 14);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum IS NULL")), si ? 0 : 12);
    }

    // A new album's songs wait under a provisional key: kept with the album when it is saved,
    // asked about when it is abandoned.
    void album_nuevo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("final");  // 0 saved, 1 abandoned Yes, 2 abandoned No
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " saved")) << m << 0;
            QTest::newRow(qPrintable(m + " abandoned, delete")) << m << 1;
            QTest::newRow(qPrintable(m + " abandoned, unlink")) << m << 2;
        }
    }
    void album_nuevo() {
        MODULO(p);
        QFETCH(int, final);
        // Another album takes the key the new one would have been expected to get.
        const qint64 otro = Album(p, QStringLiteral("Other"), 1);
        Abrir_Lista(m);
        TFormEditarMusica e;
        qint64 clave = 0;
        tGrabadorAvisos avisos({final == 1});
        const bool ok = Con_Dialogo(e, 2, [&](TFormEditarMusica* d) {
            clave = d->Clave_Album();
            QVERIFY(clave < 0);
            for (int i = 1; i <= 3; ++i)
                p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo) VALUES (?, ?, ?)"),
                           {clave, i, QStringLiteral("New %1").arg(i)});
            d->Refrescar_Canciones();
            if (final == 0) {
                d->edTitulo->Escribir_Texto(QStringLiteral("Brand new"));
                d->BtnAceptarClick();
            } else {
                d->reject();
            }
        });
        QCOMPARE(ok, final == 0);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum < 0")), 0);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {otro}), 1);
        if (final == 0) {
            const qint64 nuevo = p.Valor(QStringLiteral("SELECT Id FROM BdMusica WHERE sTitulo = 'Brand new'")).toLongLong();
            QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {nuevo}), 3);
            QCOMPARE(Cuenta(p, QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {nuevo}), 3);
            QCOMPARE(avisos.Cuantos(QStringLiteral("songs contained in the album")), 0);
        } else {
            QCOMPARE(avisos.Cuantos(QStringLiteral("Do you want to delete the 3 songs contained in the album?")), 1);
            QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")), final == 1 ? 1 : 4);
        }
    }

    // A new album with MP3 files read in and a song typed, saved without a title: the save is
    // refused with its reason, and the user's cancel (the Cancel button, Escape, the window's
    // close) then asks whether to drop the changes (No, the box's default, keeps the editor
    // open) and, answered Yes, closes the editor leaving neither the album nor any of its songs.
    void album_nuevo_sin_titulo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("cierre");  // 0 Cancel button, 1 Escape, 2 the window closed
        for (const char* motor : {"sqlite", "postgres"})
            for (const auto& [nombre, cierre] : {std::pair{"cancel", 0}, std::pair{"escape", 1}, std::pair{"close", 2}})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(motor), QLatin1String(nombre))))
                    << QString::fromLatin1(motor) << cierre;
    }
    void album_nuevo_sin_titulo() {
        MODULO(p);
        QFETCH(int, cierre);
        QTemporaryDir mp3;
        for (int i = 0; i < 3; ++i) {
            trEtiquetaPrueba etiqueta;
            etiqueta.Version = 3;
            etiqueta.Titulo = QStringLiteral("Imported %1").arg(i);
            QVERIFY(Escribir_Mp3(mp3.filePath(QStringLiteral("%1.mp3").arg(i)), Audio_Mpeg(20), etiqueta));
        }
        const int albumes = Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusica"));
        const int canciones = Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones"));
        Abrir_Lista(m);
        TFormEditarMusica e;
        tGrabadorAvisos avisos;
        bool abierto_tras_guardar = false, abierto_tras_cancelar = true;
        int en_album = 0;
        const bool ok = Con_Dialogo(e, 2, [&](TFormEditarMusica* d) {
            d->PageControl->setCurrentWidget(d->tsCanciones);
            TFormMusicaCancionesAlbum* lista = d->FormMusicaCancionesAlbumEd;
            // The import's question answered Yes.
            avisos.Responder(true);
            QCOMPARE(d->Importar_Carpeta(mp3.path()).Anadidas, 3);
            Responder_Modal_De<TFormEditarCancion>([](TFormEditarCancion* C) {
                C->edTitulo->Escribir_Texto(QStringLiteral("Typed"));
                C->BtnAceptarClick();
            });
            QVERIFY(lista->AccCrear->isEnabled());
            lista->AccCrear->trigger();
            en_album = lista->Num_Canciones();
            d->PageControl->setCurrentWidget(d->tsDatos);
            avisos.Avisos.clear();
            avisos.Textos.clear();
            d->BtnAceptarClick();
            abierto_tras_guardar = d->isVisible();
            QCOMPARE(avisos.Cuantos(QStringLiteral("This field cannot be empty")), 1);
            // Yes, drop the changes; Yes, delete the songs read in for the album.
            avisos.Responder(true);
            avisos.Responder(true);
            switch (cierre) {
                case 0: d->BtnCancelar->click(); break;
                case 1: QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape); break;
                default: d->close(); break;
            }
            QCoreApplication::processEvents();
            abierto_tras_cancelar = d->isVisible();
        });
        QVERIFY(!ok);
        QCOMPARE(en_album, 4);
        QVERIFY2(abierto_tras_guardar, "a save refused keeps the editor open");
        QVERIFY2(!abierto_tras_cancelar, "the cancel closes the editor");
        QCOMPARE(avisos.Cuantos(QStringLiteral("Do you want to CANCEL the modifications made to this record?")), 1);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusica")), albumes);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")), canciones);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum IS NULL OR pAlbum < 0")), 0);
    }

    // Two users adding an album with songs at once: each album ends with exactly its own songs.
    void dos_usuarios() {
        tModuloPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        TFormModuloDatos& m = *p.Modulo;
        std::unique_ptr<TFormModuloDatos> otro = p.Otro_Usuario();
        TFormModuloDatos* usuarios[] = {&m, otro.get()};
        qint64 claves[2];
        for (int u = 0; u < 2; ++u) {
            claves[u] = Nueva_Clave_Provisional(*usuarios[u]);
            for (int i = 1; i <= 2 + u; ++i)
                usuarios[u]->DbBds->Ejecutar_Sql(
                    QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo) VALUES (?, ?, ?)"),
                    {claves[u], i, QStringLiteral("U%1 %2").arg(u).arg(i)});
        }
        QVERIFY(claves[0] != claves[1]);
        // Both saves overlap: each inserts its album and moves its songs in one transaction.
        tTransaccionBd t0(*m.DbBds), t1(*otro->DbBds);
        qint64 ids[2];
        for (int u = 0; u < 2; ++u) {
            ids[u] = usuarios[u]->DbBds->Conexion()
                         .Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo) VALUES (?)"), {QStringLiteral("Album %1").arg(u)},
                                   QStringLiteral("Id"))
                         .toLongLong();
            Trasladar_Canciones(*usuarios[u], claves[u], ids[u]);
        }
        t1.Commit();
        t0.Commit();
        for (int u = 0; u < 2; ++u) {
            QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {ids[u]}), 2 + u);
            QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ? AND sTitulo LIKE ?"),
                            {ids[u], QStringLiteral("U%1 %").arg(u)}),
                     2 + u);
        }
    }

    // Songs a run left under a provisional key are unlinked at the next start; on the server only
    // the user's own (another user may be adding an album right now).
    void huerfanas_data() { Motores(); }
    void huerfanas() {
        MODULO(p);
        const bool servidor = motor == QLatin1String("postgres");
        const qint64 id = Album(p, QStringLiteral("Kept"), 2);
        p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, pUsuario, sTitulo) VALUES (-77, ?, 'Left')"),
                   {Id_Usuario_Actual});
        p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, pUsuario, sTitulo) VALUES (-78, 99, 'Busy')"));
        QCOMPARE(Desvincular_Canciones_Huerfanas(m), servidor ? 1 : 2);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum IS NULL")), servidor ? 1 : 2);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}), 2);
    }

    // A song deleted while the album was edited, then the edit cancelled: the count follows.
    void num_canciones_cancelado_data() { Motores(); }
    void num_canciones_cancelado() {
        MODULO(p);
        const qint64 id = Album(p, QStringLiteral("Three"), 3);
        Abrir_Lista(m);
        QVERIFY(m.QryMusica->Locate(QStringLiteral("Id"), {id}));
        TFormEditarMusica e;
        Con_Dialogo(e, 1, [&](TFormEditarMusica* d) {
            QCOMPARE(d->FormMusicaCancionesAlbumEd->Num_Canciones(), 3);
            p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM BdMusicaCanciones WHERE Pista = 2"));
            d->reject();
        });
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {id}), 2);
    }

    // Deleting the listed albums: only the albums actually deleted lose their songs.
    void albumes_borrados_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("borrados");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::newRow(qPrintable(QLatin1String(motor) + QStringLiteral(" all five"))) << QString::fromLatin1(motor) << 5;
            QTest::newRow(qPrintable(QLatin1String(motor) + QStringLiteral(" stopped after two")))
                << QString::fromLatin1(motor) << 2;
        }
    }
    void albumes_borrados() {
        MODULO(p);
        QFETCH(int, borrados);
        QVector<qint64> ids;
        for (int i = 0; i < 5; ++i) ids << Album(p, QStringLiteral("A%1").arg(i), 2);
        for (int i = 0; i < borrados; ++i) p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM BdMusica WHERE Id = ?"), {ids[i]});
        const QVector<qint64> idos = Albumes_Borrados(m, ids);
        QCOMPARE(idos, ids.mid(0, borrados));
        Soltar_Canciones_Albumes(m, idos, false);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum IS NULL")), 2 * borrados);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")), 10);
    }

    // A CD entry into the album's songs.
    void pistas_cddb_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("modificar");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("canciones");  // "track|title|artist|composer"
        QTest::addColumn<QStringList>("contactos");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " keep existing, artists"))
                << m << false << 1
                << QStringList{"7|intro|Old|", "2|Song Two|Ann|", "3|Three|Band|"}
                << QStringList{"Ann:1"};
            QTest::newRow(qPrintable(m + " overwrite, composers"))
                << m << true << 2
                << QStringList{"1|INTRO|Band|", "2|Song Two|Band|Ann", "3|Three|Band|"} << QStringList{"Ann:2"};
        }
    }
    void pistas_cddb() {
        MODULO(p);
        QFETCH(bool, modificar);
        QFETCH(int, tipo);
        QFETCH(QStringList, canciones);
        QFETCH(QStringList, contactos);
        const qint64 id = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo) VALUES ('CD')"));
        p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo, sInterprete) VALUES (?, 7, 'intro', 'Old')"),
                   {id});
        trInfoAlbum info;
        info.Pistas = {{QStringLiteral("INTRO"), 61}, {QStringLiteral("Ann / Song Two"), 185}, {QStringLiteral(" Three "), 3600}};
        trDatosAlbumPistas album;
        album.Album = id;
        album.Interprete = QStringLiteral("Band");
        album.Estilo = QStringLiteral("Rock");
        album.Anio = QStringLiteral("1999");
        tTabla& t = *m.TblMusicaCancionesAlbum;
        t.SetFilter(QStringLiteral("pAlbum = %1").arg(id));
        t.SetFiltered(true);
        t.Open();
        const QStringList personas = Escribir_Pistas_CDDB(m, t, info, album, tipo, modificar);
        {
            tAdicionNombresMusica a(m);
            for (const QString& x : personas) a.Anadir(x, 46, tipo == 1 ? 0 : 1);
        }
        t.Close();
        tQuery q(*m.DbBds, QStringLiteral("QryPrueba"));
        q.SQL = QStringList{QStringLiteral("select * from BdMusicaCanciones where pAlbum = %1 order by sTitulo").arg(id)};
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(q.FieldByName("Pista").AsString(), q.FieldByName("sTitulo").AsString(),
                          q.FieldByName("sInterprete").AsString(), q.FieldByName("sCompositor").AsString());
        r.sort(Qt::CaseInsensitive);
        canciones.sort(Qt::CaseInsensitive);
        QCOMPARE(r, canciones);
        QCOMPARE(Contactos(p), contactos);
        if (modificar) {
            q.Locate(QStringLiteral("sTitulo"), {QStringLiteral("Three")});
            QCOMPARE(q.FieldByName("Anio").AsInteger(), 1999);
            QCOMPARE(q.FieldByName("sEstilo").AsString(), QStringLiteral("Rock"));
            const QVariant d = q.FieldByName("Duracion").Value();
            const QTime hora = d.toTime().isValid() ? d.toTime() : d.toDateTime().time();
            QCOMPARE(hora, QTime(1, 0));
        }
    }

    // A track that cannot be written leaves none of the CD's songs, and says which one failed.
    void pista_fallida_data() { Motores(); }
    void pista_fallida() {
        MODULO(p);
        const qint64 id = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo) VALUES ('CD')"));
        trInfoAlbum info;
        info.Pistas = {{QStringLiteral("One"), 60}, {QStringLiteral("Two"), 60}, {QStringLiteral("Boom"), 60}};
        trDatosAlbumPistas album;
        album.Album = id;
        tTabla& t = *m.TblMusicaCancionesAlbum;
        t.SetFilter(QStringLiteral("pAlbum = %1").arg(id));
        t.SetFiltered(true);
        t.Open();
        const tDataset::tEvento antes = t.BeforePost;
        t.BeforePost = [antes](tDataset& D) {
            if (D.FieldByName(QStringLiteral("sTitulo")).AsString() == QLatin1String("Boom")) throw std::runtime_error("refused");
            if (antes) antes(D);
        };
        bool fallo = false;
        try {
            Escribir_Pistas_CDDB(m, t, info, album, 0, false);
        } catch (const tErrorPista& e) {
            fallo = true;
            QCOMPARE(e.Pista, 3);
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("Track 3")));
        }
        t.BeforePost = antes;
        t.Close();
        QVERIFY(fallo);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")), 0);
    }

    void cortar_y_separar() {
        QString persona, titulo;
        Separar_Pista(QStringLiteral(" Ann Lee  /  Song / Part "), persona, titulo);
        QCOMPARE(persona, QStringLiteral("Ann Lee"));
        QCOMPARE(titulo, QStringLiteral("Song / Part"));
        Separar_Pista(QStringLiteral("  Plain "), persona, titulo);
        QVERIFY(persona.isEmpty());
        QCOMPARE(titulo, QStringLiteral("Plain"));
        const QString largo = QString(74, QLatin1Char('a')) + QString::fromUtf8("😀") + QStringLiteral("b");
        QCOMPARE(Cortar_Texto(largo, 75), QString(74, QLatin1Char('a')));
        QCOMPARE(Cortar_Texto(QStringLiteral("short"), 75), QStringLiteral("short"));
    }

    // The CD's album fields through the editor: empty ones filled, full ones kept unless overwriting.
    void datos_cddb_editor_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("modificar");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::newRow(qPrintable(QLatin1String(motor) + QStringLiteral(" keep"))) << QString::fromLatin1(motor) << false;
            QTest::newRow(qPrintable(QLatin1String(motor) + QStringLiteral(" overwrite"))) << QString::fromLatin1(motor) << true;
        }
    }
    void datos_cddb_editor() {
        MODULO(p);
        QFETCH(bool, modificar);
        Abrir_Lista(m);
        TFormEditarMusica e;
        trInfoAlbum info;
        info.Titulo = QStringLiteral("From the net");
        info.Anio = QStringLiteral("2001");
        info.Estilo = QStringLiteral("Jazz");
        info.Interprete = QStringLiteral("Quartet");
        info.Duracion = QStringLiteral("42");
        info.Pistas = {{QStringLiteral("Alpha"), 100}, {QStringLiteral("Beta"), 200}};
        QVERIFY(Con_Dialogo(e, 2, [&](TFormEditarMusica* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Typed"));
            d->Aplicar_Datos_CDDB(info, 0, modificar);
            QCOMPARE(d->edTitulo->text(), modificar ? QStringLiteral("From the net") : QStringLiteral("Typed"));
            QCOMPARE(d->edEstilo->text(), QStringLiteral("Jazz"));
            QCOMPARE(d->edEstilo->palette().color(QPalette::Text), QColor(128, 0, 0));
            if (modificar) QCOMPARE(d->edTitulo->palette().color(QPalette::Text), QColor(255, 0, 0));
            QCOMPARE(d->FormMusicaCancionesAlbumEd->Num_Canciones(), 2);
            d->BtnAceptarClick();
        }));
        const qint64 id = p.Valor(QStringLiteral("SELECT MAX(Id) FROM BdMusica")).toLongLong();
        QCOMPARE(p.Valor(QStringLiteral("SELECT sTitulo FROM BdMusica WHERE Id = ?"), {id}).toString(),
                 modificar ? QStringLiteral("From the net") : QStringLiteral("Typed"));
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT Anio FROM BdMusica WHERE Id = ?"), {id}), 2001);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {id}), 2);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {id}), 2);
        // The artist and the style the look-up wrote reach their lists with the save, as typed
        // ones do.
        QCOMPARE(Contactos(p), QStringList{QStringLiteral("Quartet:1")});
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 45 AND sNombre = 'Jazz'")), 1);
    }

    // The CD look-up only fills an album that can be changed: new and edit, not view.
    void boton_cddb_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("activo");
        QTest::newRow("view") << QStringLiteral("sqlite") << 0 << false;
        QTest::newRow("edit") << QStringLiteral("sqlite") << 1 << true;
        QTest::newRow("new") << QStringLiteral("sqlite") << 2 << true;
    }
    void boton_cddb() {
        MODULO(p);
        QFETCH(int, modo);
        QFETCH(bool, activo);
        const qint64 id = Album(p, QStringLiteral("Three"), 3);
        Abrir_Lista(m);
        QVERIFY(m.QryMusica->Locate(QStringLiteral("Id"), {id}));
        TFormEditarMusica e;
        bool visto = false;
        Con_Dialogo(e, modo, [&](TFormEditarMusica* d) {
            visto = true;
            QCOMPARE(d->BtnCDDB->isEnabled(), activo);
            d->reject();
        });
        QVERIFY(visto);
    }

    // A collection's defaults fill the album's empty style, label and price only.
    void defectos_coleccion_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QVariant>("precio");
        QTest::addColumn<bool>("borrada");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " with a price")) << m << QVariant(12.5) << false;
            QTest::newRow(qPrintable(m + " without price")) << m << QVariant() << false;
            QTest::newRow(qPrintable(m + " deleted meanwhile")) << m << QVariant(12.5) << true;
        }
    }
    void defectos_coleccion() {
        MODULO(p);
        QFETCH(QVariant, precio);
        QFETCH(bool, borrada);
        const qint64 col = p.Insertar(
            QStringLiteral("INSERT INTO BdColeccionesMusica (sNombre, sEstilo, sDiscografica, Precio) VALUES ('Jazz Masters', 'Jazz', 'Blue', ?)"),
            {precio});
        Abrir_Lista(m);
        TFormEditarMusica e;
        QVERIFY(Con_Dialogo(e, 2, [&](TFormEditarMusica* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Album"));
            d->edDiscografica->Escribir_Texto(QStringLiteral("Typed label"));
            if (borrada) p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM BdColeccionesMusica"));
            d->Dataset()->FieldByName(QStringLiteral("pColeccion")).SetValue(col);
            d->Aplicar_Defectos_Coleccion();
            d->BtnAceptarClick();
        }));
        QCOMPARE(p.Valor(QStringLiteral("SELECT sEstilo FROM BdMusica")).toString(), borrada ? QString() : QStringLiteral("Jazz"));
        QCOMPARE(p.Valor(QStringLiteral("SELECT sDiscografica FROM BdMusica")).toString(), QStringLiteral("Typed label"));
        const QVariant precio_album = p.Valor(QStringLiteral("SELECT PrecioCompra FROM BdMusica"));
        if (precio.isValid() && !borrada)
            QCOMPARE(precio_album.toDouble(), 12.5);
        else
            QVERIFY(precio_album.isNull());
    }

    // The collections' list: the number of discs centred in the table, the price read as money
    // (on the cards lined up with the texts around it), the cards' numbers plain.
    void lista_colecciones_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("vista");  // 0 table, 1 cards
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("alineacion");
        QTest::addColumn<QString>("texto");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " discs centred")) << m << 0 << "NumDiscos" << int(Qt::AlignHCenter) << "2";
            QTest::newRow(qPrintable(m + " price as money")) << m << 0 << "Precio" << int(Qt::AlignRight) << "24.90";
            QTest::newRow(qPrintable(m + " price on the cards")) << m << 1 << "Precio" << int(Qt::AlignLeft) << "24.90";
            QTest::newRow(qPrintable(m + " discs on the cards")) << m << 1 << "NumDiscos" << int(Qt::AlignLeft) << "2";
        }
    }
    void lista_colecciones() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        QFETCH(int, vista);
        QFETCH(QString, campo);
        QFETCH(int, alineacion);
        QFETCH(QString, texto);
        p.Insertar(QStringLiteral("INSERT INTO BdColeccionesMusica (sNombre, NumDiscos, Precio) VALUES ('Jazz Masters', 2, 24.9)"));
        TFormColeccionesMusica w(nullptr, 47, 0, false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.cxGrid);
        tColumnaGrid* c = w.cxGrid->Views(vista)->GetColumnByFieldName(campo);
        QVERIFY(c);
        const QVariant valor = w.Ds->DataSet()->FieldByName(campo).Value();
        QVERIFY2(Texto_Editor(c->Properties(), valor).contains(texto), qPrintable(Texto_Editor(c->Properties(), valor)));
        if (auto* t = dynamic_cast<tVistaTablaGrid*>(w.cxGrid->Views(vista))) {
            // What the table shows: the cell's own text and alignment.
            const QModelIndex i = t->Tabla()->model()->index(0, c->Index());
            QCOMPARE(i.data().toString().trimmed(), Texto_Editor(c->Properties(), valor).trimmed());
            QCOMPARE(i.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, Qt::Alignment(alineacion));
        } else {
            QCOMPARE(c->Alineacion_Horizontal(), Qt::Alignment(alineacion));
        }
        w.close();
    }

    // The pickers' buttons are speed buttons: Tab goes from a name field to the next field, in
    // the album editor and in the collection editor alike.
    void tab_campos_nombres_data() {
        QTest::addColumn<bool>("album");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("siguiente");
        QTest::newRow("album artist") << true << "edInterprete" << "edAnio";
        QTest::newRow("album style") << true << "edEstilo" << "edPais";
        QTest::newRow("album composer") << true << "edCompositor" << "edDirector";
        QTest::newRow("album conductor") << true << "edDirector" << "edDiscografica";
        QTest::newRow("album web") << true << "edWeb" << "edPuntuacion";
        QTest::newRow("collection style") << false << "edEstilo" << "edDiscografica";
        QTest::newRow("collection record label") << false << "edDiscografica" << "edNumDiscos";
    }
    void tab_campos_nombres() {
        QFETCH(bool, album);
        QFETCH(QString, campo);
        QFETCH(QString, siguiente);
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QString hallado = QStringLiteral("(not shown)");
        const auto paso = [&](QDialog* d) {
            auto* edit = d->findChild<QWidget*>(campo);
            QVERIFY(edit);
            // The field's page is brought forward, as the user does before pressing Tab.
            for (QWidget* w = edit; w && w != d; w = w->parentWidget())
                if (auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget())) pila->setCurrentWidget(w);
            QVERIFY(edit->isVisibleTo(d));
            QWidget* n = Siguiente_Por_Tab(d, edit);
            hallado = n ? n->objectName() : QStringLiteral("(none)");
        };
        if (album) {
            Abrir_Lista(m);
            TFormEditarMusica e;
            Con_Dialogo(e, 2, [&](TFormEditarMusica* d) { paso(d); });
        } else {
            m.TblColeccionesMusica->Open();
            TFormEditarColeccionMusica e;
            Con_Dialogo_De<TFormEditarColeccionMusica>([&] { return e.Editar_Registro(2); },
                                                       [&](TFormEditarColeccionMusica* d) { paso(d); });
        }
        QCOMPARE(hallado, siguiente);
    }

    // A saved album's names reach the reference tables; nothing when no name field changed.
    void nombres_tras_guardar_data() { Motores(); }
    void nombres_tras_guardar() {
        MODULO(p);
        Abrir_Lista(m);
        TFormEditarMusica e;
        QVERIFY(Con_Dialogo(e, 2, [&](TFormEditarMusica* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Album"));
            d->edInterprete->Escribir_Texto(QStringLiteral("Ann, Bob (guest)"));
            d->edDiscografica->Escribir_Texto(QStringLiteral("Blue"));
            d->edEstilo->Escribir_Texto(QStringLiteral("Bop"));
            d->BtnAceptarClick();
        }));
        QCOMPARE(Contactos(p), (QStringList{"Ann:1", "Blue:8", "Bob:1"}));
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE pFuncion = 45 AND sNombre = 'Bop'")), 1);
        // Edited again without touching a name field: nothing is added.
        p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM BdAgendaMusica"));
        Abrir_Lista(m);
        QVERIFY(Con_Dialogo(e, 1, [&](TFormEditarMusica* d) {
            d->edCodigo->Escribir_Texto(QStringLiteral("X1"));
            d->BtnAceptarClick();
        }));
        QCOMPARE(Contactos(p), QStringList{});
    }

    // The name fields' pickers: the button (or the first key typed into an empty field) opens
    // the value picker on the field's list, its name goes into the field, and the saved album
    // hands it on to its reference table. Contacts are offered for the field's activity only.
    void selector_valores_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("lista");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString mt = QString::fromLatin1(motor);
            QTest::newRow(qPrintable(mt + " composer")) << mt << "BtnSelecCompositor" << "" << "edCompositor" << "Zed" << 1;
            QTest::newRow(qPrintable(mt + " style")) << mt << "BtnSelecEstilo" << "" << "edEstilo" << "Bop" << -1;
            QTest::newRow(qPrintable(mt + " country")) << mt << "BtnSelecNacionalidad" << "" << "edPais" << "Peru" << -1;
        }
        QTest::newRow("typed artist") << "sqlite" << "" << "Y" << "edInterprete" << "Yves" << 1;
    }
    void selector_valores() {
        MODULO(p);
        QFETCH(QString, boton);
        QFETCH(QString, tecla);
        QFETCH(QString, campo);
        QFETCH(QString, nombre);
        QFETCH(int, lista);
        // Zed is a composer (bit 1), Yves an artist (bit 0), Ann both: the lists they belong to.
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (sNombre, Actividad, sActividad) VALUES ('Zed', 2, ?)"),
                   {QString(QStringLiteral("01") + QString(30, QLatin1Char('0')))});
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (sNombre, Actividad, sActividad) VALUES ('Yves', 1, ?)"),
                   {QString(QStringLiteral("1") + QString(31, QLatin1Char('0')))});
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (sNombre, Actividad, sActividad) VALUES ('Ann', 3, ?)"),
                   {QString(QStringLiteral("11") + QString(30, QLatin1Char('0')))});
        p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (45, 'Bop')"));
        p.Insertar(QStringLiteral("INSERT INTO BdPaises (sNombre) VALUES ('Peru')"));
        Abrir_Lista(m);
        TFormEditarMusica e;
        bool elegido = false;
        QVERIFY(Con_Dialogo(e, 2, [&](TFormEditarMusica* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Picked"));
            for (QToolButton* b : {d->BtnSelecInterprete, d->BtnSelecCompositor, d->BtnSelecEstilo, d->BtnSelecNacionalidad})
                QVERIFY(b->isEnabled());
            auto* edit = d->findChild<tDBEdit*>(campo);
            QVERIFY(edit);
            Responder_Modal_De<TFormSeleccionarValoresBd>([&](TFormSeleccionarValoresBd* f) {
                // A failed check leaves the picker: it is closed, or the suite would wait on it.
                struct tCerrar {
                    QDialog* d;
                    ~tCerrar() { if (d->isVisible()) d->reject(); }
                } cerrar{f};
                // The picker is found as soon as it is the modal window, which comes before the
                // window system makes it the active one: until its name field has the keyboard
                // focus, the add buttons cannot take the focus from the name and do nothing.
                QTRY_VERIFY(f->luNombre->hasFocus());
                QVERIFY(f->windowTitle().startsWith(QStringLiteral("Select ")));
                QCOMPARE(f->Control.data(), static_cast<QWidget*>(edit));
                // The key typed starts the search: the list stands on the first name it begins.
                if (!tecla.isEmpty())
                    QTRY_VERIFY2(f->luNombre->currentText().startsWith(tecla), qPrintable(f->luNombre->currentText()));
                if (lista >= 0) {
                    tDataset* l = f->luNombre->ListSource()->DataSet();
                    QStringList nombres;
                    for (l->First(); !l->Eof(); l->Next()) nombres << l->FieldByName("sNombre").AsString();
                    nombres.sort();
                    QCOMPARE(nombres, tecla.isEmpty() ? QStringList({"Ann", "Zed"}) : QStringList({"Ann", "Yves"}));
                }
                f->luNombre->setEditText(nombre);
                if (tecla.isEmpty()) {
                    // A whole name typed is asked of the name index: the list is not read for it.
                    QVERIFY(f->luNombre->Confirmar_Texto());
                    QCOMPARE(f->luNombre->currentText(), nombre);
                    QVERIFY(!f->luNombre->Lista_Leida());
                }
                elegido = f->BtnAceptarClick(f->BtnAceptarCerrar);
            });
            if (tecla.isEmpty()) {
                d->findChild<QToolButton*>(boton)->click();
            } else {
                edit->setFocus();
                QTest::keyClick(edit, tecla.at(0).toLatin1(), Qt::ShiftModifier);
            }
            QVERIFY(elegido);
            QCOMPARE(edit->text(), nombre);
            d->BtnAceptarClick();
        }));
        // The field's column: "edPais" shows sPais.
        const QString columna = QLatin1Char('s') + campo.mid(2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT %1 FROM BdMusica WHERE sTitulo = 'Picked'").arg(columna)).toString(), nombre);
    }

    // In view mode the pickers are off.
    void selector_vista() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        Album(p, QStringLiteral("Seen"), 0);
        Abrir_Lista(m);
        TFormEditarMusica e;
        bool visto = false;
        Con_Dialogo(e, 0, [&](TFormEditarMusica* d) {
            visto = true;
            QVERIFY(!d->BtnSelecInterprete->isEnabled());
            QVERIFY(!d->BtnSelecEstilo->isEnabled());
            d->reject();
        });
        QVERIFY(visto);
    }

    // The music contacts' activity filter: kept at 12148/12150 when the window closes, chosen
    // again when it opens; the list shows only the contacts with that activity.
    void ajustes_contactos() {
        tModuloPrueba p(QStringLiteral("sqlite"), tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        TFormModuloDatos& m = *p.Modulo;
        Anadir_Nombres(m, QStringLiteral("Ann"), 46, 0);
        Anadir_Nombres(m, QStringLiteral("Bob"), 46, 1);
        Opciones.fRecordarParametros = 1;
        const auto* b = reinterpret_cast<const unsigned char*>(&Opciones);
        {
            TFormAgendaMusica w(nullptr, 46, 0, false);
            w.show();
            QTest::qWait(50);
            w.Elegir_Actividad(1);
            QCOMPARE(m.QryAgendaMusica->RecordCount(), 1);
            QCOMPARE(m.QryAgendaMusica->FieldByName("sNombre").AsString(), QStringLiteral("Bob"));
            w.close();
        }
        QCOMPARE(int(b[12148]), 255);
        QCOMPARE(qFromLittleEndian<qint32>(b + 12150), 1);
        TFormAgendaMusica w(nullptr, 46, 0, false);
        w.show();
        QTest::qWait(50);
        QCOMPARE(w.cbActividad->currentIndex(), 1);
        QCOMPARE(m.QryAgendaMusica->RecordCount(), 1);
        w.close();
    }

    // The data module builds the contacts' and the songs' lists with the grid of the window that
    // shows them: with two such windows open, whichever closes first, the hook hands out the
    // grid of the one still open, and nothing once both have gone (never a grid that is gone).
    void grid_de_la_ventana_viva_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<bool>("primera_antes");
        QTest::newRow("contacts, closed in the order opened") << 46 << true;
        QTest::newRow("contacts, the later one closed first") << 46 << false;
        QTest::newRow("songs, closed in the order opened") << 48 << true;
        QTest::newRow("songs, the later one closed first") << 48 << false;
    }
    void grid_de_la_ventana_viva() {
        QFETCH(int, funcion);
        QFETCH(bool, primera_antes);
        tModuloPrueba p(QStringLiteral("sqlite"), tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        TFormModuloDatos& m = *p.Modulo;
        Opciones.fRecordarParametros = 0;
        std::function<tGrid*()> TFormModuloDatos::*gancho =
            funcion == 46 ? &TFormModuloDatos::Grid_Agenda_Musica : &TFormModuloDatos::Grid_Musica_Canciones;
        const auto crear = [funcion]() -> std::unique_ptr<tFormMdi> {
            if (funcion == 46) return std::make_unique<TFormAgendaMusica>(nullptr, 46, 0, false);
            return std::make_unique<TFormMusicaCanciones>(nullptr);
        };
        const auto grid = [&m, gancho]() -> tGrid* { return (m.*gancho) ? (m.*gancho)() : nullptr; };
        std::unique_ptr<tFormMdi> primera = crear();
        std::unique_ptr<tFormMdi> segunda = crear();
        QCOMPARE(grid(), segunda->cxGrid);
        if (primera_antes) {
            primera.reset();
            QCOMPARE(grid(), segunda->cxGrid);
            segunda.reset();
        } else {
            segunda.reset();
            QCOMPARE(grid(), primera->cxGrid);
            primera.reset();
        }
        QCOMPARE(grid(), static_cast<tGrid*>(nullptr));
        // A window opened afterwards holds it again.
        std::unique_ptr<tFormMdi> otra = crear();
        QCOMPARE(grid(), otra->cxGrid);
    }

    // Backspace or Delete in the contacts' activity combo removes the activity filter; Delete
    // there is not the window's command that deletes the current contact.
    void tecla_filtro_contactos_data() {
        QTest::addColumn<int>("tecla");
        QTest::newRow("delete") << int(Qt::Key_Delete);
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
    }
    void tecla_filtro_contactos() {
        QFETCH(int, tecla);
        tModuloPrueba p(QStringLiteral("sqlite"), tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        TFormModuloDatos& m = *p.Modulo;
        Anadir_Nombres(m, QStringLiteral("Ann"), 46, 0);
        Anadir_Nombres(m, QStringLiteral("Bob"), 46, 1);
        Opciones.fRecordarParametros = 0;
        TFormAgendaMusica w(nullptr, 46, 0, false);
        // The delete command's key, as the main window gives it to the active list.
        int borrados = 0;
        auto* borrar = new QAction(&w);
        borrar->setShortcut(QKeySequence(Qt::Key_Delete));
        connect(borrar, &QAction::triggered, &w, [&borrados] { ++borrados; });
        w.addAction(borrar);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Elegir_Actividad(1);
        QCOMPARE(m.QryAgendaMusica->RecordCount(), 1);
        QVERIFY(w.BtnSupFiltroActividad->isEnabled());
        w.activateWindow();
        w.cbActividad->setFocus();
        QTRY_VERIFY(w.cbActividad->hasFocus());
        QTest::keyClick(w.cbActividad, Qt::Key(tecla));
        QCOMPARE(borrados, 0);
        QVERIFY(w.cbActividad->currentText().isEmpty());
        QVERIFY(!w.BtnSupFiltroActividad->isEnabled());
        QCOMPARE(m.QryAgendaMusica->RecordCount(), 2);
        QCOMPARE(Cuenta(p, QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica")), 2);
        // Elsewhere in the window the key is still the delete command's.
        w.cxGrid->setFocus();
        QTRY_VERIFY(w.cxGrid->hasFocus() || w.cxGrid->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(borrados, 1);
        w.close();
    }

    // The songs page: its list is made when the page first shows an album, shows that album's
    // songs in track order, and follows the albums list to an album with other songs and to one
    // without any, its columns as they were.
    void pagina_canciones_data() { Motores(); }
    void pagina_canciones() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        tGrabadorAvisos avisos;
        const qint64 a = Album(p, QStringLiteral("A"), 3), b = Album(p, QStringLiteral("B"), 5),
                     c = Album(p, QStringLiteral("C"), 0);
        TFormMusica w(nullptr, 4, 0, false);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.FormMusicaCancionesAlbumInfo);
        tDataset* albumes = w.Ds->DataSet();
        QVERIFY(albumes->Locate(QStringLiteral("Id"), {a}));
        w.Mostrar_Pagina_Info(w.pcInfo->indexOf(w.tsCanciones));
        QCOMPARE(w.pcInfo->currentWidget(), w.tsCanciones);
        TFormMusicaCancionesAlbum* lista = w.FormMusicaCancionesAlbumInfo;
        QVERIFY(lista);
        QTRY_VERIFY(lista->isVisible());
        QTableView* tabla = dynamic_cast<tVistaTablaGrid*>(lista->gvTable)->Tabla();
        const auto canciones = [&] {
            QStringList r;
            const QAbstractItemModel* m = tabla->model();
            const int titulo = lista->gvTable->GetColumnByFieldName(QStringLiteral("sTitulo"))->Index();
            for (int f = 0; f < m->rowCount(); ++f) r << m->index(f, titulo).data().toString();
            return r.join(QLatin1Char('|'));
        };
        const auto columnas = [&] {
            QStringList r;
            for (int i = 0; i < tabla->model()->columnCount(); ++i)
                r << QStringLiteral("%1:%2").arg(tabla->isColumnHidden(i) ? 0 : 1).arg(tabla->columnWidth(i));
            return r.join(QLatin1Char(','));
        };
        QCOMPARE(lista->Id_Album, a);
        QCOMPARE(canciones(), QStringLiteral("A song 1|A song 2|A song 3"));
        const QString vistas = columnas();
        QVERIFY(!tabla->isColumnHidden(lista->gvTable->GetColumnByFieldName(QStringLiteral("sTitulo"))->Index()));
        QVERIFY(tabla->isColumnHidden(lista->gvTable->GetColumnByFieldName(QStringLiteral("sFichero"))->Index()));
        QVERIFY(albumes->Locate(QStringLiteral("Id"), {b}));
        QApplication::processEvents();
        QCOMPARE(lista->Id_Album, b);
        QCOMPARE(canciones(), QStringLiteral("B song 1|B song 2|B song 3|B song 4|B song 5"));
        QCOMPARE(columnas(), vistas);
        QVERIFY(albumes->Locate(QStringLiteral("Id"), {c}));
        QApplication::processEvents();
        QCOMPARE(lista->Id_Album, c);
        QCOMPARE(canciones(), QString());
        QVERIFY(albumes->Locate(QStringLiteral("Id"), {a}));
        QApplication::processEvents();
        QCOMPARE(canciones(), QStringLiteral("A song 1|A song 2|A song 3"));
        QCOMPARE(columnas(), vistas);
        // One list for the window's life.
        QCOMPARE(w.FormMusicaCancionesAlbumInfo, lista);
        w.close();
    }

    // The songs page reads its album's songs only: shown for the first time, and with the
    // window opened again on that page, no statement reads the songs of the whole collection
    // (nor looks up each album's title for them); the songs table's fields alone may be asked.
    void pagina_canciones_lecturas_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("Reabierta");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " first shown")) << m << false;
            QTest::newRow(qPrintable(m + " window reopened on the page")) << m << true;
        }
    }
    void pagina_canciones_lecturas() {
        QFETCH(bool, Reabierta);
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        tGrabadorAvisos avisos;
        Opciones.fRecordarParametros = 1;
        const auto fin = qScopeGuard([] { Opciones.fRecordarParametros = 0; });
        const qint64 a = Album(p, QStringLiteral("A"), 3);
        Album(p, QStringLiteral("B"), 4);
        Album(p, QStringLiteral("C"), 2);
        const QRegularExpression todas(QStringLiteral("^(SQLite|PostgreSQL)[^:]*:.*\\bfrom\\s+\"?BdMusicaCanciones\"?"
                                                      "(?![^\\n]*\\b(pAlbum|1 = 0)\\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression titulos(QStringLiteral("select\\s+\"?sTitulo\"?\\s+from\\s+\"?BdMusica\"?\\s+where"),
                                         QRegularExpression::CaseInsensitiveOption);
        const auto abrir = [&](TFormMusica& W) {
            W.resize(1000, 700);
            W.show();
            QVERIFY(QTest::qWaitForWindowExposed(&W));
            QVERIFY(W.Ds->DataSet()->Locate(QStringLiteral("Id"), {a}));
            QApplication::processEvents();
        };
        if (Reabierta) {
            TFormMusica w(nullptr, 4, 0, false);
            abrir(w);
            w.Mostrar_Pagina_Info(w.pcInfo->indexOf(w.tsCanciones));
            QApplication::processEvents();
            w.close();
        }
        const tContadorSql lecturas(todas), busquedas(titulos);
        TFormMusica w(nullptr, 4, 0, false);
        abrir(w);
        if (!Reabierta) w.Mostrar_Pagina_Info(w.pcInfo->indexOf(w.tsCanciones));
        QCOMPARE(w.pcInfo->currentWidget(), w.tsCanciones);
        TFormMusicaCancionesAlbum* lista = w.FormMusicaCancionesAlbumInfo;
        QVERIFY(lista);
        QTRY_VERIFY(lista->isVisible());
        QApplication::processEvents();
        QCOMPARE(lista->Id_Album, a);
        QCOMPARE(lista->Num_Canciones(), 3);
        QCOMPARE(lecturas.Cuenta(), 0);
        QVERIFY2(busquedas.Cuenta() <= 1, qPrintable(QString::number(busquedas.Cuenta())));
        w.close();
    }

    // Stepping through the albums with the songs page shown: each step shows the album's songs
    // and reads them once; the song the list stood on before is not looked for among them.
    void pagina_canciones_pasos_data() { Motores(); }
    void pagina_canciones_pasos() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        tGrabadorAvisos avisos;
        Album(p, QStringLiteral("A"), 3);
        Album(p, QStringLiteral("B"), 5);
        Album(p, QStringLiteral("C"), 0);
        Album(p, QStringLiteral("D"), 2);
        TFormMusica w(nullptr, 4, 0, false);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tDataset* albumes = w.Ds->DataSet();
        albumes->First();
        w.Mostrar_Pagina_Info(w.pcInfo->indexOf(w.tsCanciones));
        QApplication::processEvents();
        TFormMusicaCancionesAlbum* lista = w.FormMusicaCancionesAlbumInfo;
        QVERIFY(lista);
        const QRegularExpression canciones(QStringLiteral("^(SQLite|PostgreSQL)[^:]*:.*\\bfrom\\s+\"?BdMusicaCanciones\"?"),
                                           QRegularExpression::CaseInsensitiveOption);
        const QStringList esperadas{QStringLiteral("A:3"), QStringLiteral("B:5"), QStringLiteral("C:0"), QStringLiteral("D:2")};
        QStringList vistas{QStringLiteral("%1:%2").arg(albumes->FieldByName(QStringLiteral("sTitulo")).AsString())
                               .arg(lista->Num_Canciones())};
        for (int paso = 1; paso < esperadas.size(); ++paso) {
            const tContadorSql lecturas(canciones);
            albumes->Next();
            QApplication::processEvents();
            QCOMPARE(lista->Id_Album, albumes->FieldByName(QStringLiteral("Id")).AsInteger());
            vistas << QStringLiteral("%1:%2").arg(albumes->FieldByName(QStringLiteral("sTitulo")).AsString())
                          .arg(lista->Num_Canciones());
            QVERIFY2(lecturas.Cuenta() == 1, qPrintable(QStringLiteral("step %1: %2 reads").arg(paso).arg(lecturas.Cuenta())));
        }
        QCOMPARE(vistas, esperadas);
        w.close();
    }

    // A page looked at, then left for the songs page while the albums are stepped through,
    // shows the record reached when it is shown again; and while the songs page is shown the
    // songs follow each step.
    void pagina_oculta_al_volver_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("Pagina");
        QTest::addColumn<QString>("Control");
        for (const char* motor : {"sqlite", "postgres"})
            for (const auto& [pagina, control] : {std::pair{"tsInfo", "edInfosTitulo"}, std::pair{"tsInfo", "edInfosInterprete"},
                                                  std::pair{"tsNotas", "mNotas"}}) {
                const QString m = QLatin1String(motor);
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(m, QLatin1String(pagina), QLatin1String(control))))
                    << m << QString::fromLatin1(pagina) << QString::fromLatin1(control);
            }
    }
    void pagina_oculta_al_volver() {
        QFETCH(QString, Pagina);
        QFETCH(QString, Control);
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        tGrabadorAvisos avisos;
        for (const QString& t : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
            const qint64 id = Album(p, t, t == QLatin1String("B") ? 0 : 2);
            p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdMusica SET sInterprete = ?, mNotas = ? WHERE Id = ?"),
                       {QVariant(t + QStringLiteral(" artist")), QVariant(t + QStringLiteral(" notes")), QVariant(id)});
        }
        TFormMusica w(nullptr, 4, 0, false);
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tDataset* albumes = w.Ds->DataSet();
        albumes->First();
        QWidget* pagina = w.pcInfo->findChild<QWidget*>(Pagina);
        QVERIFY(pagina);
        w.Mostrar_Pagina_Info(w.pcInfo->indexOf(pagina));
        QApplication::processEvents();
        const auto texto = [&] {
            QWidget* c = pagina->findChild<QWidget*>(Control);
            if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
            if (auto* m = qobject_cast<QPlainTextEdit*>(c)) return m->toPlainText();
            if (auto* m = qobject_cast<QTextEdit*>(c)) return m->toPlainText();
            return QStringLiteral("no control %1").arg(Control);
        };
        const QString campo = Control == QLatin1String("mNotas") ? QStringLiteral("mNotas")
                                                                  : Control.mid(QStringLiteral("edInfo").size());
        QCOMPARE(texto(), albumes->FieldByName(campo).AsString());
        w.Mostrar_Pagina_Info(w.pcInfo->indexOf(w.tsCanciones));
        QApplication::processEvents();
        for (int paso = 0; paso < 2; ++paso) {
            albumes->Next();
            QApplication::processEvents();
            QCOMPARE(w.FormMusicaCancionesAlbumInfo->Id_Album, albumes->FieldByName(QStringLiteral("Id")).AsInteger());
            QCOMPARE(w.FormMusicaCancionesAlbumInfo->Num_Canciones(), albumes->FieldByName(QStringLiteral("NumCanciones")).AsInteger());
        }
        w.Mostrar_Pagina_Info(w.pcInfo->indexOf(pagina));
        QApplication::processEvents();
        QCOMPARE(albumes->FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("C"));
        QCOMPARE(texto(), albumes->FieldByName(campo).AsString());
        QVERIFY(!texto().isEmpty());
        w.close();
    }

    // The window's own part of its settings block, at 8969 + 5 ... 21.
    void ajustes_musica() {
        TFormMusica::tAjustesPersonas a;
        a.Actividad1 = 3;
        a.Persona1 = 1234;
        a.Actividad2 = 0;
        a.Persona2 = -1;
        a.Estilo = 77;
        TFormMusica::Escribir_Ajustes_Personas(a);
        const auto* b = reinterpret_cast<const unsigned char*>(&Opciones);
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 5), 3);
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 9), 1234);
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 13), 0);
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 17), -1);
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 21), 77);
        const TFormMusica::tAjustesPersonas r = TFormMusica::Leer_Ajustes_Personas();
        QCOMPARE(r.Actividad1, 3);
        QCOMPARE(r.Persona1, 1234);
        QCOMPARE(r.Estilo, 77);
        // The frame's fields of the same block: year at 25, state at 29, title at 33.
        tAjustesModulo m;
        m.Anio = 11;
        m.Estado = 1;
        m.Titulo = QStringLiteral("Blue");
        TFormModuloLista::Escribir_Ajustes(TFormMusica::Definicion_Musica(), m);
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 25), 11);
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 29), 1);
        QCOMPARE(int(b[8969 + 33]), 4);
        QCOMPARE(int(b[8969]), 255);
        // The frame's write leaves the window's own fields alone.
        QCOMPARE(qFromLittleEndian<qint32>(b + 8969 + 9), 1234);
    }
};

QTEST_MAIN(tst_Musica)
#include "tst_Musica.moc"
