// The collection manager's data module: the session, the database and every dataset the windows
// share (the catalogue browse queries and their live twins, the lookup and reference tables, the
// loans and attachments tables, the server control tables and the work query QryAux), created
// once at start-up and kept for the whole run. It opens, closes, compacts and locks the databases.
#pragma once

#include "platform/db/BaseDatos.h"
#include "platform/db/FuenteDatos.h"
#include "platform/db/Query.h"
#include "platform/db/Sesion.h"
#include "platform/db/Tabla.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TFormModDatosAux;
class tGrid;

class TFormModuloDatos : public QObject {
    Q_OBJECT
   public:
    explicit TFormModuloDatos(QObject* Padre = nullptr);
    ~TFormModuloDatos() override;

    std::unique_ptr<tSesion> SesionBds;
    std::unique_ptr<tBaseDatos> DbBds;

    // Server users and configuration: opened only in multi-user mode.
    tTabla *TblRedUsuarios, *TblRedConfig;
    // Catalogue browse queries and the live twins the editors post through.
    tQuery *QryLibros, *QryRevistas, *QryPeliculas, *QryMusica, *QryProgramas, *QryAgendaPeliculas, *QryAgendaMusica,
        *QryMusicaCanciones;
    tQuery *QryLibrosVivo, *QryRevistasVivo, *QryPeliculasVivo, *QryMusicaVivo, *QryProgramasVivo,
        *QryAgendaPeliculasVivo, *QryAgendaMusicaVivo, *QryMusicaCancionesVivo;
    tTabla *TblTiposFichero, *TblUbicaciones, *TblMusicaCancionesAlbum;
    tTabla *TblIdiomas, *TblColecciones, *TblFormatos, *TblPaths, *TblTipoSoporte, *TblNiveles, *TblValoraciones,
        *TblMaterias, *TblTemas, *TblSoportes, *TblEncuadernacion, *TblPaises, *TblPrestamos, *TblFunciones,
        *TblTipoRevista, *TblArticulos, *TblRevistas, *TblMeses, *TblPlataformas, *TblTipoPrograma, *TblTipoLicencia,
        *TblPropiedad, *TblLuAgendaPeliculas, *TblAgendaPeliculas, *TblLuAgendaMusica, *TblAgendaMusica,
        *TblColeccionesMusica, *TblLuMusica, *TblBlobs;
    // Free work query handed to the grid framework.
    tQuery* QryAux;

    // Every dataset of the module, in creation order.
    const std::vector<tDataset*>& Datasets() const { return m_lista; }
    // By component name (exact), null when none.
    tDataset* Dataset(const QString& Nombre) const;
    tFuenteDatos* Fuente_Datos(const QString& Nombre) const;

    // The auxiliary data module (the views of BdGrupos and BdAgenda), made and completed here.
    TFormModDatosAux* ModDatosAux() const { return m_aux; }

    // The function registry: every kind of record has a function number (1-49); these answer
    // which dataset and data source show its records, which field is a record's title and how
    // its list is sorted by default. Bit 0x80 of a number is ignored where said.
    // The dataset of a function (bit 0x80 ignored), null for a number outside the registry.
    tDataset* Dataset_De_Funcion(quint8 Funcion) const;
    tFuenteDatos* DataSource_De_Funcion(quint8 Funcion) const;
    // The function whose dataset it is; a live twin gives its browse query's number; 0 otherwise.
    quint8 Funcion_De_Dataset(const tDataset* D) const;
    // "sTitulo" for the catalogues, articles and songs, "sNombre" for everything else (bit 0x80
    // counts here: 129 gives "sNombre").
    static QString Campo_Titulo(quint8 Funcion);
    // ";"-separated field names, an upper-case first letter meaning ascending.
    static QString Orden_Defecto(quint8 Funcion);
    // The fields never offered to the user: keys, pictures and the internal links of each
    // dataset (kind 1: the find dialog; kind 3 also hides the modification date).
    static bool Campo_Interno(const tDataset* D, quint8 Tipo, const QString& Campo);

    // The lookup fields whose lookup dataset lives in another module. Buscar names such a
    // dataset and returns it, or null; fields already defined stay. The module defines those of
    // the auxiliary module itself; this is for lookups into datasets made elsewhere.
    void Definir_Campos_Lookup_Externos(const std::function<tDataset*(const QString&)>& Buscar);
    // "Dataset.Field -> lookup dataset" of every lookup field not defined yet for want of its dataset.
    QStringList Lookups_Pendientes() const;

