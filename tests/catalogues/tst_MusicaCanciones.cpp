// The songs window on an empty database of each engine: its condition (people with and without
// an activity, a name with a quote, style, year, both album states, title); the rows a people
// row, "All activities" and "Don't belong to an album" (pAlbum NULL or 0) leave; the filters kept
// in the settings block and put back at the next opening; the counts of every album that lost
// songs after deleting the songs shown; the footer's count after the opening, a filter and a post,
// with one count of the songs per condition and none of the whole table while the window is built.
#include "catalogues/music/MusicaCanciones.h"
#include "catalogues/music/EditarCancion.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "data/RefrescoBd.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/grid/ControladorDatos.h"
#include "platform/system/vista/IconoEstandar.h"
#include "platform/grid/Grid.h"
#include "platform/grid/SumarioGrid.h"
#include "platform/grid/VistaGrid.h"
#include "shell/BorrarDisponibles.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "tests/common/ContadorSql.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"
#include "tests/common/RespuestaModal.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(tFiltrosCanciones)

namespace {
tFiltrosCanciones F(int A1, const QString& N1, int A2 = -1, const QString& N2 = {}) {
    tFiltrosCanciones f;
    f.Actividad1 = A1;
    f.Nombre1 = N1;
    f.Actividad2 = A2;
    f.Nombre2 = N2;
    return f;
}

qint64 Contacto(tModuloPrueba& p, const QString& Nombre, int Actividad) {
    QString bits(32, QLatin1Char('0'));
    for (int i = 0; i < 32; ++i)
        if (Actividad & (1 << i)) bits[i] = QLatin1Char('1');
    return p.Insertar(QStringLiteral("INSERT INTO BdAgendaMusica (sNombre, pFuncion, Actividad, sActividad) VALUES (?, 46, ?, ?)"),
                      {Nombre, Actividad, bits});
}

int Filas(TFormModuloDatos& m) { return int(m.QryMusicaCanciones->RecordCount()); }

// The count the table view's footer shows.
QVariant Pie(TFormMusicaCanciones& W) {
    const auto& items = W.cxGrid->Views(0)->DataController()->Summary().FooterSummaryItems;
    return items.empty() ? QVariant() : items.front().Value;
}

// The statements that count every song: a count of the table, or the list's own count when the
// list has no condition (the engine's look at whether the table has rows at all is not one).
QRegularExpression Cuentas_Todas() {
    return QRegularExpression(
        QStringLiteral("count\\(\\*\\)\\s+from\\s+(\\(\\s*select \\* from\\s+)?bdmusicacanciones\\s*(\\)\\s*as\\s+\\w+)?"
                       "(\\s+limit 1 offset 0)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
}
}  // namespace

class tst_MusicaCanciones : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void init() {
        Opciones.fRecordarParametros = 0;
        Opciones.VentanaCanciones.Marcador = 0;
    }

    void condicion_data() {
        QTest::addColumn<tFiltrosCanciones>("filtros");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("none") << tFiltrosCanciones() << QString();
        QTest::newRow("composer") << F(2, QStringLiteral("Ann"))
                                  << QStringLiteral("(upper(sCompositor) like '%ANN%' ESCAPE '\\')");
        QTest::newRow("all three fields, quote doubled")
            << F(0, QStringLiteral("O'Neil"))
            << QStringLiteral("(upper(sInterprete) like '%O''NEIL%' ESCAPE '\\' or upper(sCompositor) like '%O''NEIL%' "
                              "ESCAPE '\\' or upper(sDirector) like '%O''NEIL%' ESCAPE '\\')");
        QTest::newRow("two rows") << F(1, QStringLiteral("A"), 3, QStringLiteral("B"))
                                  << QStringLiteral("(upper(sInterprete) like '%A%' ESCAPE '\\') and "
                                                    "(upper(sDirector) like '%B%' ESCAPE '\\')");
        tFiltrosCanciones resto;
        resto.Estilo = QStringLiteral("50%");
        resto.Anio = QStringLiteral("1999 ");
        resto.Estado = 1;
        resto.Titulo = QStringLiteral("día");
        QTest::newRow("style, year, no album, title")
            << resto
            << QStringLiteral("(upper(sEstilo) like '%50\\%%' ESCAPE '\\') and (Anio = 1999) and "
                              "(coalesce(pAlbum, 0) = 0) and (upper(sTitulo) like '%DÍA%' ESCAPE '\\')");
        tFiltrosCanciones album;
        album.Estado = 0;
        QTest::newRow("in an album") << album << QStringLiteral("(pAlbum > 0)");
    }
    void condicion() {
        QFETCH(tFiltrosCanciones, filtros);
        QFETCH(QString, condicion);
        QCOMPARE(TFormMusicaCanciones::Condicion_Canciones(filtros), condicion);
    }

    // The rows each filter leaves, the filters kept for the next opening, and the counts after
    // the songs shown are deleted.
    void ventana_data() { Motores(); }
    void ventana() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        const qint64 ann = Contacto(p, QStringLiteral("Ann O'Neil"), 1 | 2);
        Contacto(p, QStringLiteral("Bob"), 2);
        const qint64 a = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, NumCanciones) VALUES ('A', 1, 2)"));
        const qint64 b = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, NumCanciones) VALUES ('B', 1, 1)"));
        const auto cancion = [&](const char* Titulo, const QVariant& Album, const char* Interprete, const char* Compositor) {
            p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo, pAlbum, sInterprete, sCompositor) VALUES (?, ?, ?, ?)"),
                       {QLatin1String(Titulo), Album, QLatin1String(Interprete), QLatin1String(Compositor)});
        };
        cancion("S1", a, "", "Ann O'Neil");
        cancion("S2", a, "Bob", "Bob");
        cancion("S3", b, "Ann O'Neil", "");
        cancion("S4", QVariant(QMetaType(QMetaType::LongLong)), "Ann O'Neil", "");
        cancion("S5", 0, "", "Ann O'Neil, Bob");
        {
            TFormMusicaCanciones w(nullptr);
            w.show();
            QCOMPARE(w.cbActividad1->currentText(), QStringLiteral("Artist"));
            QCOMPARE(w.cbActividad2->currentText(), QStringLiteral("Composer"));
            QCOMPARE(Filas(m), 5);
            // The composer row offers composers only, and Ann as one.
            w.luActividad2->SetKeyValue(ann);
            QCOMPARE(w.luActividad2->currentText(), QStringLiteral("Ann O'Neil"));
            Q_EMIT w.luActividad2->activated(w.luActividad2->currentIndex());
            QCOMPARE(Filas(m), 2);  // S1, S5
            w.cbActividad2->setCurrentIndex(0);
            w.Filtrar_Lista_Actividad(2);
            QCOMPARE(Filas(m), 4);  // S1, S3, S4, S5
            w.cbEstado->setCurrentIndex(1);
            Q_EMIT w.cbEstado->activated(1);
            QCOMPARE(Filas(m), 2);  // S4 (NULL), S5 (0)
            w.edFiltroTitulo->setText(QStringLiteral("s5"));
            Q_EMIT w.edFiltroTitulo->returnPressed();
            QCOMPARE(Filas(m), 1);
            w.close();
        }
        // Reopened with the remember option on: every filter as it was.
        Opciones.fRecordarParametros = 1;
        {
            TFormMusicaCanciones w(nullptr);
            w.show();
            QCOMPARE(w.cbActividad2->currentIndex(), 0);
            QCOMPARE(w.luActividad2->KeyValue(), ann);
            QCOMPARE(w.cbEstado->currentIndex(), 1);
            QCOMPARE(w.edFiltroTitulo->text(), QStringLiteral("s5"));
            QCOMPARE(Filas(m), 1);
            tGrabadorAvisos avisos({true});
            w.Suprimir_Filtros();
            QCOMPARE(Filas(m), 5);
            // The songs of album A and the two without one deleted: A's count follows.
            w.cbEstado->setCurrentIndex(0);
            Q_EMIT w.cbEstado->activated(0);
            w.luActividad1->SetKeyValue(-1);
            w.edFiltroTitulo->setText(QStringLiteral("S"));
            Q_EMIT w.edFiltroTitulo->returnPressed();
            w.cbActividad2->setCurrentIndex(2);
            w.luActividad2->SetKeyValue(-1);
            w.Filtrar_Lista_Actividad(2);
            QCOMPARE(Filas(m), 3);  // S1, S2, S3
            tFormMdi::Comando_Borrar_Disponibles = [&m](tFormMdi& V) {
                return Borrar_Registros_Disponibles(m, V.pFuncion, V.cxGrid, 0);
            };
            avisos.Responder(true);
            avisos.Responder(true);
            Enviar_Mensaje(&w, WM_BORRAR_DISPONIBLES);
            QCOMPARE(avisos.Cuantos(QStringLiteral("The 3 records this list shows are about to be deleted")), 1);
            tFormMdi::Comando_Borrar_Disponibles = nullptr;
            QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")).toInt(), 2);
            QCOMPARE(p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {a}).toInt(), 0);
            QCOMPARE(p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {b}).toInt(), 0);
            w.close();
        }
    }

    // The title box filters as the user types, once typing pauses, without Enter; emptied, the
    // list is whole again.
    void titulo_al_teclear_data() { Motores(); }
    void titulo_al_teclear() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        for (const char* t : {"Blue Moon", "Blue Train", "Red Sky"})
            p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo) VALUES (?)"), {QLatin1String(t)});
        TFormMusicaCanciones w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(Filas(m), 3);
        w.edFiltroTitulo->setFocus();
        QTest::keyClicks(w.edFiltroTitulo, QStringLiteral("blue"));
        QTRY_COMPARE_WITH_TIMEOUT(Filas(m), 2, 10000);
        QTest::keyClicks(w.edFiltroTitulo, QStringLiteral(" t"));
        QTRY_COMPARE_WITH_TIMEOUT(Filas(m), 1, 10000);
        // The box keeps the focus: the user goes on typing.
        QVERIFY(w.edFiltroTitulo->hasFocus());
        w.edFiltroTitulo->selectAll();
        QTest::keyClick(w.edFiltroTitulo, Qt::Key_Backspace);
        QTRY_COMPARE_WITH_TIMEOUT(Filas(m), 3, 10000);
        w.close();
    }

    // The footer counts the songs the list shows: after the opening (with the title filter kept
    // from the last time or without one), after the title filter is changed and after a song is
    // posted into the list as the song editor posts it. Nothing counts every song while the
    // window is built: the list is counted once it is open with its condition, and the footer
    // takes the list's count.
    void pie_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("guardado");  // the title filter kept from the last opening
        QTest::addColumn<int>("abierta");       // the footer's count once open
        QTest::addColumn<QString>("filtro");    // the title filter then typed
        QTest::addColumn<int>("filtrada");
        QTest::addColumn<int>("tras_alta");     // after a song "Alpes" is posted
        for (const char* motor : {"sqlite", "postgres"}) {
            const auto fila = [motor](const char* Nombre) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(motor), QLatin1String(Nombre))))
                       << QString::fromLatin1(motor);
            };
            // More songs than the list's first page: its count is asked of the engine.
            fila("no filter kept, then a title") << QString() << 154 << QStringLiteral("alp") << 2 << 3;
            fila("a title kept, then none") << QStringLiteral("alp") << 2 << QString() << 154 << 155;
            fila("a title kept, then another") << QStringLiteral("alp") << 2 << QStringLiteral("a") << 4 << 5;
            fila("a title no song has") << QStringLiteral("zz") << 0 << QStringLiteral("alpe") << 0 << 1;
        }
    }
    void pie() {
        QFETCH(QString, guardado);
        QFETCH(int, abierta);
        QFETCH(QString, filtro);
        QFETCH(int, filtrada);
        QFETCH(int, tras_alta);
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        const qint64 a = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, NumCanciones) VALUES ('A', 1, 3)"));
        for (const char* t : {"Alpha", "Beta", "Alpine"})
            p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo, pAlbum) VALUES (?, ?)"), {QLatin1String(t), a});
        p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo) VALUES ('Gamma')"));
        for (int i = 1; i <= 150; ++i)
            p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo) VALUES (?)"), {QStringLiteral("Rock %1").arg(i)});
        // The filter kept by an earlier opening, as its close keeps it.
        {
            TFormMusicaCanciones w(nullptr);
            w.show();
            w.edFiltroTitulo->setText(guardado);
            Q_EMIT w.edFiltroTitulo->returnPressed();
            w.close();
        }
        QVERIFY(!m.QryMusicaCanciones->Active());
        Opciones.fRecordarParametros = 1;
        const tContadorSql todas(Cuentas_Todas());
        TFormMusicaCanciones w(nullptr);
        QCOMPARE(todas.Cuenta(), 0);
        w.show();
        QCOMPARE(w.edFiltroTitulo->text(), guardado);
        QCOMPARE(Filas(m), abierta);
        QCOMPARE(Pie(w), QVariant(qint64(abierta)));
        // Without a condition the list's own count (where the engine is asked for one) is the
        // one over every song.
        QVERIFY2(todas.Cuenta() <= (guardado.isEmpty() ? 1 : 0), qPrintable(QString::number(todas.Cuenta())));
        const int antes = todas.Cuenta();

        w.edFiltroTitulo->setText(filtro);
        Q_EMIT w.edFiltroTitulo->returnPressed();
        QCOMPARE(Filas(m), filtrada);
        QCOMPARE(Pie(w), QVariant(qint64(filtrada)));
        if (!filtro.isEmpty()) QCOMPARE(todas.Cuenta(), antes);

        // A song posted through a live twin of the list and carried into it, as the editor does.
        tQuery vivo(*m.DbBds, QStringLiteral("QryCancionVivo"));
        vivo.SQL = QStringList{QStringLiteral("select * from BdMusicaCanciones where Id = -1")};
        vivo.RequestLive = true;
        vivo.Open();
        vivo.Append();
        vivo.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Alpes"));
        vivo.FieldByName(QStringLiteral("pAlbum")).SetValue(a);
        vivo.Post();
        Replicar_Registro_Queries_Similares(vivo, *m.QryMusicaCanciones, QStringLiteral("Id"),
                                            vivo.Ultima_Clave_Insertada().toLongLong());
        QCOMPARE(Filas(m), tras_alta);
        QCOMPARE(Pie(w), QVariant(qint64(tras_alta)));
        // The same songs counted straight.
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones WHERE upper(sTitulo) LIKE ?"),
                         {QVariant(QStringLiteral("%") + filtro.toUpper() + QStringLiteral("%"))})
                     .toInt(),
                 tras_alta);
        w.close();
    }

    // The record keys as the program has them (the shared commands present, the window
    // active): Insert adds a song and Delete deletes the grid's, each carried into the list
    // without reading it again, and the window's record count follows as the footer does.
    // Delete and Enter are the grid's only: Delete in the state filter clears that filter and
    // Enter in the title filter applies it, neither touching a song. The filters' remove
    // buttons wear the cross of every list window's filter bar.
    void teclas_registro_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("Tecla");
        QTest::addColumn<QString>("Foco");
        QTest::addColumn<bool>("Editor");
        QTest::addColumn<int>("Quedan");
        QTest::addColumn<int>("Cuenta");  // album A's song count afterwards
        for (const char* motor : {"sqlite", "postgres"}) {
            const QString m = QLatin1String(motor);
            QTest::newRow(qPrintable(m + " Insert adds")) << m << int(Qt::Key_Insert) << QStringLiteral("grid") << true << 4 << 3;
            QTest::newRow(qPrintable(m + " Delete deletes")) << m << int(Qt::Key_Delete) << QStringLiteral("grid") << false << 2 << 2;
        }
        QTest::newRow("Delete in the state filter") << QStringLiteral("sqlite") << int(Qt::Key_Delete)
                                                    << QStringLiteral("cbEstado") << false << 3 << 3;
        QTest::newRow("Enter in the title filter") << QStringLiteral("sqlite") << int(Qt::Key_Return)
                                                   << QStringLiteral("edFiltroTitulo") << false << 1 << 3;
    }
    void teclas_registro() {
        QFETCH(int, Tecla);
        QFETCH(QString, Foco);
        QFETCH(bool, Editor);
        QFETCH(int, Quedan);
        QFETCH(int, Cuenta);
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        Opciones.fVerDatosBorrado = 0;
        Opciones.fConfirmarBorrado = 0;
        const qint64 a = p.Insertar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pPropiedad, NumCanciones) VALUES ('A', 1, 3)"));
        for (const char* t : {"Alpha", "Beta", "Gamma"})
            p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo, pAlbum) VALUES (?, ?)"), {QLatin1String(t), a});
        TFormComun comun;
        TFormMusicaCanciones w(nullptr);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* num = w.findChild<QLabel*>(QStringLiteral("PanelNumReg"));
        QVERIFY(num);
        QCOMPARE(num->text(), QStringLiteral("3"));
        for (const char* n : {"BtnSupFiltroActividad1", "BtnSupFiltroActividad2", "BtnSupFiltroEstilo", "BtnSupFiltroAnio",
                              "BtnSupFiltroEstado", "BtnSupFiltroTitulo"}) {
            auto* b = w.findChild<QToolButton*>(QLatin1String(n));
            QVERIFY2(b, n);
            QVERIFY2(b->icon().cacheKey() == Icono_Estandar(b, QStyle::SP_DialogCloseButton).cacheKey(), n);
        }
        QWidget* destino = w.cxGrid->findChild<QAbstractItemView*>();
        if (Foco == QLatin1String("cbEstado")) {
            w.cbEstado->setCurrentIndex(0);
            Q_EMIT w.cbEstado->activated(0);
            QVERIFY(w.BtnSupFiltroEstado->isEnabled());
            destino = w.cbEstado;
        } else if (Foco == QLatin1String("edFiltroTitulo")) {
            w.edFiltroTitulo->setText(QStringLiteral("alp"));
            destino = w.edFiltroTitulo;
        }
        QVERIFY(destino);
        destino->setFocus();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), destino);
        // Only this row's song editor is answered: a responder left waiting must not take another's.
        auto vigente = std::make_shared<bool>(true);
        bool visto = false;
        Responder_Modal_Si([vigente](QWidget* W) { return *vigente && qobject_cast<TFormEditarCancion*>(W); },
                           [&](QWidget* W) {
                               auto* c = qobject_cast<TFormEditarCancion*>(W);
                               visto = true;
                               if (c->Modo_Edicion() == TFormEditarItem::meNuevo) {
                                   c->edTitulo->Escribir_Texto(QStringLiteral("Delta"));
                                   c->BtnAceptarClick();
                               } else {
                                   c->reject();
                               }
                           });
        QTest::keyClick(destino, Qt::Key(Tecla));
        *vigente = false;
        QCOMPARE(visto, Editor);
        QCOMPARE(Filas(m), Quedan);
        QCOMPARE(Pie(w), QVariant(qint64(Quedan)));
        QCOMPARE(num->text(), QString::number(Quedan));
        if (Foco == QLatin1String("cbEstado")) QCOMPARE(w.cbEstado->currentIndex(), -1);
        const int guardadas = Tecla == Qt::Key_Insert ? 4 : Tecla == Qt::Key_Delete && Foco == QLatin1String("grid") ? 2 : 3;
        QCOMPARE(p.Valor(QStringLiteral("SELECT COUNT(*) FROM BdMusicaCanciones")).toInt(), guardadas);
        QCOMPARE(p.Valor(QStringLiteral("SELECT NumCanciones FROM BdMusica WHERE Id = ?"), {a}).toInt(), Cuenta);
        w.close();
    }

    // A style's name typed into its filter applies it while the focus stays in the filter for
    // the letters still to come; the Enter after it is the filter's: no song's editor opens.
    // Chosen from its drop-down, a filter hands the keys to the list.
    void intro_filtro_estilo_data() { Motores(); }
    void intro_filtro_estilo() {
        MODULO_CON(p, tModuloPrueba::opDerechosTodos | tModuloPrueba::opMarcoGrid);
        for (const char* e : {"Rap", "Rock", "Jazz"})
            p.Insertar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre) VALUES (45, ?)"), {QLatin1String(e)});
        for (const char* e : {"Rock", "Jazz", "Jazz", "Rap"})
            p.Insertar(QStringLiteral("INSERT INTO BdMusicaCanciones (sTitulo, sEstilo) VALUES (?, ?)"),
                       {QStringLiteral("Song"), QLatin1String(e)});
        TFormComun comun;
        TFormMusicaCanciones w(nullptr);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(Filas(m), 4);
        bool editor = false;
        auto vigente = std::make_shared<bool>(true);
        Responder_Modal_Si([vigente](QWidget* W) { return *vigente && qobject_cast<TFormEditarCancion*>(W); },
                           [&](QWidget* W) {
                               editor = true;
                               qobject_cast<TFormEditarCancion*>(W)->reject();
                           });
        w.luEstilo->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w.luEstilo, QStringLiteral("Ro"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.luEstilo));
        QCOMPARE(w.luEstilo->currentText(), QStringLiteral("Rock"));
        QCOMPARE(Filas(m), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(50);
        *vigente = false;
        QVERIFY(!editor);
        QCOMPARE(Filas(m), 1);
        QVERIFY(w.BtnSupFiltroEstilo->isEnabled());
        w.cbEstado->setFocus();
        w.cbEstado->setCurrentIndex(1);
        Q_EMIT w.cbEstado->activated(1);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.cxGrid));
        // Its drop-down opened, a style found in it by its letters and taken with Enter: the
        // filter applied, the list focused, and still no editor.
        QTest::qWait(600);  // the first Enter long past
        *vigente = true;
        w.luEstilo->setFocus();
        w.luEstilo->showPopup();
        QTRY_VERIFY(w.luEstilo->view()->isVisible());
        QTest::keyClicks(w.luEstilo->view(), QStringLiteral("Ja"));
        QTest::keyClick(w.luEstilo->view(), Qt::Key_Return);
        QTRY_VERIFY(!w.luEstilo->view()->isVisible());
        QCOMPARE(w.luEstilo->currentText(), QStringLiteral("Jazz"));
        QCOMPARE(Filas(m), 2);
        QTest::qWait(50);
        *vigente = false;
        QVERIFY(!editor);
        w.close();
    }
};

QTEST_MAIN(tst_MusicaCanciones)
#include "tst_MusicaCanciones.moc"
