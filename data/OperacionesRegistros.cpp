// The data module's work on many records at once: deleting what a list shows, the songs of an
// album, and the fixed rows the program writes on its first run and for data older than 1.70.
#include "data/CarpetasTrabajo.h"
#include "data/EstructuraBd.h"
#include "data/RegistrosBd.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "data/ParamBd.h"
#include "data/RefrescoBd.h"
#include "data/TextoSql.h"
#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "platform/grid/Grid.h"
#include "platform/grid/TreeList.h"
#include "platform/grid/VistaGrid.h"
#include "shell/Avisos.h"
#include "shell/Configuracion.h"
#include "shell/FormComun.h"
#include "shell/Progreso.h"
#include "shell/UsuarioActual.h"
#include "shell/UtilSistema.h"
#include "shell/grids/Config.h"
#include "shell/grids/ConsultasSqlGrid.h"
#include "shell/grids/FiltroSqlVista.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

Q_LOGGING_CATEGORY(lcOperacionesRegistros, "tevo.db.records", QtWarningMsg)

namespace {

const QString kTituloBorrar = QStringLiteral("Delete available records");
const QString kPasoBorrar = QStringLiteral("Deleting available records...");

bool Clave_Autonumerada(const QString& Tabla) {
    const TablaBd* t = Buscar_Tabla_Bd(Tabla);
    const CampoBd* c = t ? t->Campo(QStringLiteral("Id")) : nullptr;
    return c && c->Tipo == TipoCampoBd::Autoincremento;
}

void Pausa(int Ms) {
    if (Ms <= 0) return;
    QEventLoop bucle;
    QTimer::singleShot(Ms, &bucle, &QEventLoop::quit);
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
}

// The keys of every row of an open result, read before anything is deleted: deleting while a
// paged result is still being read could make it skip rows.
QVector<qint64> Claves(tDataset& D) {
    QVector<qint64> r;
    D.First();
    while (!D.Eof()) {
        r << D.FieldByName(QStringLiteral("Id")).AsInteger();
        D.Next();
    }
    return r;
}

}  // namespace

