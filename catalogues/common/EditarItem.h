// The frame every catalogue item editor shares (books now; magazines, movies, albums, songs and
// software build on it): the entry Editar_Registro that picks the dataset by mode (the list's
// browse query to view, its live twin for every change), captions, colours and read-only state
// by mode, copying with the copied record's attachments, pre-filling a new item from the list's
// filters, the acceptance sequence, deletion, the cancel question, and the common pages (notes,
// description, document, picture, physical and logical location) with their lookup combos.
// Each editor adds its data page, its own pages, fields and checks.
#pragma once

#include "catalogues/common/PartesEditor.h"
#include "platform/db/Dataset.h"
#include "shell/FormBase.h"
#include "shell/FormMdi.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QToolButton;
class TFormBotoneraWpTools;
class TImgComboBox;
class tBotonFecha;
class tDBComboBox;
class tDBEdit;
class tDBLookupComboBox;
class tDBMemo;
class tDBNavigator;
class tDBRichEdit;
class tFuenteDatos;
class tImagen;
class tQuery;
class tTabla;

class TFormEditarItem : public tFormBaseDialogo, public tEditorItem {
    Q_OBJECT
   public:
    enum tModo { meVer = 0, meEditar = 1, meNuevo = 2, meBorrar = 3 };
    ~TFormEditarItem() override;

    // One run of the editor for a record operation of its list (see tEditorItem). True when a
    // change was saved or the record deleted; the dialog's result says the same.
    bool Editar_Registro(int Modo, bool Copiar) override;

    int Modo_Edicion() const { return m_modo; }
    bool Editable() const { return m_modo == meEditar || m_modo == meNuevo; }
    bool Es_Copia() const { return m_copia; }
    quint8 Funcion() const { return m_funcion; }
    // False from the start of the show step to its end and again once a close was allowed;
    // the change handlers do nothing meanwhile.
    bool Listo() const { return m_listo; }
    tQuery* Query_Browse() const;
    tQuery* Query_Vivo() const;
    tDataset* Dataset() const;
    // Multi-name fields: set by the change of any of them once the dialog is shown, cleared at
    // every show.
    bool Bds_Aux_Modificadas = false;
    // The first key typed into an empty multi-name field, handed to its picker; null when the
    // picker is opened by its button or by a blank.
    QChar Tecla_Seleccion;

    // The steps of a run, which editors extend.
    virtual bool Validar_Datos();
    bool Borrar_Registro();
    void Actualizar_Boton_Aceptar();
    void Habilitar_Controles(bool Editable);
    void Habilitar_Botones_Pagina();
    // The document toolbar built on the document page, once a run shows that page.
    void Crear_Botonera();
    void Mostrar_Datos_Registro();
    void Marcar_Pestanas();
    void Actualizar_Boton_Fichero();
    void Editar_Documento();

    void BtnAceptarClick();
    void BtnFichClick();
    void BtnAccionClick();
    void BtnLimpiarUbicacionLogicaClick();
    void BtnBuscarImgClick();
    void BtnLimpiarImgClick();
    // Fills the location-detail drop-down with the details already used (for the chosen
    // location, when there is one).
    void Cargar_Detalles_Ubicacion();

    // The folder's row of BdPaths (found without regard to case, appended when there is none):
    // its key. Two spellings of a folder here are one folder only when they match exactly but
    // for the case of the letters, as the lookups compare.
    static qint64 Resolver_Path(const QString& Carpeta);

