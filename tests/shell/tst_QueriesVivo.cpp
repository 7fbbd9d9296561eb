// Editing through the live twins on both engines: what the twin posts or deletes reaches the
// browse list without its query being run again; a copy gets its own key, no loan and the
// source's attachments, and never another session's same-titled copy's key; audit fields with a
// fixed clock; file types by whole extension; and the edit-conflict questions.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/TransaccionBd.h"
#include "platform/db/LogBd.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/InfocxGrid.h"
#include "shell/grids/PrepararGrid.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "platform/grid/ModeloGrid.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/RespuestaModal.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Audit fields are checked against a fixed clock; the lists are the data module's, without the
// server's rights of a list window.
constexpr unsigned kOpcionesModulo = tModuloPrueba::opRelojFijo;

QStringList Titulos(tDataset& D) {
    const tDataset::tEvento desplazado = std::move(D.AfterScroll);
    D.AfterScroll = nullptr;
    QStringList r;
    for (D.First(); !D.Eof(); D.Next()) r << D.FieldByName(QStringLiteral("sTitulo")).AsString();
    D.AfterScroll = desplazado;
    return r;
}

void Insertar_Libro(TFormModuloDatos& m, const QString& Titulo) {
    m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES (?)"), {Titulo});
}

}  // namespace

