// The default data: fixed lists and an invented sample collection. Every name, title, address
// and number below is made up for this program.
#include "tools/DatosMuestra.h"

#include "data/EstructuraBd.h"
#include "base/UtilFechas.h"

#include <QDate>
#include <QVariant>
#include <initializer_list>
#include <sqlite3.h>
#include <stdexcept>
#include <utility>

namespace {

using Valores = std::initializer_list<std::pair<const char*, QVariant>>;

// Turns field names and values into INSERT and UPDATE statements, checking each field against the
// structure description. Fila and Cambiar both collect their fields through Anadir and run the
// result through Ejecutar. Failures are thrown as std::runtime_error, which Insertar_Datos_Muestra
// catches to roll back the whole set.
class Escritor {
   public:
    explicit Escritor(sqlite3* Bd) : m_bd(Bd) {}

    // Inserts one row and returns its key. Sample rows get fPrueba and the audit times when the
    // table has those fields; a value longer than its field is an error of this file.
    qint64 Fila(const char* Tabla, Valores v, bool Muestra = true) {
        const TablaBd* t = Buscar_Tabla_Bd(QLatin1String(Tabla));
        if (!t) throw std::runtime_error(std::string("unknown table ") + Tabla);
        // campos and datos run in parallel: the value at a position belongs to the field name at
        // the same position, and Ejecutar binds by position alone.
        QStringList campos;
        QVariantList datos;
        for (const auto& [campo, valor] : v) Anadir(*t, campos, datos, campo, valor);
        // With Muestra false the field is left out of the INSERT and takes the column's default.
        if (Muestra && t->Campo(QStringLiteral("fPrueba"))) Anadir(*t, campos, datos, "fPrueba", true);
        // A fixed moment instead of the clock, so two runs write the same audit times.
        const QVariant Alta(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
        // These do not depend on Muestra, so the fixed lists get them too. The contains test lets
        // a caller give its own time without naming the column twice.
        for (const char* f : {"FechaCreacion", "FechaModif"})
            if (t->Campo(QLatin1String(f)) && !campos.contains(QLatin1String(f))) Anadir(*t, campos, datos, f, Alta);
        QStringList marcas;
        // One mark for each field: three fields give "?, ?, ?". Values are bound later and never
        // become part of the SQL text.
        for (int i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
        Ejecutar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(t->Nombre, campos.join(QLatin1String(", ")), marcas.join(QLatin1String(", "))),
                 datos);
        // Read straight after the INSERT, because the connection remembers only its latest rowid.
        return sqlite3_last_insert_rowid(m_bd);
    }

    // Changes only the given fields of the row with that Id. It serves values known only once
    // other rows exist, such as an album's song total or a book's loan. FechaModif is not touched
    // unless the caller lists it.
    void Cambiar(const char* Tabla, qint64 Id, Valores v) {
        const TablaBd* t = Buscar_Tabla_Bd(QLatin1String(Tabla));
        QStringList campos;
        QVariantList datos;
        for (const auto& [campo, valor] : v) Anadir(*t, campos, datos, campo, valor);
        // Each name becomes an assignment in place: fPrestado and pPrestamo end up as "fPrestado =
        // ?, pPrestamo = ?".
        for (QString& c : campos) c += QLatin1String(" = ?");
        // The key goes last because the mark in the WHERE clause is the last one in the statement.
        datos << Id;
        Ejecutar(QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?").arg(t->Nombre, campos.join(QLatin1String(", "))), datos);
    }

   private:
    // Adds one name and one value, or throws before adding either, so the two lists stay the same
    // length.
    static void Anadir(const TablaBd& t, QStringList& campos, QVariantList& datos, const char* campo, const QVariant& v) {
        const CampoBd* c = t.Campo(QLatin1String(campo));
        if (!c) throw std::runtime_error(t.Nombre.toStdString() + " has no field " + campo);
        // SQLite does not enforce declared text lengths and would store the whole value. The size
        // counts UTF-16 units; a text of exactly Tamano passes, and so does a null value, whose
        // text is empty.
        if (c->Tipo == TipoCampoBd::Texto && v.toString().size() > c->Tamano)
            throw std::runtime_error(t.Nombre.toStdString() + "." + campo + " longer than its field");
        campos << c->Nombre;
        // A reference to no record is written as NULL, never as a key 0 that points nowhere.
        const bool Sin_Referencia = !c->Tabla_Referencia.isEmpty() && v.isValid() && v.toLongLong() == 0;
        // A book created with collection 0 therefore gets NULL in pColeccion. In a field without
        // Tabla_Referencia a 0 is kept as a number.
        datos << (Sin_Referencia ? QVariant() : v);
    }

    // Dates and times are written as ISO 8601 text, Booleans as 0 and 1.
    void Ejecutar(const QString& Sql, const QVariantList& datos) {
        sqlite3_stmt* st = nullptr;
        // When preparing fails, SQLite leaves st null, so there is nothing to finalize before
        // throwing.
        if (sqlite3_prepare_v2(m_bd, Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) Fallo(Sql);
        for (int i = 0; i < datos.size(); ++i) {
            const QVariant& v = datos[i];
            // SQLite numbers its parameters from 1, the list from 0.
            const int n = i + 1;
            // Handled before the switch: an invalid QVariant would otherwise reach the default
            // case and be stored as empty text instead of NULL.
            if (!v.isValid()) {
                sqlite3_bind_null(st, n);
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Bool: sqlite3_bind_int(st, n, v.toBool() ? 1 : 0); break;
                case QMetaType::Int:
                // Row keys are qint64, so plain integers share the 64-bit binding with them.
                case QMetaType::LongLong: sqlite3_bind_int64(st, n, v.toLongLong()); break;
                case QMetaType::Double: sqlite3_bind_double(st, n, v.toDouble()); break;
                case QMetaType::QDate: Texto(st, n, v.toDate().toString(Qt::ISODate)); break;
                // Fixed width with leading zeros, so text order is also time order. A song of 312
                // seconds is stored as 00:05:12.
                case QMetaType::QTime: Texto(st, n, v.toTime().toString(QStringLiteral("HH:mm:ss"))); break;
                case QMetaType::QDateTime:
                    // A space separates date and time here, where Qt::ISODate would put a T: the
                    // audit time is stored as 2024-01-15 10:00:00.
                    Texto(st, n, v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
                    break;
                default: Texto(st, n, v.toString()); break;
            }
        }
        // The statements built here return no rows, so SQLITE_DONE is the one successful result; a
        // broken constraint, for example, gives another code.
        const int rc = sqlite3_step(st);
        // Finalized before the result is tested, so the statement is released even when Fallo
        // throws. The connection still holds the error of the failed step for Fallo to read.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) Fallo(Sql);
    }
    static void Texto(sqlite3_stmt* st, int n, const QString& s) {
        const QByteArray u = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. This is needed because u is
        // destroyed on return, before Ejecutar steps the statement.
        sqlite3_bind_text(st, n, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    // Reads the connection's latest error, so no other SQLite call that could replace it may come
    // between the failure and this one.
    [[noreturn]] void Fallo(const QString& Sql) {
        throw std::runtime_error(std::string(sqlite3_errmsg(m_bd)) + "\nin: " + Sql.toStdString());
    }

    // Not owned: the caller opens and closes the connection and must keep it open while the writer
    // is in use.
    sqlite3* m_bd;
};

// The 32 characters '0'/'1' that mirror the bit set of a person's roles.
QString Actividad_Texto(int Actividad) {
    QString s(32, QLatin1Char('0'));
    // Position i holds bit i, so the text reads from the lowest bit, the reverse of binary
    // notation: 0b10 gives "01" followed by thirty zeros.
    for (int i = 0; i < 32; ++i)
        if (Actividad & (1 << i)) s[i] = QLatin1Char('1');
    return s;
}

// Writes everything in order of dependence: lists first, then people, locations and items, and
// loans last. Each key that a later row needs is kept in a local constant, so a block can't move
// above the rows it refers to. The first failure throws and ends the run.
void Escribir(Escritor& w) {
    // Fixed lists the program reads by their codes; not sample data.
    const char* Funciones[] = {"Books", "Magazines", "Movies", "Music", "Programs"};
    // The Ids are set by hand because other rows write them as plain numbers: a loan with pFuncion
    // 1 is of a book, one with 3 of a movie.
    for (int i = 0; i < 5; ++i) w.Fila("BdFunciones", {{"Id", i + 1}, {"sNombre", QLatin1String(Funciones[i])}}, false);
    // Ids 1 to 12 are the month numbers, which the magazine issues store in pMes. The English
    // locale is named outright, so the machine's own language does not change the names.
    for (int m = 1; m <= 12; ++m)
        w.Fila("BdMeses", {{"Id", m}, {"sNombre", QLocale(QLocale::English).standaloneMonthName(m)}}, false);
    // Fixed Ids again: books, issues, movies, albums and programs below all write pPropiedad 1
    // directly.
    w.Fila("BdPropiedad", {{"Id", 1}, {"sNombre", QStringLiteral("In my collection")}}, false);
    w.Fila("BdPropiedad", {{"Id", 2}, {"sNombre", QStringLiteral("Borrowed")}}, false);
    w.Fila("BdPropiedad", {{"Id", 3}, {"sNombre", QStringLiteral("Not in my collection")}}, false);

    // Inserts one row for each name and returns the keys in the order of the names. Code below
    // picks them by position, so a name added in the middle of a list shifts every later index;
    // add new ones at the end.
    auto Nombres = [&](const char* Tabla, std::initializer_list<const char*> n, bool Muestra = true) {
        QVector<qint64> ids;
        for (const char* s : n) ids << w.Fila(Tabla, {{"sNombre", QString::fromUtf8(s)}}, Muestra);
        return ids;
    };
    // The basic lists: ordinary rows the user keeps when the samples are deleted.
    const bool Basica = false;
    const auto Pais = Nombres("BdPaises", {"United Kingdom", "United States", "Ireland", "France", "Japan"}, Basica);
    const auto Idioma = Nombres("BdIdiomas", {"English", "Spanish", "French", "Japanese", "Catalan"}, Basica);
    const auto Formato = Nombres("BdFormatos", {"Pocket", "Octavo", "Quarto", "Large format"}, Basica);
    // Position matters here: Soporte[1] is the CD used by albums, Soporte[2] the DVD used by
    // movies and Soporte[4] the hard disk used by programs.
    const auto Soporte = Nombres("BdTipoSoporte", {"Paper", "CD", "DVD", "Blu-ray", "Hard disk", "Vinyl"}, Basica);
    const auto Nivel = Nombres("BdNiveles", {"Children", "Young adult", "General", "Specialist"}, Basica);
    const auto Encuad = Nombres("BdEncuadernacion", {"Paperback", "Hardcover", "Stapled", "Spiral"}, Basica);
    const auto Plataforma = Nombres("BdPlataformas", {"Linux", "Windows", "macOS", "Android"}, Basica);
    const auto TipoProg = Nombres("BdTipoPrograma", {"Office", "Game", "Utility", "Graphics"}, Basica);
    const auto Licencia = Nombres("BdTipoLicencia", {"Free software", "Commercial", "Freeware", "Trial"}, Basica);
    QVector<qint64> Valor;
    const char* Valoraciones[] = {"Poor", "Fair", "Good", "Very good", "Essential"};
    // Numero follows the array from worst to best, so Valor[0] is "Poor" with 1 and Valor[4] is
    // "Essential" with 5.
    for (int i = 0; i < 5; ++i)
        Valor << w.Fila("BdValoraciones", {{"sNombre", QString::fromUtf8(Valoraciones[i])}, {"Numero", i + 1}}, Basica);
    const qint64 FichPdf = w.Fila("BdTiposFichero", {{"sNombre", QStringLiteral("PDF document")}, {"mExtensiones", QStringLiteral("pdf")}}, Basica);
    // Several extensions share one field, one on each line, separated by CR LF and written without
    // a dot.
    const qint64 FichAudio = w.Fila("BdTiposFichero", {{"sNombre", QStringLiteral("Audio")}, {"mExtensiones", QStringLiteral("mp3\r\nflac\r\nogg")}}, Basica);
    w.Fila("BdTiposFichero", {{"sNombre", QStringLiteral("Video")}, {"mExtensiones", QStringLiteral("mkv\r\nmp4")}}, Basica);
    // Muestra keeps its default here, so the two folders count as sample rows, unlike the basic
    // lists above.
    const qint64 RutaLibros = w.Fila("BdPaths", {{"sPath", QStringLiteral("/home/reader/Collections/Books")}});
    const qint64 RutaMusica = w.Fila("BdPaths", {{"sPath", QStringLiteral("/home/reader/Collections/Music")}});

    // Subjects and topics.
    const auto Materia = Nombres("BdMaterias", {"Literature", "History", "Science", "Computing"});
    // A topic belongs to one subject. Books, issues and articles store both keys and nothing here
    // compares them, so the pair must be matched by hand, as Materia[2] with TemaAstro.
    auto Tema = [&](const char* n, qint64 m) { return w.Fila("BdTemas", {{"sNombre", QString::fromUtf8(n)}, {"pMateria", m}}); };
    const qint64 TemaNovela = Tema("Novel", Materia[0]);
    Tema("Poetry", Materia[0]);
    const qint64 TemaMedieval = Tema("Middle Ages", Materia[1]);
    const qint64 TemaAstro = Tema("Astronomy", Materia[2]);
    const qint64 TemaProg = Tema("Programming", Materia[3]);

    // Groups and the other per-function name lists.
    auto Grupo = [&](int f, const char* n) { return w.Fila("BdGrupos", {{"pFuncion", f}, {"sNombre", QString::fromUtf8(n)}}); };
    // One table holds many separate lists, told apart by the number in pFuncion. Rows under 19
    // fill pGrupo of books, those under 37 fill pFormatoVideo of movies, and so on, so a key must
    // be used only in the field its list serves.
    const qint64 GrLibros = Grupo(19, "To read");
    Grupo(19, "Favourites");
    const qint64 GrRevistas = Grupo(20, "Popular science");
    const qint64 GrPelis = Grupo(21, "Sunday films");
    const qint64 GrMusica = Grupo(22, "For the car");
    const qint64 GrProgramas = Grupo(23, "Everyday tools");
    const qint64 Video169 = Grupo(37, "PAL 16:9");
    Grupo(37, "NTSC 4:3");
    const qint64 Audio51 = Grupo(38, "Dolby Digital 5.1");
    const qint64 AudioFlac = Grupo(38, "FLAC");
    // These keys are not kept because movies store their genre as text in sGenero. The link is the
    // spelling, so a renamed genre must be changed in the movies as well.
    Grupo(40, "Comedy");
    Grupo(40, "Science fiction");
    Grupo(40, "Drama");
    const qint64 Largo = Grupo(41, "Feature film");
    const qint64 Docu = Grupo(41, "Documentary");
    const qint64 Color = Grupo(42, "Colour");
    const qint64 ByN = Grupo(42, "Black and white");
    const qint64 TodosPub = Grupo(43, "All audiences");
    const qint64 Mayores12 = Grupo(43, "Ages 12 and over");
    const qint64 Estudio = Grupo(44, "Studio album");
    const qint64 Directo = Grupo(44, "Live");
    // Likewise matched by text: albums and songs carry "Jazz" or "Rock" in sEstilo.
    Grupo(45, "Jazz");
    Grupo(45, "Rock");
    // The documentary below names this genre: the genre filter offers it as a save would have.
    Grupo(40, "Documentary");

    // Address book: authors (9), publishers (6), contacts (25), shops (27), manufacturers (35).
    auto Agenda = [&](int f, const char* n, const char* Poblacion, qint64 p, const char* Email = nullptr) {
        // Without an address sEmail gets an invalid QVariant and so NULL, not an empty text.
        return w.Fila("BdAgenda", {{"pFuncion", f}, {"sNombre", QString::fromUtf8(n)},
                                   {"sPoblacion", QString::fromUtf8(Poblacion)}, {"pPais", p},
                                   {"sEmail", Email ? QString::fromUtf8(Email) : QVariant()}});
    };
    // Author rows also serve in other roles: this one is the translator of a later book, and
    // AutPenalver illustrates another.
    const qint64 AutFerran = Agenda(9, "Lucy Ferrant", "Millbrook", Pais[0]);
    const qint64 AutIbarrola = Agenda(9, "Thomas Ibbotson", "Eastcombe", Pais[1]);
    const qint64 AutQuesada = Agenda(9, "Martha Quayle", "Harwick", Pais[2]);
    const qint64 AutPenalver = Agenda(9, "Alvin Penhallow", "Lowfield", Pais[0]);
    const qint64 EdCierzo = Agenda(6, "North Wind Books", "Millbrook", Pais[0], "info@northwind.example.org");
    const qint64 EdLampara = Agenda(6, "Blue Lamp Press", "Eastcombe", Pais[1]);
    const qint64 EdAlmendra = Agenda(6, "Almond Press", "Saint-Exemple", Pais[3]);
    // Written through Fila because Agenda has no parameters for street, postal code, telephone or
    // notes.
    const qint64 Ines = w.Fila("BdAgenda", {{"pFuncion", 25}, {"sNombre", QStringLiteral("Ivy Carlisle")},
                                            {"mDireccion", QStringLiteral("Flat 3B, 12 Elm Street")},
                                            {"sCodigo", QStringLiteral("00000")}, {"sPoblacion", QStringLiteral("Exampleton")},
                                            {"pPais", Pais[0]}, {"sTelefono", QStringLiteral("555 010 101")},
                                            {"sEmail", QStringLiteral("ivy@example.org")},
                                            {"mNotas", QStringLiteral("Friend from the reading club.")}});
    const qint64 Rodrigo = Agenda(25, "Rodney Salter", "Exampleton", Pais[0], "rodney@example.org");
    const qint64 LibFaro = Agenda(27, "Lighthouse Bookshop", "Exampleton", Pais[0]);
    const qint64 DiscosTempo = Agenda(27, "Tempo Records", "Exampleton", Pais[0]);
    const qint64 Nubeware = Agenda(35, "Cloudware Systems", "Lowfield", Pais[0], "sales@cloudware.example.com");
    const qint64 Pixelar = Agenda(35, "Pixelar Studio", "Kitahama", Pais[4]);

    // Movie people (role bits: 0 director, 1 actor, 2 producer, 3 screenwriter, 4 musician) and
    // music people.
    auto Persona = [&](const char* Tabla, int f, const char* n, int Act) {
        // The roles are stored twice, as a number and as text. Both come from Act, so they can't
        // disagree.
        return w.Fila(Tabla, {{"pFuncion", f}, {"sNombre", QString::fromUtf8(n)}, {"Actividad", Act},
                              {"sActividad", Actividad_Texto(Act)}});
    };
    // 0b1001 sets bits 0 and 3, director and screenwriter, and sActividad begins "1001". No key is
    // kept, since the movies name their people as text.
    Persona("BdAgendaPeliculas", 39, "Claire Montague", 0b1001);
    Persona("BdAgendaPeliculas", 39, "Julian Arden", 0b10);
    Persona("BdAgendaPeliculas", 39, "Naomi Vale", 0b10);
    Persona("BdAgendaPeliculas", 39, "Simon Olmsted", 0b10000);
    Persona("BdAgendaMusica", 46, "South Breeze Quartet", 0b10);
    Persona("BdAgendaMusica", 46, "Julia Stride", 0b11);

    const qint64 ColCierzo = w.Fila("BdColecciones", {{"sNombre", QStringLiteral("North Wind Library")}, {"pEditorial", EdCierzo}});
    const qint64 ColLampara = w.Fila("BdColecciones", {{"sNombre", QStringLiteral("Lamp Series")}, {"pEditorial", EdLampara}});
    const qint64 ColJazz = w.Fila("BdColeccionesMusica", {{"sNombre", QStringLiteral("Midnight Jazz")},
                                                          {"FechaEdicion", QDate(2021, 10, 1)}, {"sEstilo", QStringLiteral("Jazz")},
                                                          {"sDiscografica", QStringLiteral("Lantern Records")}, {"NumDiscos", 2},
                                                          {"Precio", 24.9}});

    // Locations: a room and a shelf in it; the full name is name, " / ", code.
    auto Ubicacion = [&](const char* n, const char* c, QVariant Padre) {
        const QString s = QString::fromUtf8(n);
        // An invalid Padre becomes NULL and makes a top-level location. The full name uses the
        // location's own name and code, not its parent's: the shelf becomes "Living room top shelf
        // / LIV-1".
        return w.Fila("BdUbicaciones", {{"sNombre", s}, {"sCodigo", QLatin1String(c)}, {"pPadre", Padre},
                                        {"sNombreCompleto", QString(s + QLatin1String(" / ") + QLatin1String(c))}});
    };
    const qint64 Salon = Ubicacion("Living room", "LIV", QVariant());
    // Needs the key of the room, so the room is inserted first.
    const qint64 Estanteria = Ubicacion("Living room top shelf", "LIV-1", Salon);
    const qint64 Despacho = Ubicacion("Study", "STU", QVariant());
    // Pelicula puts every movie in this box and repeats its type and location, DVD and living
    // room, in the movie's own row. If the box changes, change both.
    const qint64 CajaDvd = w.Fila("BdSoportes", {{"sNombre", QStringLiteral("DVD box 1")}, {"pTipoSoporte", Soporte[2]},
                                                 {"sIdentificacion", QStringLiteral("DVD-001")}, {"pUbicacion", Salon},
                                                 {"NumCopias", 1}});
    const qint64 DiscoExt = w.Fila("BdSoportes", {{"sNombre", QStringLiteral("External backup disk")},
                                                  {"pTipoSoporte", Soporte[4]}, {"sIdentificacion", QStringLiteral("HD-01")},
                                                  {"pUbicacion", Despacho}, {"NumCopias", 1}});

    // Books.
    auto Libro = [&](const char* Titulo, qint64 Autor, qint64 Editorial, qint64 Coleccion, int Anio, int Paginas,
                     qint64 Mat, qint64 Tem, qint64 Val, Valores Mas = {}) {
        // Inserts a book with common defaults, then lets Mas replace or extend them. Some values
        // follow from the year: 2018 gives the code L-2018 and a purchase on 14 March 2019. Two
        // books of one year would get the same code.
        const qint64 id = w.Fila("BdLibros", {{"sCodigo", QStringLiteral("L-%1").arg(Anio)},
                                              {"sTitulo", QString::fromUtf8(Titulo)}, {"pPropiedad", 1},
                                              {"pAutor", Autor}, {"pEditorial", Editorial}, {"pColeccion", Coleccion},
                                              {"NumEdicion", 1}, {"AnioEdicion", Anio}, {"NumPaginas", Paginas},
                                              {"NumVolumenes", 1}, {"NumEjemplares", 1}, {"pFormato", Formato[1]},
                                              {"pEncuadernacion", Encuad[0]}, {"pNivel", Nivel[2]}, {"pValoracion", Val},
                                              {"pIdioma", Idioma[0]}, {"pMateria", Mat}, {"pTema", Tem},
                                              {"pUbicacion", Estanteria}, {"pCentroCompra", LibFaro},
                                              {"FechaCompra", QDate(Anio + 1, 3, 14)}, {"PrecioCompra", 18.5},
                                              {"fPrestado", false}, {"VecesPrestado", 0}});
        // A second statement is used because Mas may name fields already given, such as pFormato,
        // and an INSERT can't list a column twice. An empty Mas is skipped, since an UPDATE with
        // nothing to set is not valid SQL.
        if (Mas.size()) w.Cambiar("BdLibros", id, Mas);
        return id;
    };
    // The key is kept for the loan at the end. The reading dates fall after the purchase date that
    // Libro derives, 14 March 2019.
    const qint64 Faro = Libro("The Lighthouse of Slow Tides", AutFerran, EdCierzo, ColCierzo, 2018, 312, Materia[0],
                              TemaNovela, Valor[4],
                              {{"sSubtitulo", QStringLiteral("A novel")}, {"pGrupo", GrLibros},
                               {"mDescripcion", QStringLiteral("A lighthouse keeper counts the ships that never came.")},
                               {"FechaInicioLectura", QDate(2019, 7, 1)}, {"FechaFinLectura", QDate(2019, 7, 20)}});
    // The original title has an accented letter, so it goes through fromUtf8; QLatin1String would
    // read its two bytes as two characters.
    Libro("Chronicle of an Unmapped Kingdom", AutIbarrola, EdLampara, ColLampara, 2015, 428, Materia[1], TemaMedieval,
          Valor[3], {{"pTraductor", AutFerran}, {"pIdioma", Idioma[0]}, {"pIdiomaOriginal", Idioma[1]},
                     {"sTituloOriginal", QString::fromUtf8("Crónica de un reino sin mapa")}});
    // Collection 0 means none and is stored as NULL. Mas turns the default octavo paperback for
    // general readers into a large hardcover for young adults.
    Libro("A Beginner's Handbook of Stars", AutQuesada, EdAlmendra, 0, 2020, 196, Materia[2], TemaAstro, Valor[3],
          {{"pIlustrador", AutPenalver}, {"pFormato", Formato[3]}, {"pEncuadernacion", Encuad[1]}, {"pNivel", Nivel[1]}});
    // Folder, file name, extension and type are separate fields that must agree. Only the database
    // row is written; no such file is created here.
    Libro("Programming Without Hurry", AutPenalver, EdCierzo, ColCierzo, 2022, 254, Materia[3], TemaProg, Valor[2],
          {{"pPath", RutaLibros}, {"sFichero", QStringLiteral("programming-without-hurry.pdf")},
           {"sExtension", QStringLiteral("pdf")}, {"pTipoFichero", FichPdf}});

    // A magazine with two issues and their articles.
    const qint64 Cuadernos = w.Fila(
        "BdTipoRevista", {{"sISSN", QStringLiteral("0000-0000")}, {"sNombre", QStringLiteral("Amateur Astronomy Notebooks")},
                          {"sCodigo", QStringLiteral("AAN")}, {"pMateria", Materia[2]}, {"pTema", TemaAstro},
                          {"pGrupo", GrRevistas}, {"pFormato", Formato[2]}, {"pNivel", Nivel[2]},
                          {"pIdioma", Idioma[0]}, {"pValoracion", Valor[3]}, {"pEditorial", EdAlmendra},
                          {"pDirector", Rodrigo}, {"pCentroCompra", LibFaro}, {"PrecioCompra", 6.5},
                          {"fSuscripcion", true}, {"FechaInicioSuscripcion", QDate(2023, 1, 1)},
                          {"FechaFinSuscripcion", QDate(2023, 12, 31)}});
    auto Numero = [&](int Num, int Mes) {
        // Numbers are padded with zeros: issue 41 of month 3 gives "2023-0041/03 " followed by
        // what Nombre_Mes returns. Title, ISSN, subject and group repeat those of the magazine
        // row, so a change there must be made here too.
        return w.Fila("BdRevistas", {{"pTipoRevista", Cuadernos}, {"sISSN", QStringLiteral("0000-0000")}, {"IdNumero", Num},
                                     {"pPropiedad", 1}, {"pMes", Mes}, {"IdAnio", 2023},
                                     // The complete number as every post composes it.
                                     {"sIdRevista", QStringLiteral("2023-%1/%2 %3")
                                                        .arg(Num, 4, 10, QLatin1Char('0'))
                                                        .arg(Mes, 2, 10, QLatin1Char('0'))
                                                        .arg(Nombre_Mes(Mes, true))},
                                     {"sTitulo", QStringLiteral("Amateur Astronomy Notebooks")},
                                     {"pMateria", Materia[2]}, {"pTema", TemaAstro}, {"pGrupo", GrRevistas},
                                     {"pIdioma", Idioma[0]}, {"NumEjemplares", 1}, {"NumPaginas", 64},
                                     {"PrecioCompra", 6.5}, {"pUbicacion", Estanteria}, {"fPrestado", false}});
    };
    // The keys are kept because each article needs the issue it appears in.
    const qint64 N41 = Numero(41, 3), N42 = Numero(42, 4);
    auto Articulo = [&](qint64 Rev, const char* Titulo, int Pagina, int Paginas, qint64 Autor) {
        // Each article stores its issue and also the magazine, which must be the one that issue
        // belongs to. Here both lead to Cuadernos.
        w.Fila("BdArticulos", {{"pRevista", Rev}, {"pTipoRevista", Cuadernos}, {"sTitulo", QString::fromUtf8(Titulo)},
                               {"Pagina", Pagina}, {"NumPaginas", Paginas}, {"pAutor", Autor}, {"pMateria", Materia[2]},
                               {"pTema", TemaAstro}, {"pIdioma", Idioma[0]}});
    };
    Articulo(N41, "How to align a telescope in ten minutes", 8, 6, AutQuesada);
    Articulo(N41, "The forgotten moons", 20, 4, AutFerran);
    Articulo(N42, "Dark skies near the city", 12, 8, AutQuesada);

    // Movies.
    auto Pelicula = [&](const char* Titulo, int Anio, int Min, qint64 Tipo, qint64 Col, qint64 Clas, const char* Dir,
                        const char* Genero, qint64 Val) {
        // Director, cast and composer are stored as names, not as keys to BdAgendaPeliculas, so
        // they must be spelled as in the Persona calls above.
        return w.Fila("BdPeliculas", {{"sTitulo", QString::fromUtf8(Titulo)}, {"pPropiedad", 1}, {"pTipo", Tipo},
                                      {"pGrupo", GrPelis}, {"Anio", Anio}, {"DuracionMinutos", Min},
                                      {"fVersionOriginal", false}, {"sGenero", QString::fromUtf8(Genero)},
                                      {"sPais", QStringLiteral("United Kingdom")}, {"pClasificacion", Clas}, {"fOriginal", true},
                                      {"pTipoSoporte", Soporte[2]}, {"NumDiscos", 1}, {"NumCopias", 1},
                                      {"pFormatoVideo", Video169}, {"pFormatoAudio", Audio51}, {"pColor", Col},
                                      {"Puntuacion", 7.2}, {"sDirector", QString::fromUtf8(Dir)},
                                      {"mReparto", QStringLiteral("Julian Arden, Naomi Vale")},
                                      {"sMusica", QStringLiteral("Simon Olmsted")}, {"pValoracion", Val},
                                      {"pCentroCompra", DiscosTempo}, {"PrecioCompra", 12.0}, {"VecesVista", 1},
                                      {"pIdioma", Idioma[0]}, {"pIdiomaOriginal", Idioma[0]}, {"pSoporte", CajaDvd},
                                      {"pUbicacion", Salon}, {"fPrestado", false}, {"VecesPrestado", 0}});
    };
    Pelicula("The Mapmaker's Shadow", 2019, 112, Largo, Color, Mayores12, "Claire Montague", "Drama", Valor[4]);
    // Two genres share one text, separated by a comma, each spelled like its row in the genre
    // list. The key is kept for the returned loan.
    const qint64 Robots = Pelicula("Robots in the Garden", 2021, 95, Largo, Color, TodosPub, "Claire Montague",
                                   "Comedy, Science fiction", Valor[3]);
    Pelicula("Lighthouses of the North", 1958, 54, Docu, ByN, TodosPub, "Claire Montague", "Documentary", Valor[2]);

    // Albums and their songs.
    auto Album = [&](const char* Titulo, const char* Interprete, qint64 Tipo, qint64 Coleccion, int Anio, const char* Estilo) {
        // Leaves out the number of songs and the length in minutes; Canciones fills them in
        // afterwards and so must be called for each album.
        return w.Fila("BdMusica", {{"sTitulo", QString::fromUtf8(Titulo)}, {"pPropiedad", 1}, {"pColeccion", Coleccion},
                                   {"pTipo", Tipo}, {"pGrupo", GrMusica}, {"Anio", Anio},
                                   {"sInterprete", QString::fromUtf8(Interprete)}, {"sEstilo", QString::fromUtf8(Estilo)},
                                   {"sDiscografica", QStringLiteral("Lantern Records")}, {"sPais", QStringLiteral("United Kingdom")},
                                   {"fOriginal", true}, {"pTipoSoporte", Soporte[1]}, {"NumDiscos", 1},
                                   {"NumOrdenDisco", 1}, {"NumCopias", 1}, {"pValoracion", Valor[3]},
                                   {"pCentroCompra", DiscosTempo}, {"PrecioCompra", 15.0}, {"pIdioma", Idioma[0]},
                                   {"pUbicacion", Estanteria}, {"pPath", RutaMusica}, {"fPrestado", false}});
    };
    struct Cancion { const char* Titulo; int Segundos; };
    // Inserts the songs of one album in list order, then writes their count and total length to
    // the album. Alb must be the key of an existing album row.
    auto Canciones = [&](qint64 Alb, const char* Interprete, const char* Estilo, std::initializer_list<Cancion> l) {
        int Pista = 0, Total = 0;
        for (const Cancion& c : l) {
            // Raised before use, so tracks start at 1 in each album and Pista ends as the number
            // of songs.
            ++Pista;
            Total += c.Segundos;
            // The length is stored as a time of day counted from midnight, so 275 seconds become
            // 00:04:35. The file name comes from the track number with two digits: track 1 is
            // "01.flac".
            w.Fila("BdMusicaCanciones",
                   {{"Pista", Pista}, {"sTitulo", QString::fromUtf8(c.Titulo)}, {"pAlbum", Alb},
                    {"sInterprete", QString::fromUtf8(Interprete)}, {"sEstilo", QString::fromUtf8(Estilo)},
                    {"Duracion", QTime(0, 0).addSecs(c.Segundos)}, {"pValoracion", Valor[3]}, {"pIdioma", Idioma[0]},
                    {"BitRate", 320}, {"Frecuencia", 44100}, {"pFormatoAudio", AudioFlac}, {"pPath", RutaMusica},
                    {"sFichero", QStringLiteral("%1.flac").arg(Pista, 2, 10, QLatin1Char('0'))},
                    {"sExtension", QStringLiteral("flac")}, {"pTipoFichero", FichAudio}});
        }
        // Adding 59 before the division rounds up to whole minutes. The first album has 1236
        // seconds, 20.6 minutes, and is stored as 21; the second has 666 and is stored as 12. An
        // empty list would give 0 for both fields.
        w.Cambiar("BdMusica", Alb, {{"NumCanciones", Pista}, {"DuracionMinutos", (Total + 59) / 60}});
    };
    const qint64 Cobalto = Album("Cobalt Blue Nights", "South Breeze Quartet", Estudio, ColJazz, 2020, "Jazz");
    Canciones(Cobalto, "South Breeze Quartet", "Jazz",
              {{"Sleeping Harbour", 312}, {"Cobalt", 275}, {"Streetlights in a Row", 401}, {"Last Round", 248}});
    // Collection 0 again stands for none and becomes NULL.
    const qint64 Raices = Album("Electric Roots (live)", "Julia Stride", Directo, 0, 2022, "Rock");
    Canciones(Raices, "Julia Stride", "Rock", {{"Red Earth", 214}, {"Volts", 189}, {"The Way Back", 263}});

    // Programs.
    auto Programa = [&](const char* Nombre, const char* Version, int Anio, qint64 Tipo, qint64 Fab, qint64 Plat,
                        qint64 Lic) {
        // Medium and location repeat those of DiscoExt, hard disk and study, so they must change
        // together with that row. The manufacturer is a key from the address book.
        return w.Fila("BdProgramas", {{"sNombre", QString::fromUtf8(Nombre)}, {"sVersion", QLatin1String(Version)},
                                      {"Anio", Anio}, {"pPropiedad", 1}, {"pTipoPrograma", Tipo}, {"pFabricante", Fab},
                                      {"pPlataforma", Plat}, {"pTipoLicencia", Lic}, {"pTipoSoporte", Soporte[4]},
                                      {"NumDiscos", 0}, {"pGrupo", GrProgramas}, {"pValoracion", Valor[3]},
                                      {"pIdioma", Idioma[0]}, {"pSoporte", DiscoExt}, {"pUbicacion", Despacho},
                                      {"fPrestado", false}});
    };
    // The positions read as Office, Linux and Free software in the lists above.
    Programa("Clear Sheet", "5.2", 2023, TipoProg[0], Nubeware, Plataforma[0], Licencia[0]);
    Programa("Pocket Planetarium", "1.4", 2021, TipoProg[2], Nubeware, Plataforma[3], Licencia[2]);
    Programa("Quick Brush", "3.0", 2022, TipoProg[3], Pixelar, Plataforma[1], Licencia[1]);

    // Loans: a book lent now, a movie lent and given back.
    const qint64 Prestamo = w.Fila("BdPrestamos", {{"pFuncion", 1}, {"pRegistro", Faro},
                                                   {"sNombre", QStringLiteral("The Lighthouse of Slow Tides")},
                                                   {"pPrestadoA", Ines}, {"FechaPrestamo", QDate(2024, 2, 1)},
                                                   {"FechaLimiteDevolucion", QDate(2024, 3, 1)}});
    // Runs after the loan row because it stores that row's key. While the loan is open the book
    // repeats its borrower and dates, which must equal those in BdPrestamos.
    w.Cambiar("BdLibros", Faro, {{"fPrestado", true}, {"pPrestamo", Prestamo}, {"pPrestadoA", Ines},
                                 {"FechaPrestamo", QDate(2024, 2, 1)}, {"FechaLimiteDevolucion", QDate(2024, 3, 1)},
                                 {"VecesPrestado", 1}});
    // A closed loan differs from an open one by having FechaDevolucion, here two days before the
    // limit. pRegistro is a key of the table that pFuncion selects, movies in this case.
    w.Fila("BdPrestamos", {{"pFuncion", 3}, {"pRegistro", Robots}, {"sNombre", QStringLiteral("Robots in the Garden")},
                           {"pPrestadoA", Rodrigo}, {"FechaPrestamo", QDate(2023, 11, 4)},
                           {"FechaLimiteDevolucion", QDate(2023, 11, 18)}, {"FechaDevolucion", QDate(2023, 11, 16)}});
    // Only the count changes. The movie is back, so fPrestado stays false and it points to no
    // loan.
    w.Cambiar("BdPeliculas", Robots, {{"VecesPrestado", 1}});
}

}  // namespace

// Writes all the sample data in one transaction, so a failure leaves none of it behind. The tables
// must already exist, and no transaction may be open on the connection, since SQLite does not nest
// BEGIN.
bool Insertar_Datos_Muestra(sqlite3* Bd, QString* Error) {
    sqlite3_exec(Bd, "BEGIN", nullptr, nullptr, nullptr);
    try {
        Escritor w(Bd);
        Escribir(w);
    } catch (const std::exception& e) {
        sqlite3_exec(Bd, "ROLLBACK", nullptr, nullptr, nullptr);
        // The exception carries its own copy of the SQLite message, so the ROLLBACK before it does
        // not alter the text.
        if (Error) *Error = QString::fromUtf8(e.what());
        return false;
    }
    return sqlite3_exec(Bd, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}
