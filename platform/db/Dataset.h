// The dataset of the engine: a table or a query result with its current record, states
// (inactive, browse, edit, insert), fields, events in the design's order, navigation, locate,
// bookmarks, data sources, filter and master/detail link. Rows are read page by page
// (tResultadoPaginado). An editable dataset (a table, or a live query on one table) posts
// INSERT/UPDATE/DELETE by its key field with bound values; a canned result is read-only but
// can be patched by key (Replicar_Registro).
//
// Edit takes a per-record lock (multi-user: retried LockRetryCount times, LockWaitTime apart)
// and, with strict change detection, reads the row again and compares it with what the user
// saw: a change or deletion by another session raises ERROR_REGISTRO_CAMBIADO.
#pragma once
#include "platform/db/Campo.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/MarcasOrden.h"
#include "platform/db/ResultadoPaginado.h"

#include <QMetaObject>
#include <functional>
#include <memory>

class tBaseDatos;
class tFuenteDatos;

enum tEstadoDataset { dsInactive, dsBrowse, dsEdit, dsInsert };
enum tOpcionLocate { loCaseInsensitive = 1, loPartialKey = 2 };
enum class tAccionError { daFail, daAbort, daRetry };

struct tMarcador {
    qint64 Posicion = -1;
    QVariant Clave;
    bool Valido() const { return Posicion >= 0; }
};

// What a notice of changed data is about: one row changed in place or one row added (its place
// among the result's rows), after a patch by key; every row otherwise. A grid holding a window
// of the rows redraws or inserts that row alone.
struct tCambioFilas {
    enum tTipo { Todas, Reemplazada, Insertada } Tipo = Todas;
    qint64 Pos = -1;
};

class tDataset {
   public:
    using tEvento = std::function<void(tDataset&)>;
    using tEventoError = std::function<void(tDataset&, const tExcepcionBd&, tAccionError&)>;

    tDataset(tBaseDatos& Bd, const QString& Nombre);
    virtual ~tDataset();
    tDataset(const tDataset&) = delete;
    tDataset& operator=(const tDataset&) = delete;

    const QString& Name() const { return m_nombre; }
    tBaseDatos* Database() const { return m_bd; }
    // Moves a closed dataset to another database (work tables cloned from a template).
    void SetDatabase(tBaseDatos& Bd);

    // Persistent fields, declared before opening; they survive Close.
    tCampo& Definir_Campo_Lookup(const QString& Nombre, tTipoCampo Tipo, int Tamano, const QString& Campo_Clave,
                                 tDataset& Lookup, const QString& Clave_Lookup, const QString& Resultado);
    tCampo& Definir_Campo_Calculado(const QString& Nombre, tTipoCampo Tipo, int Tamano);
    // Frees every persistent field of a closed dataset, so that another set can be declared.
    void Borrar_Campos_Persistentes();

    void Open();
    // Opens on the record with the key (the first record when the result has none such): a list
    // reopened after its order or filter changed reads that record's page only, not the first
    // page as well.
    void Open(const QVariant& Clave);
    void Close();
    bool Active() const { return m_estado != dsInactive; }
    void SetActive(bool A) { A ? Open() : Close(); }
    // Reads the rows again and stays on the same record (by key) when it is still there.
    void Refresh();
    // Reads the rows again and stands on the first (a new filter or range): where the record
    // was is not looked for, as it would be only to be left at once.
    void Refresh_First();
    // Otro shows the same rows in the same order (the same statement and values): its current
    // record's place and row count are taken for this dataset's placement of that record, so
    // an editor's twin opened on the list's record is placed without the engine counting the
    // rows before it. Kept until the dataset closes; used only while the statements agree.
    void Tomar_Lugar(const tDataset& Otro);