class tst_QueriesVivo : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    void twin_copia_en_la_lista_data() { Motores(); }
    void twin_copia_en_la_lista() {
        MODULO_CON(p, kOpcionesModulo);
        for (const char* t : {"Bravo", "Delta", "Foxtrot"}) Insertar_Libro(m, QLatin1String(t));
        m.QryLibros->SQL = QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("where sTitulo <> 'Zulu'"),
                                       QStringLiteral("order by sTitulo")};
        m.QryLibros->Open();
        QVERIFY(m.QryLibros->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Delta")}));

        // The twin reads the plain table with the list's condition, in its key's order.
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, *m.QryLibrosVivo);
        QCOMPARE(m.QryLibrosVivo->SQL, (QStringList{QStringLiteral("select * from BdLibros"),
                                                    QStringLiteral("where sTitulo <> 'Zulu'"), QStringLiteral("order by Id")}));
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meBorrar, *m.QryLibrosVivo);
        QCOMPARE(m.QryLibrosVivo->SQL, (QStringList{QStringLiteral("select * from BdLibros"), QStringLiteral("order by Id")}));
        // Editing, it reads the list's rows in the list's order.
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meEditar, *m.QryLibrosVivo);
        QCOMPARE(m.QryLibrosVivo->SQL, m.QryLibros->SQL);
        m.QryLibrosVivo->Open();

        // The statements that read the books list.
        const tContadorSql lecturas_lista(
            QRegularExpression(QStringLiteral("order by sTitulo"), QRegularExpression::CaseInsensitiveOption));
        // A new book lands in its place in the list.
        m.QryLibrosVivo->Append();
        m.QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Charlie"));
        m.QryLibrosVivo->Post();
        // An edited one changes in place.
        QVERIFY(m.QryLibrosVivo->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Bravo")}));
        m.QryLibrosVivo->Edit();
        m.QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Bravo II"));
        m.QryLibrosVivo->Post();
        // A deleted one goes.
        QVERIFY(m.QryLibrosVivo->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Foxtrot")}));
        m.QryLibrosVivo->Delete();
        QCOMPARE(lecturas_lista.Cuenta(), 0);
        QCOMPARE(m.IdRegistroASincronizar, -1);
        const QStringList titulos = Titulos(*m.QryLibros);
        QVERIFY2(titulos.contains(QStringLiteral("Charlie")) && titulos.contains(QStringLiteral("Bravo II")) &&
                     !titulos.contains(QStringLiteral("Bravo")) && !titulos.contains(QStringLiteral("Foxtrot")),
                 qPrintable(titulos.join(QLatin1Char(','))));
        QCOMPARE(lecturas_lista.Cuenta(), 0);
        // The count does see the list being read.
        m.QryLibros->Close();
        m.QryLibros->Open();
        QVERIFY(lecturas_lista.Cuenta() > 0);
        QCOMPARE(Titulos(*m.QryLibros), titulos);
    }

    // A list in grid mode holds a window of pages: a book posted or copied through the twin
    // shows in its sorted place among them, the count and the footer follow, and the browse
    // query is patched, not opened again.
    void twin_en_la_lista_en_modo_grid_data() { Motores(); }
    void twin_en_la_lista_en_modo_grid() {
        MODULO_CON(p, kOpcionesModulo);
        QStringList valores;
        for (int i = 0; i < 250; ++i) valores << QStringLiteral("('Libro %1')").arg(i, 3, 10, QLatin1Char('0'));
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ") + valores.join(QLatin1Char(',')));
        tGrid grid;
        tVistaGrid* vista = grid.CreateView(tTipoVista::Tabla);
        vista->DataController()->SetGridMode(true);
        vista->SetDataSource(m.DataSource_De_Funcion(1));
        vista->CreateColumn(QStringLiteral("sTitulo"))->SetSortOrder(Qt::AscendingOrder);
        tSumarioVista& sumario = vista->DataController()->Summary();
        tItemSumario& cuenta = sumario.Anadir_Pie(QStringLiteral("sTitulo"), tTipoSumario::skCount);
        Reiniciar_UtilDevExpress();
        auto fin_grids = qScopeGuard([]() { Reiniciar_UtilDevExpress(); });
        Enlazar_Grids_Modulo(m);
        m.Grid_Modulo_Activo = [&grid]() -> tGrid* { return &grid; };
        m.QryLibros->Open();
        m.Construir_Query_Libros(*m.QryLibros, &grid);
        Cambiar_Modo_Grid(vista, true);
        tControladorDatos* c = vista->DataController();
        QCOMPARE(m.QryLibros->SQL.last(), QStringLiteral("order by sTitulo COLLATE TEVO_NOCASE ASC"));
        QCOMPARE(c->RowCount(), 250);
        QCOMPARE(cuenta.Value.toInt(), 250);
        // The rows in sight, on the second page.
        for (int f = 145; f < 155; ++f) QVERIFY(c->Valor(f, QStringLiteral("sTitulo")).isValid());

        // The list is patched, never closed and opened again.
        int aperturas = 0;
        const tDataset::tEvento al_abrir = m.QryLibros->AfterOpen;
        m.QryLibros->AfterOpen = [&](tDataset& D) {
            ++aperturas;
            if (al_abrir) al_abrir(D);
        };
        auto fin = qScopeGuard([&]() { m.QryLibros->AfterOpen = al_abrir; });
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, *m.QryLibrosVivo);
        m.QryLibrosVivo->Open();
        m.QryLibrosVivo->Append();
        m.QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Libro 149 bis"));
        m.QryLibrosVivo->Post();
        // A copy of another book, which lands right after it.
        QVERIFY(m.QryLibrosVivo->Locate(QStringLiteral("sTitulo"), {QStringLiteral("Libro 152")}));
        m.QryLibrosVivo->CopyOnAppend = true;
        m.QryLibrosVivo->Append();
        m.Limpiar_Prestamo_Copia(*m.QryLibrosVivo);
        m.QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Libro 152 copia"));
        m.QryLibrosVivo->Post();
        m.QryLibrosVivo->CopyOnAppend = false;

        QCOMPARE(c->RowCount(), 252);
        QCOMPARE(vista->Modelo()->rowCount(), 252);
        QStringList vistos;
        for (int f = 148; f < 156; ++f) vistos << c->Valor(f, QStringLiteral("sTitulo")).toString();
        QCOMPARE(vistos, (QStringList{"Libro 148", "Libro 149", "Libro 149 bis", "Libro 150", "Libro 151", "Libro 152",
                                      "Libro 152 copia", "Libro 153"}));
        QCOMPARE(aperturas, 0);
        QCOMPARE(cuenta.Value.toInt(), 252);
        QCOMPARE(Num_Registros_Disponibles(vista), 252);
        m.Grid_Modulo_Activo = nullptr;
    }

    // A delete that did not pass through BeforeDelete only warns.
    void borrado_sin_clave_data() { Motores(); }
    void borrado_sin_clave() {
        MODULO_CON(p, kOpcionesModulo);
        Insertar_Libro(m, QStringLiteral("Uno"));
        m.QryLibros->Open();
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meBorrar, *m.QryLibrosVivo);
        m.QryLibrosVivo->BeforeDelete = nullptr;
        m.QryLibrosVivo->Open();
        QString aviso;
        Responder_Modal([&](QWidget* w) {
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("LblMensaje"))) aviso = l->text();
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("BtnAceptar"))) b->click();
        });
        m.QryLibrosVivo->Delete();
        QVERIFY2(aviso.contains(QLatin1String("IdRegistroASincronizar = -1")), qPrintable(aviso));
    }

    // Copying a record: a new key, no loan, the source's attachments; a second user's copy of
    // the same title in the same second neither gives nor takes a key.
    void copia_data() { Motores(); }
    void copia() {
        MODULO_CON(p, kOpcionesModulo);
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros (sTitulo, fPrestado, VecesPrestado, FechaPrestamo) "
                                             "VALUES ('O''Brien', ?, 3, ?)"),
                              {true, QDate(2026, 1, 2)});
        const qint64 origen = m.DbBds->Conexion().Valor(QStringLiteral("SELECT max(Id) FROM BdLibros")).toLongLong();
        for (int i = 0; i < 2; ++i)
            m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) VALUES (?, 1, ?, ?)"),
                                  {i + 1, origen, QStringLiteral("adjunto %1").arg(i)});
        m.QryLibros->Open();
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, *m.QryLibrosVivo);
        m.QryLibrosVivo->Open();
        QVERIFY(m.QryLibrosVivo->Locate(QStringLiteral("Id"), {origen}));

        // The other user posts a same-titled book in the same second first.
        auto otro = p.Otro_Usuario();
        otro->Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, *otro->QryLibrosVivo);
        otro->QryLibrosVivo->Open();
        otro->QryLibrosVivo->Append();
        otro->QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("O'Brien"));
        otro->QryLibrosVivo->Post();
        const qint64 del_otro = otro->QryLibrosVivo->Ultima_Clave_Insertada().toLongLong();

        m.QryLibrosVivo->CopyOnAppend = true;
        m.QryLibrosVivo->Append();
        m.Limpiar_Prestamo_Copia(*m.QryLibrosVivo);
        m.QryLibrosVivo->Post();
        m.QryLibrosVivo->CopyOnAppend = false;
        // Now the other user posts another one, after ours.
        otro->QryLibrosVivo->Append();
        otro->QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("O'Brien"));
        otro->QryLibrosVivo->Post();
        otro.reset();

        const qint64 nuevo = m.Id_Registro_Nuevo(1, QStringLiteral("O'Brien"), p.Ahora);
        QVERIFY(nuevo > 0);
        QVERIFY(nuevo != origen && nuevo != del_otro);
        m.Copiar_Blobs(1, origen, nuevo);
        tConexion& c = m.DbBds->Conexion();
        const tFila copia = c.Consultar(QStringLiteral("SELECT sTitulo, fPrestado, VecesPrestado, FechaPrestamo FROM BdLibros "
                                                       "WHERE Id = ?"),
                                        {nuevo})[0];
        QCOMPARE(copia[0].toString(), QStringLiteral("O'Brien"));
        QVERIFY(!copia[1].toBool());
        QCOMPARE(copia[2].toInt(), 0);
        QVERIFY(copia[3].isNull());
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs WHERE pFuncion = 1 AND pRegistro = ?"), {nuevo}).toInt(), 2);
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs WHERE pFuncion = 1 AND pRegistro = ?"), {origen}).toInt(), 2);
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs WHERE pRegistro = ?"), {del_otro}).toInt(), 0);
        // A new key of 0 copies nothing; deleting record 0's attachments deletes nothing.
        m.Copiar_Blobs(1, origen, 0);
        m.Borrar_Blobs(1, 0);
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs")).toInt(), 4);
        m.Borrar_Blobs(1, nuevo);
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs")).toInt(), 2);
        m.Borrar_Blobs_Funcion(1);
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs")).toInt(), 0);
    }

    // Copying the attachments is all or nothing: the second copy refused by the engine leaves
    // the new record with none of them, and the attachments table usable.
    void copia_a_medias_data() { Motores(); }
    void copia_a_medias() {
        MODULO_CON(p, kOpcionesModulo);
        tConexion& c = m.DbBds->Conexion();
        for (int i = 0; i < 3; ++i)
            m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) VALUES (1, 1, 7, ?)"),
                                  {QStringLiteral("adjunto %1").arg(i)});
        // The new record already holds an attachment named as the source's second one, and a
        // name is allowed once per record.
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdBlobs (TipoBlob, pFuncion, pRegistro, sNombre) VALUES (1, 1, 8, 'adjunto 1')"));
        c.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX BdBlobs_Prueba ON BdBlobs (pRegistro, sNombre)"));
        QVERIFY_THROWS_EXCEPTION(tExcepcionBd, m.Copiar_Blobs(1, 7, 8));
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs WHERE pRegistro = 8")).toInt(), 1);
        QVERIFY(!tTransaccionBd::En_Transaccion(c));
        // Without the clash every copy is made.
        m.DbBds->Ejecutar_Sql(QStringLiteral("DELETE FROM BdBlobs WHERE pRegistro = 8"));
        m.Copiar_Blobs(1, 7, 8);
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdBlobs WHERE pRegistro = 8")).toInt(), 3);
    }

    void auditoria_data() { Motores(); }
    void auditoria() {
        MODULO_CON(p, kOpcionesModulo);
        const bool multi = motor == QLatin1String("postgres");
        if (multi) {
            Id_Usuario_Actual = 7;
            Nombre_Usuario_Actual = QStringLiteral("luis");
        }
        const QString usuario = multi ? QStringLiteral("luis") : QStringLiteral("ana");
        tTabla& t = *m.TblBlobs;
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("hoja"));
        t.Post();
        const QDateTime segundo = p.Ahora.addMSecs(-589);
        QCOMPARE(t.FieldByName(QStringLiteral("FechaCreacion")).Value().toDateTime(), segundo);
        QCOMPARE(t.FieldByName(QStringLiteral("FechaModif")).Value().toDateTime(), segundo);
        QCOMPARE(t.FieldByName(QStringLiteral("sCreadoPor")).AsString(), usuario);
        QCOMPARE(t.FieldByName(QStringLiteral("sModificadoPor")).AsString(), usuario);
        // Later another user edits it: only the modification fields change.
        p.Ahora = p.Ahora.addSecs(3600);
        if (multi) Nombre_Usuario_Actual = QStringLiteral("eva");
        else m.Usuario_Sistema = []() { return QStringLiteral("eva"); };
        t.Edit();
        t.FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("hoja 2"));
        t.Post();
        t.Refresh();
        QCOMPARE(t.FieldByName(QStringLiteral("FechaCreacion")).Value().toDateTime(), segundo);
        QCOMPARE(t.FieldByName(QStringLiteral("FechaModif")).Value().toDateTime(), segundo.addSecs(3600));
        QCOMPARE(t.FieldByName(QStringLiteral("sCreadoPor")).AsString(), usuario);
        QCOMPARE(t.FieldByName(QStringLiteral("sModificadoPor")).AsString(), QStringLiteral("eva"));
        // Nobody to name: the user fields stay as they are.
        if (multi) Id_Usuario_Actual = 0;
        else m.Usuario_Sistema = []() { return QStringLiteral("  "); };
        t.Edit();
        t.FieldByName(QStringLiteral("sNombre")).SetValue(QStringLiteral("hoja 3"));
        t.Post();
        QCOMPARE(t.FieldByName(QStringLiteral("sModificadoPor")).AsString(), QStringLiteral("eva"));
    }

    void tipo_fichero_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("Fichero");
        QTest::addColumn<QString>("Extension");
        QTest::addColumn<QString>("Tipo");
        for (const QString& motor : {QStringLiteral("sqlite"), QStringLiteral("postgres")}) {
            auto fila = [&](const char* n, const char* f, const char* e, const char* t) {
                QTest::addRow("%s %s", qPrintable(motor), n) << motor << QString::fromUtf8(f) << QString::fromUtf8(e)
                                                             << QString::fromUtf8(t);
            };
            fila("capitals", "Manual.PDF", "pdf", "Documento PDF");
            fila("last extension", "a.tar.gz", "gz", "Comprimido");
            fila("not inside another", "informe.xpdf", "xpdf", "Visor X");
            fila("no dot", "LEEME", "", "");
            fila("unknown", "foto.heic", "heic", "");
            fila("quote in the extension", "raro.p'df", "p'df", "");
            fila("pattern characters", "todo.%", "%", "");
        }
    }
    void tipo_fichero() {
        MODULO_CON(p, kOpcionesModulo);
        QFETCH(QString, Fichero);
        QFETCH(QString, Extension);
        QFETCH(QString, Tipo);
        // The lists as the editor stores them: one extension per line.
        for (const auto& [n, e] : {std::pair{"Comprimido", "zip\r\ngz\r\n"}, std::pair{"Documento PDF", "pdf\r\n"},
                                   std::pair{"Visor X", "xpdf\r\nxps\r\n"}})
            m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdTiposFichero (sNombre, mExtensiones) VALUES (?, ?)"),
                                  {QLatin1String(n), QLatin1String(e)});
        m.Asignar_Sql_Vivo(1, TFormModuloDatos::meNuevo, *m.QryLibrosVivo);
        m.QryLibrosVivo->Open();
        m.QryLibrosVivo->Append();
        m.QryLibrosVivo->FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Con fichero"));
        m.QryLibrosVivo->FieldByName(QStringLiteral("sFichero")).SetValue(Fichero);
        m.QryLibrosVivo->FieldByName(QStringLiteral("pTipoFichero")).SetValue(12345);
        m.QryLibrosVivo->Post();
        QCOMPARE(m.QryLibrosVivo->FieldByName(QStringLiteral("sExtension")).AsString(), Extension);
        const QVariant tipo = m.QryLibrosVivo->FieldByName(QStringLiteral("pTipoFichero")).Value();
        if (Tipo.isEmpty()) {
            QVERIFY(tipo.isNull());
        } else {
            QCOMPARE(m.DbBds->Conexion().Valor(QStringLiteral("SELECT sNombre FROM BdTiposFichero WHERE Id = ?"), {tipo}).toString(),
                     Tipo);
        }
        QCOMPARE(m.DbBds->Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdTiposFichero")).toInt(), 3);
    }

    // The conflict questions: a locked record asks, yes retries and no aborts; a first change
    // conflict is refreshed and retried silently, a second within five seconds asks.
    void errores_edicion_data() {
        QTest::addColumn<int>("Codigo");
        QTest::addColumn<bool>("Reciente");
        QTest::addColumn<int>("Respuesta");  // -1 no box expected, 0 no, 1 yes
        QTest::addColumn<int>("Accion");
        QTest::newRow("record locked, yes") << CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO << false << 1 << int(tAccionError::daRetry);
        QTest::newRow("record locked, no") << CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO << false << 0 << int(tAccionError::daAbort);
        QTest::newRow("table locked, yes") << CodigosErrorBd::ERROR_TABLA_BLOQUEADA << false << 1 << int(tAccionError::daRetry);
        QTest::newRow("changed, first time") << CodigosErrorBd::ERROR_REGISTRO_CAMBIADO << false << -1 << int(tAccionError::daRetry);
        QTest::newRow("changed again, yes") << CodigosErrorBd::ERROR_REGISTRO_CAMBIADO << true << 1 << int(tAccionError::daRetry);
        QTest::newRow("changed again, no") << CodigosErrorBd::ERROR_REGISTRO_CAMBIADO << true << 0 << int(tAccionError::daAbort);
    }
    void errores_edicion() {
        QFETCH(int, Codigo);
        QFETCH(bool, Reciente);
        QFETCH(int, Respuesta);
        QFETCH(int, Accion);
        tModuloPrueba p(QStringLiteral("sqlite"), kOpcionesModulo);
        TFormModuloDatos& m = *p.Modulo;
        m.DbBds->Ejecutar_Sql(QStringLiteral("INSERT INTO BdIdiomas (sNombre) VALUES ('Gallego')"));
        m.TblIdiomas->Open();
        m.FechaUltimoErrorEdicion = QDateTime::currentDateTime().addSecs(Reciente ? -2 : -60);
        QString pregunta;
        if (Respuesta >= 0)
            Responder_Modal([&](QWidget* w) {
                if (auto* l = w->findChild<QLabel*>(QStringLiteral("LblMensaje"))) pregunta = l->text();
                if (auto* b = w->findChild<QPushButton*>(Respuesta ? QStringLiteral("BtnAceptar") : QStringLiteral("BtnCancelar")))
                    b->click();
            });
        tAccionError accion = tAccionError::daFail;
        m.Rutina_EditError(*m.TblIdiomas, tExcepcionBd(Codigo, QStringLiteral("conflict")), accion);
        QCOMPARE(int(accion), Accion);
        QCOMPARE(pregunta.isEmpty(), Respuesta < 0);
        if (Respuesta >= 0) QVERIFY2(pregunta.contains(QLatin1String("Do you want to retry the operation?")), qPrintable(pregunta));
        QVERIFY(m.Ultimo_OnEditError_Reciente());
    }
};

QTEST_MAIN(tst_QueriesVivo)
#include "tst_QueriesVivo.moc"