    // ---- Components (object names are the design's).
    QToolBar* Toolbar = nullptr;
    QWidget* PanelNav = nullptr;
    tDBNavigator* DbNav = nullptr;
    QToolButton *BtnBuscar = nullptr, *BtnRepBuscar = nullptr, *BtnLocalizar = nullptr;
    QFrame* PanelDatos = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *tsDatos = nullptr, *tsUbicacion = nullptr, *tsNotas = nullptr, *tsDocRtf = nullptr, *tsImagen = nullptr,
            *tsDescripcion = nullptr;
    tDBEdit* edTitulo = nullptr;
    TImgComboBox* cbPropiedad = nullptr;
    QGroupBox* gbPrestamo = nullptr;
    tDBEdit *edPrestadoA = nullptr, *edFechaPrestamo = nullptr, *edFechaLimiteDevolucion = nullptr;
    tDBLookupComboBox *luUbicacion = nullptr, *luUbicacionCodigo = nullptr;
    tDBComboBox* cbUbicacion2 = nullptr;
    QToolButton *BtnSelecUbicacion = nullptr, *BtnLimpiarCodigo = nullptr, *BtnUbicaciones = nullptr,
                *BtnLimpiarUbicacion = nullptr;
    tDBEdit* edFichero = nullptr;
    QLineEdit* edPath = nullptr;
    QToolButton *BtnFich = nullptr, *BtnAccion = nullptr, *BtnLimpiarUbicacionLogica = nullptr;
    tDBLookupComboBox* luSoporte = nullptr;
    QToolButton *BtnSoportes = nullptr, *BtnLimpiarSoporte = nullptr;
    tDBMemo *mNotas = nullptr, *mDescripcion = nullptr;
    QWidget* PanelBotonera = nullptr;
    tDBRichEdit* mDocRtf = nullptr;
    QScrollArea* ScrollBoxImg = nullptr;
    tImagen* Imagen = nullptr;
    QToolBar* tbImagen = nullptr;
    QToolButton *BtnBuscarImg = nullptr, *BtnLimpiarImg = nullptr;
    QLabel* LblNumBytesImg = nullptr;
    QFrame* PanelBotones = nullptr;
    QPushButton *BtnAceptar = nullptr, *BtnCancelar = nullptr;
    tFuenteDatos* Ds = nullptr;
    // The document toolbar, owned while the dialog is shown; built when the document page is
    // first shown in a run (most runs never show it, and building it costs more than the rest of
    // the show).
    QPointer<TFormBotoneraWpTools> Botonera;

    // The file picker's dialog (tests answer it): the chosen file or an empty text.
    static inline std::function<QString(QWidget* Padre, const QString& Titulo, const QString& Inicial)>
        Dialogo_Abrir_Fichero;
    // The location picker of the locations' tree (tests replace it): a location's key (0 or less:
    // none chosen).
    static std::function<qint64(QWidget* Padre)> Seleccionar_Ubicacion;

   public Q_SLOTS:
    void done(int Resultado) override;

   public:
    // What the frame builds: a catalogue item has every common page; a plain record (a song) has
    // no ownership, loan, physical location, document or picture, and keeps no attachments.
    enum class tForma { Catalogo, Sencillo };
    tForma Forma() const { return m_forma; }

   protected:
    // Lista: the list window that drives the editor (its filters pre-fill a new item).
    TFormEditarItem(tFormMdi* Lista, quint8 Funcion, int Contexto_Ayuda, bool Con_Descripcion,
                    const QString& Campo_Titulo, QWidget* Padre, tForma Forma = tForma::Catalogo);
    // The function whose dataset the next runs work on. A function whose dataset is a table (the
    // songs of one album) is viewed and changed on that table itself, positioned by its caller;
    // a browse query through its live twin. The captions keep the function given at creation.
    void Asignar_Funcion(quint8 Funcion) { m_funcion = Funcion; }
    // The table the runs work on, when the function's dataset is one (null for a browse query).
    tTabla* Tabla_Funcion() const;
    // Called by each editor's constructor once its pages exist (translation goes by class).
    void Preparar();
    // An editor's page, before the common ones.
    void Insertar_Pagina(QWidget* Pagina, const QString& Titulo);