    void First();
    void Next();
    void Prior();
    void Last();
    qint64 MoveBy(qint64 Distancia);
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty();
    qint64 RecNo() const { return m_pos + 1; }
    void SetRecNo(qint64 N);
    qint64 RecordCount();
    // Aggregates of the rows (expressions on the result's columns) the engine works out in the
    // statement that counts them, whenever it counts them (see tResultadoPaginado::
    // Pedir_Agregados); kept while the dataset closes and opens again. Their values, one per
    // expression, when the current rows were counted with them and nothing changed since.
    void Agregados_Con_Cuenta(const QStringList& Expresiones);
    const QStringList& Agregados_Con_Cuenta() const { return m_agregados_cuenta; }
    std::optional<QVariantList> Agregados_Contados() const;
    // Whether no record follows the current one (true on an empty or closed dataset). Told from
    // the rows held or the row count when known, else by asking for the one row after it; the
    // rows are never counted for it.
    bool En_Ultimo();

    int FieldCount() const { return int(m_campos.size()); }
    tCampo& Fields(int I) const { return *m_campos.at(size_t(I)); }
    // Field names compare without regard to case (PostgreSQL folds unquoted names).
    tCampo* FindField(const QString& Nombre) const;
    tCampo& FieldByName(const QString& Nombre) const;
    // Every field's value of the current record, in field order (Fields(i).Value() for each i),
    // as one row whose values are made only when asked for: a grid keeps the rows it shows and
    // makes only the cells of its visible columns.
    const tFila& Valores_Registro() const { return m_registro; }

    tEstadoDataset State() const { return m_estado; }
    bool Modified() const { return m_modificado; }
    bool CanModify() const { return !ReadOnly && !Tabla_Edicion().isEmpty(); }
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts when the record was modified, cancels otherwise.
    void CheckBrowseMode();
    // The key the engine gave the last inserted record.
    QVariant Ultima_Clave_Insertada() const { return m_ultima_clave; }
    // Whether the last post wrote a new record (rather than changing one).
    bool Ultimo_Post_Insercion() const { return m_ultimo_post_insercion; }

    bool ReadOnly = false;
    bool CopyOnAppend = false;
    // Display labels by field name, given to every field of that name whenever the fields are
    // made (data fields are made anew at each open); names compare without regard to case.
    void Etiqueta_Campo(const QString& Nombre, const QString& Etiqueta);
    QString Campo_Clave = QStringLiteral("Id");

    void SetFilter(const QString& Filtro);
    // A filter with "?" placeholders and their values in order: what the user typed reaches the
    // engine as a bound value, never as SQL text.
    void SetFilter(const QString& Filtro, const QVariantList& Parametros);
    const QString& Filter() const { return m_filtro; }
    void SetFiltered(bool F);
    bool Filtered() const { return m_filtrado; }

    // Campos ";"-separated; Valores one per field.
    bool Locate(const QString& Campos, const QVariantList& Valores, int Opciones = 0);
    // The result field of the first row whose key field has the value; the cursor stays.
    QVariant Lookup(const QString& Campo_Clave_Lookup, const QVariant& Valor, const QString& Campo_Resultado);

    // Lookup among the rows the dataset offers (its filter, range and master link applied), the
    // cursor staying: a table asks the engine by key, so a large list is not read through; any
    // other dataset looks through its rows (nothing when closed).
    QVariant Lookup_Ofrecido(const QString& Campo_Clave_Lookup, const QVariant& Valor, const QString& Campo_Resultado);
    // A table's offered rows whose Campo_Nombre is Desde or after it in the name indexes' order
    // (without regard to case, accents among their letters), the first Limite of them in that
    // order, each with the values of Campos; read by the engine with the name index. False when
    // the dataset is not a table (the caller reads its rows instead).
    bool Filas_Desde_Nombre(const QString& Campo_Nombre, const QString& Desde, const QStringList& Campos, int Limite,
                            std::vector<tFila>& Filas);

    tMarcador GetBookmark() const;
    void GotoBookmark(const tMarcador& M);

    void DisableControls();
    // Tells the data sources that the data changed only when something did while they were
    // silenced: the data, the state or the current record (a read that moved the cursor and put
    // it back announces nothing, so the windows showing the dataset are not laid out again). A
    // state that differs from the one they last saw is told first, so a control silenced across
    // an open and an edit shows the record once and takes the edit state with it.
    void EnableControls();
    bool ControlsDisabled() const { return m_controles_desactivados > 0; }

