// The locate window over 1,000,000 generated books (or the number given as the first argument),
// on a copy of the program's default data: time from the end of the typing pause to the first
// matching title shown in the window, and then to the record count, for a common text, a rare
// one and an accented one; beside the same LIKE query run straight on SQLite (its first row),
// in turns, best of three. Then the engine's plan of every query the window runs.
#include "bench/MedidasModulo.h"
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Query.h"
#include "base/CarpetaPrograma.h"
#include "base/Configuracion.h"
#include "shell/LocalizarRegistro.h"
#include "base/UsuarioActual.h"
#include "shell/InstalarVentanas.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sqlite3.h>

namespace {
double Ms(qint64 Ns) { return Ns / 1e6; }

// Needs a connection where TEVO_NOCASE is registered, or the statement cannot be prepared.
// SQLite's built-in upper() changes only ASCII letters, so matching accented capitals depends on
// the registered one too.
const char* kSqlDirecto =
    "SELECT Id, sTitulo FROM BdLibros WHERE upper(sTitulo) LIKE upper(?) ESCAPE '\\' ORDER BY sTitulo COLLATE TEVO_NOCASE";

// Makes a "contains" pattern in which the typed characters stand for themselves: 50%_a becomes
// %50\%\_a%. The backslash is doubled first; done last, it would also double those just added
// before % and _.
QString Patron(const QString& T) {
    QString e = T;
    e.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('%'), QLatin1String("\\%")).replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + e + QLatin1Char('%');
}

// The first row of the LIKE query run straight on SQLite, with our upper() and collation.
double Directo(sqlite3* Db, const QString& Texto, QString& Primero) {
    // The time covers preparing, binding, the first step and finalizing, but not the remaining
    // rows.
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Db, kSqlDirecto, -1, &st, nullptr);
    const QByteArray p = Patron(Texto).toUtf8();
    sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    // A single step is enough for the first row. Without a match Primero keeps the value it had.
    if (sqlite3_step(st) == SQLITE_ROW) Primero = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    return Ms(t.nsecsElapsed());
}

using MedidasModulo::Plan;
}  // namespace