bool TFormModuloDatos::Borrar_Registros_Disponibles(quint8 Funcion, QWidget* Control) {
    tDataset* d = Dataset_De_Funcion(Funcion);
    if (!d) return false;
    auto* grid = qobject_cast<tGrid*>(Control);
    auto* arbol = qobject_cast<tTreeList*>(Control);
    tVistaGrid* vista = grid ? grid->ActiveView() : nullptr;
    qint64 n = 0;
    if (grid) n = Num_Registros_Disponibles(vista);
    else if (arbol && arbol->DataSet() && arbol->DataSet()->Active()) n = arbol->DataSet()->RecordCount();

    if (!Confirmar(kTituloBorrar,
                   QStringLiteral("The %1 available records are going to be deleted.\r\rBefore performing this "
                                  "operation you should make a backup of your data.\r\rDo you want to delete the "
                                  "available records now?")
                       .arg(n),
                   true, taConfirmacion, tbSiNo))
        return false;
    if (!Confirmar(kTituloBorrar, QStringLiteral("DO YOU REALLY WANT TO DELETE THE %1 AVAILABLE RECORDS NOW?").arg(n),
                   true, taConfirmacion, tbSiNo))
        return false;

    QWidget* principal = Control ? Control->window() : QApplication::activeWindow();
    if (principal) principal->repaint();
    tCursorEspera cursor(Qt::BusyCursor);
    QPixmap icono;
    if (FormComun && FormComun->AccBorrarDisponibles) icono = FormComun->AccBorrarDisponibles->icon().pixmap(32, 32);
    Mostrar_Progreso(principal, QStringLiteral("Deleting available records"),
                     QStringLiteral("Deletion of %1 records").arg(n), 0, int(n), icono.isNull() ? nullptr : &icono,
                     nullptr);
    auto cerrar = qScopeGuard([] { Cerrar_Progreso(); });

    auto* query = dynamic_cast<tQuery*>(d);
    const bool por_tabla = !query || query->RequestLive;
    // The condition is the list's own: the grid's filter (written from the grid's criteria) or
    // the browse query's where line, and the dataset's filter. Nothing
    // typed elsewhere reaches this statement.
    const QString tabla = por_tabla ? Nombre_Tabla_Funcion(Funcion) : Nombre_Tabla_Bd(*d);
    QString condicion = por_tabla ? (vista ? Filtro_Sql_Vista(vista) : QString()) : Clausula_Where(*query);
    tQuery privada(*DbBds, QStringLiteral("QryBorrarDisponibles"));
    privada.RequestLive = true;
    privada.SQL << QStringLiteral("select * from ") + DbBds->Nombre_Tabla_Valido(tabla);
    if (!condicion.trimmed().isEmpty()) privada.SQL << QStringLiteral("where ") + condicion;
    if (d->Filtered() && !d->Filter().trimmed().isEmpty()) {
        privada.SetFilter(d->Filter());
        privada.SetFiltered(true);
    }

    tDataset::tEvento after_delete;
    if (por_tabla) {
        after_delete = std::exchange(d->AfterDelete, nullptr);
        Avanzar_Progreso(kPasoBorrar, 0);
        d->DisableControls();
    }
    // The list is read again in every case, also when the deletion failed half-way: what it
    // shows must be what the database holds.
    auto final = qScopeGuard([&] {
        if (!por_tabla) return;
        d->EnableControls();
        try {
            if (d->Active()) {
                if (dynamic_cast<tTabla*>(d)) Refrescar_Bd_Id(*d, QStringLiteral("Id"), -1, true);
                else d->Refresh();
            }
        } catch (const std::exception& e) {
            qCWarning(lcOperacionesRegistros) << "list not refreshed after the deletion:" << e.what();
        }
        d->AfterDelete = after_delete;
        if (d->AfterDelete) d->AfterDelete(*d);
    });

    privada.Open();
    if (!privada.ResultIsLive() || privada.RecordCount() != n) {
        // Another user added or removed matching records since the list was counted: the user
        // agreed to delete those n records, not whatever matches now.
        Avisar(QStringLiteral("Error"), QStringLiteral("The following database cannot be modified: %1").arg(tabla),
               taAdvertencia);
        return true;
    }
    const QVector<qint64> claves = Claves(privada);
    privada.Close();
    if (!por_tabla) Avanzar_Progreso(kPasoBorrar, 0);
    {
        auto refrescar = qScopeGuard([&] {
            if (por_tabla || !d->Active()) return;
            try {
                Refrescar_Bd_Id(*d, QStringLiteral("Id"), -1, true);
            } catch (const std::exception& e) {
                qCWarning(lcOperacionesRegistros) << "list not refreshed after the deletion:" << e.what();
            }
        });
        tConexion& c = DbBds->Conexion();
        const QString t = DbBds->Nombre_Tabla_Valido(tabla);
        // Rows and attachments in one transaction: a failure half-way deletes nothing.
        tTransaccionBd transaccion(*DbBds);
        for (qint64 k : claves) {
            Avanzar_Progreso(kPasoBorrar, 1);
            // A record another user is editing is not deleted under them. Its lock is held only
            // for its own delete: the deleted row stays locked by the transaction until the end,
            // and the server's lock table would not hold one lock per record of a long list.
            if (!c.Intentar_Bloqueo(t, k))
                throw tExcepcionBd(CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO,
                                   QStringLiteral("The record is being edited by another user"), tabla);
            auto soltar = qScopeGuard([&] {
                try {
                    c.Liberar_Bloqueo(t, k);
                } catch (...) {
                }
            });
            if (DbBds->Ejecutar_Sql(QStringLiteral("delete from %1 where Id = ?").arg(t), {k}) != 1)
                throw tExcepcionBd(CodigosErrorBd::ERROR_REGISTRO_CAMBIADO, QStringLiteral("The record was deleted by another user"),
                                   tabla);
            // Not through Borrar_Blobs, which only logs a failure: here it must undo the rows too.
            DbBds->Ejecutar_Sql(QStringLiteral("delete from BdBlobs where pFuncion = ? and pRegistro = ?"),
                                {int(Funcion), k});
        }
        transaccion.Commit();
    }
    if (QProgressBar* b = Barra_Progreso()) b->setValue(b->maximum());
    Pausa(Pausa_Fin_Borrado_Ms);
    return true;
}

void TFormModuloDatos::Actualizar_Num_Canciones(qint64 Album) {
    if (Album <= 0) return;
    tCursorEspera cursor(Qt::BusyCursor);
    if (DbBds->Conexion().Valor(QStringLiteral("select count(*) from BdMusica where Id = ?"), {Album}).toLongLong() != 1)
        return;
    DbBds->Ejecutar_Sql(
        QStringLiteral("update BdMusica set NumCanciones = (select count(*) from BdMusicaCanciones where pAlbum = ?) "
                       "where Id = ?"),
        {Album, Album});
}