    // A detail dataset follows the master's current record: Campos_Detalle = values of Campos_Maestro.
    void SetMasterSource(tFuenteDatos* Maestro, const QString& Campos_Maestro, const QString& Campos_Detalle);

    // Makes this result hold the same version of the record with the key as Origen's current
    // record (updated in place, or added where the order puts it), or drops it when Origen has
    // no such record; nothing is read again from the database. For the browse list after a post
    // through its live twin.
    void Replicar_Registro(tDataset& Origen, const QVariant& Clave);
    // Rows between the kept places of this result's order (SQLite), taken when posts through a
    // twin follow one another; smaller is a shorter read per post and a longer list of places.
    void Fijar_Filas_Por_Marca(qint64 N) { m_marcas.Fijar_Cada(N); }
    // Whether the kept places of the order are current: posts through the twin keep them.
    bool Con_Marcas_Vigentes();
    // The order's kept places as they stand (to check them against the engine).
    const tMarcasOrden& Marcas() const { return m_marcas; }

    tEvento BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit,
        BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll, AfterScroll,
        AfterRefresh, OnNewRecord, OnCalcFields;
    tEventoError OnEditError, OnPostError, OnDeleteError;

    // What the notice of changed data now being given is about (see tCambioFilas). Valid while
    // the notice is given (also when it comes at EnableControls, the patch the only change then).
    const tCambioFilas& Cambio_Datos() const { return m_cambio; }

    // Version of the data: counts up with every open, post and delete (lookup caches follow it).
    quint64 Version() const { return m_version; }

    // Called by tFuenteDatos and tBaseDatos.
    void Anadir_Fuente(tFuenteDatos* F);
    void Quitar_Fuente(tFuenteDatos* F);
    void Olvidar_Base_Datos() { m_bd = nullptr; }

   protected:
    // The SELECT of the dataset in the system's SQL, with its bound values.
    virtual QString Sql_Base() const = 0;
    // The table that posts go to; empty for a read-only result.
    virtual QString Tabla_Edicion() const = 0;
    virtual bool Es_Tabla() const { return false; }
    // Conditions of the dataset's own (a table's range) and its order, joined after the filter.
    virtual QStringList Condiciones() const { return {}; }
    virtual QString Orden() const { return {}; }

   private:
    friend class tCampo;
    // Refresh, on the same record (by key) or on the first row.
    void Leer_De_Nuevo(bool Mismo_Registro);
    QString Sql_Completo(QVariantList& Parametros) const;
    // The WHERE conditions of Sql_Completo (its own, the filter, the master link).
    QStringList Condiciones_Completas(QVariantList& Parametros) const;
    // The rows that sort like Fila: [first, past the last); {-1, -1} when the order is not known.
    std::pair<qint64, qint64> Rango_Ordenado(const tFila& Fila);
    // Whether the result, with no order of its own, comes in its key's order as the engine reads it.
    bool Lee_En_Orden_De_Clave();
    // Whether the engine has a row after the current record in the order, read by key through
    // the index that serves the order: 1 yes, 0 no, -1 when it cannot tell so.
    int Siguiente_En_Motor();
    // Rows of the engine's result strictly before Fila and its row count, from the kept places
    // (taken first when Tomar); {-1, -1} when they cannot tell.
    std::pair<qint64, qint64> Antes_Por_Marcas(const tFila& Fila, const QString& Sql, const QVariantList& Parametros,
                                               bool Tomar);
    // The kept places follow Origen's last write of the record with the key, or are dropped.
    void Seguir_Escritura(tDataset& Origen, const QVariant& Clave, const tFila& Nueva);
    // The kept places follow the writes on the connection since they were last current, up to
    // generation Hasta, when every row those wrote is known and none could move the result but
    // new rows of its own table; dropped otherwise.
    void Seguir_Escrituras_Conexion(quint64 Hasta, const QString& Sql, const QVariantList& Parametros);
    void Crear_Campos(const std::vector<tColumna>& Columnas);
    void Cargar(qint64 Pos);  // makes row Pos the current record
    void Cargar_Fila(qint64 Pos, tFila&& Fila);  // the same with the row already read
    void Calcular();
    void Ir_A(qint64 Pos, bool Con_Eventos);
    int Indice_Columna(const QString& Nombre) const;
    QVariant Clave_Actual() const;
    tFila Leer_Fila_Por_Clave(const QVariant& Clave);
    // The current record's key (into Clave) and its row as the engine holds it before a write;
    // empty when it cannot be read.
    tFila Fila_Previa(QVariant& Clave);
    void Comprobar_Cambios(const QVariant& Clave);
    void Bloquear(const QVariant& Clave);
    void Desbloquear();
    void Escribir();
    void Con_Reintentos(const tEventoError& Manejador, const std::function<void()>& Accion);
    void Seguir_Maestro();
    tExcepcionBd Error(const QString& Mensaje, int Codigo = 0) const;
    void Evento(const tEvento& E) {
        if (E) E(*this);
    }
    void Avisar_Datos(const tCambioFilas& Cambio = {});
    void Avisar_Registro(tCampo* C);
    void Avisar_Estado();
    void Avisar_Desplazado();

