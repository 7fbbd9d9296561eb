// The song editor and the album songs window on an empty database of each engine: a song edited
// from its album's window never leaves the album, and the album's count follows every command
// there; from the songs list a song moved to another album updates both counts and a deletion
// lowers its album's; names typed into the people fields become music contacts with the
// field's activity; a new song on the server carries its user; an empty title is refused; the
// captions; the shared dialog outlives the first window that lets it go; a read-only album's
// window offers no command that changes songs; after songs imported, added or deleted in the
// album editor, the albums list's row shows the stored count once the editor closes.
#include "catalogues/music/EditarCancion.h"
#include "catalogues/music/EditarMusica.h"
#include "catalogues/music/MusicaCancionesAlbum.h"
#include "catalogues/reference/SeleccionarValoresBd.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VistaGrid.h"
#include "base/UsuarioActual.h"
#include "shell/BorrarDisponibles.h"
#include "shell/Comun.h"
#include "shell/FormComun.h"
#include "shell/MensajesVentana.h"
#include "tests/common/DialogoPrueba.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/Mp3Prueba.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

qint64 Album(tModuloPrueba& p, const QString& Titulo, int Canciones) {
    const qint64 id = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, NumCanciones) VALUES (?, 1, ?)"),
                                 {Titulo, Canciones});
    for (int i = 1; i <= Canciones; ++i)
        p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (pAlbum, Pista, sTitulo) VALUES (?, ?, ?)"),
                   {id, i, QStringLiteral("%1 song %2").arg(Titulo).arg(i)});
    return id;
}

void Contacto_Con(tModuloPrueba& p, const QString& Nombre, int Actividad) {
    QString bits(32, QLatin1Char('0'));
    for (int i = 0; i < 32; ++i)
        if (Actividad & (1 << i)) bits[i] = QLatin1Char('1');
    p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (sNombre, pFuncion, Actividad, sActividad) VALUES (?, 46, ?, ?)"),
               {Nombre, Actividad, bits});
}

int Num(tModuloPrueba& p, qint64 Album) {
    return p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {Album}).toInt();
}

// The songs list as the songs window leaves it: every song by title, on the first.
void Abrir_Lista(TFormModuloDatos& m, const QString& Titulo = QString()) {
    if (m.QryMusicaCanciones->Active()) m.QryMusicaCanciones->Close();
    m.QryMusicaCanciones->SQL = QStringList{QStringLiteral("select * from BdMusicaCanciones"),
                                            QStringLiteral("order by sTitulo")};
    m.QryMusicaCanciones->Open();
    if (!Titulo.isEmpty()) QVERIFY(m.QryMusicaCanciones->Locate(QStringLiteral("sTitulo"), {Titulo}));
}

// One run of the dialog from the songs list (True) or an album's table.
int Ejecutar(TFormEditarCancion& E, int Modo, bool Lista, qint64 Id_Album, bool Copiar,
             std::function<void(TFormEditarCancion*)> Paso) {
    return Con_Dialogo_De<TFormEditarCancion>([&] { return E.Editar_Registro(Modo, Lista, Id_Album, Copiar); }, Paso);
}

}  // namespace