    // A lookup row of the dialog (tLookupsDialogo::Crear): its buttons follow the mode, its list
    // is opened at every show and what was typed in it is settled on acceptance.
    using tFilaLookup = ::tFilaLookup;
    tFilaLookup Crear_Lookup(QWidget* Padre, const QString& Nombre, const QString& Campo, quint8 Funcion_Lista,
                             const QString& Boton_Lista, const QString& Boton_Limpiar,
                             std::function<QString()> Padre_Nombre = {});
    // Lookup rows on Padre (tLookupsDialogo::Crear_Filas).
    void Crear_Filas_Lookup(QWidget* Padre, QGridLayout* Rejilla, int& Fila, std::initializer_list<tDefFilaLookup> Filas);
    // A label with its buddy in a grid layout row.
    QLabel* Etiqueta(QWidget* Padre, const QString& Nombre, const QString& Texto, QWidget* Control);
    // A text box bound to a field of the record, watched for the accept button.
    tDBEdit* Edit(QWidget* Padre, const QString& Nombre, const QString& Campo, int Longitud = 0);
    // The " Compra " group of the extra page: owner, where it was bought, purchase date with its
    // calendar button, and price, laid out the same in every editor that has them.
    struct tGrupoCompra {
        QGroupBox* Grupo = nullptr;
        tDBLookupComboBox* Propietario = nullptr;
        tDBLookupComboBox* Comprado_En = nullptr;
        tDBEdit* Fecha = nullptr;
        tBotonFecha* Boton_Fecha = nullptr;
        tDBEdit* Precio = nullptr;
    };
    tGrupoCompra Crear_Grupo_Compra(QWidget* Padre);
    // The " Lectura " group of the extra page: rating (with its number beside the name) and the
    // reading dates with their calendar buttons.
    struct tGrupoLectura {
        QGroupBox* Grupo = nullptr;
        tDBLookupComboBox* Valoracion = nullptr;
        tDBEdit *Inicio = nullptr, *Fin = nullptr;
        tBotonFecha *Boton_Inicio = nullptr, *Boton_Fin = nullptr;
    };
    tGrupoLectura Crear_Grupo_Lectura(QWidget* Padre);
    // The rating row (luValoracion with BtnValoraciones and BtnLimpiarValoracion): ratings show
    // their number beside the name in the drop-down.
    tFilaLookup Crear_Lookup_Valoracion(QWidget* Padre);
    // The " Idiomas " group: the language and the original language, side by side on its first
    // row; the editor adds its own rows below (original titles, spoken and subtitle languages).
    struct tGrupoIdiomas {
        QGroupBox* Grupo = nullptr;
        QGridLayout* Rejilla = nullptr;
        tDBLookupComboBox* Idioma = nullptr;
        tDBLookupComboBox* Idioma_Original = nullptr;
    };
    tGrupoIdiomas Crear_Grupo_Idiomas(QWidget* Padre);
    // The subject's and topic's rows, the topics following the subject.
    void Crear_Materia_Tema(QWidget* Padre, tFilaLookup& Materia, tFilaLookup& Tema);
    // A child list narrowed to its parent while the record is edited (Filtrar_Lista_Hija), then
    // the accept button's rule.
    void Filtrar_Hijo(tDBLookupComboBox* Hijo, const QString& Campo_Padre, const QString& Campo_Hijo, tDataset* Tabla);

    // ---- Multi-name text fields (a movie's genres and people, an album's styles...).
    // The picker button of Control (image 3 of the edit images, the hint "Select " + the field's
    // label at every show): Abrir runs on its click; the first printable key typed into the empty
    // control while the record is being changed opens it too (Tecla_Seleccion set meanwhile).
    QToolButton* Campo_Valores(QWidget* Padre, QWidget* Control, const QString& Nombre_Boton, std::function<void()> Abrir);
    // Runs Abrir (a value picker) over a people list narrowed by Filtro to one activity:
    // Actividad_Seleccion holds Actividad meanwhile, so a person created in the picker gets it,
    // and is -1 again afterwards, also when the picker fails.
    static void Seleccionar_Para_Actividad(tTabla& Lista, const QString& Filtro, int& Actividad_Seleccion,
                                           int Actividad, const std::function<void()>& Abrir);
    // The description page as this editor calls it: its field (memo named after it) and caption.
    void Poner_Descripcion(const QString& Campo, const QString& Titulo);