namespace {
void Recorrer_Canciones(TFormModuloDatos& M, qint64 Album, bool Borrar) {
    if (Album <= 0) return;
    tCursorEspera cursor(Qt::BusyCursor);
    tDataset& t = *M.TblMusicaCancionesAlbum;
    // The songs table is the album editor's list: its filter, record, handlers and controls come
    // back as they were, whatever happens here.
    tParamBd estado(t);
    t.DisableControls();
    t.AfterScroll = nullptr;
    t.SetFilter(QStringLiteral("pAlbum = %1").arg(Album));
    t.SetFiltered(true);
    if (!t.Active()) t.Open();
    tTransaccionBd transaccion(*M.DbBds);
    if (Borrar) {
        t.First();
        while (!t.IsEmpty()) t.Delete();
    } else {
        for (qint64 k : Claves(t)) {
            if (!t.Locate(QStringLiteral("Id"), {k})) continue;
            t.Edit();
            t.FieldByName(QStringLiteral("pAlbum")).Clear();
            t.Post();
        }
    }
    transaccion.Commit();
    estado.Restaurar();
}
}  // namespace

void TFormModuloDatos::Borrar_Canciones_Album(qint64 Album) { Recorrer_Canciones(*this, Album, true); }

void TFormModuloDatos::Desvincular_Canciones_Album(qint64 Album) { Recorrer_Canciones(*this, Album, false); }

void TFormModuloDatos::Preparar_Primer_Uso() {
    if (Opciones.iNumEjecuciones != 1) return;
    Escribir_Registros_Primer_Uso();
    // The lists start from their designed layouts.
    Borrar_Configuraciones_Automaticas(Id_Usuario_Actual);
}

void TFormModuloDatos::Escribir_Registros_Primer_Uso() {
    if (!DbBds->Connected()) return;
    struct tTablaFija {
        const char* Tabla;
        QStringList Filas;
    };
    const tTablaFija tablas[] = {
        {"BdFunciones",
         {QStringLiteral("Books"), QStringLiteral("Magazines"), QStringLiteral("Movies"), QStringLiteral("Music"),
          QStringLiteral("Programs")}},
        {"BdMeses",
         {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"), QStringLiteral("April"),
          QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"),
          QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"),
          QStringLiteral("December")}},
        {"BdPropiedad",
         {QStringLiteral("In my collection"), QStringLiteral("Borrowed"), QStringLiteral("Not in my collection")}},
    };
    const bool pg = DbBds->Motor() == tMotor::Postgres;
    for (const tTablaFija& f : tablas) {
        const QString tabla = QLatin1String(f.Tabla);
        try {
            const std::vector<tFila> uno =
                DbBds->Conexion().Consultar(QStringLiteral("select sNombre from %1 where Id = 1").arg(tabla));
            // Written once: a table whose first row already holds the name, in any case, is the
            // user's and stays as it is.
            if (!uno.empty() && !uno.front().empty() &&
                uno.front().front().toString().compare(f.Filas.front(), Qt::CaseInsensitive) == 0)
                continue;
            tTransaccionBd transaccion(*DbBds);
            // Nobody else reads the table half-written; a server table busy elsewhere is left
            // for the next first run rather than waited for.
            if (pg) {
                DbBds->Conexion().Ejecutar(QStringLiteral("SET LOCAL lock_timeout = '5s'"));
                DbBds->Conexion().Ejecutar(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(tabla));
            }
            DbBds->Ejecutar_Sql(QStringLiteral("delete from %1").arg(tabla));
            for (int i = 0; i < f.Filas.size(); ++i)
                DbBds->Ejecutar_Sql(QStringLiteral("insert into %1 (Id, sNombre) values (?, ?)").arg(tabla),
                                    {i + 1, f.Filas[i]});
            // Explicit keys leave the server's key generator behind: the next row the engine
            // numbers would collide with them.
            if (pg && Clave_Autonumerada(tabla))
                DbBds->Conexion().Valor(
                    QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), %2)").arg(tabla.toLower()).arg(f.Filas.size()));
            transaccion.Commit();
        } catch (const std::exception& e) {
            qCWarning(lcOperacionesRegistros) << "first-run rows of" << tabla << "not written:" << e.what();
        }
    }
}