int main(int argc, char** argv) {
    // Offscreen is only the fallback for a machine without a display; with one, the window really
    // appears. It has to be settled before QApplication is built.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    const qint64 libros = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QString origen = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    QTemporaryDir temporal;
    const QDir programa(temporal.path());
    const QString datos = programa.filePath(QStringLiteral("Datos"));
    QDir().mkpath(datos);
    const QString fichero = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
    const QString claves = programa.filePath(QStringLiteral("ColeccionesTevo_claves.ini"));
    // QFile::copy neither creates folders nor overwrites a file, so the data folder is made above
    // and both targets lie in a fresh temporary folder.
    if (!QFile::copy(QDir(origen).filePath(QStringLiteral("Datos/")) + QLatin1String(NOMBRE_FICHERO_BD), fichero) ||
        !QFile::copy(QDir(origen).filePath(QStringLiteral("ColeccionesTevo_claves.ini")), claves)) {
        fprintf(stderr, "no program folder with default data at %s (build the program first)\n", qPrintable(origen));
        return 1;
    }
    // The copy takes over the permissions of its source; if that is read-only, the inserts below
    // would fail.
    QFile(fichero).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The program folder, the data folder and the local mode are all set before the data module is
    // built, so that the generated books go into the temporary copy.
    Usar_Carpeta_Programa(programa.path(), QStringLiteral("ColeccionesTevo"));
    Inicializar_Comun();
    Opciones.sDirectorioDatos = datos;
    Servidor_Conectado = false;

    TFormModuloDatos m;
    tConexion& cx = m.DbBds->Conexion();
    QElapsedTimer g;
    g.start();
    cx.Ejecutar(QStringLiteral("BEGIN"));
    // arg() replaces only the lowest numbered mark, %1, and leaves %07d for SQLite's printf. A
    // second arg() call would take %07 for a mark.
    cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO BdLibros (sTitulo, fPrestado) SELECT 'Libro ' || printf('%07d', i), 0 FROM n")
                    .arg(libros));
    // The only generated title with accents. It sorts after every 'Libro ...' title, so a scan in
    // title order meets it after all of them.
    cx.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo, fPrestado) VALUES ('Zz el último Álvarez', 0)"));
    cx.Ejecutar(QStringLiteral("COMMIT"));
    // Gathers the statistics that the planner uses, so that its choices fit the table as filled.
    cx.Ejecutar(QStringLiteral("ANALYZE"));
    printf("generated %lld books in %.0f ms\n", libros, g.nsecsElapsed() / 1e6);

    sqlite3* db = nullptr;
    // Opened after the commit, so it sees all the books. SQL functions and collations belong to
    // one connection, hence their registration on this one as well.
    sqlite3_open_v2(fichero.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    Leer_Mapeado(db, fichero);
    Registrar_Funciones_Texto(db);

    TFormLocalizarRegistro f;
    f.Preparar(*m.DbBds, QStringLiteral("Books"), QStringLiteral("BdLibros"), QStringLiteral("Id"),
               QStringLiteral("sTitulo"), QStringLiteral("Title"), QString(), false, QString(), true);
    {
        // Stops at the first rows in the model. The record count, shown as "..." while pending, is
        // waited for outside this time, so that it does not run into the first search.
        QElapsedTimer t;
        t.start();
        f.show();
        while (!(f.Query() && f.Query()->Active() && f.GridDatos->model()->rowCount() > 0)) QApplication::processEvents();
        printf("window open with its first titles: %.1f ms\n", Ms(t.nsecsElapsed()));
        while (f.PanelNumReg->text() == QLatin1String("...")) QApplication::processEvents();
    }
    // The pause after typing is the user's; timed from where it ends.
    f.Timer->setInterval(0);
    // Taken once and used in every round, for the signal as well as for the first title, so the
    // grid has to keep this same model between searches.
    QAbstractItemModel* modelo = f.GridDatos->model();

    // With 1,000,000 books, "libro 05" finds the generated numbers 0500000 to 0599999, 100,000
    // titles, while "0999999" finds one. The last text is in capitals, so it also tests the case
    // folding of Á.
    const QString textos[] = {QStringLiteral("libro 05"), QStringLiteral("0999999"), QStringLiteral("ÁLVAREZ")};
    for (const QString& texto : textos) {
        double nuestro = 1e18, cuenta = 1e18, directo = 1e18;
        QString primero_nuestro, primero_directo;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            // Emptying the box makes the next setText a real change; setting the same text again
            // would emit no textChanged. The wait that follows lets the unfiltered list settle
            // before the signal is connected, so its rows are not taken for matches.
            f.edTexto->setText(QString());
            while (f.Timer->isActive() || f.PanelNumReg->text() == QLatin1String("...")) QApplication::processEvents();
            QElapsedTimer t;
            qint64 primera = -1;
            // Keeps the time of the first insertion only. The lambda holds references to this
            // round's locals, which is why it is disconnected before the round ends.
            auto c = QObject::connect(modelo, &QAbstractItemModel::rowsInserted, &f, [&] {
                if (primera < 0) primera = t.nsecsElapsed();
            });
            t.start();
            f.edTexto->setText(texto);
            while (f.Timer->isActive() || primera < 0) {
                QApplication::processEvents();
                // The way out for a text that matches nothing: no rows are ever inserted, and
                // without this test the loop would not end.
                if (!f.Timer->isActive() && primera < 0 && modelo->rowCount() == 0 && f.PanelNumReg->text() == QLatin1String("0"))
                    break;
            }
            while (f.PanelNumReg->text() == QLatin1String("...")) QApplication::processEvents();
            const qint64 total = t.nsecsElapsed();
            QObject::disconnect(c);
            // Each figure keeps its own best, so the first match and the count may come from
            // different rounds.
            nuestro = std::min(nuestro, Ms(primera));
            cuenta = std::min(cuenta, Ms(total));
            primero_nuestro = modelo->index(0, 0).data().toString();
            // Run in the same round as the window's search, so that both sides meet similar
            // conditions of cache and load.
            directo = std::min(directo, Directo(db, texto, primero_directo));
        }
        // Both first titles are printed so that they can be compared by eye. The ratio divides the
        // window's first match by the straight query: 30 ms against 20 ms gives 1.50.
        printf("\"%s\": first match shown %.1f ms (\"%s\"), with the count %.1f ms (%s titles); straight SQL first row "
               "%.1f ms (\"%s\"); ratio %.2f\n",
               qPrintable(texto), nuestro, qPrintable(primero_nuestro), cuenta, qPrintable(f.PanelNumReg->text()), directo,
               qPrintable(primero_directo), nuestro / directo);
    }

    printf("plans of the window's queries:\n");
    // The statements are written out by hand here: the open list, the filtered list and its count.
    // If the window's SQL changes, these texts have to follow, or the plans printed are for other
    // queries.
    Plan(db, QStringLiteral("SELECT Id, sTitulo FROM BdLibros ORDER BY sTitulo COLLATE TEVO_NOCASE"));
    Plan(db, QStringLiteral("SELECT * FROM (select Id, sTitulo from BdLibros) AS f WHERE (upper(sTitulo) LIKE upper(?) "
                            "ESCAPE '\\') ORDER BY sTitulo COLLATE TEVO_NOCASE"));
    Plan(db, QStringLiteral("SELECT count(*) FROM (SELECT * FROM (select Id, sTitulo from BdLibros) AS f WHERE "
                            "(upper(sTitulo) LIKE upper(?) ESCAPE '\\')) AS cuenta"));
    sqlite3_close(db);
    return 0;
}