class tst_EditarCancion : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void init() {
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 0;
    }

    // From the songs list a change of album updates both albums' counts, in one save.
    void mover_cancion_data() { Motores(); }
    void mover_cancion() {
        MODULO(p);
        const qint64 a = Album(p, QStringLiteral("A"), 3), b = Album(p, QStringLiteral("B"), 1);
        Abrir_Lista(m, QStringLiteral("A song 2"));
        TFormEditarCancion e;
        const int r = Ejecutar(e, 1, true, 0, false, [&](TFormEditarCancion* d) {
            QVERIFY(d->luAlbum->isEnabled());
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit song"));
            d->Dataset()->FieldByName(QStringLiteral("pAlbum")).SetValue(b);
            d->BtnAceptarClick();
        });
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(Num(p, a), 2);
        QCOMPARE(Num(p, b), 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT pAlbum FROM BdMusicaCanciones WHERE sTitulo = 'A song 2'")).toLongLong(), b);
        // The list shows the song where it went, without being read again.
        QVERIFY(m.QryMusicaCanciones->Locate(QStringLiteral("sTitulo"), {QStringLiteral("A song 2")}));
        QCOMPARE(m.QryMusicaCanciones->FieldByName(QStringLiteral("pAlbum")).AsInteger(), b);
    }

    // A song deleted from the songs list lowers its album's count; a new one raises it.
    void borrar_y_crear_desde_lista_data() { Motores(); }
    void borrar_y_crear_desde_lista() {
        MODULO(p);
        const qint64 a = Album(p, QStringLiteral("A"), 3);
        Abrir_Lista(m, QStringLiteral("A song 1"));
        TFormEditarCancion e;
        tGrabadorAvisos avisos({true});
        QCOMPARE(e.Editar_Registro(3, true, 0, false), int(QDialog::Accepted));
        QCOMPARE(Num(p, a), 2);
        const int r = Ejecutar(e, 2, true, 0, false, [&](TFormEditarCancion* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("New song"));
            d->edTitulo->Escribir_Texto(QStringLiteral("Fresh"));
            d->Dataset()->FieldByName(QStringLiteral("pAlbum")).SetValue(a);
            d->BtnAceptarClick();
        });
        QCOMPARE(r, int(QDialog::Accepted));
        QCOMPARE(Num(p, a), 3);
    }

    // Edited, added or copied from its album's window, a song stays in the album whatever the
    // record says, and the count follows the album's songs after every command.
    void desde_album_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("copiar");
        for (const char* motor : {"sqlite", "postgres"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 edit").arg(QLatin1String(motor)))) << QString::fromLatin1(motor) << 1 << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 new").arg(QLatin1String(motor)))) << QString::fromLatin1(motor) << 2 << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 copy").arg(QLatin1String(motor)))) << QString::fromLatin1(motor) << 2 << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 delete").arg(QLatin1String(motor)))) << QString::fromLatin1(motor) << 3 << false;
        }
    }
    void desde_album() {
        MODULO(p);
        QFETCH(int, modo);
        QFETCH(bool, copiar);
        const qint64 a = Album(p, QStringLiteral("A"), 2), b = Album(p, QStringLiteral("B"), 0);
        // Counts gone wrong elsewhere are put right by the first command.
        p.Modulo->DbBds->Ejecutar_Sql(QStringLiteral("UPDATE BdMusica SET NumCanciones = 9 WHERE Id = ?"), {a});
        TFormMusicaCancionesAlbum w(nullptr);
        w.Mostrar_Album(a, false);
        w.show();
        QCOMPARE(w.Num_Canciones(), 2);
        tGrabadorAvisos avisos({true});
        Responder_Modal_De<TFormEditarCancion>([&](TFormEditarCancion* d) {
            if (modo != 3) {
                QVERIFY(!d->luAlbum->isEnabled());
                QVERIFY(!d->BtnLimpiarAlbum->isEnabled());
                QCOMPARE(d->Dataset()->FieldByName(QStringLiteral("pAlbum")).AsInteger(), a);
                // Even a record pointed elsewhere is saved in the album.
                d->Dataset()->FieldByName(QStringLiteral("pAlbum")).SetValue(b);
                d->edTitulo->Escribir_Texto(QStringLiteral("Changed"));
            }
            d->BtnAceptarClick();
        });
        if (modo == 3) Opciones.fVerDatosBorrado = 1;
        w.Ejecutar_Cancion(modo, copiar);
        const int esperadas = modo == 2 ? 3 : modo == 3 ? 1 : 2;
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {a}).toInt(), esperadas);
        QCOMPARE(Num(p, a), esperadas);
        QCOMPARE(w.Num_Canciones(), esperadas);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {b}).toInt(), 0);
        if (modo != 3)
            QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE sTitulo = 'Changed'")).toInt(), 1);
        w.hide();
    }

    // Names typed into the people fields become music contacts with that field's activity; a
    // contact already there gains the bit; the comment the picker adds is no part of a name.
    void nombres_data() { Motores(); }
    void nombres() {
        MODULO(p);
        Album(p, QStringLiteral("A"), 1);
        p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (sNombre, pFuncion, Actividad, sActividad) VALUES (?, 46, 1, ?)"),
                   {QStringLiteral("Ann"), QString(QStringLiteral("1") + QString(31, QLatin1Char('0')))});
        Abrir_Lista(m, QStringLiteral("A song 1"));
        TFormEditarCancion e;
        Ejecutar(e, 1, true, 0, false, [&](TFormEditarCancion* d) {
            d->edCompositor->Escribir_Texto(QStringLiteral("Ann (guest), Bob"));
            d->edDirector->Escribir_Texto(QStringLiteral("Cy"));
            d->edEstilo->Escribir_Texto(QStringLiteral("Jazz"));
            d->BtnAceptarClick();
        });
        const auto actividad = [&](const char* Nombre) {
            return p.Valor(QStringLiteral("SELECT Actividad FROM BdAgendaMusica WHERE sNombre = ?"), {QLatin1String(Nombre)})
                .toInt();
        };
        QCOMPARE(actividad("Ann"), 1 | 2);
        QCOMPARE(actividad("Bob"), 2);
        QCOMPARE(actividad("Cy"), 4);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica")).toInt(), 3);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdGrupos WHERE sNombre = 'Jazz' AND pFuncion = 45")).toInt(), 1);
    }

    // A key typed into an empty people field opens that field's picker with the key and the
    // contacts of that activity; what the picker writes makes the song acceptable.
    void selector_data() { Motores(); }
    void selector() {
        MODULO(p);
        Album(p, QStringLiteral("A"), 1);
        Contacto_Con(p, QStringLiteral("Quinn"), 2);
        Contacto_Con(p, QStringLiteral("Quentin"), 1);
        Abrir_Lista(m, QStringLiteral("A song 1"));
        QChar tecla;
        QStringList ofrecidos;
        const auto anterior = TFormEditarMusica::Selector_Valores;
        TFormEditarMusica::Selector_Valores = [&](QWidget*, tDBEdit* Edit, tFuenteDatos* Lista, quint8, const QString&,
                                                  QChar Tecla) {
            tecla = Tecla;
            tDataset* l = Lista->DataSet();
            for (l->First(); !l->Eof(); l->Next()) ofrecidos << l->FieldByName(QStringLiteral("sNombre")).AsString();
            // As the picker does: the chosen name into the field.
            Edit->Field()->SetValue(QStringLiteral("Quinn"));
        };
        TFormEditarCancion e;
        bool aceptable = false;
        Ejecutar(e, 1, true, 0, false, [&](TFormEditarCancion* d) {
            d->edCompositor->setFocus();
            QTest::keyClick(d->edCompositor, 'Q');
            aceptable = d->BtnAceptar->isEnabled();
            d->BtnAceptarClick();
        });
        TFormEditarMusica::Selector_Valores = anterior;
        QCOMPARE(tecla, QChar(QLatin1Char('Q')));
        QCOMPARE(ofrecidos, QStringList{QStringLiteral("Quinn")});
        QVERIFY(aceptable);
        QCOMPARE(p.Valor(QStringLiteral("SELECT sCompositor FROM BdMusicaCanciones WHERE sTitulo = 'A song 1'")).toString(),
                 QStringLiteral("Quinn"));
    }

    // Escape in the picker's dropped name list closes only the list: the picker still takes
    // keys and closes by its own Escape, writing nothing and creating no name; the song editor
    // under it goes on as before. Rows: the list dropped by the picker's arrow, the names the
    // first key proposes, and a first key no name begins with.
    void selector_escape_data() {
        QTest::addColumn<QString>("tecla");
        // Whether that Escape also closes the picker: it does when no list was open to close.
        QTest::addColumn<bool>("cierra");
        QTest::newRow("dropped list") << "" << false;
        QTest::newRow("key's proposals") << "Q" << false;
        QTest::newRow("key without names") << "J" << true;
    }
    void selector_escape() {
        tModuloPrueba p(QStringLiteral("sqlite"));
        TFormModuloDatos& m = *p.Modulo;
        QFETCH(QString, tecla);
        QFETCH(bool, cierra);
        Album(p, QStringLiteral("A"), 1);
        Contacto_Con(p, QStringLiteral("Quinn"), 2);
        Contacto_Con(p, QStringLiteral("Quentin"), 2);
        Abrir_Lista(m, QStringLiteral("A song 1"));
        TFormEditarCancion e;
        bool lista_cerrada = false, sigue = false, cerrado = false;
        QString escrito;
        Ejecutar(e, 1, true, 0, false, [&](TFormEditarCancion* d) {
            Responder_Modal_De<TFormSeleccionarValoresBd>([&](TFormSeleccionarValoresBd* f) {
                struct tCerrar {
                    QDialog* d;
                    ~tCerrar() { if (d->isVisible()) d->reject(); }
                } cerrar{f};
                QAbstractItemView* vista = nullptr;
                if (tecla.isEmpty()) {
                    f->luNombre->showPopup();
                    vista = f->luNombre->view();
                } else {
                    vista = f->luNombre->completer()->popup();
                }
                if (tecla != QStringLiteral("J")) {
                    QTRY_VERIFY(vista->isVisible());
                    QTest::keyClick(vista, Qt::Key_Escape);
                } else {
                    QTRY_COMPARE(f->luNombre->currentText(), tecla);
                    QTest::keyClick(f->luNombre->lineEdit(), Qt::Key_Escape);
                }
                QTRY_VERIFY(!vista->isVisible());
                lista_cerrada = true;
                QTest::qWait(50);
                if (cierra) {
                    sigue = cerrado = !f->isVisible();
                    return;
                }
                if (!f->isVisible()) return;
                // Still answering keys: a name typed in, then the picker's own Escape.
                f->luNombre->setFocus();
                f->luNombre->lineEdit()->selectAll();
                QTest::keyClicks(f->luNombre->lineEdit(), QStringLiteral("Zo"));
                sigue = f->luNombre->currentText() == QStringLiteral("Zo") && f->BtnAceptarCerrar->isEnabled();
                if (auto* c = f->luNombre->completer(); c && c->popup()->isVisible())
                    QTest::keyClick(c->popup(), Qt::Key_Escape);
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Escape);
                QTRY_VERIFY(!f->isVisible());
                cerrado = true;
            });
            if (tecla.isEmpty()) {
                d->BtnSelecCompositor->click();
            } else {
                d->edCompositor->setFocus();
                QTest::keyClick(d->edCompositor, tecla.at(0).toLatin1(), Qt::ShiftModifier);
            }
            escrito = d->edCompositor->text();
            d->edTitulo->Escribir_Texto(QStringLiteral("After"));
            d->BtnAceptarClick();
        });
        QVERIFY(lista_cerrada);
        QVERIFY(sigue);
        QVERIFY(cerrado);
        QCOMPARE(escrito, QString());
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdAgendaMusica")).toInt(), 2);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE sTitulo = 'After'")).toInt(), 1);
    }

    // An empty title is refused, and nothing is written.
    void titulo_vacio_data() { Motores(); }
    void titulo_vacio() {
        MODULO(p);
        Abrir_Lista(m);
        TFormEditarCancion e;
        tGrabadorAvisos avisos;
        bool abierto = false;
        Ejecutar(e, 2, true, 0, false, [&](TFormEditarCancion* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("  "));
            d->BtnAceptarClick();
            abierto = d->isVisible();
        });
        QVERIFY(abierto);
        QCOMPARE(avisos.Cuantos(QStringLiteral("This field cannot be empty")), 1);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")).toInt(), 0);
    }

    // On the server a new song carries the connected user.
    void usuario_servidor() {
        tModuloPrueba p(QStringLiteral("postgres"));
        if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        TFormModuloDatos& m = *p.Modulo;
        const qint64 a = Album(p, QStringLiteral("A"), 1);
        Id_Usuario_Actual = 7;
        TFormMusicaCancionesAlbum w(nullptr);
        w.Mostrar_Album(a, false);
        w.show();
        Responder_Modal_De<TFormEditarCancion>([&](TFormEditarCancion* d) {
            d->edTitulo->Escribir_Texto(QStringLiteral("Mine"));
            d->BtnAceptarClick();
        });
        w.Ejecutar_Cancion(2, false);
        (void)m;
        QCOMPARE(p.Valor(QStringLiteral("SELECT pUsuario FROM BdMusicaCanciones WHERE sTitulo = 'Mine'")).toInt(), 7);
        w.hide();
    }

    // Viewed (the album editor's view and delete modes), no command changes the songs.
    void solo_lectura_data() { Motores(); }
    void solo_lectura() {
        MODULO(p);
        const qint64 a = Album(p, QStringLiteral("A"), 2);
        TFormMusicaCancionesAlbum w(nullptr);
        w.Mostrar_Album(a, true);
        w.show();
        for (QAction* c : {w.AccEditar, w.AccCrear, w.AccCopiar, w.AccEliminar, w.AccLeerDirectorio})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        w.Ejecutar_Cancion(3, false);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")).toInt(), 2);
        w.Mostrar_Album(a, false);
        for (QAction* c : {w.AccEditar, w.AccCrear, w.AccCopiar, w.AccEliminar, w.AccLeerDirectorio})
            QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
        w.hide();
    }

    // Deleting the songs an album's page shows: that album's songs go, every other song stays,
    // the album's count and the page's commands follow; on a viewed album nothing goes.
    void borrar_disponibles_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("Lectura");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " edited album")) << m << false;
            QTest::newRow(qPrintable(m + " viewed album")) << m << true;
        }
    }
    void borrar_disponibles() {
        QFETCH(bool, Lectura);
        MODULO(p);
        Album(p, QStringLiteral("A"), 2);
        const qint64 b = Album(p, QStringLiteral("B"), 3);
        Album(p, QStringLiteral("C"), 1);
        TFormMusicaCancionesAlbum w(nullptr);
        w.Mostrar_Album(b, Lectura);
        w.show();
        QCOMPARE(w.Num_Canciones(), 3);
        tFormMdi::Comando_Borrar_Disponibles = [&m](tFormMdi& V) {
            return Borrar_Registros_Disponibles(m, V.pFuncion, V.cxGrid, 0);
        };
        const auto fin = qScopeGuard([] { tFormMdi::Comando_Borrar_Disponibles = nullptr; });
        tGrabadorAvisos avisos({true, true});
        Enviar_Mensaje(&w, WM_BORRAR_DISPONIBLES);
        const int quedan = Lectura ? 3 : 0;
        QCOMPARE(avisos.Cuantos(QStringLiteral("The 3 records this list shows are about to be deleted")), Lectura ? 0 : 1);
        QCOMPARE(avisos.Cuantos(QStringLiteral("cannot be modified")), 0);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {b}).toInt(), quedan);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")).toInt(), 3 + quedan);
        QCOMPARE(Num(p, b), quedan);
        QCOMPARE(w.Num_Canciones(), quedan);
        QCOMPARE(w.AccCrear->isEnabled(), !Lectura);
        QCOMPARE(w.AccLeerDirectorio->isEnabled(), !Lectura);
        w.hide();
    }

    // In the album editor the songs page is the album's songs window: the list the shared
    // commands reach while the editor is open (an edit there changes the album's song), and
    // the one before it again once the editor closes.
    void en_editor_album_data() { Motores(); }
    void en_editor_album() {
        MODULO(p);
        const qint64 a = Album(p, QStringLiteral("A"), 2);
        if (m.QryMusica->Active()) m.QryMusica->Close();
        m.QryMusica->SQL = QStringList{QStringLiteral("select * from BdMusica"), QStringLiteral("order by sTitulo")};
        m.QryMusica->Open();
        tFormMdi* antes = FormMdiActivo;
        TFormEditarMusica e;
        bool visto = false;
        Con_Dialogo_De<TFormEditarMusica>([&] { return e.Editar_Registro(1, false); }, [&](TFormEditarMusica* d) {
            d->PageControl->setCurrentWidget(d->tsCanciones);
            TFormMusicaCancionesAlbum* w = d->FormMusicaCancionesAlbumEd;
            QCOMPARE(w->Id_Album, a);
            QCOMPARE(w->Num_Canciones(), 2);
            QCOMPARE(FormMdiActivo, static_cast<tFormMdi*>(w));
            Responder_Modal_De<TFormEditarCancion>([&](TFormEditarCancion* c) {
                QCOMPARE(c->windowTitle(), QStringLiteral("Edit song"));
                c->edTitulo->Escribir_Texto(QStringLiteral("Renamed"));
                c->BtnAceptarClick();
            });
            w->AccEditar->trigger();
            visto = true;
            d->reject();
        });
        QVERIFY(visto);
        QCOMPARE(FormMdiActivo, antes);
        QCOMPARE(p.Valor(QStringLiteral("SELECT pAlbum FROM BdMusicaCanciones WHERE sTitulo = 'Renamed'")).toLongLong(), a);
    }

    // Songs added or deleted through the album editor's songs page: once the editor closes,
    // saved or dropped, the albums list's row shows the count the database holds, the list
    // standing on the album it stood on.
    void cuenta_lista_al_cerrar_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("importadas");
        QTest::addColumn<int>("nuevas");
        QTest::addColumn<bool>("borrar");
        QTest::addColumn<bool>("guardar");
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " seven imported, dropped")) << m << 7 << 0 << false << false;
            QTest::newRow(qPrintable(m + " two new, dropped")) << m << 0 << 2 << false << false;
            QTest::newRow(qPrintable(m + " two new, saved")) << m << 0 << 2 << false << true;
            QTest::newRow(qPrintable(m + " one deleted, dropped")) << m << 0 << 0 << true << false;
            QTest::newRow(qPrintable(m + " three imported, two new and one deleted, saved")) << m << 3 << 2 << true << true;
        }
    }
    void cuenta_lista_al_cerrar() {
        MODULO(p);
        QFETCH(int, importadas);
        QFETCH(int, nuevas);
        QFETCH(bool, borrar);
        QFETCH(bool, guardar);
        QTemporaryDir carpeta;
        for (int i = 0; i < importadas; ++i) {
            trEtiquetaPrueba etiqueta;
            etiqueta.Version = 3;
            etiqueta.Titulo = QStringLiteral("Imported %1").arg(i);
            QVERIFY(Escribir_Mp3(carpeta.filePath(QStringLiteral("%1.mp3").arg(i)), Audio_Mpeg(40), etiqueta));
        }
        Album(p, QStringLiteral("A"), 1);
        const qint64 b = Album(p, QStringLiteral("B"), 4);
        Album(p, QStringLiteral("C"), 2);
        if (m.QryMusica->Active()) m.QryMusica->Close();
        m.QryMusica->SQL = QStringList{QStringLiteral("select * from BdMusica"), QStringLiteral("order by sTitulo")};
        m.QryMusica->Open();
        QVERIFY(m.QryMusica->Locate(QStringLiteral("Id"), {b}));
        QCOMPARE(m.QryMusica->FieldByName(QStringLiteral("NumCanciones")).AsInteger(), 4);
        TFormEditarMusica e;
        bool visto = false;
        Con_Dialogo_De<TFormEditarMusica>([&] { return e.Editar_Registro(1, false); }, [&](TFormEditarMusica* d) {
            d->PageControl->setCurrentWidget(d->tsCanciones);
            TFormMusicaCancionesAlbum* w = d->FormMusicaCancionesAlbumEd;
            if (importadas > 0) {
                // The question before the import, then its summary.
                tGrabadorAvisos avisos({true, true});
                QCOMPARE(w->Leer_Directorio(carpeta.path()).Anadidas, importadas);
            }
            for (int i = 0; i < nuevas; ++i) {
                Responder_Modal_De<TFormEditarCancion>([&](TFormEditarCancion* c) {
                    c->edTitulo->Escribir_Texto(QStringLiteral("Added %1").arg(i));
                    c->BtnAceptarClick();
                });
                w->AccCrear->trigger();
            }
            if (borrar) {
                // Deleted without the dialog shown, the question answered Yes.
                tGrabadorAvisos avisos({true});
                w->AccEliminar->trigger();
            }
            QCOMPARE(Num(p, b), 4 + importadas + nuevas - (borrar ? 1 : 0));
            // Changed only through its songs, the album can be saved; dropped, it asks nothing
            // (its songs are stored already).
            QVERIFY(d->BtnAceptar->isEnabled());
            visto = true;
            tGrabadorAvisos avisos({true});
            if (guardar) QTest::mouseClick(d->BtnAceptar, Qt::LeftButton);
            else d->reject();
            QCOMPARE(int(avisos.Avisos.size()), 0);
            QVERIFY(!d->isVisible());
        });
        QVERIFY(visto);
        const int guardadas = 4 + importadas + nuevas - (borrar ? 1 : 0);
        QCOMPARE(Num(p, b), guardadas);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {b}).toInt(), guardadas);
        // The list still stands on the album, and its row says what the database says.
        QCOMPARE(m.QryMusica->FieldByName(QStringLiteral("Id")).AsInteger(), b);
        QCOMPARE(m.QryMusica->FieldByName(QStringLiteral("NumCanciones")).AsInteger(), qint64(guardadas));
        QVERIFY(m.QryMusica->Locate(QStringLiteral("Id"), {b}));
        QCOMPARE(m.QryMusica->FieldByName(QStringLiteral("NumCanciones")).AsInteger(), qint64(guardadas));
        QCOMPARE(m.QryMusica->FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("B"));
        QCOMPARE(m.QryMusica->RecordCount(), 3);
    }

    // Escape with the focus on the album's songs grid is the album editor's: unchanged, the
    // editor closes at once; changed, it asks first, and No keeps it open with the change.
    void escape_en_canciones_data() {
        QTest::addColumn<bool>("Cambiado");
        QTest::addColumn<bool>("Respuesta");
        QTest::addColumn<bool>("Cerrado");
        QTest::newRow("unchanged") << false << false << true;
        QTest::newRow("changed, kept") << true << false << false;
        QTest::newRow("changed, dropped") << true << true << true;
    }
    void escape_en_canciones() {
        QFETCH(bool, Cambiado);
        QFETCH(bool, Respuesta);
        QFETCH(bool, Cerrado);
        tModuloPrueba p(QStringLiteral("sqlite"));
        QVERIFY(p.Disponible());
        TFormModuloDatos& m = *p.Modulo;
        Album(p, QStringLiteral("A"), 2);
        if (m.QryMusica->Active()) m.QryMusica->Close();
        m.QryMusica->SQL = QStringList{QStringLiteral("select * from BdMusica"), QStringLiteral("order by sTitulo")};
        m.QryMusica->Open();
        // The shared commands as the program has them: their close command is on Escape.
        TFormComun comun;
        TFormEditarMusica e;
        bool visto = false;
        int preguntas = -1;
        bool abierto = true;
        Con_Dialogo_De<TFormEditarMusica>([&] { return e.Editar_Registro(1, false); }, [&](TFormEditarMusica* d) {
            if (Cambiado) d->edTitulo->Escribir_Texto(QStringLiteral("B"));
            d->PageControl->setCurrentWidget(d->tsCanciones);
            TFormMusicaCancionesAlbum* w = d->FormMusicaCancionesAlbumEd;
            QWidget* vista = w->gvTable->findChild<QAbstractItemView*>();
            QVERIFY(vista);
            vista->setFocus();
            QApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), vista);
            tGrabadorAvisos avisos({Respuesta});
            QTest::keyClick(vista, Qt::Key_Escape);
            preguntas = int(avisos.Avisos.size());
            abierto = d->isVisible();
            visto = true;
        });
        QVERIFY(visto);
        QCOMPARE(preguntas, Cambiado ? 1 : 0);
        QCOMPARE(!abierto, Cerrado);
    }

    // The album songs page's keys, the shared commands present as in the program: Insert adds
    // a song and Delete deletes the current one (those keys are the shared commands' too, which
    // reach this list only to edit), Enter edits it; on an album opened for viewing none of them
    // changes a song.
    void teclas_en_canciones_data() {
        QTest::addColumn<int>("Modo");
        QTest::addColumn<int>("Tecla");
        QTest::addColumn<QString>("Editor");
        QTest::addColumn<int>("Canciones");
        QTest::newRow("Insert adds") << 1 << int(Qt::Key_Insert) << QStringLiteral("New song") << 3;
        QTest::newRow("Delete deletes") << 1 << int(Qt::Key_Delete) << QString() << 1;
        QTest::newRow("Enter edits") << 1 << int(Qt::Key_Return) << QStringLiteral("Edit song") << 2;
        QTest::newRow("Insert on a viewed album") << 0 << int(Qt::Key_Insert) << QString() << 2;
        QTest::newRow("Delete on a viewed album") << 0 << int(Qt::Key_Delete) << QString() << 2;
    }
    void teclas_en_canciones() {
        QFETCH(int, Modo);
        QFETCH(int, Tecla);
        QFETCH(QString, Editor);
        QFETCH(int, Canciones);
        tModuloPrueba p(QStringLiteral("sqlite"));
        QVERIFY(p.Disponible());
        TFormModuloDatos& m = *p.Modulo;
        const qint64 a = Album(p, QStringLiteral("A"), 2);
        if (m.QryMusica->Active()) m.QryMusica->Close();
        m.QryMusica->SQL = QStringList{QStringLiteral("select * from BdMusica"), QStringLiteral("order by sTitulo")};
        m.QryMusica->Open();
        TFormComun comun;
        TFormEditarMusica e;
        bool visto = false;
        QString editor;
        // Only this row's song editor is answered: a responder left waiting must not take the next row's.
        auto vigente = std::make_shared<bool>(true);
        Con_Dialogo_De<TFormEditarMusica>([&] { return e.Editar_Registro(Modo, false); }, [&](TFormEditarMusica* d) {
            d->PageControl->setCurrentWidget(d->tsCanciones);
            TFormMusicaCancionesAlbum* w = d->FormMusicaCancionesAlbumEd;
            QWidget* vista = w->gvTable->findChild<QAbstractItemView*>();
            QVERIFY(vista);
            vista->setFocus();
            QApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), vista);
            Responder_Modal_Si([vigente](QWidget* W) { return *vigente && qobject_cast<TFormEditarCancion*>(W); },
                               [&](QWidget* W) {
                                   auto* c = qobject_cast<TFormEditarCancion*>(W);
                                   editor = c->windowTitle();
                                   if (c->Modo_Edicion() == TFormEditarItem::meNuevo) {
                                       c->edTitulo->Escribir_Texto(QStringLiteral("Added"));
                                       c->BtnAceptarClick();
                                   } else {
                                       c->reject();
                                   }
                               });
            // A deletion asked about is agreed to.
            tGrabadorAvisos avisos({true});
            QTest::keyClick(vista, Qt::Key(Tecla));
            *vigente = false;
            QCOMPARE(w->Num_Canciones(), Canciones);
            // The page's record count follows.
            auto* num = w->findChild<QLabel*>(QStringLiteral("PanelNumReg"));
            QVERIFY(num);
            QCOMPARE(num->text(), QString::number(Canciones));
            visto = true;
        });
        *vigente = false;
        QVERIFY(visto);
        QCOMPARE(editor, Editor);
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE pAlbum = ?"), {a}).toInt(), Canciones);
    }

    // One dialog for the two windows: freed only when the last one lets it go.
    void editor_compartido() {
        QVERIFY(!TFormEditarCancion::Compartido());
        auto primero = std::make_unique<tUsoEditorCancion>();
        TFormEditarCancion* e = primero->Editor();
        QVERIFY(e);
        {
            tUsoEditorCancion segundo;
            QCOMPARE(segundo.Editor(), e);
        }
        QCOMPARE(TFormEditarCancion::Compartido(), e);
        primero.reset();
        QVERIFY(!TFormEditarCancion::Compartido());
    }
};

QTEST_MAIN(tst_EditarCancion)
#include "tst_EditarCancion.moc"