    tBaseDatos* m_bd;
    QString m_nombre;
    tEstadoDataset m_estado = dsInactive;
    std::vector<std::unique_ptr<tCampo>> m_campos;
    // Moves on whenever fields are made or dropped, so that what a field keeps of another (a
    // lookup's key field) is found again.
    quint64 m_generacion_campos = 1;
    std::vector<int> m_columna_de_campo;  // data field -> result column
    bool m_columnas_en_orden = true;      // data field i is result column i
    std::unique_ptr<tResultadoPaginado> m_resultado;
    qint64 m_pos = -1;
    bool m_bof = true, m_eof = true;
    tFila m_registro;  // current record: every field's value
    tFila m_fila;      // the current row as read (result columns)
    bool m_modificado = false;
    bool m_calculando = false;
    QVariant m_ultima_clave;
    bool m_ultimo_post_insercion = false;
    bool m_bloqueado = false;
    QVariant m_clave_bloqueada;
    QString m_filtro;
    QVariantList m_parametros_filtro;
    bool m_filtrado = false;
    int m_controles_desactivados = 0;
    // While the controls are silenced: whether the data or the state changed, and where the
    // cursor stood when they were silenced.
    bool m_cambio_silenciado = false;
    qint64 m_pos_silenciada = -1;
    bool m_bof_silenciado = true, m_eof_silenciado = true;
    tEstadoDataset m_estado_silenciado = dsInactive;
    // The one patch made while silenced, when nothing else changed (told at EnableControls), and
    // the change being told now.
    tCambioFilas m_cambio_pendiente, m_cambio;
    quint64 m_version = 0;
    std::vector<tFuenteDatos*> m_fuentes;
    tFuenteDatos* m_maestro = nullptr;
    QStringList m_campos_maestro, m_campos_detalle;
    std::vector<QMetaObject::Connection> m_conexiones_maestro;
    QHash<QString, QString> m_etiquetas;  // lower-cased field name -> label
    QStringList m_agregados_cuenta;

    // This dataset's last write, as the connection numbered it (generation before and after) and
    // the row as it stood before (empty for an insert): a list showing the same table follows
    // the write without counting its rows again.
    struct tEscritura {
        quint64 Antes = 0, Despues = 0;
        QVariant Clave;
        bool Valida = false;
        tFila Previa;
    };
    tEscritura m_escritura;
    tMarcasOrden m_marcas;
    // A record's place taken from another dataset over the same statement (Tomar_Lugar).
    struct tLugar {
        QString Sql;
        QVariantList Parametros;
        QVariant Clave;
        qint64 Pos = -1, Total = -1;
        quint64 Generacion = 0;  // the connection's, when taken: a write since may move the record
    };
    tLugar m_lugar;
    quint64 m_generacion_replica = 0;  // the connection's generation after the last twin post here
    bool m_con_replica = false;
    bool m_tomar_marcas = false;  // while a twin post follows another: the places may be taken
    QString m_sql_tabla_rowid, m_tabla_rowid;  // statement -> table whose rowid its key is
    QString m_sql_orden_lectura;               // statement -> whether it is read in its key's order
    bool m_orden_lectura = false;
};