    // Editor hooks.
    // After a successful save (the write committed): what the editor adds elsewhere. Its
    // failures never undo the saved item.
    virtual void Tras_Grabar() {}
    // Whether the record may be accepted (the title, by default), in the modes that change it.
    virtual bool Aceptable() const;
    // Fields a new item takes from the list's filters ("pAutor"...).
    virtual QStringList Campos_Filtro() const { return {}; }
    // The first values of a new item (not a copy), after the list's filters and the ownership.
    virtual void Valores_Nuevo() {}
    // Before the post of an accepted record, after the folder was resolved.
    virtual void Preparar_Aceptacion() {}
    // Field rules of the editor, just before the post.
    virtual void Reglas_Campos() {}
    // After the item's post, inside the same transaction (its key known now): the rows that are
    // written with it or not at all.
    virtual void Tras_Post() {}
    // After an accepted save was committed (names added to the reference tables).
    virtual void Tras_Aceptar() {}
    // Just before the record is deleted, once the user agreed (what the record held is still there).
    virtual void Antes_De_Borrar() {}
    // After the record with that key was deleted (with the dialog shown or not).
    virtual void Tras_Borrar(qint64 Id) { Q_UNUSED(Id); }
    // When the dialog closes (after the dataset cancelled what was not posted).
    virtual void Liberar() {}
    // The editor's own pages' marks.
    virtual void Marcar_Pestanas_Propias() {}
    // Every run, after the common show step.
    virtual void Mostrar_Propio() {}
    // Numeric and date entry of the editor's own controls (show step, editable modes for dates).
    virtual void Preparar_Entrada(bool Editable) { Q_UNUSED(Editable); }
    // The controls whose change updates the accept button, besides the common ones.
    void Vigilar(QWidget* Control);

    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void resizeEvent(QResizeEvent* E) override;

   private:
    // The price field's alignment, kept while the dialog shows it entered from the left.
    Qt::Alignment m_alineacion_precio = Qt::AlignRight;
    bool m_precio_alineado = false;
    // The price's edit and the pages' title bars, found by name at the first show.
    bool m_buscados = false;
    QPointer<tDBEdit> m_edit_precio;
    std::vector<QPointer<QWidget>> m_paneles_info;
    void Crear_Componentes(bool Con_Descripcion);
    QWidget* Crear_Pagina_Ubicacion();
    QGroupBox* Crear_Ubicacion_Fisica(QWidget* Pagina);
    void Crear_Propiedad_Prestamo();
    QWidget* Crear_Pagina_Imagen();
    QWidget* Crear_Pagina_Documento();
    QWidget* Crear_Pagina_Memo(const QString& Nombre, tDBMemo*& Memo, const QString& Campo);
    void Restaurar_Tras_Ejecucion(bool Vivo_Abierto);
    void Soltar_Twin_Callado();
    void Localizar_Ubicacion(bool Por_Codigo);
    void Prellenar_Desde_Filtros();
    // After a write undone half-way (the item posted, a later step failed and all of it rolled
    // back): the list and the twin without the undone row, and the record back in the dialog
    // with the values the user had (Insertando: a new item; else the item Id being edited).
    void Recuperar_Tras_Fallo(const QVariantList& Valores, bool Insertando, const QVariant& Id);
    QString Titulo_Actual() const;

    QPointer<tFormMdi> m_lista;
    // The multi-name fields and their picker buttons.
    std::vector<std::pair<QWidget*, QToolButton*>> m_valores;
    QString m_campo_descripcion = QStringLiteral("mDescripcion");
    quint8 m_funcion;
    // The function whose names make the captions.
    quint8 m_funcion_titulo;
    tForma m_forma;
    QString m_campo_titulo;
    int m_modo = meVer;
    bool m_copia = false;
    bool m_listo = false;
    // Shown, between its show and its close: the document toolbar may be built.
    bool m_con_botonera = false;
    // The user changed something since the dialog was shown.
    bool m_tocado = false;
    bool m_recargar_detalles = true;
    qint64 m_id_origen_copia = 0;
    tDataset::tEvento m_after_scroll;
    tDataset* m_dataset_scroll = nullptr;
    // Between exec and its return: a record accepted then is left behind by the dialog.
    bool m_en_ejecucion = false;
    // The twin whose controls were left untold of the record saved as the dialog closed on it;
    // told again (to nobody, by then) once the dialog has let the twin go.
    tDataset* m_twin_callado = nullptr;
    std::unique_ptr<tLookupsDialogo> m_lookups;
};