    void Abrir_Bd_Local();
    // Whether the name filters may take their items from the database's name links (an open
    // SQLite database that keeps them as this program does); checked again whenever the
    // database's structure has changed since the last call.
    bool Enlaces_Nombres() const;
    // Opens the permanent tables; on failure offers the repair and tries again (see the .cpp).
    bool Abrir_Bases_Datos(bool Abrir_Dataset_Lista);
    void Cerrar_Bases_Datos_Permanentes();
    bool Bases_Datos_Abiertas() const;
    bool Abrir_Exclusivo();
    void Cerrar_Exclusivo();
    void Optimizar_Bases_Datos();
    void Quitar_Solo_Lectura();

    // Hooks filled by the windows that own what they stand for, with working defaults here.
    // The main window's repair command: whether it is enabled (default: single-user mode, where
    // the user owns the data) and running it (default: repair every table of the database).
    std::function<bool()> Reparacion_Habilitada;
    std::function<void()> Reparar_Bases_Datos;
    // The dataset behind the data source "Ds" of the active list window, or null (none yet).
    std::function<tDataset*()> Dataset_Lista_Activa;
    // Ends the application after the databases stayed closed (default: a queued quit).
    std::function<void()> Terminar_Aplicacion;

    // Editing through the live twins (the browse results are canned and may come from joins).
    enum tModoEdicion { meVer = 0, meEditar = 1, meNuevo = 2, meBorrar = 3 };
    // Gives the twin the SQL an editor needs: the plain table with the list's own condition and
    // filter, or, to delete or with the list closed, the whole table.
    void Asignar_Sql_Vivo(quint8 Funcion, int Modo, tQuery& Vivo);
    void QryVivo_BeforeDelete(tDataset& Vivo);
    // Carry the posted or deleted row into the browse query without running it again.
    void QryVivo_AfterPost(tDataset& Vivo);
    void QryVivo_AfterDelete(tDataset& Vivo);
    // A copy being made (inserting with copy-on-append) starts without the source's loan.
    void Limpiar_Prestamo_Copia(tDataset& D);
    // The key of the record the function's editor has just inserted: the key the engine gave
    // that insert, not a search by title and time (which could find another user's copy made
    // in the same seconds). 0, after a warning, when there is none or it is not that record.
    qint64 Id_Registro_Nuevo(quint8 Funcion, const QString& Titulo, const QDateTime& Momento);
    // Duplicates the source record's attachments onto the new record (nothing for New <= 0).
    void Copiar_Blobs(quint8 Funcion, qint64 Origen, qint64 Nuevo);
    // Deletes one record's attachments; a record of 0 or below deletes nothing.
    void Borrar_Blobs(quint8 Funcion, qint64 Registro);
    // Deletes the attachments of every record of the function: only for emptying its table.
    void Borrar_Blobs_Funcion(quint8 Funcion);
    // The grid of the module window on the main window's active tab, or null: held without
    // repaints while a posted row is carried into its list.
    std::function<tGrid*()> Grid_Modulo_Activo;

    // ---- Record-set operations and the rows the program writes itself.
    // Stores the album's song count in its NumCanciones (nothing for 0 or an unknown album).
    void Actualizar_Num_Canciones(qint64 Album);
    // Deletes, or detaches (pAlbum cleared), every song of the album; all or none of them.
    void Borrar_Canciones_Album(qint64 Album);
    void Desvincular_Canciones_Album(qint64 Album);
    // On the first run (run counter 1): the function names, the months and the ownership states,
    // each table written only when its row 1 is missing or holds another name (any case); a
    // table that fails is passed over. True on the first run: the caller then drops the user's
    // automatic list layouts (shell/grids/Config.h), so the lists start from their designs.
    bool Preparar_Primer_Uso();
    // The first-run rows alone, whatever the run counter (the connect procedure and the tests).
    void Escribir_Registros_Primer_Uso();
    // Storage types, music groups, types and genres that data older than 1.70 lacks: the storage
    // types a row each (a name already there is passed over), the music lists only when empty.
    void Actualizar_Datos_Version_170();
    // The genre names offered for music styles, in alphabetical order.
    static const QStringList& Generos_Musica();

