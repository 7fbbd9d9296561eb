// The songs window on an empty database of each engine: its condition (people with and without
// an activity, a name with a quote, style, year, both album states, title); the rows a people
// row, "All activities" and "Don't belong to an album" (pAlbum NULL or 0) leave; the filters kept
// in the settings block and put back at the next opening; the counts of every album that lost
// songs after deleting the songs shown.
#include "catalogues/music/MusicaCanciones.h"
#include "catalogues/common/ComboFiltroLookup.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/grid/Grid.h"
#include "shell/BorrarDisponibles.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/MensajesVentana.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/ModuloPrueba.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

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
};

QTEST_MAIN(tst_MusicaCanciones)
#include "tst_MusicaCanciones.moc"
