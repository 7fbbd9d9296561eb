// The MP3 folder import.
#include "catalogues/music/ImportacionMp3.h"

#include "catalogues/common/EditarItem.h"
#include "catalogues/music/NombresMusica.h"
#include "catalogues/music/PistasCDDB.h"
#include "catalogues/music/UtilMp3.h"
#include "data/ModuloDatos.h"
#include "data/ValoresPost.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Fila.h"
#include "platform/db/TransaccionBd.h"
#include "platform/system/LecturaMp3Anticipada.h"
#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/IndicadorProgreso.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/FormComun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#ifdef Q_OS_UNIX
#include <dirent.h>
#endif
#include <optional>

QStringList Ficheros_Carpeta(const QString& Carpeta, const QString& Extension) {
    QStringList r;
    const QDir dir(Carpeta);
    // Fichero: the entry is known to be a plain file (no need to ask the system again).
    const auto tomar = [&](const QString& Nombre, bool Legible, bool Fichero) {
        if (Nombre.startsWith(QLatin1Char('.'))) return;  // hidden: not the user's songs
        const qsizetype punto = Nombre.lastIndexOf(QLatin1Char('.'));
        if (punto < 0 || QStringView(Nombre).mid(punto + 1).compare(Extension, Qt::CaseInsensitive) != 0) return;
        if (Legible && !Fichero) {
            // Files only: a link to a folder is a folder here. A link whose target is gone is
            // taken, for the import to name it.
            const QFileInfo f(dir.filePath(Nombre));
            if (f.isDir() || (!f.isFile() && !f.isSymLink())) return;
        }
        r << Nombre;
    };
#ifdef Q_OS_UNIX
    // The names as the system holds them: one that is not valid UTF-8 has no text that names it,
    // and Qt's own listing passes it over; it is taken (with its undecodable bytes shown as
    // U+FFFD) so that the import names it instead of skipping it unseen.
    if (DIR* d = ::opendir(QFile::encodeName(Carpeta).constData())) {
        while (const dirent* e = ::readdir(d)) {
            if (e->d_type == DT_DIR) continue;
            const QByteArray bruto(e->d_name);
            const QString nombre = QFile::decodeName(bruto);
            // A plain file as the folder's entry says: a thousand songs cost no thousand
            // look-ups of their kind. A link or an entry of unknown kind is looked at.
            tomar(nombre, QFile::encodeName(nombre) == bruto, e->d_type == DT_REG);
        }
        ::closedir(d);
    }
    std::sort(r.begin(), r.end(), [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
#else
    for (const QString& n : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        tomar(n, true, false);
#endif
    return r;
}

// One song read from its file, as it will be written.
struct tImportacionMp3::trCancion {
    QString Nombre;  // the file's, for the summary
    QString Clave;   // the title case-folded
    QString Interprete, Genero;
    QVariantList Valores;  // in the order of kColumnas
};

namespace {

// The columns the import writes, in the order of trCancion::Valores. None has a default in the
// schema, so a null written is what leaving it out would give.
const char* const kColumnas[] = {"pUsuario", "pAlbum",     "sTitulo", "sInterprete", "sFichero",  "sExtension",
                                 "pTipoFichero", "sEstilo", "Pista",   "Anio",        "mNotas",    "Duracion",
                                 "BitRate",  "Frecuencia", "pPath",   "pSoporte",    "FechaCreacion", "FechaModif"};
constexpr int kNumColumnas = int(sizeof(kColumnas) / sizeof(kColumnas[0]));

// The INSERT of N songs in one statement: one exchange with a server for a whole batch.
QString Sql_Insertar(int N) {
    QStringList columnas;
    for (const char* c : kColumnas) columnas << QLatin1String(c);
    QString fila = QStringLiteral("(?");
    for (int i = 1; i < kNumColumnas; ++i) fila += QStringLiteral(", ?");
    fila += QLatin1Char(')');
    QString sql = QStringLiteral("INSERT INTO BdMusicaCanciones (%1) VALUES ").arg(columnas.join(QStringLiteral(", ")));
    for (int i = 0; i < N; ++i) {
        if (i > 0) sql += QStringLiteral(", ");
        sql += fila;
    }
    return sql;
}

// Case-insensitive and without repeats: Vistos holds the names met, case-folded.
void Anadir_Unico(QStringList& Lista, QSet<QString>& Vistos, const QString& Marca, const QString& Texto) {
    const QString clave = Marca + Texto.toCaseFolded();
    if (Vistos.contains(clave)) return;
    Vistos.insert(clave);
    Lista << Texto;
}

// The names are added in sorted order.
void Ordenar(QStringList& Lista) { Lista.sort(Qt::CaseInsensitive); }

}  // namespace

tImportacionMp3::tImportacionMp3(TFormModuloDatos& M, tDataset& Canciones, qint64 Album)
    : m_modulo(M), m_canciones(Canciones), m_album(Album) {}

tImportacionMp3::~tImportacionMp3() = default;

tImportacionMp3::tEstado tImportacionMp3::Anadir_Cancion_Mp3(const QString& Nombre, bool Leido, QString& Motivo) {
    // A name the system's bytes could not give as text would be stored under another name.
    if (Nombre.contains(QChar::ReplacementCharacter)) {
        Motivo = QStringLiteral("The file name is not valid UTF-8");
        return tEstado::Rechazada;
    }
    if (!Leido) {
        Motivo = m_lector.Error;
        return tEstado::Rechazada;
    }
    const bool etiqueta = Tiene_Etiqueta(m_lector);
    if (!etiqueta && !m_lector.Mpeg.Valido) {
        Motivo = QStringLiteral("It holds neither a tag nor MPEG audio");
        return tEstado::Rechazada;
    }
    QString titulo = etiqueta ? Titulo_Mp3(m_lector).trimmed() : QString();
    if (titulo.isEmpty()) {
        const qsizetype punto = Nombre.lastIndexOf(QLatin1Char('.'));
        titulo = Nombre.left(punto >= 0 ? punto : Nombre.size()).trimmed();
    }
    titulo = Cortar_Texto(titulo, 75);
    if (titulo.isEmpty()) {
        Motivo = QStringLiteral("The song has no title");
        return tEstado::Rechazada;
    }
    if (Nombre.size() > 250) {
        Motivo = QStringLiteral("The file name is longer than 250 characters");
        return tEstado::Rechazada;
    }
    // The album's titles are looked up in a set read once: a search through the album's rows for
    // every file made a large folder's import grow with the square of its songs.
    trCancion c;
    c.Clave = titulo.toCaseFolded();
    if (m_titulos.contains(c.Clave)) return tEstado::Repetida;

    c.Nombre = Nombre;
    c.Interprete = Cortar_Texto(Interprete_Mp3(m_lector).trimmed(), 150);
    QString notas;
    const QString album = Album_Mp3(m_lector);
    if (!album.isEmpty()) notas = QStringLiteral("Album: \"%1\"").arg(album);
    QVariant pista, anio;
    if (etiqueta) {
        c.Genero = Cortar_Texto(Genero_Mp3(m_lector), 75);
        if (const int p = Pista_Mp3(m_lector); p > 0) pista = p;
        bool ok = false;
        const int a = Anio_Mp3(m_lector).toInt(&ok);
        if (ok && a != 0) anio = a;
        if (!notas.isEmpty()) notas += QStringLiteral("\n\n");
        notas += Comentario_Mp3(m_lector);
    }
    QVariant duracion, bitrate, frecuencia;
    if (m_lector.Mpeg.Valido) {
        const int segundos = qBound(0, int(std::lround(m_lector.Mpeg.Duracion)), 86399);
        duracion = QTime(0, 0).addSecs(segundos);
        bitrate = m_lector.Mpeg.BitRate;
        frecuencia = m_lector.Mpeg.Frecuencia;
    }
    // What the songs table's post rules give a song with a file: its extension and file type
    // (looked up once per extension).
    const QString extension = Extension_Fichero(Nombre);
    auto tipo = m_tipos.find(extension);
    if (tipo == m_tipos.end()) tipo = m_tipos.insert(extension, Tipo_Fichero_Extension(m_modulo.DbBds->Conexion(), extension));
    const auto texto = [](const QString& T) { return T.isEmpty() ? QVariant() : QVariant(T); };
    c.Valores = {m_usuario,
                 m_album,
                 titulo,
                 c.Interprete,
                 Nombre,
                 extension,
                 tipo.value(),
                 etiqueta ? QVariant(c.Genero) : QVariant(),
                 pista,
                 anio,
                 texto(notas),
                 duracion,
                 bitrate,
                 frecuencia,
                 m_path,
                 m_soporte,
                 QVariant(),   // the audit times: given when the batch is written
                 QVariant()};
    m_titulos.insert(c.Clave);
    m_lote.push_back(std::move(c));
    return tEstado::Anadida;
}

void tImportacionMp3::Escribir_Lote(trResultadoImportacionMp3& R) {
    if (m_lote.empty()) return;
    tConexion& cx = m_modulo.DbBds->Conexion();
    if (!m_transaccion) m_transaccion = std::make_unique<tTransaccionBd>(*m_modulo.DbBds);
    // The audit times of the post rules, read once for the statement (the clock costs a look at
    // the time zone each time).
    const QDateTime ahora = Hora_Registro(m_modulo);
    for (trCancion& c : m_lote) c.Valores[kNumColumnas - 2] = c.Valores[kNumColumnas - 1] = ahora;
    try {
        // The whole batch in one statement: a song is one row, never half written, and a
        // statement the engine refuses leaves none of its rows. A full batch's statement is the
        // same text each time: kept prepared, it is not parsed and planned again.
        QVariantList valores;
        valores.reserve(qsizetype(m_lote.size()) * kNumColumnas);
        for (const trCancion& c : m_lote) valores += c.Valores;
        const QString sql = Sql_Insertar(int(m_lote.size()));
        if (int(m_lote.size()) == Tamano_Lote) cx.Ejecutar_Preparada(sql, valores);
        else cx.Ejecutar(sql, valores);
        for (trCancion& c : m_lote) m_escritas.push_back(std::move(c));
        m_lote.clear();
        return;
    } catch (const std::exception&) {
    }
    // One song the engine refused fails the statement. A server ends the transaction with it
    // (SQLite too, after some errors): the songs written in it so far go again with the batch.
    std::vector<trCancion> pendientes;
    if (cx.Motor() != tMotor::Sqlite || !tTransaccionBd::En_Transaccion(cx)) {
        m_transaccion.reset();  // rolled back
        pendientes = std::move(m_escritas);
        m_escritas.clear();
        m_transaccion = std::make_unique<tTransaccionBd>(*m_modulo.DbBds);
    }
    for (trCancion& c : m_lote) pendientes.push_back(std::move(c));
    m_lote.clear();
    // A song at a time, each in a savepoint of its own, so the rest are kept and that one is
    // named.
    const QString sql = Sql_Insertar(1);
    for (trCancion& c : pendientes) {
        tTransaccionBd punto(*m_modulo.DbBds);
        try {
            cx.Ejecutar(sql, c.Valores);
            punto.Commit();
            m_escritas.push_back(std::move(c));
        } catch (const std::exception& e) {
            punto.Rollback();
            m_titulos.remove(c.Clave);
            R.Rechazados.append({c.Nombre, QString::fromUtf8(e.what())});
        }
    }
}

void tImportacionMp3::Confirmar_Transaccion(trResultadoImportacionMp3& R) {
    if (!m_transaccion) return;
    QString error;
    try {
        m_transaccion->Commit();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    m_transaccion.reset();  // rolled back if the commit failed
    for (const trCancion& c : m_escritas) {
        if (!error.isEmpty()) {
            m_titulos.remove(c.Clave);
            R.Rechazados.append({c.Nombre, error});
            continue;
        }
        ++R.Anadidas;
        if (!c.Interprete.isEmpty()) Anadir_Unico(m_interpretes, m_nombres_vistos, QStringLiteral("a"), c.Interprete);
        if (!c.Genero.isEmpty()) Anadir_Unico(m_generos, m_nombres_vistos, QStringLiteral("g"), c.Genero);
    }
    m_escritas.clear();
}

trResultadoImportacionMp3 tImportacionMp3::Leer_Directorio(const QString& Carpeta, const QString& Mascara) {
    trResultadoImportacionMp3 r;
    const QString extension = QFileInfo(Mascara).suffix();
    const QString carpeta = QDir::cleanPath(Carpeta);
    tCursorEspera cursor(Qt::WaitCursor);
    m_interpretes.clear();
    m_generos.clear();
    m_nombres_vistos.clear();
    m_lote.clear();
    m_escritas.clear();
    m_transaccion.reset();
    const QStringList ficheros = Ficheros_Carpeta(carpeta, extension);
    r.Ficheros = int(ficheros.size());
    if (ficheros.isEmpty()) {
        Avisar(QString(), QStringLiteral("There are no music files in the selected folder"), taAdvertencia);
        return r;
    }
    if (!Confirmar(QString(),
                   QStringLiteral("Do you want to add to the album the %1 songs contained in the selected folder?")
                       .arg(ficheros.size()),
                   true, taConfirmacion, tbSiNo))
        return r;
    r.Confirmada = true;

    m_titulos.clear();
    for (const tFila& f : m_modulo.DbBds->Conexion().Consultar(
             QStringLiteral("select sTitulo from BdMusicaCanciones where pAlbum = ?"), {m_album}))
        m_titulos.insert(f[0].toString().toCaseFolded());

    // One folder, one path row and one storage medium for every song.
    m_path = TFormEditarItem::Resolver_Path(carpeta);
    m_soporte = QVariant();
    const QString volumen = Identificador_Volumen(carpeta);
    if (!volumen.isEmpty()) {
        const QVariant v = m_modulo.DbBds->Conexion().Valor(
            QStringLiteral("select Id from BdSoportes where upper(sIdentificacion) = upper(?) order by Id"), {volumen});
        if (v.isValid() && !v.isNull()) m_soporte = v;
    }
    m_usuario = Es_Multiusuario() ? QVariant(Id_Usuario_Actual) : QVariant();
    m_tipos.clear();

    {
        m_canciones.DisableControls();
        struct tReactivar {
            tDataset& D;
            ~tReactivar() { D.EnableControls(); }
        } reactivar{m_canciones};
        std::unique_ptr<tIndicadorProgreso> progreso =
            Abrir_Progreso(tVentanaProgreso::General, QStringLiteral("Adding songs from a folder"),
                           QStringLiteral("Analyzing the %1 songs contained in this folder:\r\"%2\"")
                               .arg(ficheros.size())
                               .arg(QDir::toNativeSeparators(carpeta)));
        progreso->Limites(0, int(ficheros.size()));
        const QString prefijo = carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
        // The files are read ahead, several at once, while the songs before them are posted: the
        // reading is most of an import's time.
        QStringList rutas;
        rutas.reserve(ficheros.size());
        for (const QString& n : ficheros) rutas << prefijo + n;
        tLecturaMp3Anticipada lectura(std::move(rutas));
        QElapsedTimer reloj, lote;
        lote.start();
        int pendientes = 0;  // files begun since the window last showed one
        for (int i = 0; i < ficheros.size(); ++i) {
            if (progreso->Cancelado()) {
                r.Cancelada = true;
                break;
            }
            const QString& nombre = ficheros.at(i);
            ++pendientes;
            if (!reloj.isValid() || reloj.elapsed() >= Intervalo_Progreso_Ms) {
                progreso->Paso(nombre, pendientes);
                pendientes = 0;
                reloj.start();
            }
            QString motivo;
            const bool leido = lectura.Tomar(i, m_lector);
            switch (Anadir_Cancion_Mp3(nombre, leido, motivo)) {
                case tEstado::Anadida:
                    if (int(m_lote.size()) >= Tamano_Lote) Escribir_Lote(r);
                    if (lote.elapsed() >= Intervalo_Transaccion_Ms) {
                        Escribir_Lote(r);
                        Confirmar_Transaccion(r);
                        lote.start();
                    }
                    break;
                case tEstado::Repetida:
                    ++r.Repetidas;
                    break;
                case tEstado::Rechazada:
                    r.Rechazados.append({nombre, motivo});
                    break;
            }
        }
        // The songs read before Cancel are whole: they are kept with the batches done.
        Escribir_Lote(r);
        Confirmar_Transaccion(r);
        if (!r.Cancelada && progreso->Cancelado()) r.Cancelada = true;
        if (!r.Cancelada) {
            progreso->Posicion(progreso->Maximo());
            // The full bar stays a moment, so the end of a short import is seen.
            const QDeadlineTimer fin(Pausa_Final_Ms);
            while (!fin.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
    if (m_canciones.Active()) m_canciones.Refresh();
    m_modulo.Actualizar_Num_Canciones(m_album);
    Ordenar(m_interpretes);
    Ordenar(m_generos);
    // The names already there as they would be left (a contact already an artist) are passed
    // over; those are all of them when a folder of known artists is imported again.
    const QStringList interpretes = Textos_Con_Nombres_Nuevos(m_modulo, m_interpretes, 46, 0);
    const QStringList generos = Textos_Con_Nombres_Nuevos(m_modulo, m_generos, 45, 0);
    if (!interpretes.isEmpty() || !generos.isEmpty()) {
        // One transaction for all of them: each name alone would be a commit of its own, a wait
        // for the disk per artist. A name that cannot be written undoes only itself.
        tTransaccionBd nombres(*m_modulo.DbBds);
        {
            tAdicionNombresMusica adicion(m_modulo);
            for (const QString& a : interpretes) adicion.Anadir(a, 46, 0);
            for (const QString& g : generos) adicion.Anadir(g, 45, 0);
        }
        nombres.Commit();
    }
    Avisar(QString(), Resumen(r), r.Rechazados.isEmpty() ? taInformacion : taAdvertencia);
    return r;
}

QString tImportacionMp3::Resumen(const trResultadoImportacionMp3& R) {
    QString t = R.Anadidas == 1 ? QStringLiteral("1 song was added to the album.")
                                : QStringLiteral("%1 songs were added to the album.").arg(R.Anadidas);
    if (R.Repetidas > 0)
        t += QLatin1Char('\n') + (R.Repetidas == 1 ? QStringLiteral("1 song was already in the album.")
                                                   : QStringLiteral("%1 songs were already in the album.").arg(R.Repetidas));
    if (R.Cancelada) t += QLatin1Char('\n') + QStringLiteral("The import was cancelled.");
    if (!R.Rechazados.isEmpty()) {
        t += QLatin1Char('\n') + QStringLiteral("These files could not be added:");
        for (const trFicheroRechazado& f : R.Rechazados) t += QStringLiteral("\n%1: %2").arg(f.Nombre, f.Motivo);
    }
    return t;
}