const QStringList& TFormModuloDatos::Generos_Musica() {
    static const QStringList g{
    "Acapella", "Acid", "Acid Jazz", "Acid Punk", "Acoustic", "Alternative", "AlternRock", "Ambient", "Anime",
    "Avantgarde", "Ballad", "Bass", "Beat", "Bebob", "Big Band", "Black Metal", "Bluegrass", "Blues",
    "Booty Bass", "BritPop", "Cabaret", "Celtic", "Chamber Music", "Chanson", "Chorus",
    "Christian Gangsta Rap", "Christian Rap", "Christian Rock", "Classic Rock", "Classical", "Club",
    "Club-House", "Comedy", "Contemporary Christian", "Country", "Crossover", "Cult", "Dance", "Dance Hall",
    "Darkwave", "Death Metal", "Disco", "Dream", "Drum & Bass", "Drum Solo", "Duet", "Easy Listening",
    "Electronic", "Ethnic", "Euro-House", "Euro-Techno", "Eurodance", "Fast Fusion", "Folk", "Folk-Rock",
    "Folklore", "Freestyle", "Funk", "Fusion", "Game", "Gangsta", "Goa", "Gospel", "Gothic", "Gothic Rock",
    "Grunge", "Hard Rock", "Hardcore", "Heavy Metal", "Hip-Hop", "House", "Humour", "Indie", "Industrial",
    "Instrumental", "Instrumental Pop", "Instrumental Rock", "Jazz", "Jazz+Funk", "Jpop", "Jungle", "Latin",
    "Lo-Fi", "Meditative", "Merengue", "Metal", "Musical", "National Folk", "Native American", "Negerpunk",
    "New Age", "New Wave", "Noise", "Oldies", "Opera", "Other", "Polka", "Polsk Punk", "Pop", "Pop-Folk",
    "Pop/Funk", "Porn Groove", "Power Ballad", "Pranks", "Primus", "Progressive Rock", "Psychadelic",
    "Psychedelic Rock", "Punk", "Punk Rock", "R&B", "Rap", "Rave", "Reggae", "Retro", "Revival",
    "Rhythmic Soul", "Rock", "Rock & Roll", "Salsa", "Samba", "Satire", "Showtunes", "Ska", "Slow Jam",
    "Slow Rock", "Sonata", "Soul", "Sound Clip", "Soundtrack", "Southern Rock", "Space", "Speech", "Swing",
    "Symphonic Rock", "Symphony", "Synthpop", "Tango", "Techno", "Techno-Industrial", "Terror", "Top 40",
    "Trailer", "Trance", "Trash Metal", "Tribal", "Trip-Hop", "Vocal",
    };
    return g;
}

void TFormModuloDatos::Actualizar_Datos_Version_170() {
    tCursorEspera cursor(Qt::BusyCursor);
    // One row at a time: a row the engine refuses (a name already there under the unique name
    // index, whatever its case) is cancelled and the next one follows.
    auto anadir = [](tDataset& D, int Funcion, const QString& Nombre) {
        try {
            D.Append();
            if (Funcion) D.FieldByName(QStringLiteral("pFuncion")).SetValue(Funcion);
            D.FieldByName(QStringLiteral("sNombre")).SetValue(Nombre);
            D.Post();
        } catch (const std::exception& e) {
            qCInfo(lcOperacionesRegistros) << "row" << Nombre << "not added:" << e.what();
            try {
                D.Cancel();
            } catch (...) {
            }
        }
    };
    auto con_abierto = [](tDataset& D, const std::function<void()>& Trabajo) {
        const bool abierto = D.Active();
        if (!abierto) D.Open();
        auto cerrar = qScopeGuard([&] {
            if (!abierto) D.Close();
        });
        Trabajo();
    };
    con_abierto(*TblTipoSoporte, [&] {
        for (const char* n : {"CD Audio", "DVD Audio", "Maxi CD", "Mini Disc", "Long Play", "Cassette", "Vinilo", "MP3"})
            anadir(*TblTipoSoporte, 0, QString::fromUtf8(n));
    });
    if (!m_aux) return;
    const std::pair<tTabla*, std::pair<int, QStringList>> listas[] = {
        {m_aux->TblGruposMusica,
         {22,
          {QStringLiteral("Música clásica"), QStringLiteral("Música melódica"), QStringLiteral("Música de relajación"),
           QStringLiteral("Mí música favorita")}}},
        {m_aux->TblTiposMusica,
         {44,
          {QStringLiteral("Álbum completo"), QStringLiteral("Maqueta"), QStringLiteral("Mezcla"),
           QStringLiteral("Recopilatorio"), QStringLiteral("Sencillo"), QStringLiteral("Grandes éxitos"),
           QStringLiteral("Concierto en vivo")}}},
        {m_aux->TblEstilosMusica, {45, Generos_Musica()}},
    };
    for (const auto& [vista, filas] : listas) {
        if (!vista) continue;
        con_abierto(*vista, [&, v = vista, f = filas] {
            // A list the user has started is the user's: only an empty one is filled.
            if (!v->IsEmpty()) return;
            for (const QString& n : f.second) anadir(*v, f.first, n);
        });
    }
}