    // Before-post rules: audit fields, derived fields, the twin record to carry over.
    void BeforePost_Comun(tDataset& D);
    void BeforePost_Ficheros(tDataset& D);
    void QryRevistasBeforePost(tDataset& D);
    void QryAgendaBeforePost(tDataset& D);
    void TblTiposFicheroBeforePost(tDataset& D);
    void TblUbicacionesBeforePost(tDataset& D);
    // The edit and delete conflicts of multi-user work, as retry questions.
    void Rutina_EditError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion);
    void Rutina_DeleteError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion);
    bool Ultimo_OnEditError_Reciente() const;
    // The clock and the system user of the audit fields (tests fix them): by default the present
    // time and the logged-on user.
    std::function<QDateTime()> Reloj;
    std::function<QString()> Usuario_Sistema;

    // Browse SQL of the eight list queries: the filter-bar condition, the grid's filter and, in
    // grid mode, the grid's sort (a sorted lookup column brings its lookup text along); the
    // query is reopened on the record it was on.
    void Construir_Query_Libros(tQuery& Q, tGrid* Grid);
    void Construir_Query_Revistas(tQuery& Q, tGrid* Grid);
    void Construir_Query_Peliculas(tQuery& Q, tGrid* Grid);
    void Construir_Query_Agenda_Peliculas(tQuery& Q, tGrid* Grid);
    void Construir_Query_Musica(tQuery& Q, tGrid* Grid);
    void Construir_Query_Musica_Canciones(tQuery& Q, tGrid* Grid);
    void Construir_Query_Agenda_Musica(tQuery& Q, tGrid* Grid);
    void Construir_Query_Programas(tQuery& Q, tGrid* Grid);
    // Rebuilds whichever browse query D is with Grid; false when D is none of them.
    bool Construir_Query_Browse(tDataset& D, tGrid* Grid);
    // The grid framework's way in: rebuilds a browse query with the grid that shows it.
    void Callback_Construir_Query(tDataset& D);
    void Callback_Filtro_Externo(tDataset& D, QString& Texto);
    // The grids of the people and song list windows, set by those windows while they exist.
    std::function<tGrid*()> Grid_Agenda_Peliculas, Grid_Agenda_Musica, Grid_Musica_Canciones;

    // The filter-bar condition of each browse query.
    std::array<QString, 8> Filtro_Externo;
    // Which of them belongs to a browse query; -1 when D is none.
    int Indice_Filtro_Externo(const tDataset& D) const { return Indice_Browse(D); }
    int IdRegistroASincronizar = -1;
    QDateTime FechaUltimoPost;
    QDateTime FechaUltimoErrorEdicion;

    // ---- Server users' rights and identity (read from TblRedUsuarios while connected; the
    // server enforces the same rights with its grants). User names match without regard to case.
    // Empty when not connected; an administrator has 0x9F.
    quint8 Derechos_Usuario(const QString& Usuario);
    // The rights on the records of D: a catalogue's own rights, or on every other list the
    // rights only with the auxiliary-tables element.
    quint8 Derechos_Usuario_Dataset(const QString& Usuario, tDataset& D);
    // True when not connected; an element above 7 is never held.
    bool Usuario_Tiene_Derecho(const QString& Usuario, quint8 Elemento);
    // Whether the user may work from that address (False when not connected).
    bool Ip_Usuario_Permitida(const QString& Usuario, const QString& Ip);
    // The user's IdRegistro; 0 when not connected or not found.
    int Id_Usuario_Red(const QString& Usuario);
    // Reads the users again while connected (a failure goes to the caller); True otherwise.
    bool Refrescar_Usuarios_Red();
    bool Tablas_Servidor_Abiertas() const;

    // Calculated fields.
    void TblTiposFicheroCalcFields(tDataset& D);
    void QryAgendaPeliculasCalcFields(tDataset& D);
    void QryAgendaMusicaCalcFields(tDataset& D);

   private:
    // Enlaces_Nombres' last answer and the structure version (PRAGMA schema_version) it held for.
    mutable qint64 m_version_enlaces = -1;
    mutable bool m_enlaces = false;
    void FormModuloDatosCreate();
    bool Abrir_Permanentes(bool Abrir_Dataset_Lista);
    tTabla* Tabla(const char* Nombre, const QString& Tabla_Bd);
    tQuery* Query(const char* Nombre, const QString& Sql);
    void Fuente(tDataset* D, const QString& Nombre);
    void Definir_Campos_Calculados();
    void Definir_Campos_Lookup(const std::function<tDataset*(const QString&)>& Buscar);
    void Asignar_Manejadores();
    int Indice_Browse(const tDataset& D) const;
    // Puts TblRedUsuarios on the user (the not-found box shown); false when not there.
    bool Localizar_Usuario_Red(const QString& Usuario);
    void Construir_Query(int Indice, tQuery& Q, tGrid* Grid);

    std::vector<std::unique_ptr<tDataset>> m_datasets;
    std::vector<tDataset*> m_lista;
    std::vector<tFuenteDatos*> m_fuentes;
    TFormModDatosAux* m_aux = nullptr;
    bool BasesAbiertasAntesExclusivo = false;
};

// The one instance, created by the start-up after the main window and kept for the whole run.
extern TFormModuloDatos* FormModuloDatos;

