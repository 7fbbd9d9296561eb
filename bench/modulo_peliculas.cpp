// The movies module window over 1,000,000 generated movies (or the number given as the first
// argument) and 100,000 movie people (the second), on a copy of the program's default data; rows
// as a real collection holds them (titles, a director, a cast of three with a character for one,
// producers, a studio, genres, years, viewings). Timed, each beside the list's own statements as
// the program ran them in the same round (from the engine's trace) run straight on SQLite, in
// turns, best of three: the window opened until it shows its first rows; a person chosen in the
// first people slot under "All activities"; a title typed into the title filter. Then the value
// picker opened by a letter typed into a movie's director field, until its proposal shows, beside
// the same prefix query run straight. Then the engine's plan of every statement the windows ran.
#include "bench/MedidasModulo.h"
#include "catalogues/movies/AgendaPeliculas.h"
#include "catalogues/movies/Peliculas.h"
#include "catalogues/reference/SeleccionarValoresBd.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Tabla.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "shell/InstalarVentanas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>

namespace {
using namespace MedidasModulo;

// A person's name from its number: forty first names, an initial, a hundred surnames (104,000
// different names).
const char* const kNombre =
    "(CASE {i} % 40 WHEN 0 THEN 'Ann' WHEN 1 THEN 'Bruno' WHEN 2 THEN 'Carla' WHEN 3 THEN 'David' WHEN 4 THEN 'Elena' "
    " WHEN 5 THEN 'Frank' WHEN 6 THEN 'Greta' WHEN 7 THEN 'Hugo' WHEN 8 THEN 'Irene' WHEN 9 THEN 'Jack' "
    " WHEN 10 THEN 'Karen' WHEN 11 THEN 'Louis' WHEN 12 THEN 'Marta' WHEN 13 THEN 'Nico' WHEN 14 THEN 'Olga' "
    " WHEN 15 THEN 'Paul' WHEN 16 THEN 'Queenie' WHEN 17 THEN 'Raúl' WHEN 18 THEN 'Sofía' WHEN 19 THEN 'Tom' "
    " WHEN 20 THEN 'Úrsula' WHEN 21 THEN 'Victor' WHEN 22 THEN 'Wendy' WHEN 23 THEN 'Xavier' WHEN 24 THEN 'Yvonne' "
    " WHEN 25 THEN 'Zoe' WHEN 26 THEN 'Alan' WHEN 27 THEN 'Beatriz' WHEN 28 THEN 'Carl' WHEN 29 THEN 'Diana' "
    " WHEN 30 THEN 'Edgar' WHEN 31 THEN 'Fiona' WHEN 32 THEN 'Gus' WHEN 33 THEN 'Helen' WHEN 34 THEN 'Ivan' "
    " WHEN 35 THEN 'Julia' WHEN 36 THEN 'Kurt' WHEN 37 THEN 'Lena' WHEN 38 THEN 'Mario' ELSE 'Nora' END) || ' ' || "
    "char(65 + ({i} / 40) % 26) || '. ' || "
    "(CASE ({i} / 1040) % 20 WHEN 0 THEN 'Abbott' WHEN 1 THEN 'Becker' WHEN 2 THEN 'Castro' WHEN 3 THEN 'Dalton' "
    " WHEN 4 THEN 'Ellis' WHEN 5 THEN 'Fischer' WHEN 6 THEN 'García' WHEN 7 THEN 'Hayes' WHEN 8 THEN 'Ibáñez' "
    " WHEN 9 THEN 'Jensen' WHEN 10 THEN 'Keller' WHEN 11 THEN 'Lombardi' WHEN 12 THEN 'Moreau' WHEN 13 THEN 'Novak' "
    " WHEN 14 THEN 'Olsen' WHEN 15 THEN 'Petrov' WHEN 16 THEN 'Quinn' WHEN 17 THEN 'Rossi' WHEN 18 THEN 'Silva' "
    " ELSE 'Tanaka' END) || "
    "(CASE ({i} / 20800) % 5 WHEN 0 THEN '' WHEN 1 THEN '-Lee' WHEN 2 THEN '-Ortiz' WHEN 3 THEN '-Smith' ELSE '-Young' END)";

QString Nombre(const QString& I) { return QString::fromUtf8(kNombre).replace(QStringLiteral("{i}"), I); }

// The value picker on the people of one role, as the editors open it: the role's list (Lu, closed)
// opened under its filter and offered through Ds.
void Preparar_Selector(TFormSeleccionarValoresBd& F, tFuenteDatos& Ds, tTabla& Lu, const QString& Filtro) {
    Lu.SetFilter(Filtro);
    Lu.SetFiltered(true);
    Lu.Open();
    Ds.SetDataSet(&Lu);
    F.luNombre->SetKeyField(QStringLiteral("Id"));
    F.luNombre->SetListField(QStringLiteral("sNombre"));
    F.luNombre->SetListSource(&Ds);
}

// One statement run straight on SQLite, prepared and read through, with its one text parameter
// when it has one; in ms.
double Consulta_Directa(sqlite3* Db, const QString& Sql, const QByteArray& Valor = QByteArray()) {
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &st, nullptr);
    if (!Valor.isNull()) sqlite3_bind_text(st, 1, Valor.constData(), int(Valor.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    return Ms(t.nsecsElapsed());
}
}  // namespace

int main(int argc, char** argv) {
    Pantalla_Sin_Display();
    QApplication app(argc, argv);
    Instalar_Ventanas_Programa();
    Registrar_Peliculas();
    Registrar_Agenda_Peliculas();
    const qint64 peliculas = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const qint64 personas = std::min<qint64>(argc > 2 ? QByteArray(argv[2]).toLongLong() : 100000, 104000);
    QTemporaryDir temporal;
    const QString fichero = Preparar_Programa(temporal);
    if (fichero.isEmpty()) return 1;
    const QString guardado = QStringLiteral("peliculas_%1_%2.db").arg(peliculas).arg(personas);
    const bool reutilizado = Reutilizar_Datos(fichero, guardado);
    QElapsedTimer apertura;
    apertura.start();
    TFormModuloDatos m;
    tConexion& cx = Preparar_Modulo(m);
    if (reutilizado) Datos_Al_Dia(cx, guardado, Ms(apertura.nsecsElapsed()));
    if (!reutilizado) {
        QElapsedTimer g;
        g.start();
        cx.Ejecutar(QStringLiteral("BEGIN"));
        cx.Ejecutar(QStringLiteral("DELETE FROM BdAgendaPeliculas"));
        // People: a role or two each (directors, actors, producers, studios...), as sActividad holds them.
        cx.Ejecutar(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1), "
                                   "p AS (SELECT i, (CASE i % 10 WHEN 0 THEN 1 WHEN 1 THEN 3 WHEN 2 THEN 4 WHEN 3 THEN 1024 "
                                   "ELSE 2 END) AS a FROM n) "
                                   "INSERT INTO BdAgendaPeliculas (pFuncion, sNombre, Actividad, sActividad) "
                                   "SELECT 39, %2, a, (CASE WHEN a & 1 THEN '1' ELSE '0' END) || "
                                   "(CASE WHEN a & 2 THEN '1' ELSE '0' END) || (CASE WHEN a & 4 THEN '1' ELSE '0' END) || "
                                   "'0000000' || (CASE WHEN a & 1024 THEN '1' ELSE '0' END) || '000000000000000000000' FROM p")
                        .arg(personas)
                        .arg(Nombre(QStringLiteral("i"))));
        // The name of person number (Expresion modulo the people), as the people were named.
        const auto nombre_de = [&](const QString& Expresion) {
            return Nombre(QStringLiteral("((%1) % %2)").arg(Expresion).arg(personas));
        };
        cx.Ejecutar(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1) "
                "INSERT INTO BdPeliculas (sTitulo, sTituloOriginal, pPropiedad, Anio, DuracionMinutos, sGenero, sPais, "
                "sDirector, mReparto, sProductor, sEstudio, VecesVista, FechaVista, fPrestado, mSinopsis) SELECT "
                "(CASE i % 10 WHEN 0 THEN 'The ' WHEN 1 THEN 'A ' WHEN 2 THEN 'Night of the ' WHEN 3 THEN 'Return of the ' "
                " WHEN 4 THEN 'Last ' WHEN 5 THEN 'Secret ' WHEN 6 THEN 'Little ' WHEN 7 THEN 'Silent ' WHEN 8 THEN 'Red ' "
                " ELSE 'Lost ' END) || "
                "(CASE (i / 10) % 12 WHEN 0 THEN 'Garden' WHEN 1 THEN 'Train' WHEN 2 THEN 'Island' WHEN 3 THEN 'Stranger' "
                " WHEN 4 THEN 'Harbour' WHEN 5 THEN 'Winter' WHEN 6 THEN 'Mirror' WHEN 7 THEN 'Valley' WHEN 8 THEN 'Letter' "
                " WHEN 9 THEN 'Dancer' WHEN 10 THEN 'Empire' ELSE 'River' END) || ' ' || (i / 120 + 1), "
                "CASE WHEN i % 4 = 0 THEN 'Original title ' || i END, 1, 1920 + i % 105, 80 + i % 70, "
                "(CASE i % 7 WHEN 0 THEN 'Drama' WHEN 1 THEN 'Comedy, Drama' WHEN 2 THEN 'Film-Noir, Thriller' "
                " WHEN 3 THEN 'Western' WHEN 4 THEN 'Science fiction, Adventure' WHEN 5 THEN 'Animation' ELSE 'Musical' END), "
                "(CASE i % 5 WHEN 0 THEN 'United States' WHEN 1 THEN 'France' WHEN 2 THEN 'Spain' WHEN 3 THEN 'Italy' "
                " ELSE 'Japan' END), "
                "%2, %3 || ' (' || 'Lead' || '), ' || %4 || ', ' || %5, %6, "
                "CASE WHEN i % 9 = 0 THEN 'Étoile Films' ELSE 'Northern Lights Studio' END, "
                "CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN 0 ELSE 1 + i % 4 END, "
                "CASE WHEN i % 3 = 2 THEN date('2000-01-01', '+' || (i % 9000) || ' days') END, i % 50 = 0, "
                "CASE WHEN i % 5 = 0 THEN 'A family comes back to the old house by the sea, where a letter waits.' END "
                "FROM n")
                .arg(peliculas)
                .arg(nombre_de(QStringLiteral("i * 10")), nombre_de(QStringLiteral("i * 7 + 1")),
                     nombre_de(QStringLiteral("i * 13 + 4")), nombre_de(QStringLiteral("i * 17 + 5")),
                     nombre_de(QStringLiteral("i * 10 + 2"))));
        cx.Ejecutar(QStringLiteral("COMMIT"));
        cx.Ejecutar(QStringLiteral("ANALYZE"));
        printf("generated %lld movies and %lld movie people in %.0f ms\n", peliculas, personas, g.nsecsElapsed() / 1e6);
        Guardar_Datos(cx, guardado);
    }

    sqlite3* db = Abrir_Directo(fichero, cx);

    // The window opened, until its first rows are shown.
    std::unique_ptr<TFormPeliculas> ventana;
    Medir_Apertura("movies window opened with its first rows", ventana, 3, db, QStringLiteral("BdPeliculas"));
    TFormPeliculas& w = *ventana;
    // With TEVO_SOLO_APERTURA set, the open alone (and the plans of its statements).
    if (qEnvironmentVariableIsSet("TEVO_SOLO_APERTURA")) {
        ventana.reset();
        Terminar(db);
        return 0;
    }

    // A person (a director who also acts) looked for in every people field: one from the middle
    // of the directors who act, or the 501st of them where there are more than a thousand (the
    // figure at 100,000 people stays the one it always was). A person past the last would leave
    // the slot empty and list every movie.
    const qint64 id =
        cx.Valor(QStringLiteral("SELECT Id FROM BdAgendaPeliculas WHERE Actividad = 3 ORDER BY Id LIMIT 1 OFFSET "
                                "(SELECT min(500, count(*) / 2) FROM BdAgendaPeliculas WHERE Actividad = 3)"))
            .toLongLong();
    const QString persona = cx.Valor(QStringLiteral("SELECT sNombre FROM BdAgendaPeliculas WHERE Id = %1").arg(id)).toString();
    const qint64 todas = cx.Valor(QStringLiteral("SELECT count(*) FROM BdPeliculas")).toLongLong();
    w.Elegir_Rol(0, 0);
    Esperar(w);
    Medir(
        "a person under \"All activities\"", [&] {
            w.Elegir_Filtro(0, -1);
            Esperar(w);
        },
        [&] {
            w.Elegir_Filtro(0, id);
            Esperar(w);
            return w.PanelNumReg->text();
        },
        db, QStringLiteral("BdPeliculas"));
    // The share of the movies the person's name is found in (in any people field, as the filter
    // matches it): a name found in every movie would time the whole list, not a person's.
    {
        const qint64 listadas = w.PanelNumReg->text().toLongLong();
        printf("  the person, \"%s\", is named in %lld of the %lld movies (%.2f%%)\n", qPrintable(persona), listadas,
               todas, todas > 0 ? 100.0 * double(listadas) / double(todas) : 0.0);
        if (persona.isEmpty() || listadas <= 0 || listadas >= todas) {
            printf("the person chosen is not named in a share of the movies\n");
            return 1;
        }
    }
    w.Elegir_Filtro(0, -1);
    Esperar(w);

    // A title typed into the title filter. The filter waits for the typing to pause: that pause
    // is the user's, not the program's work.
    w.TimerFiltro->setInterval(0);
    Medir(
        "title filter", [&] {
            w.edFiltroTitulo->clear();
            Esperar(w);
            // The whole list's footer done first: its start would pass for the filtered rows'.
            Esperar_Pie(w);
        },
        [&] {
            w.edFiltroTitulo->setText(QStringLiteral("Harbour 7"));
            Esperar(w);
            return w.PanelNumReg->text();
        },
        db, QStringLiteral("BdPeliculas"));
    w.edFiltroTitulo->clear();
    Esperar(w);
    ventana.reset();

    // The value picker opened by "M" typed into a director field: the directors' list, the first
    // director whose name begins with it proposed. Beside it, that prefix query straight.
    tTabla* lu = m.TblLuAgendaPeliculas;
    const QString filtro = Condicion_Actividad(0);
    double nuestro = 1e18, directo = 1e18, lista = 1e18;
    QString propuesta;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        if (lu->Active()) lu->Close();
        QElapsedTimer t;
        t.start();
        tFuenteDatos ds;
        TFormSeleccionarValoresBd f;
        f.Tecla = QLatin1Char('M');
        Preparar_Selector(f, ds, *lu, filtro);
        f.show();
        while (f.luNombre->currentText().isEmpty()) QCoreApplication::processEvents();
        nuestro = std::min(nuestro, Ms(t.nsecsElapsed()));
        propuesta = f.luNombre->currentText();
        // The list of names to choose from drops down after the proposal is shown (not when the
        // proposal is the only name that begins so, as with a few hundred people).
        QElapsedTimer espera;
        espera.start();
        while (!(f.luNombre->completer()->popup() && f.luNombre->completer()->popup()->isVisible()) &&
               espera.elapsed() < 2000)
            QCoreApplication::processEvents();
        if (espera.elapsed() < 2000) lista = std::min(lista, Ms(t.nsecsElapsed()));
        f.close();
        QCoreApplication::processEvents();
        const QString sql = Dialecto::Traducir(
            QStringLiteral("SELECT sNombre FROM BdAgendaPeliculas WHERE %1 AND sNombre COLLATE TEVO_NOCASE >= 'M' "
                           "ORDER BY sNombre COLLATE TEVO_NOCASE LIMIT 1")
                .arg(filtro),
            tMotor::Sqlite).Sql;
        directo = std::min(directo, Consulta_Directa(db, sql));
        if (vuelta == 0) Planes_Lista() << sql;
    }
    printf("value picker opened by a typed letter: \"%s\" proposed in %.1f ms; the prefix query straight %.2f ms; "
           "ratio %.1f\n",
           qPrintable(propuesta), nuestro, directo, nuestro / directo);
    if (lista < 1e18)
        printf("  the list of names dropped down after it: %.1f ms from the key\n", lista);
    else
        printf("  no list of names dropped down after it (within 2 s)\n");

    // Leaving the picker with a director's whole name typed: the name settled to its person. The
    // picker asks the name index for it; beside it the way that read the role's list through (a
    // list rule of the combo's own, which keeps it from asking the engine) and the keyed query
    // straight.
    const QString buscado =
        cx.Valor(Dialecto::Traducir(QStringLiteral("SELECT sNombre FROM BdAgendaPeliculas WHERE %1 ORDER BY Id "
                                                   "LIMIT 1 OFFSET %2")
                                        .arg(filtro)
                                        .arg(personas / 40),
                                    tMotor::Sqlite)
                     .Sql)
            .toString();
    double por_indice = 1e18, por_lista = 1e18, directo_nombre = 1e18;
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (const bool lista_entera : {false, true}) {
            if (lu->Active()) lu->Close();
            tFuenteDatos ds;
            TFormSeleccionarValoresBd f;
            Preparar_Selector(f, ds, *lu, filtro);
            if (lista_entera) f.luNombre->FiltroLista = [](tDataset&) { return true; };
            f.show();
            QCoreApplication::processEvents();
            f.luNombre->setEditText(buscado.toUpper());
            QElapsedTimer t;
            t.start();
            f.luNombre->Confirmar_Texto();
            (lista_entera ? por_lista : por_indice) = std::min(lista_entera ? por_lista : por_indice, Ms(t.nsecsElapsed()));
            if (f.luNombre->currentText() != buscado) {
                printf("the typed name was not settled: \"%s\"\n", qPrintable(f.luNombre->currentText()));
                return 1;
            }
            f.close();
            QCoreApplication::processEvents();
        }
    {
        const QString sql = Dialecto::Traducir(QStringLiteral("SELECT Id, sNombre FROM BdAgendaPeliculas WHERE %1 AND "
                                                              "sNombre COLLATE TEVO_NOCASE >= ? ORDER BY sNombre "
                                                              "COLLATE TEVO_NOCASE LIMIT 8")
                                                   .arg(filtro),
                                               tMotor::Sqlite)
                                .Sql;
        const QByteArray valor = buscado.toUpper().toUtf8();
        for (int vuelta = 0; vuelta < 3; ++vuelta) directo_nombre = std::min(directo_nombre, Consulta_Directa(db, sql, valor));
        Planes_Lista() << sql;
    }
    printf("value picker left with a typed name (\"%s\"): settled in %.2f ms by the name index; %.1f ms reading "
           "the role's list; the keyed query straight %.2f ms; ratio %.1f\n",
           qPrintable(buscado.toUpper()), por_indice, por_lista, directo_nombre, por_indice / directo_nombre);

    Terminar(db);
    return 0;
}
